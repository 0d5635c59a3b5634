// A measuring probe for the real program: loaded into build/pelora with
// LD_PRELOAD by bench/measure-program.py, it watches the start-up as a user
// sees it and, when asked, drives the main window's actions as a user would
// (Connect, Start Data Logging, Stop Data Logging, Disconnect; every "Confirm"
// answered Yes) and measures the CPU the program takes while left alone. It
// knows the program only by what is on screen: window classes of Qt, actions
// by their texts. Results are written as "key value" lines to the file named
// by PELORA_PROBE_OUT; then the program ends without its exit questions.
// In "windows" mode it drives the device windows as a user does
// (WindowWalk.h) while the connections poll: every window brought to the
// front in turn, then every page of the first PELORA_PROBE_PAGE_WINDOWS
// windows opened (the windows of "Meter 0" on; one of each model when the
// plant lists its models in turn).
//
// Environment:
//   PELORA_PROBE_OUT      result file (required)
//   PELORA_PROBE_WINDOWS  device windows the start is complete with
//   PELORA_PROBE_MODE     "start" (measure the start, then end), "cycle"
//                         (the start, then idle / Connect / log / Disconnect / idle)
//                         or "windows" (the start, Connect, the windows driven, Disconnect)
//   PELORA_PROBE_IDLE_S   seconds of each idle measurement (default 20)
//   PELORA_PROBE_SETTLE_S seconds left alone before each idle measurement (default 5)
//   PELORA_PROBE_EXIT     "close": a "start" run ends with the main window's Exit
//   PELORA_PROBE_POLL_S   seconds of polling (and logging) between Connect and Disconnect (default 15)
//   PELORA_PROBE_PAGE_WINDOWS  windows whose every page "windows" mode opens (default 8)
//   PELORA_PROBE_PAUSE_MS the pause after each step of "windows" mode (default 400)
//
// Start Data Logging is watched from the trigger to the end of the polling
// (PassWatch.h): start_logging_longest_pass_ms is the window thread's longest
// pass meanwhile, logging_running whether logging ran at the end of it (the
// Stop Data Logging action enabled). In "windows" mode
// window_activation_longest_pass_ms and page_open_longest_pass_ms are the
// longest passes while the windows are brought to the front and while the
// pages open (each step and the pause after it). pass_watch_cpu_pct is the
// window thread's time in the pass watch itself over the time it watched,
// in percent of a core.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include "PassWatch.h"
#include "WindowWalk.h"

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

double MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// When the process started, on the same clock (from /proc, in clock ticks).
double ProcessStartMs() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  // Field 22 of the file, the 20th after the command name.
  return fields.size() > 19 ? fields[19].toDouble() * 1000.0 / sysconf(_SC_CLK_TCK) : -1;
}

double CpuSeconds(int Who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(Who, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int ThreadCount() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
  return -1;
}

const double gLoadedMs = MonotonicMs();

class Probe : public QObject {
public:
  Probe() : out_(qEnvironmentVariable("PELORA_PROBE_OUT")) {
    windows_ = qEnvironmentVariableIntValue("PELORA_PROBE_WINDOWS");
    cycle_ = qEnvironmentVariable("PELORA_PROBE_MODE") == QLatin1String("cycle");
    windowsMode_ = qEnvironmentVariable("PELORA_PROBE_MODE") == QLatin1String("windows");
    pageWindows_ = EnvInt("PELORA_PROBE_PAGE_WINDOWS", 8);
    pauseMs_ = EnvInt("PELORA_PROBE_PAUSE_MS", 400);
    idleMs_ = EnvInt("PELORA_PROBE_IDLE_S", 20) * 1000;
    settleMs_ = EnvInt("PELORA_PROBE_SETTLE_S", 5) * 1000;
    pollMs_ = EnvInt("PELORA_PROBE_POLL_S", 15) * 1000;
    out_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    const double started = ProcessStartMs();
    if (started >= 0) Write("process_to_probe_ms", gLoadedMs - started);
    Write("probe_to_application_ms", MonotonicMs() - gLoadedMs);
    qApp->installEventFilter(this);
    connect(&answering_, &QTimer::timeout, this, &AnswerYes);
  }

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (!watching_) WatchLoop();
    if (!Watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(Watched);
    if (Event->type() == QEvent::Show && widget->isWindow() && splashShownMs_ < 0) {
      splashShownMs_ = MonotonicMs();
      Write("probe_to_splash_shown_ms", splashShownMs_ - gLoadedMs);
    }
    if (!main_ && widget->inherits("QMainWindow")) {
      // Its first event comes from its constructor: the splash's wait ended.
      main_ = static_cast<QMainWindow *>(widget);
      mainCreatedMs_ = MonotonicMs();
      mainCreatedCpu_ = CpuSeconds();
      Write("cpu_before_main_ms", mainCreatedCpu_ * 1000);
      Write("splash_shown_to_main_created_ms", mainCreatedMs_ - splashShownMs_);
    }
    if (widget == main_ && Event->type() == QEvent::Show && mainShownMs_ < 0) {
      mainShownMs_ = MonotonicMs();
      Write("main_created_to_show_ms", mainShownMs_ - mainCreatedMs_);
    }
    return false;
  }

private:
  static int EnvInt(const char *Name, int Default) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(Name, &ok);
    return ok ? value : Default;
  }

  // The event loop's dispatcher exists once the application object is complete.
  void WatchLoop() {
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    if (!loop) return;
    watching_ = true;
    connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &Probe::AboutToBlock);
  }

  void Write(const QByteArray &Key, double Value) {
    QTextStream(&out_) << QString::fromLatin1(Key) << ' ' << QString::number(Value, 'f', 3) << '\n';
    out_.flush();
  }

  int SubWindows() const {
    const auto *area = main_ ? main_->findChild<QMdiArea *>() : nullptr;
    return area ? int(area->subWindowList().size()) : 0;
  }

  // The start is seen at the first wait of the event loop with the main
  // window and every device window shown, and is complete at the window
  // thread's last busy moment (more than kBusyShare of a core over a sample)
  // before kQuietMs without one: every window's deferred first-show work is
  // done. A watcher thread samples the window thread's CPU clock, so the
  // watching wakes nothing in the program.
  void AboutToBlock() {
    if (mainShownMs_ < 0 || windowsShownMs_ >= 0 || SubWindows() < windows_) return;
    windowsShownMs_ = MonotonicMs();
    Write("splash_end_to_windows_shown_ms", windowsShownMs_ - mainCreatedMs_);
    Write("splash_end_to_windows_shown_cpu_ms", (CpuSeconds() - mainCreatedCpu_) * 1000);
    Write("windows", SubWindows());
    clockid_t windowThread{};
    pthread_getcpuclockid(pthread_self(), &windowThread);
    std::thread([this, windowThread] {
      double lastCpuMs = ClockMs(windowThread), lastBusyMs = MonotonicMs(), busyCpu = CpuSeconds();
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kSampleMs));
        const double cpuMs = ClockMs(windowThread), now = MonotonicMs();
        if (cpuMs - lastCpuMs > kSampleMs * kBusyShare) {
          lastBusyMs = now;
          busyCpu = CpuSeconds();
        }
        lastCpuMs = cpuMs;
        if (now - lastBusyMs >= kQuietMs) break;
      }
      QMetaObject::invokeMethod(this, [this, lastBusyMs, busyCpu] { Settled(lastBusyMs, busyCpu); }, Qt::QueuedConnection);
    }).detach();
  }

  static double ClockMs(clockid_t Clock) {
    timespec ts{};
    clock_gettime(Clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
  }

  void Settled(double LastBusyMs, double BusyCpu) {
    Write("splash_end_to_settled_ms", LastBusyMs - mainCreatedMs_);
    Write("splash_end_to_settled_cpu_ms", (BusyCpu - mainCreatedCpu_) * 1000);
    Write("threads_at_start", ThreadCount());
    if (windowsMode_) return Then(settleMs_, [this] { DriveWindows(); });
    if (!cycle_) return Exit();
    Then(settleMs_, [this] { MeasureIdle("idle_before", [this] { Connect(); }); });
  }

  void MeasureIdle(const QByteArray &Name, std::function<void()> Next) {
    const double cpu = CpuSeconds();
    const double windowThreadCpu = CpuSeconds(RUSAGE_THREAD);
    const double wall = MonotonicMs();
    Then(idleMs_, [=, this] {
      const double seconds = (MonotonicMs() - wall) / 1000.0;
      Write(Name + "_cpu_pct", 100.0 * (CpuSeconds() - cpu) / seconds);
      Write(Name + "_window_thread_cpu_pct", 100.0 * (CpuSeconds(RUSAGE_THREAD) - windowThreadCpu) / seconds);
      Write(Name + "_threads", ThreadCount());
      Next();
    });
  }

  void Connect() {
    if (!Trigger("Connec&t")) return End();
    Write("threads_connected", ThreadCount());
    Then(3000, [this] {
      // Messages the start shows after the action returns are answered too.
      answering_.start(50);
      passWatch_ = std::make_unique<TPassWatch>();
      // The watch's first beat sees an idle loop before the trigger.
      Then(100, [this] {
        passWatch_->Reset();
        const bool logging = Trigger("Start Data &Logging");
        Write("logging_started", logging ? 1 : 0);
        Then(pollMs_, [this, logging] {
          Write("start_logging_longest_pass_ms", passWatch_->LongestMs());
          Write("start_logging_pass_watch_cpu_pct", 100.0 * passWatch_->CostMs() / (pollMs_ + 100));
          passWatch_.reset();
          Write("logging_running", StopLoggingEnabled() ? 1 : 0);
          Write("threads_polling", ThreadCount());
          if (logging) Trigger("Stop Data Lo&gging");
          answering_.stop();
          Trigger("Di&sconnect");
          Then(settleMs_, [this] { MeasureIdle("idle_after", [this] { End(); }); });
        });
      });
    });
  }

  // Connect, then every window brought to the front, then the pages of the
  // first windows opened, each walk under a pass watch of its own.
  void DriveWindows() {
    if (!Trigger("Connec&t")) return End();
    answering_.start(50);
    auto *area = main_->findChild<QMdiArea *>();
    Then(3000, [this, area] {
      auto activation = std::make_unique<TWindowWalk>(pauseMs_);
      for (QMdiSubWindow *sub : area->subWindowList()) activation->Activate(*area, sub);
      Walk(std::move(activation), "window_activation", [this, area] {
        auto pages = std::make_unique<TWindowWalk>(pauseMs_);
        for (int i = 0; i < pageWindows_; ++i) {
          const QRegularExpression title(QStringLiteral("^Meter %1\\b").arg(i));
          for (QMdiSubWindow *sub : area->subWindowList())
            if (title.match(sub->windowTitle()).hasMatch()) pages->OpenEveryPage(*area, sub);
        }
        Walk(std::move(pages), "page_open", [this] {
          answering_.stop();
          Trigger("Di&sconnect");
          End();
        });
      });
    });
  }

  // Runs Steps under a pass watch of its own and writes Name's longest
  // pass, the step that held it, the steps and the watch's own cost; then
  // Next, once the walk and its watch are gone.
  void Walk(std::unique_ptr<TWindowWalk> Steps, const QByteArray &Name, std::function<void()> Next) {
    walk_ = std::move(Steps);
    walkWatch_ = std::make_unique<TPassWatch>();
    const double started = MonotonicMs();
    walkSteps_ = walkLongestStep_ = 0;
    walkLongestMs_ = 0;
    walk_->StepDone = [this](const QString &) {
      ++walkSteps_;
      if (walkWatch_->LongestMs() > walkLongestMs_) {
        walkLongestMs_ = walkWatch_->LongestMs();
        walkLongestStep_ = walkSteps_;
      }
    };
    Then(100, [=, this] {
      walkWatch_->Reset();
      walk_->Start([=, this] {
        Write(Name + "_longest_pass_ms", walkWatch_->LongestMs());
        Write(Name + "_longest_pass_step", walkLongestStep_);
        Write(Name + "_steps", Name == "page_open" ? walk_->PagesOpened() : walk_->WindowsActivated());
        Write(Name + "_pass_watch_cpu_pct", 100.0 * walkWatch_->CostMs() / (MonotonicMs() - started));
        // The walk ends inside its own timer: it goes once that pass is over.
        QTimer::singleShot(0, this, [this, Next] {
          walk_.reset();
          walkWatch_.reset();
          Next();
        });
      });
    });
  }

  bool StopLoggingEnabled() const {
    for (QAction *action : main_->findChildren<QAction *>())
      if (action->text() == QLatin1String("Stop Data Lo&gging")) return action->isEnabled();
    return false;
  }

  // Answers the message box on show Yes, or OK when it offers no Yes.
  static void AnswerYes() {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) return;
    QAbstractButton *button = box->button(QMessageBox::Yes);
    if (!button) button = box->button(QMessageBox::Ok);
    if (button) button->click();
  }

  // Triggers the main window's action of that text; every question it asks
  // is answered Yes (OK when it offers no Yes).
  bool Trigger(const char *Text) {
    QAction *found = nullptr;
    for (QAction *action : main_->findChildren<QAction *>())
      if (action->text() == QLatin1String(Text)) found = action;
    if (!found || !found->isEnabled()) {
      QByteArray key = QByteArray("not_enabled_") + Text;
      Write(key.replace('&', "").replace(' ', '_'), 1);
      return false;
    }
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, &AnswerYes);
    answer.start(50);
    found->trigger();
    return true;
  }

  // Ends as the mode asks: at once, or with the main window's Exit (which
  // writes the configuration and the parameter files).
  void Exit() {
    if (qEnvironmentVariable("PELORA_PROBE_EXIT") != QLatin1String("close")) return End();
    out_.close();
    auto *answer = new QTimer(this);
    connect(answer, &QTimer::timeout, this, &AnswerYes);
    answer->start(50);
    main_->close();
  }

  void Then(int Ms, std::function<void()> Step) { QTimer::singleShot(Ms, this, std::move(Step)); }

  void End() {
    out_.close();
    _exit(0);
  }

  static constexpr int kQuietMs = 500;
  static constexpr int kSampleMs = 5;
  static constexpr double kBusyShare = 0.1;
  QFile out_;
  int windows_ = 0;
  bool cycle_ = false;
  bool windowsMode_ = false;
  int pageWindows_ = 8, pauseMs_ = 400;
  int idleMs_ = 0, settleMs_ = 0, pollMs_ = 0;
  QMainWindow *main_ = nullptr;
  double mainCreatedCpu_ = 0;
  double splashShownMs_ = -1, mainCreatedMs_ = -1, mainShownMs_ = -1, windowsShownMs_ = -1;
  bool watching_ = false;
  QTimer answering_;
  std::unique_ptr<TPassWatch> passWatch_;
  std::unique_ptr<TWindowWalk> walk_;
  std::unique_ptr<TPassWatch> walkWatch_;
  int walkSteps_ = 0, walkLongestStep_ = 0;
  double walkLongestMs_ = 0;
};

void InstallProbe() {
  if (qEnvironmentVariableIsEmpty("PELORA_PROBE_OUT")) return;
  new Probe;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
