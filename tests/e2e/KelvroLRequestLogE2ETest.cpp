// The requests an -L window puts on the line in a scripted run against
// pelora-sim over TCP, byte for byte and in order, against a recorded file:
// the connect reads, the cyclic reads of every readings page in turn, one
// logging cycle with every item chosen, and a General write that moves the
// meter to a new address followed by its read-back there. Each step runs
// after a fixed number of exchanges, so the run is the same on every
// machine; a change in the window's wiring that alters a request fails it.
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "framework/DeviceClockGroup.h"
#include "support/FamilyTypeRow.h"
#include "support/RequestLogRun.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidgetItemIterator>

#include <QCoreApplication>
#include <QFile>

#include <functional>
#include <map>

namespace {

// A -L window with the real UI frame that runs a scripted step once the
// exchange of a given number has been handled (before the next request is
// taken from it).
class TScriptedKelvroL : public TFormKelvroLForm {
public:
  explicit TScriptedKelvroL(int Model)
      : TFormKelvroLForm(nullptr, FamilyTypeRow<TFormKelvroLForm>(Model), UIFrameClassOf<TFormKelvroL>()) {}

  void AfterResponse() override {
    TFormKelvroLForm::AfterResponse();
    ++Exchanges;
    if (const auto step = Steps.find(Exchanges); step != Steps.end()) step->second();
  }

  void OpenPage(int Page) {
    UIFrame->ShowPage(Page);
    QueuePageReads();
  }

  int Exchanges = 0;
  std::map<int, std::function<void()>> Steps;
};

struct KelvroLRequestLogModelCase {
  int Model;
  uint8_t Address;
  const char *Profile;
  const char *Golden;
};

const KelvroLRequestLogModelCase kModels[] = {
    {kmKelvroPJ, 1, "kelvro-pj", "KelvroPJ.requests"},
    {kmKelvroPY, 2, "kelvro-py", "KelvroPY.requests"},
};

// The run ends here; requests the meter received after it are not compared.
constexpr int kExchanges = 56;

QStringList GoldenLines(const QString &Name) {
  QFile file(QStringLiteral(PELORA_SOURCE_DIR "/tests/e2e/golden/") + Name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class KelvroLRequestLog : public TSimulatorFixture<TScriptedKelvroL>, public testing::WithParamInterface<KelvroLRequestLogModelCase> {};

TEST_P(KelvroLRequestLog, ScriptedRunSendsTheRecordedRequests) {
  const KelvroLRequestLogModelCase &c = GetParam();
  ScriptedDialogs dialogs;
  ASSERT_TRUE(StartSimulator(Profiles({{c.Address, c.Profile}}), TSimLine::Tcp));
  // Generous: a retry after a late reply would change the run.
  port->Master().QueryTimeout = 3000;
  TScriptedKelvroL &w = Attach(c.Address, "W", c.Model);
  port->ActiveDevice = &w;
  // The first show selects the Real-Time page before polling starts, so
  // the connect reads come from the start of polling alone.
  ASSERT_TRUE(WaitFor([&] { return w.UIFrame->CurrentPage != nullptr; }));
  for (const int item : {liRealTime, liDemand, liEnergy, liTHD, liSpectrum}) w.LogItems[size_t(item)] = true;

  w.Steps = {
      {6, [&] { w.OpenPage(kpEnergyThd); }},
      {12, [&] { w.OpenPage(kpVoltageSpectrum); }},
      {16, [&] { w.OpenPage(kpCurrentSpectrum); }},
      {20, [&] { w.OpenPage(kpMaxMin); }},
      {24, [&] { w.OpenPage(kpDeviceInformation); }},
      {34, [&] { w.StartLoggingCycle(); }},
      {44, [&] { w.OpenPage(kpGeneral); }},
      {45,
       [&] {
         w.General.Address = "9";
         w.General.PT1 = "10000.0";
         w.General.CT1 = "200";
         w.General.BacklightTime = "0";
         w.WriteSection(GatePassed(), TKelvroLSection::General);
       }},
      {47, [&] { w.OpenPage(kpRealTime); }},
  };
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.Exchanges >= kExchanges; }));
  StopPolling();

  const QStringList received = Received().mid(0, kExchanges);
  const QStringList golden = GoldenLines(QString::fromLatin1(c.Golden));
  if (received != golden) {
    QFile actual(QCoreApplication::applicationDirPath() + "/" + c.Golden + ".actual");
    if (actual.open(QIODevice::WriteOnly)) actual.write((received.join('\n') + '\n').toLatin1());
  }
  EXPECT_EQ(received.join('\n').toStdString(), golden.join('\n').toStdString())
      << "the requests of this run are in " << c.Golden << ".actual beside the test";
  EXPECT_EQ(w.DevAddr, 9);
  EXPECT_EQ(w.ErrorCount, 0);
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroLRequestLog, testing::ValuesIn(kModels),
                         [](const auto &info) { return info.param.Model == kmKelvroPY ? "KelvroPY" : "KelvroPJ"; });

// The commands of the model's readings pages against a recorded file
// (tests/e2e/golden/<Name>.commands.requests), in a run of its own: every
// readings page opened in the tree's order, its commands clicked (energy,
// max/min and run-time resets, the clock from a custom time where the
// model has one) answering Yes, and the first and the last energy counter
// of a page preset. The steps go through the pages' controls.
const TRequestLogCase kKelvroLCommandModels[] = {
    {"KelvroPJ", kmKelvroPJ, 1, "kelvro-pj"},
    {"KelvroPY", kmKelvroPY, 2, "kelvro-py"},
};

class KelvroLCommandsRequestLog : public TRequestLogFixture<TFormKelvroLForm> {};

TEST_P(KelvroLCommandsRequestLog, CommandsSendTheRecordedRequests) {
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(OpenRun(FamilyTypeRow<TFormKelvroLForm>(GetParam().Model), UIFrameClassOf<TFormKelvroL>()));
  TRequestLogRun<TFormKelvroLForm> &w = *run;

  const auto yes = w.AnswerYes(dialogs);
  for (QTreeWidgetItemIterator it(w.Frame()->TreeViewData); *it; ++it) {
    if (TFormDeviceUI::NodePageIndex(*it) < 0) continue;
    QString path;
    for (const QTreeWidgetItem *n = *it; n; n = n->parent())
      path = n->text(0) + (path.isEmpty() ? QString() : QStringLiteral(" > ") + path);
    w.ThenOpen(path);
    w.Then(0, [&w] {
      auto *clock = w.Frame()->CurrentPage ? w.Frame()->CurrentPage->findChild<TDeviceClockGroup *>() : nullptr;
      if (!clock) return;
      clock->RadioButtonCustomTime->setChecked(true);
      clock->DatePickerCustomTime->setDate(QDate(2024, 3, 5));
      clock->TimePickerCustomTime->setTime(QTime(14, 7, 9));
    });
    w.ThenClick(QStringLiteral("ButtonClearEnergy|ButtonReset|ButtonResetDevRunTime|ButtonResetLoadRunTime|"
                               "ButtonSetDeviceClock"),
                yes);
    w.ThenPresetFirstAndLast(w.AnswerTyped(dialogs, QStringLiteral("1234.5")));
  }
  w.Then(0, [&] { w.Frame()->ShowFirstReadingsPage(); });

  ASSERT_NO_FATAL_FAILURE(PollAndCompare(QStringLiteral("%1.commands.requests").arg(GetParam().Name)));
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroLCommandsRequestLog, testing::ValuesIn(kKelvroLCommandModels),
                         RequestLogCaseName);

} // namespace
