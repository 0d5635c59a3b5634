#pragma once
// A device window that runs a script of steps against pelora-sim, each once
// the window's queues have run empty (and a given number of cyclic reads
// more have gone out), and the comparison of what the meter received with a
// recorded file (tests/e2e/golden/<Name>.requests). A step waits for the
// requests the steps before it queued rather than for a count of exchanges,
// so the run is the same on every machine and a change in what a window
// queues shows as a changed line, not as a shifted script.
//   class TRun : public TRequestLogRun<TFormKelVroXForm> { ... };
//   w.Then(0, [&] { w.WriteGeneralSection(); });
#include "framework/frmDeviceUI.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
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
    if (!this->RequestQueue.isEmpty() || !this->LoggingQueue.isEmpty()) {
      idle_ = 0;
      return;
    }
    if (next_ >= steps_.size()) {
      if (!Finished && idle_++ >= Tail) Finished = Exchanges;
      return;
    }
    if (idle_++ < steps_[next_].first) return;
    idle_ = 0;
    // A step may add steps after itself: it runs from a copy.
    const std::function<void()> step = steps_[next_++].second;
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

  // Exchanges with empty queues after the last step that are still compared.
  int Tail = 6;
  int Exchanges = 0;
  // The exchange at which the run ended (0 while it runs).
  int Finished = 0;

private:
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
