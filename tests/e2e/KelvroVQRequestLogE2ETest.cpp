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
#include "support/TouRequestLogSteps.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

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

  // Clicks each enabled button of the page on show whose name matches
  // Names, answering Yes to its question. The password gate of a network
  // connection (which asks before every write unless told otherwise) is
  // passed for each.
  const auto click = [&](const QString &Names) {
    w.Then(0, [&w, yes = w.AnswerYes(dialogs), Names] {
      const QRegularExpression names(QStringLiteral("^(%1)$").arg(Names));
      if (!w.Frame()->CurrentPage) return;
      for (QPushButton *button : w.Frame()->CurrentPage->findChildren<QPushButton *>()) {
        if (!names.match(button->objectName()).hasMatch() || !button->isEnabled()) continue;
        yes();
        button->click();
      }
    });
  };

  w.ThenEveryPage(false, 3);
  w.Then(0, [&] { w.StartLoggingCycle(); });
  w.ThenOpen(SKelvroVQNodeRealTimeMetering);
  click(QStringLiteral("ButtonResetDemand"));
  w.ThenOpen(SKelvroVQNodeEnergy + QStringLiteral(" > ") + SKelvroVQNodeRealTime);
  click(QStringLiteral("ButtonClearEnergy"));
  w.ThenOpen(SKelvroVQNodeMaxMin);
  click(QStringLiteral("ButtonClearMaxMin"));
  w.ThenOpen(SKelvroVQNodeAlarmLog);
  click(QStringLiteral("ButtonClearAlarmFlag"));
  w.ThenOpen(SKelvroVQNodeSystemStatus);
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
    w.ThenOpen(modules);
    click(QStringLiteral("SpeedM\\d+_RO\\d"));
  }
  w.ThenEveryPage(true, 0);
  w.Then(0, [&] { w.Frame()->ShowFirstReadingsPage(); });

  ASSERT_NO_FATAL_FAILURE(PollAndCompare());
}

// What the model's pages send beyond the run above, against
// <Name>.commands.requests: the energy presets of the real-time page and
// of both tariff pages (the first and the last counter each) with the
// tariff pages' Clear buttons, the DI-counter reset of the Pulse Input
// page for each module, the waveform log (the
// first record read, a capture, the log cleared), the event log (the
// newest fifty read, the log cleared), each data log read in one of the
// three modes, the time-of-use writes (TOU page, Restore to Defaults, the
// ten-year holiday table) and every other Settings page's "Update Device"
// with what it read. The steps go through the pages' controls;
// a page the model lacks is left out.
TEST_P(KelvroVQRequestLog, CommandsSendTheRecordedRequests) {
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(OpenRun(FamilyTypeRow<TFormKelvroVQForm>(GetParam().Model),
                                  UIFrameClassOf<TKelvroVQRequestLogFrame>()));
  TRequestLogRun<TFormKelvroVQForm> &w = *run;

  const auto yes = w.AnswerYes(dialogs);
  const auto under = [](const QString &Parent, const QString &Child) { return Parent + QStringLiteral(" > ") + Child; };

  w.ThenOpen(under(SKelvroVQNodeEnergy, SKelvroVQNodeRealTime));
  w.ThenPresetFirstAndLast(w.AnswerTyped(dialogs, QStringLiteral("1234.5")));
  for (const QString &month : {SKelvroVQNodeCurrentMonthTou, SKelvroVQNodePriorMonthTou}) {
    if (!w.Node(under(SKelvroVQNodeEnergy, month))) continue;
    w.ThenOpen(under(SKelvroVQNodeEnergy, month));
    w.ThenPresetFirstAndLast(w.AnswerTyped(dialogs, QStringLiteral("77.7")));
    w.ThenClick(QStringLiteral("ButtonClear(Sharp|Peak|Valley|Normal|Total)"), yes);
  }
  // The Settings page polls nothing: each module chosen and its reset clicked in one step.
  if (w.Node(SKelvroVQNodePulseInput, true)) {
    w.ThenOpen(SKelvroVQNodePulseInput, true, 0);
    w.Then(0, [&w, reset = w.Click(QStringLiteral("ButtonResetDICounters"), yes)] {
      auto *combo = w.PageControl<QComboBox>(QStringLiteral("ComboDIModule"));
      for (int module = 0; combo && module < combo->count(); ++module) {
        combo->setCurrentIndex(module);
        reset();
      }
    });
  }
  if (w.Node(SKelvroVQNodeWaveformLog)) {
    w.ThenOpen(SKelvroVQNodeWaveformLog);
    w.Then(0, [&w, read = w.Click(QStringLiteral("ButtonReadWave"), yes)] {
      if (auto *list = w.PageControl<QTreeWidget>(QStringLiteral("ListViewWave")))
        list->setCurrentItem(list->topLevelItem(0));
      read();
    });
    w.ThenClick(QStringLiteral("ButtonRecCurWave"), yes);
    w.Then(2, [] {});
    w.ThenClick(QStringLiteral("ButtonClearLog"), yes);
    w.Then(2, [] {});
  }
  if (w.Node(SKelvroVQNodeEventLog)) {
    w.ThenOpen(SKelvroVQNodeEventLog);
    w.ThenClick(QStringLiteral("ButtonRead"), yes);
    w.ThenClick(QStringLiteral("ButtonClearLog"), yes);
    w.Then(2, [] {});
  }
  if (w.Node(SKelvroVQNodeDataLog)) {
    w.ThenOpen(SKelvroVQNodeDataLog, false, 4);
    // Log 1 its newest fifty, log 2 one window from record 1, log 3 from record 1 on.
    for (int log = 0; log < 3; ++log) {
      w.Then(0, [&w, log, read = w.Click(QStringLiteral("ButtonReadAll"), yes)] {
        if (auto *combo = w.PageControl<QComboBox>(QStringLiteral("ComboDataLog"))) combo->setCurrentIndex(log);
        if (auto *combo = w.PageControl<QComboBox>(QStringLiteral("ComboDataCount"))) combo->setCurrentIndex(log);
        if (auto *edit = w.PageControl<QLineEdit>(QStringLiteral("EditStartRecord"))) edit->setText(QStringLiteral("1"));
        read();
      });
      w.Then(2, [] {});
    }
  }
  if (w.Node(under(SKelvroVQNodePowerMeter, SKelvroVQSectionTou), true))
    ThenTouWrites(w, dialogs, under(SKelvroVQNodePowerMeter, SKelvroVQSectionTou),
                  under(SKelvroVQNodePowerMeter, SKelvroVQSectionTenYearsHoliday));
  // Every other Settings page's "Update Device" with what the page read. A
  // Settings page polls nothing, so each page's update and the opening of
  // the next go in one step (a page without a write would wait for ever).
  QStringList settings;
  for (QTreeWidgetItemIterator it(w.Frame()->TreeViewSettings); *it; ++it) {
    QString path;
    for (const QTreeWidgetItem *n = *it; n; n = n->parent())
      path = n->text(0) + (path.isEmpty() ? QString() : QStringLiteral(" > ") + path);
    if (TFormDeviceUI::NodePageIndex(*it) >= 0 && !path.contains(SKelvroVQSectionTou) &&
        !path.contains(SKelvroVQSectionTenYearsHoliday))
      settings << path;
  }
  // Yes to the write and to what follows it on some pages (the data logs'
  // erasure, the network module's restart); an answer a page did not ask
  // for is dropped before the next.
  const auto update = w.Click(QStringLiteral("ButtonSet\\w+Settings?|ButtonUpdate"), [&] {
    yes();
    dialogs.Answer(TMsgResult::Yes);
  });
  if (!settings.isEmpty()) w.ThenOpen(settings.first(), true, 0);
  for (qsizetype k = 0; k < settings.size(); ++k)
    w.Then(0, [&w, &dialogs, update, next = settings.value(k + 1)] {
      update();
      if (next.isEmpty()) {
        dialogs.Replies.clear();
        w.Frame()->ShowFirstReadingsPage();
        return;
      }
      QTreeWidget *tree = w.Frame()->TreeViewSettings;
      tree->setCurrentItem(nullptr);
      tree->setCurrentItem(TFormDeviceUI::FindNodeByPath(tree, next));
    });
  if (settings.isEmpty()) w.Then(0, [&] { w.Frame()->ShowFirstReadingsPage(); });

  ASSERT_NO_FATAL_FAILURE(PollAndCompare(QStringLiteral("%1.commands.requests").arg(GetParam().Name)));
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroVQRequestLog, testing::ValuesIn(kKelvroVQRequestLogModels), RequestLogCaseName);

// The log retrievals beyond the commands run, against
// <Name>.retrievals.requests: the event log read from record 2 on (two
// windows), then from record 1 on and stopped at once (its first window
// ends it); data log 1
// (its newest fifty) and data log 3 (from record 1 on) each read and
// stopped at once (the window on the line and its status block end it).
class KelvroVQRetrievalRequestLog : public KelvroVQRequestLog {};

TEST_P(KelvroVQRetrievalRequestLog, RetrievalsSendTheRecordedRequests) {
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(OpenRun(FamilyTypeRow<TFormKelvroVQForm>(GetParam().Model),
                                  UIFrameClassOf<TKelvroVQRequestLogFrame>()));
  TRequestLogRun<TFormKelvroVQForm> &w = *run;
  const auto yes = w.AnswerYes(dialogs);
  const auto choose = [&w](const QString &Combo, int Index) {
    if (auto *combo = w.PageControl<QComboBox>(Combo)) combo->setCurrentIndex(Index);
  };
  const auto startAt = [&w](const QString &Record) {
    if (auto *edit = w.PageControl<QLineEdit>(QStringLiteral("EditStartRecord"))) edit->setText(Record);
  };

  if (w.Node(SKelvroVQNodeEventLog)) {
    w.ThenOpen(SKelvroVQNodeEventLog);
    const auto read = w.Click(QStringLiteral("ButtonRead"), yes);
    const auto stop = w.Click(QStringLiteral("ButtonStop"), yes);
    w.Then(0, [=] {
      choose(QStringLiteral("ComboDataCount"), TFrameYQF_EventLog::Read1000);
      startAt(QStringLiteral("2"));
      read();
    });
    w.Then(2, [] {});
    w.Then(0, [=] {
      startAt(QStringLiteral("1"));
      read();
      stop();
    });
    w.Then(2, [] {});
  }
  if (w.Node(SKelvroVQNodeDataLog)) {
    w.ThenOpen(SKelvroVQNodeDataLog, false, 4);
    const auto read = w.Click(QStringLiteral("ButtonReadAll"), yes);
    const auto stop = w.Click(QStringLiteral("ButtonStopReading"), yes);
    for (const int log : {0, 2}) {
      w.Then(0, [=] {
        choose(QStringLiteral("ComboDataLog"), log);
        choose(QStringLiteral("ComboDataCount"), log);
        startAt(QStringLiteral("1"));
        read();
        stop();
      });
      w.Then(2, [] {});
    }
  }
  w.Then(0, [&] { w.Frame()->ShowFirstReadingsPage(); });

  ASSERT_NO_FATAL_FAILURE(PollAndCompare(QStringLiteral("%1.retrievals.requests").arg(GetParam().Name)));
}

const TRequestLogCase kKelvroVQRetrievalModels[] = {
    {"KelvroVQD", vqVQD, 2, "kelvro-vqd"},
    {"KelvroVQF", vqVQF, 4, "kelvro-vqf"},
};

INSTANTIATE_TEST_SUITE_P(Models, KelvroVQRetrievalRequestLog, testing::ValuesIn(kKelvroVQRetrievalModels),
                         RequestLogCaseName);

} // namespace
