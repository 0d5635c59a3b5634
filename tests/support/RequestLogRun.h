#pragma once
// A device window that runs a script of steps against pelora-sim, each once
// the window's queues have run empty (and a given number of cyclic reads
// more have gone out), and the comparison of what the meter received with a
// recorded file (tests/e2e/golden/<Name>.requests). A step waits for the
// requests the steps before it queued rather than for a count of exchanges,
// so the run is the same on every machine and a change in what a window
// queues shows as a changed line, not as a shifted script.
//   class TRun : public TRequestLogRun<TFormKelVroXForm> { ... };
//   w.Then(0, [&] { w.WriteSection(GatePassed(), TKelVroXSection::General); });
//   w.ThenClick(QStringLiteral("ButtonClearEnergy"), w.AnswerYes(dialogs));
// TRequestLogFixture runs one model of a table of TRequestLogCase.
#include "framework/frmDeviceUI.h"
#include "logging/LogCategories.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <utility>
#include <vector>

template <class TForm> class TRequestLogRun : public TForm {
public:
  using TForm::TForm;

  void AfterResponse() override {
    TForm::AfterResponse();
    ++Exchanges;
    if (!QueuedRequests(*this).isEmpty() || !::LoggingQueue(*this).isEmpty()) {
      idle_ = 0;
      return;
    }
    if (next_ >= steps_.size()) {
      if (!Finished && idle_++ >= Tail) Finished = Exchanges;
      return;
    }
    if (idle_++ < steps_[next_].first) return;
    idle_ = 0;
    // A step may add steps after itself: it runs from a copy. Its writes
    // pass the password gate as a user's who entered the password does.
    const std::function<void()> step = steps_[next_++].second;
    this->PasswordEntered = true;
    step();
  }

  // Step runs once everything queued before has gone out and Cyclic more
  // exchanges with empty queues (the page's cyclic reads) have passed.
  void Then(int Cyclic, std::function<void()> Step) { steps_.emplace_back(Cyclic, std::move(Step)); }

  // The frame of the window.
  TFormDeviceUI *Frame() const { return dynamic_cast<TFormDeviceUI *>(this->UIFrame); }

  // A step for every node that opens a page in the Readings (or Settings)
  // tree as it stands when the step before has run, in the tree's order: the
  // node is selected (its page shown, its reads queued), then Cyclic
  // exchanges of the page's own reads run before the next step.
  void ThenEveryPage(bool Settings, int Cyclic) {
    Then(0, [this, Settings, Cyclic] {
      QTreeWidget *tree = Settings ? Frame()->TreeViewSettings : Frame()->TreeViewData;
      std::vector<std::pair<int, std::function<void()>>> pages;
      int row = 0;
      for (QTreeWidgetItemIterator it(tree); *it; ++it, ++row)
        if (TFormDeviceUI::NodePageIndex(*it) >= 0) {
          // Found again by its place: a node may be renamed meanwhile.
          pages.emplace_back(0, [this, Settings, row] {
            QTreeWidget *t = Settings ? Frame()->TreeViewSettings : Frame()->TreeViewData;
            QTreeWidgetItemIterator at(t);
            for (int k = 0; k < row && *at; ++k) ++at;
            if (!*at) return;
            // Selected anew, so a node selected before opens its page too.
            t->setCurrentItem(nullptr);
            t->setCurrentItem(*at);
          });
          if (Cyclic > 0) pages.emplace_back(Cyclic, [] {});
        }
      steps_.insert(steps_.begin() + qsizetype(next_), pages.begin(), pages.end());
    });
  }

  // The control Name of the page on show; null when there is none.
  template <class TControl> TControl *PageControl(const QString &Name) const {
    return Frame()->CurrentPage ? Frame()->CurrentPage->template findChild<TControl *>(Name) : nullptr;
  }

  // The node of Path ("Energy > Real-Time") in the Readings (or Settings)
  // tree; null when the model's tree lacks it.
  QTreeWidgetItem *Node(const QString &Path, bool Settings = false) const {
    return TFormDeviceUI::FindNodeByPath(Settings ? Frame()->TreeViewSettings : Frame()->TreeViewData, Path);
  }

  // A step that selects the node of Path (its page shown, its reads queued),
  // then Cyclic exchanges of the page's own reads.
  void ThenOpen(const QString &Path, bool Settings = false, int Cyclic = 2) {
    Then(0, [this, Path, Settings] {
      QTreeWidget *tree = Settings ? Frame()->TreeViewSettings : Frame()->TreeViewData;
      if (QTreeWidgetItem *node = TFormDeviceUI::FindNodeByPath(tree, Path)) {
        tree->setCurrentItem(nullptr);
        tree->setCurrentItem(node);
      }
    });
    if (Cyclic > 0) Then(Cyclic, [] {});
  }

  // Actions on the page on show, for a step. A step that queues nothing
  // waits for the page's next cyclic read before the step after it runs; a
  // Settings page polls nothing, so there a step has to queue a request
  // (act in the step that does, or open and act in one: ThenOpenAndAct).

  // Clicks each enabled button of the page on show whose name matches
  // Names (whole), in the page's order, Answer run before each (to queue
  // the dialogs' answers); a button the page hides is not there for a user.
  std::function<void()> Click(const QString &Names, std::function<void()> Answer) {
    return [this, Names, Answer] {
      const QRegularExpression names(QStringLiteral("^(%1)$").arg(Names));
      if (!Frame()->CurrentPage) return;
      for (QAbstractButton *button : Frame()->CurrentPage->template findChildren<QAbstractButton *>()) {
        if (!names.match(button->objectName()).hasMatch() || !button->isEnabled() ||
            !button->isVisibleTo(Frame()->CurrentPage))
          continue;
        Answer();
        button->click();
      }
    };
  }
  void ThenClick(const QString &Names, std::function<void()> Answer) { Then(0, Click(Names, std::move(Answer))); }

  // Clicks the first and the last read-out of the page on show that a
  // click presets (a label showing the pointing hand), Answer run before
  // each (to queue the value typed).
  std::function<void()> PresetFirstAndLast(std::function<void()> Answer) {
    return [this, Answer] {
      QWidget *page = Frame()->CurrentPage;
      if (!page) return;
      QList<QLabel *> presets;
      for (QLabel *label : page->findChildren<QLabel *>())
        if (label->isEnabled() && label->isVisibleTo(page) && label->cursor().shape() == Qt::PointingHandCursor)
          presets << label;
      if (presets.size() > 1) presets = {presets.first(), presets.last()};
      for (QLabel *label : presets) {
        Answer();
        QTest::mouseClick(label, Qt::LeftButton);
      }
    };
  }
  void ThenPresetFirstAndLast(std::function<void()> Answer) { Then(0, PresetFirstAndLast(std::move(Answer))); }

  // A step that selects the node of Path and runs Act on its page at once,
  // before the page's opening reads have come back (commands that need no
  // value read).
  void ThenOpenAndAct(const QString &Path, bool Settings, std::function<void()> Act) {
    Then(0, [this, Path, Settings, Act] {
      QTreeWidget *tree = Settings ? Frame()->TreeViewSettings : Frame()->TreeViewData;
      QTreeWidgetItem *node = TFormDeviceUI::FindNodeByPath(tree, Path);
      if (!node) return;
      tree->setCurrentItem(nullptr);
      tree->setCurrentItem(node);
      Act();
    });
  }

  // The answers of a step's dialogs, run before each action: the replies
  // left over dropped, Yes queued (or Text typed), and the password gate
  // passed as by a user who entered the password (a step that clicks
  // several controls passes it before each).
  std::function<void()> AnswerYes(ScriptedDialogs &Dialogs) {
    return Answering(Dialogs, {TMsgResult::Yes, QString(), 1});
  }
  std::function<void()> AnswerTyped(ScriptedDialogs &Dialogs, const QString &Text) {
    return Answering(Dialogs, {TMsgResult::OK, Text, 1});
  }

  // Exchanges with empty queues after the last step that are still compared.
  int Tail = 6;
  int Exchanges = 0;
  // The exchange at which the run ended (0 while it runs).
  int Finished = 0;

private:
  std::function<void()> Answering(ScriptedDialogs &Dialogs, ScriptedDialogs::Reply Reply) {
    return [this, &Dialogs, Reply] {
      Dialogs.Replies = {Reply};
      this->PasswordEntered = true;
    };
  }

  std::vector<std::pair<int, std::function<void()>>> steps_;
  size_t next_ = 0;
  int idle_ = 0;
};

inline QStringList RequestLogGoldenLines(const QString &Name) {
  QFile file(QStringLiteral(PELORA_SOURCE_DIR "/tests/e2e/golden/") + Name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Received against the recorded file Name; when they differ the run is
// written beside the test as <Name>.actual. Empty when they are the same.
inline std::string RequestLogDifference(const QStringList &Received, const QString &Name) {
  const QStringList golden = RequestLogGoldenLines(Name);
  if (Received == golden) return {};
  QFile actual(QCoreApplication::applicationDirPath() + "/" + Name + ".actual");
  if (actual.open(QIODevice::WriteOnly)) actual.write((Received.join('\n') + '\n').toLatin1());
  qsizetype line = 0;
  while (line < Received.size() && line < golden.size() && Received[line] == golden[line]) ++line;
  return QStringLiteral("line %1: received \"%2\", recorded \"%3\"; the run is in %4.actual beside the test")
      .arg(line + 1)
      .arg(line < Received.size() ? Received[line] : QStringLiteral("(end)"))
      .arg(line < golden.size() ? golden[line] : QStringLiteral("(end)"))
      .arg(Name)
      .toStdString();
}

// One model's run: its name (and recorded file <Name>.requests), model,
// address and simulator profile.
struct TRequestLogCase {
  const char *Name;
  int Model;
  uint8_t Address;
  const char *Profile;
};

// The test name of a case: its Name.
inline std::string RequestLogCaseName(const testing::TestParamInfo<TRequestLogCase> &Info) {
  return Info.param.Name;
}

// A scripted run of the case's model against pelora-sim over TCP.
template <class TForm>
class TRequestLogFixture : public TSimulatorFixture<TRequestLogRun<TForm>>,
                           public testing::WithParamInterface<TRequestLogCase> {
protected:
  // The case's meter served, and its window (TForm built from the owner and
  // Args) attached at its address with every logging item chosen, made the
  // active device, and shown with its first Readings page: the first show
  // selects it before polling starts, so the connect reads come from the
  // start of polling alone. The window is `run`.
  template <class... TArgs> void OpenRun(TArgs &&...Args) {
    const TRequestLogCase &c = GetParam();
    ASSERT_TRUE(this->StartSimulator(this->Profiles({{c.Address, c.Profile}}), TSimLine::Tcp));
    // Generous: a retry after a late reply would change the run.
    this->port->Master().QueryTimeout = 3000;
    run = &this->Attach(c.Address, QStringLiteral("W"), nullptr, std::forward<TArgs>(Args)...);
    for (const int item : {liRealTime, liDemand, liEnergy, liTHD, liSpectrum}) run->LogItems[size_t(item)] = true;
    this->port->ActiveDevice = run;
    ASSERT_TRUE(this->WaitFor([&] { return run->Frame() && run->Frame()->CurrentPage; }));
  }

  // Polls until the script has run, then compares what the meter received
  // up to the end of the run with the case's recorded file; no errors.
  // Golden names the recorded file when it is not the case's own
  // (a second run of the model: "<Name>.commands.requests").
  void PollAndCompare(const QString &Golden = {}) {
    ASSERT_TRUE(this->port->StartPolling());
    ASSERT_TRUE(this->WaitFor([&] { return run->Finished > 0; }, 120000))
        << run->Exchanges << " exchanges: " << this->Received().join(' ').toStdString();
    this->StopPolling();
    const std::string difference = RequestLogDifference(
        this->Received().mid(0, run->Finished),
        Golden.isEmpty() ? QStringLiteral("%1.requests").arg(GetParam().Name) : Golden);
    EXPECT_TRUE(difference.empty()) << difference;
    EXPECT_EQ(run->ErrorCount, 0);
  }

  TRequestLogRun<TForm> *run = nullptr;
};
