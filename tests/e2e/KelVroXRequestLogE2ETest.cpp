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

using TKelVroXRequestLogWindow = TRequestLogRun<TFormKelVroXForm>;

struct KelVroXRequestLogCase {
  const char *Name;
  int Model;
  uint8_t Address;
  const char *Profile;
};

const KelVroXRequestLogCase kKelVroXRequestLogModels[] = {
    {"KelvroHU", kmKelvroHU, 1, "kelvro-hu"},
    {"KelvroHV", kmKelvroHV, 2, "kelvro-hv"},
    {"KelvroHW", kmKelvroHW, 3, "kelvro-hw"},
    {"KelvroHZ", kmKelvroHZ, 4, "kelvro-hz"},
};

class KelVroXRequestLog : public TSimulatorFixture<TKelVroXRequestLogWindow>,
                          public testing::WithParamInterface<KelVroXRequestLogCase> {};

TEST_P(KelVroXRequestLog, ScriptedRunSendsTheRecordedRequests) {
  const KelVroXRequestLogCase &c = GetParam();
  ScriptedDialogs dialogs;
  ASSERT_TRUE(StartSimulator(Profiles({{c.Address, c.Profile}}), TSimLine::Tcp));
  // Generous: a retry after a late reply would change the run.
  port->Master().QueryTimeout = 3000;
  TKelVroXRequestLogWindow &w = Attach(c.Address, "W", nullptr, c.Model, UIFrameClassOf<TFormKelVroX>());
  for (const int item : {liRealTime, liDemand, liEnergy, liTHD, liSpectrum}) w.LogItems[size_t(item)] = true;
  port->ActiveDevice = &w;
  // The first show selects the first Readings page before polling starts,
  // so the connect reads come from the start of polling alone.
  ASSERT_TRUE(WaitFor([&] { return w.Frame() && w.Frame()->CurrentPage; }));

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
  const std::pair<QString, void (TFormKelVroXForm::*)()> writers[] = {
      {SXGeneral, &TFormKelVroXForm::WriteGeneralSection},
      {SXDigitalIO, &TFormKelVroXForm::WriteDigitalIOSection},
      {SXDemand, &TFormKelVroXForm::WriteDemandSection},
      {SXEnergy, &TFormKelVroXForm::WriteEnergySection},
      {SXTOUSchedules, &TFormKelVroXForm::WriteTOUSection},
      {SXAlarm, &TFormKelVroXForm::WriteAlarmSection},
      {SXVoltageEligibilityRatio, &TFormKelVroXForm::WriteVoltageEligibilitySection},
      {SXOther, &TFormKelVroXForm::WriteOtherSection},
  };
  for (const auto &[node, writer] : writers)
    if (!w.Frame()->TreeViewSettings->findItems(node, Qt::MatchExactly).isEmpty())
      w.Then(0, guarded([&w, writer] { (w.*writer)(); }));
  w.Then(0, guarded([&] { w.SendAllSettings(); }));
  w.Then(0, guarded([&] { w.ChangePassword(QStringLiteral("0321")); }));
  w.Then(0, guarded([&] {
           w.Settings.Address = QStringLiteral("9");
           w.WriteGeneralSection();
         }));
  w.Then(0, [&] { w.Frame()->ShowFirstReadingsPage(); });

  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.Finished > 0; }, 120000))
      << w.Exchanges << " exchanges: " << Received().join(' ').toStdString();
  StopPolling();

  const std::string difference =
      RequestLogDifference(Received().mid(0, w.Finished), QStringLiteral("%1.requests").arg(c.Name));
  EXPECT_TRUE(difference.empty()) << difference;
  EXPECT_EQ(w.DevAddr, 9);
  EXPECT_EQ(w.ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, KelVroXRequestLog, testing::ValuesIn(kKelVroXRequestLogModels),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
