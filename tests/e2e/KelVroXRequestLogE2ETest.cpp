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
#include "support/RequestLogRun.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QTreeWidget>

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
  w.Then(0, [&] { w.QueueDemandSync(); });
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
      w.Then(0, guarded([&w, writer] { w.WriteSection(writer); }));
  w.Then(0, guarded([&] { w.SendAllSettings(); }));
  w.Then(0, guarded([&] { w.ChangePassword(QStringLiteral("0321")); }));
  w.Then(0, guarded([&] {
           w.Settings.Address = QStringLiteral("9");
           w.WriteSection(TKelVroXSection::General);
         }));
  w.Then(0, [&] { w.Frame()->ShowFirstReadingsPage(); });

  ASSERT_NO_FATAL_FAILURE(PollAndCompare());
  EXPECT_EQ(w.DevAddr, 9);
}

INSTANTIATE_TEST_SUITE_P(Models, KelVroXRequestLog, testing::ValuesIn(kKelVroXRequestLogModels), RequestLogCaseName);

} // namespace
