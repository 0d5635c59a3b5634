// The requests a Kelvro-SJ (and a Kelvro-SG) window puts on the line when
// its pages' commands are used, in a scripted run against pelora-sim over
// TCP, byte for byte and in order, against a recorded file
// (tests/e2e/golden/<Name>.commands.requests): the commands with their
// read-backs (the DI counters, energy, max/min, both run times), the
// energy presets with theirs (the first and the last counter of the
// real-time page), the presets and Clear buttons of both tariff pages, the
// clock from a custom time and from the computer's (pinned) time, and the
// time-of-use writes (TOU page, Restore to Defaults, the ten-year holiday
// table). The steps go through the pages' controls, on the family's own
// frame; a page the model lacks is left out. The pages' opening and cyclic
// reads are the other recorded run's (KelvroSJE2ETest).
#include "families/FamilyRegistry.h"
#include "families/sj/cstKelvroSJ.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "framework/DeviceClockGroup.h"
#include "support/RequestLogRun.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TouRequestLogSteps.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QTimeEdit>

namespace KelvroSJRequestLogE2ETest {
namespace {

const TRequestLogCase kKelvroSJRequestLogModels[] = {
    {"KelvroSJ", sjKelvroSJ, 3, "kelvro-sj"},
    {"KelvroSG", sjKelvroSG, 4, "kelvro-sg"},
};

class KelvroSJCommandsRequestLog : public TRequestLogFixture<TFormKelvroSJForm> {};

TEST_P(KelvroSJCommandsRequestLog, CommandsSendTheRecordedRequests) {
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(OpenRun(*DeviceTypeRow(kKelvroSJFirstTypeIndex + GetParam().Model),
                                  UIFrameClassOf<TFormKelvroSJ>()));
  TRequestLogRun<TFormKelvroSJForm> &w = *run;
  // The computer's time as the clock write goes out.
  w.PcClock = [] { return QDateTime(QDate(2026, 3, 15), QTime(9, 5, 30)); };

  const auto yes = w.AnswerYes(dialogs);
  const auto under = [](const QString &Parent, const QString &Child) { return Parent + QStringLiteral(" > ") + Child; };

  if (w.Node(SKelvroSJNodeDigitalIO)) {
    w.ThenOpen(SKelvroSJNodeDigitalIO);
    w.ThenClick(QStringLiteral("ButtonClearDICounters"), yes);
  }
  // The SJ's real-time energies under Energy, the SG's at Energy itself.
  const QString energy = w.Node(under(SKelvroSJNodeEnergy, SKelvroSJNodeRealTime))
                             ? under(SKelvroSJNodeEnergy, SKelvroSJNodeRealTime)
                             : SKelvroSJNodeEnergy;
  w.ThenOpen(energy);
  w.ThenPresetFirstAndLast(w.AnswerTyped(dialogs, QStringLiteral("1234.5")));
  w.ThenClick(QStringLiteral("ButtonClearEnergy"), yes);
  for (const QString &month : {SKelvroSJNodeCurrentMonthTou, SKelvroSJNodePriorMonthTou}) {
    if (!w.Node(under(SKelvroSJNodeEnergy, month))) continue;
    w.ThenOpen(under(SKelvroSJNodeEnergy, month));
    w.ThenPresetFirstAndLast(w.AnswerTyped(dialogs, QStringLiteral("77.7")));
    w.ThenClick(QStringLiteral("ButtonClear(Sharp|Peak|Valley|Normal|Total)"), yes);
  }
  if (w.Node(SKelvroSJNodeMaxMin)) {
    w.ThenOpen(SKelvroSJNodeMaxMin);
    w.ThenClick(QStringLiteral("ButtonClearMaxandMin"), yes);
  }
  w.ThenOpen(SKelvroSJNodeDeviceInformation);
  w.ThenClick(QStringLiteral("ButtonClearRunTime|ButtonResetLoadTime"), yes);
  // The clock from a custom time, then from the computer's.
  for (const bool custom : {true, false}) {
    w.Then(0, [&w, custom] {
      auto *clock = w.Frame()->CurrentPage ? w.Frame()->CurrentPage->findChild<TDeviceClockGroup *>() : nullptr;
      if (!clock) return;
      (custom ? clock->RadioButtonCustomTime : clock->RadioButtonPCTime)->setChecked(true);
      clock->DatePickerCustomTime->setDate(QDate(2024, 3, 5));
      clock->TimePickerCustomTime->setTime(QTime(14, 7, 9));
    });
    w.ThenClick(QStringLiteral("ButtonCaliClock"), yes);
    w.Then(1, [] {});
  }
  if (w.Node(SKelvroSJSectionTou, true)) ThenTouWrites(w, dialogs, SKelvroSJSectionTou, SKelvroSJSectionTouHoliday);
  w.Then(0, [&] { w.Frame()->ShowFirstReadingsPage(); });

  ASSERT_NO_FATAL_FAILURE(PollAndCompare(QStringLiteral("%1.commands.requests").arg(GetParam().Name)));
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroSJCommandsRequestLog, testing::ValuesIn(kKelvroSJRequestLogModels),
                         RequestLogCaseName);

} // namespace
} // namespace KelvroSJRequestLogE2ETest
