// The requests an -X window (Kelvro-HU, -HV, -HW, -HZ) puts on the line in a
// scripted run against pelora-sim over TCP, byte for byte and in order,
// against a recorded file: the connect reads, every Readings page of the
// model's tree with a few of its cyclic reads, a logging cycle with every
// item chosen, the demand synchronisation sent as written, every Settings
// page with its opening reads, each section writer of the model's tree,
// the write-all, a password change and a General write that moves the meter
// to a new address, then the first page's reads there. A change in the
// window's wiring that alters a request fails it.
#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/DeviceClockGroup.h"
#include "support/RequestLogRun.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const TRequestLogCase kKelVroXRequestLogModels[] = {
    {"KelvroHU", kmKelvroHU, 1, "kelvro-hu"},
    {"KelvroHV", kmKelvroHV, 2, "kelvro-hv"},
    {"KelvroHW", kmKelvroHW, 3, "kelvro-hw"},
    {"KelvroHZ", kmKelvroHZ, 4, "kelvro-hz"},
};

class KelVroXRequestLog : public TRequestLogFixture<TFormKelVroXForm> {};

TEST_P(KelVroXRequestLog, ScriptedRunSendsTheRecordedRequests) {
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(OpenRun(GetParam().Model, UIFrameClassOf<TFormKelVroX>()));
  TRequestLogRun<TFormKelVroXForm> &w = *run;

  const auto guarded = [](std::function<void()> Step) {
    return [Step] {
      try {
        Step();
      } catch (const std::exception &e) {
        ADD_FAILURE() << "a step raised: " << e.what();
      }
    };
  };
  w.ThenEveryPage(false, 3);
  w.Then(0, [&] { w.StartLoggingCycle(); });
  // The Demand page's synchronisation as its button runs it: the gate passed, the question answered Yes.
  w.Then(0, [&] {
    dialogs.Answer(TMsgResult::Yes);
    w.PasswordEntered = true;
    EXPECT_TRUE(w.RunCommand(TKelVroXCommand::DemandSync));
  });
  w.ThenEveryPage(true, 0);
  // Each writer of a section the model's Settings tree lists.
  const std::pair<QString, TKelVroXSection> writers[] = {
      {SXGeneral, TKelVroXSection::General},
      {SXDigitalIO, TKelVroXSection::DigitalIO},
      {SXDemand, TKelVroXSection::Demand},
      {SXEnergy, TKelVroXSection::Energy},
      {SXTOUSchedules, TKelVroXSection::TOU},
      {SXAlarm, TKelVroXSection::Alarm},
      {SXVoltageEligibilityRatio, TKelVroXSection::VoltageEligibility},
      {SXOther, TKelVroXSection::Other},
  };
  for (const auto &[node, writer] : writers)
    if (!w.Frame()->TreeViewSettings->findItems(node, Qt::MatchExactly).isEmpty())
      w.Then(0, guarded([&w, writer] { w.WriteSection(GatePassed(), writer); }));
  w.Then(0, guarded([&] { w.SendAllSettings(); }));
  w.Then(0, guarded([&] { w.ChangePassword(QStringLiteral("0321")); }));
  w.Then(0, guarded([&] {
           w.Settings.Address = QStringLiteral("9");
           w.WriteSection(GatePassed(), TKelVroXSection::General);
         }));
  w.Then(0, [&] { w.Frame()->ShowFirstReadingsPage(); });

  ASSERT_NO_FATAL_FAILURE(PollAndCompare());
  EXPECT_EQ(w.DevAddr, 9);
}

// The commands of the model's pages (KelVroXCommands::Run on the status
// and readings pages, RunCommand on the settings pages), the clock from a
// custom time, the energy presets of the real-time and every tariff page
// (the first and the last counter each), the waveform log (a capture and
// the first record read) and the trending log read, against
// <Name>.commands.requests. Every page of both trees is opened in the
// tree's order and its command buttons clicked in the page's order,
// answering Yes; the run is the model's own.
TEST_P(KelVroXRequestLog, CommandsSendTheRecordedRequests) {
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(OpenRun(GetParam().Model, UIFrameClassOf<TFormKelVroX>()));
  TRequestLogRun<TFormKelVroXForm> &w = *run;

  const auto yes = w.AnswerYes(dialogs);
  const auto typed = w.AnswerTyped(dialogs, QStringLiteral("1234.5"));
  const QString commands = QStringLiteral(
      "ButtonClearDemandMemory|ButtonClearDemandPeak|ButtonSyncDemand|ButtonClearMaxMin|ButtonClearAlarmFlag|"
      "ButtonClearSOEFlag|ButtonClearWaveFlag|ButtonTimeRecStat|ButtonDevRunTimeClear|SpeedDO[12]|"
      "ButtonReadWave|ButtonRecCurWave|ButtonReadTrend|ButtonCaliClock|ButtonEnergyFreeze|ButtonRTEnergyClear|"
      "ButtonTimeEnergyZoneSettingsDefault|ButtonTimeEnergyClear|ButtonVEligibilityClear|ButtonVEligibilityFreeze");
  // Every node that opens a page, by its path, Readings first.
  for (const bool settings : {false, true}) {
    QTreeWidget *tree = settings ? w.Frame()->TreeViewSettings : w.Frame()->TreeViewData;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      if (TFormDeviceUI::NodePageIndex(*it) < 0) continue;
      QString path;
      for (const QTreeWidgetItem *n = *it; n; n = n->parent())
        path = n->text(0) + (path.isEmpty() ? QString() : QStringLiteral(" > ") + path);
      // The clock from a fixed time and the first waveform record chosen,
      // then the page's commands and presets.
      const auto act = [&w, choose = [&w] {
        QWidget *page = w.Frame()->CurrentPage;
        if (!page) return;
        if (auto *clock = page->findChild<TDeviceClockGroup *>()) {
          clock->RadioButtonCustomTime->setChecked(true);
          clock->DatePickerCustomTime->setDate(QDate(2024, 3, 5));
          clock->TimePickerCustomTime->setTime(QTime(14, 7, 9));
        }
        if (auto *list = page->findChild<QTreeWidget *>(QStringLiteral("ListViewWave")))
          list->setCurrentItem(list->topLevelItem(0));
      }, click = w.Click(commands, yes), preset = w.PresetFirstAndLast(typed)] {
        choose();
        click();
        preset();
      };
      // A Settings page polls nothing: its commands go with its opening reads.
      if (settings) {
        w.ThenOpenAndAct(path, true, act);
      } else {
        w.ThenOpen(path);
        w.Then(0, act);
      }
    }
  }
  w.Then(0, [&] { w.Frame()->ShowFirstReadingsPage(); });

  ASSERT_NO_FATAL_FAILURE(PollAndCompare(QStringLiteral("%1.commands.requests").arg(GetParam().Name)));
}

INSTANTIATE_TEST_SUITE_P(Models, KelVroXRequestLog, testing::ValuesIn(kKelVroXRequestLogModels), RequestLogCaseName);

} // namespace
