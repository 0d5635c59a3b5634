// The requests a classic (Kelvro, Kelvro+) and a Quvex (220, 240) window put
// on the line in a scripted run against pelora-sim over TCP, byte for byte
// and in order, against a recorded file: the connect reads, the cyclic reads
// of every readings page in turn, the opening reads of the settings pages,
// one logging cycle with every item chosen, a General write that moves the
// meter to a new address, and each command of the family. Each step runs
// after a fixed number of exchanges, so the run is the same on every
// machine; a change in a window's wiring that alters a request fails it.
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/quvex/frmQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "support/FamilyTypeRow.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QCoreApplication>
#include <QFile>

#include <functional>
#include <map>
#include <vector>

namespace {

// A family window with its real UI frame that runs a scripted step once the
// exchange of a given number has been handled (before the next request is
// taken from it).
template <class TForm, class TFrame> class TScripted : public TForm {
public:
  explicit TScripted(int Model) : TForm(nullptr, FamilyTypeRow<TForm>(Model), UIFrameClassOf<TFrame>()) {}

  void AfterResponse() override {
    TForm::AfterResponse();
    ++Exchanges;
    if (const auto step = Steps.find(Exchanges); step != Steps.end()) {
      // The step's writes pass the password gate as a user's who entered the password does.
      this->PasswordEntered = true;
      step->second();
    }
  }

  void OpenPage(int Page) {
    this->UIFrame->ShowPage(Page);
    this->QueuePageReads();
  }

  // Steps one after another, each Gap exchanges after the one before.
  void Script(const std::vector<std::pair<int, std::function<void()>>> &Sequence) {
    int at = 0;
    for (const auto &[gap, step] : Sequence) Steps[at += gap] = step;
    Last = at;
  }

  int Exchanges = 0;
  int Last = 0;
  std::map<int, std::function<void()>> Steps;
};

using TScriptedKelvro = TScripted<TFormKelvroForm, TFormKelvro>;
using TScriptedQuvex = TScripted<TFormQuvex200Form, TFormQuvex200>;

struct ModelCase {
  const char *Name;
  int Model;
  uint8_t Address;
  const char *Profile;
};

// Exchanges after the last step that are still compared: the read-backs at
// the new address and the first turn of the page shown last.
constexpr int kTail = 12;

QStringList SmallFamilyRequestLogGoldenLines(const QString &Name) {
  QFile file(QStringLiteral(PELORA_SOURCE_DIR "/tests/e2e/golden/") + Name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Runs Window's script on the simulator's line and compares what the meter
// received with the recorded file Golden (written beside the test as
// <Golden>.actual when they differ).
template <class TWindow>
void CompareRun(TSimulatorFixture<TWindow> &Fixture, TWindow &Window, const QString &Golden) {
  Fixture.port->ActiveDevice = &Window;
  // The first show selects the first readings page before polling starts,
  // so the connect reads come from the start of polling alone.
  ASSERT_TRUE(Fixture.WaitFor([&] { return Window.UIFrame->CurrentPage != nullptr; }));
  const int exchanges = Window.Last + kTail;
  ASSERT_TRUE(Fixture.port->StartPolling());
  ASSERT_TRUE(Fixture.WaitFor([&] { return Window.Exchanges >= exchanges; }))
      << Window.Exchanges << " of " << exchanges << ": " << Fixture.Received().join(' ').toStdString();
  Fixture.StopPolling();

  const QStringList received = Fixture.Received().mid(0, exchanges);
  const QStringList golden = SmallFamilyRequestLogGoldenLines(Golden);
  if (received != golden) {
    QFile actual(QCoreApplication::applicationDirPath() + "/" + Golden + ".actual");
    if (actual.open(QIODevice::WriteOnly)) actual.write((received.join('\n') + '\n').toLatin1());
  }
  EXPECT_EQ(received.join('\n').toStdString(), golden.join('\n').toStdString())
      << "the requests of this run are in " << Golden.toStdString() << ".actual beside the test";
  EXPECT_EQ(Window.DevAddr, 9);
  EXPECT_EQ(Window.ErrorCount, 0);
}

// ---- Classic family ----------------------------------------------------------

const ModelCase kKelvroModels[] = {
    {"Kelvro", kmKelvro, 2, "kelvro"},
    {"KelvroPlus", kmKelvroPlus, 1, "kelvro-plus"},
};

class KelvroRequestLog : public TSimulatorFixture<TScriptedKelvro>, public testing::WithParamInterface<ModelCase> {};

TEST_P(KelvroRequestLog, ScriptedRunSendsTheRecordedRequests) {
  const ModelCase &c = GetParam();
  ScriptedDialogs dialogs;
  ASSERT_TRUE(StartSimulator(Profiles({{c.Address, c.Profile}}), TSimLine::Tcp));
  // Generous: a retry after a late reply would change the run.
  port->Master().QueryTimeout = 3000;
  TScriptedKelvro &w = Attach(c.Address, "W", c.Model);
  for (const int item : {liRealTime, liDemand, liEnergy, liTHD, liSpectrum}) w.LogItems[size_t(item)] = true;

  const auto page = [&](int Page) { return [&w, Page] { w.OpenPage(Page); }; };
  const auto yes = [&](std::function<void()> Step) {
    return [&dialogs, Step] {
      dialogs.Answer(TMsgResult::Yes);
      Step();
    };
  };
  const auto command = [&](TKelvroCommand Command) { return yes([&w, Command] { w.RunCommand(Command); }); };
  // The Kelvro lists no spectrum, max/min, alarm log or alarm pages.
  const bool plus = c.Model == kmKelvroPlus;
  std::vector<std::pair<int, std::function<void()>>> script{
      {6, page(KelvroPage::DigitalIO)},
      {6, page(KelvroPage::Energy)},
      {4, page(KelvroPage::Thd)},
  };
  if (plus)
    script.insert(script.end(), {
                                    {6, page(KelvroPage::VoltageSpectrum)},
                                    {4, page(KelvroPage::CurrentSpectrum)},
                                });
  script.push_back({plus ? 4 : 6, page(KelvroPage::PhaseAngles)});
  if (plus)
    script.insert(script.end(), {
                                    {4, page(KelvroPage::MaxMin)},
                                    {6, page(KelvroPage::AlarmLog)},
                                });
  // Settings pages read once when they open and then poll nothing: each
  // step after one waits for exactly the requests queued before it.
  script.insert(script.end(), {
                                  {4, page(KelvroPage::DeviceInformation)},
                                  {6, [&] { w.StartLoggingCycle(); }},
                                  {8, command(TKelvroCommand::Relay1On)},
                                  {2, command(TKelvroCommand::Relay1Off)},
                                  {2, command(TKelvroCommand::Relay2On)},
                                  {2, command(TKelvroCommand::Relay2Off)},
                                  {2, command(TKelvroCommand::ResetEnergy)},
                                  {2, command(TKelvroCommand::ResetMaxMin)},
                                  {2, yes([&] {
                                     w.SetDeviceClock(false, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
                                   })},
                                  {2,
                                   [&] {
                                     dialogs.AnswerText(QStringLiteral("1234.5"));
                                     w.AskPresetEnergy(3, QString());
                                   }},
                                  {2, [&] { w.ChangePassword(QStringLiteral("0321")); }},
                              });
  if (plus)
    script.insert(script.end(), {
                                    {4, page(KelvroPage::Alarm)},
                                    {1, [&] { w.WriteSection(GatePassed(), TKelvroSection::Alarm); }},
                                    {3, page(KelvroPage::General)},
                                });
  else
    script.push_back({4, page(KelvroPage::General)});
  script.insert(script.end(), {
                                  {2,
                                   [&] {
                                     w.General.Address = "9";
                                     w.General.DemandWndInterval = "30";
                                     w.WriteSection(GatePassed(), TKelvroSection::General);
                                   }},
                                  {plus ? 4 : 2, page(KelvroPage::RealTime)},
                              });
  w.Script(script);
  CompareRun(*this, w, QStringLiteral("%1.requests").arg(QLatin1String(c.Name)));
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroRequestLog, testing::ValuesIn(kKelvroModels),
                         [](const auto &info) { return std::string(info.param.Name); });

// ---- Quvex family ------------------------------------------------------------

const ModelCase kQuvexModels[] = {
    {"Quvex220", kmQuvex220, 3, "quvex-220"},
    {"Quvex240", kmQuvex240, 4, "quvex-240"},
};

class Quvex200RequestLog : public TSimulatorFixture<TScriptedQuvex>, public testing::WithParamInterface<ModelCase> {};

TEST_P(Quvex200RequestLog, ScriptedRunSendsTheRecordedRequests) {
  const ModelCase &c = GetParam();
  ScriptedDialogs dialogs;
  ASSERT_TRUE(StartSimulator(Profiles({{c.Address, c.Profile}}), TSimLine::Tcp));
  port->Master().QueryTimeout = 3000;
  TScriptedQuvex &w = Attach(c.Address, "W", c.Model);
  for (const int item : {liRealTime, liEnergy}) w.LogItems[size_t(item)] = true;

  const auto page = [&](int Page) { return [&w, Page] { w.OpenPage(Page); }; };
  const auto command = [&](TQuvex200Command Command) { return [&w, Command] { w.RunCommand(Command); }; };
  // The settings page and the 220's information page read once when they
  // open and then poll nothing: each step after one waits for exactly the
  // requests queued before it.
  const bool quvex240 = c.Model == kmQuvex240;
  w.Script({
      {10, [&] { w.StartLoggingCycle(); }},
      {6, command(TQuvex200Command::Relay1On)},
      {2, command(TQuvex200Command::Relay1Off)},
      {2, command(TQuvex200Command::Relay2On)},
      {2, command(TQuvex200Command::Relay2Off)},
      {2, command(TQuvex200Command::ClearEnergy)},
      {2, command(TQuvex200Command::ClearDeviceRunTime)},
      {2, command(TQuvex200Command::ClearLoadRunTime)},
      {2,
       [&] {
         dialogs.AnswerText(QStringLiteral("-12.5"));
         w.AskPresetEnergy(0, QString());
       }},
      {2,
       [&] {
         dialogs.AnswerText(QStringLiteral("4000.25"));
         w.AskPresetEnergy(3, QString());
       }},
      {2,
       [&] {
         dialogs.AnswerText(QStringLiteral("77.7"));
         w.AskPresetEnergy(1, QStringLiteral("1.00"));
       }},
      {2, [&] { w.ChangePassword(QStringLiteral("0321")); }},
      {4, page(Quvex200Page::DeviceInformation)},
      {quvex240 ? 6 : 2, page(Quvex200Page::General)},
      {quvex240 ? 1 : 2,
       [&] {
         w.General.Address = "9";
         w.WriteSection(GatePassed(), TQuvex200Section::General);
       }},
      {quvex240 ? 3 : 5, page(Quvex200Page::RealTime)},
  });
  CompareRun(*this, w, QStringLiteral("%1.requests").arg(QLatin1String(c.Name)));
}

INSTANTIATE_TEST_SUITE_P(Models, Quvex200RequestLog, testing::ValuesIn(kQuvexModels),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
