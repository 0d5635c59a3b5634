// The requests a VQ-family window (Kelvro VQ, VQD, VQT, VQF) puts on the
// line in a scripted run against pelora-sim over TCP, byte for byte and in
// order, against a recorded file: the connect reads, every Readings page of
// the model's tree with a few of its cyclic reads, a logging cycle with
// every item chosen, the resets of the pages (demand, energy, max/min, the
// alarm log, run time, DI counters, the network module), the clock from a
// custom time (the 6- or 7-register layout of the model's firmware), every
// relay the I/O module pages offer, and every Settings page with its
// opening reads (the network module's with the MAC read to unit 254; a
// page not built yet shows blank). The steps go through the pages' buttons,
// as a user does; a change in the window's wiring that alters a request
// fails it.
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQF_EventLog.h"
#include "families/vq/frmYQ_SystemStatus.h"
#include "framework/DeviceClockGroup.h"
#include "framework/PageFrame.h"
#include "support/FamilyTypeRow.h"
#include "support/RequestLogRun.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

// The family's frame, with a blank page for each node whose page is not
// built yet (the Settings pages), so each node still shows its own index and
// queues its own opening reads.
class TKelvroVQRequestLogFrame : public TFormKelvroVQ {
public:
  using TFormKelvroVQ::TFormKelvroVQ;
  TPageFrame *CreatePage(int Index) override {
    TPageFrame *page = TFormKelvroVQ::CreatePage(Index);
    // In its newest-ten mode the event log asks for its window again after
    // every reply, so the queue never runs empty for the next step: the run
    // takes the page in its fifty-record mode, which only polls the newest
    // number until Read.
    if (auto *events = qobject_cast<TFrameYQF_EventLog *>(page))
      events->ComboDataCount->setCurrentIndex(TFrameYQF_EventLog::ReadNewest50);
    return page ? page : new TPageFrame(this);
  }
};

const TRequestLogCase kKelvroVQRequestLogModels[] = {
    {"KelvroVQ", vqVQ, 1, "kelvro-vq"},
    {"KelvroVQD", vqVQD, 2, "kelvro-vqd"},
    {"KelvroVQT", vqVQT, 3, "kelvro-vqt"},
    {"KelvroVQF", vqVQF, 4, "kelvro-vqf"},
};

class KelvroVQRequestLog : public TRequestLogFixture<TFormKelvroVQForm> {};

TEST_P(KelvroVQRequestLog, ScriptedRunSendsTheRecordedRequests) {
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(OpenRun(FamilyTypeRow<TFormKelvroVQForm>(GetParam().Model),
                                  UIFrameClassOf<TKelvroVQRequestLogFrame>()));
  TRequestLogRun<TFormKelvroVQForm> &w = *run;

  // Opens the Readings node of Path.
  const auto open = [&](const QString &Path) {
    w.Then(0, [&w, Path] {
      QTreeWidget *tree = w.Frame()->TreeViewData;
      if (QTreeWidgetItem *node = TFormDeviceUI::FindNodeByPath(tree, Path)) {
        tree->setCurrentItem(nullptr);
        tree->setCurrentItem(node);
      }
    });
    w.Then(2, [] {});
  };
  // Clicks each enabled button of the page on show whose name matches
  // Names, answering Yes to its question. The password gate of a network
  // connection (which asks before every write unless told otherwise) is
  // passed for each.
  const auto click = [&](const QString &Names) {
    w.Then(0, [&w, &dialogs, Names] {
      const QRegularExpression names(QStringLiteral("^(%1)$").arg(Names));
      if (!w.Frame()->CurrentPage) return;
      for (QPushButton *button : w.Frame()->CurrentPage->findChildren<QPushButton *>()) {
        if (!names.match(button->objectName()).hasMatch() || !button->isEnabled()) continue;
        dialogs.Replies.clear();
        dialogs.Answer(TMsgResult::Yes);
        w.PasswordEntered = true;
        button->click();
      }
    });
  };

  w.ThenEveryPage(false, 3);
  w.Then(0, [&] { w.StartLoggingCycle(); });
  open(SKelvroVQNodeRealTimeMetering);
  click(QStringLiteral("ButtonResetDemand"));
  open(SKelvroVQNodeEnergy + QStringLiteral(" > ") + SKelvroVQNodeRealTime);
  click(QStringLiteral("ButtonClearEnergy"));
  open(SKelvroVQNodeMaxMin);
  click(QStringLiteral("ButtonClearMaxMin"));
  open(SKelvroVQNodeAlarmLog);
  click(QStringLiteral("ButtonClearAlarmFlag"));
  open(SKelvroVQNodeSystemStatus);
  w.Then(0, [&] {
    auto *page = qobject_cast<TFrameYQ_SystemStatus *>(w.Frame()->CurrentPage);
    ASSERT_NE(page, nullptr);
    page->GroupBox20->RadioButtonCustomTime->setChecked(true);
    page->GroupBox20->DatePickerCustomTime->setDate(QDate(2024, 3, 5));
    page->GroupBox20->TimePickerCustomTime->setTime(QTime(14, 7, 9));
  });
  click(QStringLiteral("ButtonCaliClock"));
  click(QStringLiteral("ButtonClearRunTime"));
  click(QStringLiteral("ButtonResetDICounters"));
  click(QStringLiteral("ButtonRestartNetModule"));
  for (const QString &modules : {SKelvroVQNodeIOModules1, SKelvroVQNodeIOModules2}) {
    open(modules);
    click(QStringLiteral("SpeedM\\d+_RO\\d"));
  }
  w.ThenEveryPage(true, 0);
  w.Then(0, [&] { w.Frame()->ShowFirstReadingsPage(); });

  ASSERT_NO_FATAL_FAILURE(PollAndCompare());
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroVQRequestLog, testing::ValuesIn(kKelvroVQRequestLogModels), RequestLogCaseName);

} // namespace
