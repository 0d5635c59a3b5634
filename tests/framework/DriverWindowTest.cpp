// The window half that holds the driver (TDriverWindow), under both kinds of
// device window with one small declaration: a framework window (TFamilyLogic,
// over TFormDeviceLogic) and a window of the -X kind (over
// TDeviceWindowBase, its settings record the mirror, requests written to
// "00" and sent to its own address). Both hand out the same requests but for
// the address byte, decode a reply once, and write the same sections and
// commands, each command behind the window's one password gate; where the
// -X kind says otherwise (the clock write's own turn, the connect reads
// after the logging reads) it does so.
#include "framework/DeviceWindowBaseImpl.h"
#include "framework/DriverWindow.h"
#include "framework/FamilyLogic.h"
#include "framework/LogWindows.h"
#include "support/FamilyLogicFixture.h"
#include "framework/ParameterImport.h"
#include "platform/TMemIniFile.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

enum class TDwBlock { Identity, Readings, General, Clock };
enum TDwSection { dwGeneral };
enum TDwCommand { dwReset };

using TDwMap = TBlockMap<TDwBlock, 1>;

const TDwMap &DwMap() {
  static const TDwMap map{
      TDwMap::Same(TDwBlock::Identity, kReadHoldingRegisters, 0x0000, 2),
      TDwMap::Same(TDwBlock::Readings, kReadHoldingRegisters, 0x0100, 4),
      TDwMap::Same(TDwBlock::General, kReadHoldingRegisters, 0x0200, 3),
      TDwMap::Same(TDwBlock::Clock, kReadHoldingRegisters, 0x0300, 3),
  };
  return map;
}

class TDwPage : public TPageFrame {
public:
  using TPageFrame::TPageFrame;
};

struct TDwRecord {
  QString Address = QStringLiteral("7");
  QString Setpoint = QStringLiteral("0");
  QString Limit = QStringLiteral("42");
};

// How often a setpoint was converted, by either kind.
int dwSetpointConversions = 0;

// The setpoint is written only up to the limit: its conversion reads another setting.
template <class M> const TSettingsTable<M> &DwGeneral() {
  static const TSettingsTable<M> table{
      3,
      {TSettingRow<M>::Integer(0, "Address", &M::Address, "Address", {1, 247}),
       TSettingRow<M>::Custom(
           1, "Setpoint", &M::Setpoint, "Setpoint",
           [](const M &Mirror, const QString &Text) {
             ++dwSetpointConversions;
             return uint16_t(SettingInteger("Setpoint", Text, 0, TextToInt(Mirror.Limit)));
           },
           [](const M &, uint16_t Raw) { return QString::number(Raw); }),
       TSettingRow<M>::Integer(2, "Limit", &M::Limit, "Limit", {0, 100})}};
  return table;
}

template <class M> const TParameterKeys<M> &DwKeys() {
  static const TParameterKeys<M> keys = SettingParameterKeys(DwGeneral<M>());
  return keys;
}

template <class M> const TFamilyDescriptor<M, TDwBlock, 1> &DwFamily() {
  using B = TDwBlock;
  static const TFamilyDescriptor<M, TDwBlock, 1> family{
      .Map = DwMap(),
      .Pages = {PageRow<B>(0, TPageTree::Readings, QStringLiteral("Meter > Readings"), kAllModels, {B::Readings}, {},
                           NewPage<TDwPage>, {}),
                PageRow<B>(1, TPageTree::Settings, QStringLiteral("General"), kAllModels, {}, {B::General},
                           NewPage<TDwPage>, {})},
      .ConnectReads = {B::Identity, B::General},
      .Logging = {{B::Readings, {TLogItem(0)}}},
      .Clock = {{B::Clock, QStringLiteral("Set the clock?")}},
      .Sections = {{dwGeneral, QStringLiteral("General"), kAllModels,
                    {{.Block = B::General, .Words = TableWords<M>(DwGeneral<M>)}},
                    [](const M &Mirror) { return Mirror.Address; }}},
      .Commands = {{dwReset, kAllModels, QStringLiteral("Reset?"), QStringLiteral("Confirm"),
                    WriteRegistersText(0x0400, {1}), {}, false, {int(B::General)}}},
      .Parameters = {{QStringLiteral("Dw"), kAllModels, DwKeys<M>}},
      // The -X kind's declaration (over its record) writes its requests to "00".
      .RequestAddress = std::is_same_v<M, TDwRecord> ? std::optional<uint8_t>(0x00) : std::nullopt,
  };
  return family;
}

// The framework kind: the window is the mirror.
class TDwForm : public TFamilyLogic<TDwForm, TDwBlock, 1>, public TDwRecord {
public:
  using TFamilyLogic::TFamilyLogic;
  static const TFamily &Family() { return DwFamily<TDwForm>(); }
  QList<TDwBlock> Decoded;

protected:
  void DecodeBlock(TDwBlock Which, const QVector<uint16_t> &) override { Decoded << Which; }
};

using TDwXDriver = TFamilyDriver<TDwRecord, TDwBlock, 1>;

// The -X kind: a QWidget on the shared half, its record apart, no frame.
class TDwXWindow : public QWidget, public TDriverWindow<TDwXWindow, TDeviceWindowBase<TDwXWindow>, TDwXDriver> {
public:
  TDwXWindow() : TDriverWindow(DwFamily<TDwRecord>()) {
    DevAddr = 9;
    StartUIFrame();
  }
  ~TDwXWindow() override { CloseDeviceWindow(); }

  std::function<QWidget *(TDwXWindow *)> UIFrameClass;
  QWidget *UIFrame = nullptr;
  int PageIndex = 0;

  // The record, with the password the section writes would send back.
  struct TMirror : TDwRecord {
    QString DevicePassword;
  } Settings;

  QList<TDwBlock> Decoded;
  int CyclesStarted = 0;
  int GateAsked = 0;
  bool GateOpen = true;

  // Where this kind differs (TDriverWindow's and TDeviceWindowBase's hooks).
  TMirror &Mirror() { return Settings; }
  static constexpr bool ClockTakesOwnTurn = true;
  static constexpr bool ConnectReadsAfterLoggingReads = true;
  int FamilyModel() const override { return 0; }
  int PollPage() const { return PageIndex; }
  std::optional<TAddressRegister> AddressRegister() const { return std::nullopt; }

  bool HasDeviceClock() const override { return true; }
  // The kind's password check, which the shared gate (AskWriteGate) asks.
  bool CheckPassword() {
    ++GateAsked;
    return GateOpen;
  }

protected:
  void DecodeBlock(TDwBlock Which, const QVector<uint16_t> &) override { Decoded << Which; }
  void LoggingCycleStarted() override { ++CyclesStarted; }
};

// The request texts without their address byte.
QStringList DwBodies(const QStringList &Requests) {
  QStringList bodies;
  for (const QString &request : Requests) bodies << request.mid(2);
  return bodies;
}

QString DwNext(TDeviceWindow &Window) {
  QString request;
  Window.NextRequest(request);
  return request;
}

TEST(DriverWindow, BothKindsHandOutTheSameReadsEachToItsAddress) {
  auto framework = NewFamilyWindow<TDwForm>(0);
  TDwXWindow x;

  // The cyclic read of page 0, each window's address in it.
  PageIndexUI(*framework)->ShowPage(0);
  const QString read = DwNext(*framework);
  EXPECT_EQ(read, "01,03,01,00,00,04");
  EXPECT_EQ(DwNext(x), "09,03,01,00,00,04");

  // The opening reads of a page go on the one-shot queue while polling:
  // neither polls here, so neither queues them.
  EXPECT_FALSE(framework->QueuePageReads());
  EXPECT_FALSE(x.QueuePageReads());

  // The connect reads: at the head of the logging queue on the framework
  // window, after the reads already there on the -X kind.
  LoggingQueue(*framework) = QStringList{"queued"};
  LoggingQueue(x) = QStringList{"queued"};
  framework->QueueConnectReads();
  x.QueueConnectReads();
  EXPECT_EQ(LoggingQueue(*framework), (QStringList{"01,03,00,00,00,02", "01,03,02,00,00,03", "queued"}));
  EXPECT_EQ(LoggingQueue(x), (QStringList{"queued", "00,03,00,00,00,02", "00,03,02,00,00,03"}));

  // A logging cycle of the chosen item reads its block on both; the -X kind's hook runs after.
  LoggingQueue(*framework).clear();
  LoggingQueue(x).clear();
  EXPECT_FALSE(x.StartLoggingCycle()) << "nothing chosen, nothing read";
  EXPECT_EQ(x.CyclesStarted, 0);
  framework->LogItems[0] = x.LogItems[0] = true;
  EXPECT_EQ(framework->LoggingRequestCount(), 1);
  EXPECT_EQ(x.LoggingRequestCount(), 1);
  ASSERT_TRUE(framework->StartLoggingCycle());
  ASSERT_TRUE(x.StartLoggingCycle());
  EXPECT_EQ(LoggingQueue(*framework), QStringList{"01,03,01,00,00,04"});
  EXPECT_EQ(LoggingQueue(x), QStringList{"00,03,01,00,00,04"});
  EXPECT_EQ(x.CyclesStarted, 1);

  // A log retrieval's reads (built to address 1) on the one-shot queue, as
  // each kind's declaration writes its requests.
  const TReadPlan plan = RegisterLogReads(TRegisterLog{0x0500, 2, 4}, 0, 6);
  framework->QueueReadPlan(plan);
  x.QueueReadPlan(plan);
  EXPECT_EQ(QueuedRequests(*framework), (QStringList{"01,03,05,00,00,08", "01,03,05,08,00,04"}));
  EXPECT_EQ(QueuedRequests(x), (QStringList{"00,03,05,00,00,08", "00,03,05,08,00,04"}));
}

TEST(DriverWindow, TheClockWriteTakesTheCyclicTurnOrATurnOfItsOwn) {
  ScriptedDialogs dialogs;
  auto framework = NewFamilyWindow<TDwForm>(0);
  TDwXWindow x;
  PageIndexUI(*framework)->ShowPage(0);

  RequestClockSet(*framework);
  RequestClockSet(x);
  const QString frameworkClock = DwNext(*framework);
  EXPECT_TRUE(frameworkClock.startsWith("01,10,03,00,")) << frameworkClock.toStdString();
  EXPECT_EQ(framework->RequestKind, rkCyclic) << "in the cyclic read's place";
  // Each refused, below: reported as the clock's.
  framework->OnExceptionResponse(0x10, 2);
  const QString xClock = DwNext(x);
  EXPECT_TRUE(xClock.startsWith("09,10,03,00,")) << xClock.toStdString();
  EXPECT_EQ(x.RequestKind, rkOneShot) << "a one-shot turn of its own";
  x.OnExceptionResponse(0x10, 2);
  QCoreApplication::processEvents();
  const QString refused = QStringLiteral("Error: The device refused the setting of its clock (exception 02: illegal "
                                         "data address). The device kept its values.");
  EXPECT_EQ(dialogs.Messages(), (QStringList{refused, refused}));

  // Asked once: the next turns read the page again.
  EXPECT_EQ(DwNext(*framework), "01,03,01,00,00,04");
  EXPECT_EQ(DwNext(x), "09,03,01,00,00,04");
}

TEST(DriverWindow, RepliesSectionsAndCommandsAlikeOnBothKinds) {
  ScriptedDialogs dialogs;
  auto framework = NewFamilyWindow<TDwForm>(0);
  TDwXWindow x;

  // A reply is named once, kept and decoded; another count is no block.
  const QVector<uint16_t> words{7, 0, 42};
  framework->DecodeRegisters(0x0200, words);
  x.DecodeRegisters(0x0200, words);
  x.DecodeRegisters(0x0200, {7, 0});
  EXPECT_EQ(framework->Decoded, QList<TDwBlock>{TDwBlock::General});
  EXPECT_EQ(x.Decoded, QList<TDwBlock>{TDwBlock::General});
  EXPECT_EQ(x.Block(TDwBlock::General), words);

  // The section's writes and read-back, from each window's mirror.
  ASSERT_TRUE(framework->WriteSection(GatePassed(), dwGeneral));
  ASSERT_TRUE(x.WriteSection(GatePassed(), dwGeneral));
  EXPECT_EQ(QueuedRequests(*framework), (QStringList{"01,10,02,00,00,03,06,00,07,00,00,00,2A", "01,03,02,00,00,03"}));
  EXPECT_EQ(DwBodies(QueuedRequests(x)), DwBodies(QueuedRequests(*framework)));
  EXPECT_TRUE(QueuedRequests(x).first().startsWith("00,"));
  ClearRequests(*framework);
  ClearRequests(x);

  // The write-all sends the same section on both.
  const TSettingsSend frameworkSent = framework->SendAllSettings();
  const TSettingsSend xSent = x.SendAllSettings();
  EXPECT_EQ(frameworkSent.Sent, xSent.Sent);
  EXPECT_EQ(DwBodies(QueuedRequests(x)), DwBodies(QueuedRequests(*framework)));
  ClearRequests(*framework);
  ClearRequests(x);

  // A command asks the window's password gate first (the framework window,
  // on no connection, passes it without asking), then the row's question.
  x.GateOpen = false;
  EXPECT_FALSE(x.RunCommand(dwReset));
  EXPECT_EQ(x.GateAsked, 1);
  EXPECT_TRUE(dialogs.Shown.isEmpty()) << "a closed gate asks nothing more";
  x.GateOpen = true;
  dialogs.Answer(TMsgResult::Yes);
  dialogs.Answer(TMsgResult::Yes);
  ASSERT_TRUE(framework->RunCommand(dwReset));
  ASSERT_TRUE(x.RunCommand(dwReset));
  EXPECT_EQ(dialogs.Messages(), (QStringList{"Confirm: Reset?", "Confirm: Reset?"}));
  EXPECT_EQ(QueuedRequests(*framework), (QStringList{"01,10,04,00,00,01,02,00,01", "01,03,02,00,00,03"}));
  EXPECT_EQ(QueuedRequests(x), (QStringList{"00,10,04,00,00,01,02,00,01", "00,03,02,00,00,03"}));
}

// A write the meter refuses with an exception reply is reported by both
// kinds alike, naming what it was queued for (the write-all's section, a
// command), and its own writes still waiting are dropped while its
// read-backs stay; it counts as an error of an answered exchange.
TEST(DriverWindow, BothKindsReportARefusedWriteByWhatItWasQueuedFor) {
  ScriptedDialogs dialogs;
  auto framework = NewFamilyWindow<TDwForm>(0);
  TDwXWindow x;
  const auto refuse = [&dialogs](auto &Window) {
    Window.DecodeRegisters(0x0200, {7, 0, 42});
    ASSERT_EQ(Window.SendAllSettings().Sent, QStringList{"General"});
    DwNext(Window); // the General write
    Window.OnExceptionResponse(0x10, 4);
    Window.AfterResponse();
    dialogs.Answer(TMsgResult::Yes);
    ASSERT_TRUE(Window.RunCommand(dwReset));
    DwNext(Window); // General's read-back
    DwNext(Window); // the command
    Window.OnExceptionResponse(0x10, 1);
    Window.AfterResponse();
    EXPECT_EQ(DwBodies(QueuedRequests(Window)), QStringList{",03,02,00,00,03"}) << "the command's read-back stays";
    EXPECT_EQ(Window.CommStatus, csNormal);
    EXPECT_EQ(Window.ErrorCount, 2);
    EXPECT_EQ(Window.LostDataCount, 2);
  };
  refuse(*framework);
  refuse(x);
  QCoreApplication::processEvents();
  const QString general = QStringLiteral("Error: The device refused the settings of General (exception 04: server "
                                         "device failure). The device kept its values.\nSending the settings of all "
                                         "pages stopped there.");
  const QString command = QStringLiteral("Error: The device refused the command written to register 0x0400 "
                                         "(exception 01: illegal function). The device did not carry it out.");
  EXPECT_EQ(dialogs.Messages(), (QStringList{"Confirm: Reset?", "Confirm: Reset?", general, command, general, command}));
}

// A section goes to the meter only while the window holds its values: the
// meter answered its block, or a file that held them was loaded. The
// mirror's defaults are no values of the meter's, filled texts or not.
// The write-all planned (Import and Update's check) is what is sent: each
// section converted once, the plan queuing what it converted.
TEST(DriverWindow, BothKindsSendTheWriteAllTheyPlannedWithoutConvertingItAgain) {
  ScriptedDialogs dialogs;
  auto framework = NewFamilyWindow<TDwForm>(0);
  TDwXWindow x;
  const auto planOnce = [](auto &Window, const QStringList &Requests) {
    Window.DecodeRegisters(0x0200, {7, 0, 42});
    dwSetpointConversions = 0;
    const TSettingsPlan plan = Window.PlanAllSettings();
    EXPECT_EQ(plan.Planned.Sent, QStringList{"General"});
    EXPECT_EQ(dwSetpointConversions, 1);
    EXPECT_TRUE(QueuedRequests(Window).isEmpty()) << "a plan queues nothing";
    EXPECT_EQ(plan.Send().Sent, QStringList{"General"});
    EXPECT_EQ(dwSetpointConversions, 1);
    EXPECT_EQ(QueuedRequests(Window), Requests);
  };
  planOnce(*framework, {"01,10,02,00,00,03,06,00,07,00,00,00,2A", "01,03,02,00,00,03"});
  planOnce(x, {"00,10,02,00,00,03,06,00,07,00,00,00,2A", "00,03,02,00,00,03"});
}

TEST(DriverWindow, BothKindsSendASectionOnlyOnceItWasReadOrLoaded) {
  ScriptedDialogs dialogs;
  auto framework = NewFamilyWindow<TDwForm>(0);
  TDwXWindow x;
  const QString notHeld = QStringLiteral("The values of General were not read from the device on this connection nor loaded from a file.");
  const auto refusal = [](const auto &Write) {
    try {
      Write();
    } catch (const EConvertError &e) {
      return e.Message();
    }
    return QStringLiteral("(sent)");
  };

  // Neither read nor loaded: the page's writer refuses, the write-all leaves it out.
  EXPECT_EQ(refusal([&] { framework->WriteSection(GatePassed(), dwGeneral); }), notHeld);
  EXPECT_EQ(refusal([&] { x.WriteSection(GatePassed(), dwGeneral); }), notHeld);
  EXPECT_EQ(framework->SendAllSettings().LeftOut, QStringList{"General"});
  EXPECT_EQ(x.SendAllSettings().LeftOut, QStringList{"General"});
  EXPECT_TRUE(QueuedRequests(*framework).isEmpty());
  EXPECT_TRUE(QueuedRequests(x).isEmpty());

  // A file of the values loads them: both send.
  const QString file = TestDir() + QStringLiteral("/dw.pmt");
  framework->SaveParameterFile(file, false);
  auto loaded = NewFamilyWindow<TDwForm>(0);
  TDwXWindow xLoaded;
  ASSERT_TRUE(loaded->LoadParameterFile(file));
  ASSERT_TRUE(xLoaded.LoadParameterFile(file));
  EXPECT_TRUE(loaded->WriteSection(GatePassed(), dwGeneral));
  EXPECT_TRUE(xLoaded.WriteSection(GatePassed(), dwGeneral));
  EXPECT_EQ(QueuedRequests(*loaded).size(), 2);
  EXPECT_EQ(QueuedRequests(xLoaded).size(), 2);

  // A file exported by a window that never read the section holds it empty: nothing loaded.
  auto empty = NewFamilyWindow<TDwForm>(0);
  empty->Address.clear();
  empty->Setpoint.clear();
  empty->Limit.clear();
  const QString emptyFile = TestDir() + QStringLiteral("/dw-empty.pmt");
  empty->SaveParameterFile(emptyFile, false);
  ASSERT_TRUE(framework->LoadParameterFile(emptyFile));
  EXPECT_EQ(refusal([&] { framework->WriteSection(GatePassed(), dwGeneral); }), notHeld);

  // The meter's reply holds them.
  x.Settings.Address = QStringLiteral("7");
  x.DecodeRegisters(0x0200, {7, 0, 42});
  EXPECT_TRUE(x.WriteSection(GatePassed(), dwGeneral));
  EXPECT_EQ(x.SendAllSettings().Sent, QStringList{"General"});
}

// An import is checked as the writer converts what it gave: a value the
// send would refuse refuses the file, and the window keeps its values.
TEST(DriverWindow, BothKindsRefuseAnImportTheWriterWouldRefuse) {
  ScriptedDialogs dialogs;
  auto framework = NewFamilyWindow<TDwForm>(0);
  TDwXWindow x;
  framework->DecodeRegisters(0x0200, {7, 0, 42});
  x.DecodeRegisters(0x0200, {7, 0, 42});
  const QString file = TestDir() + QStringLiteral("/dw-over.pmt");
  {
    TMemIniFile ini(file);
    ini.WriteString("Dw", "Address", "9");
    ini.WriteString("Dw", "Setpoint", "50"); // a number, over the file's own limit of 42
    ini.WriteString("Dw", "Limit", "42");
    ini.UpdateFile();
  }
  const auto importRefusal = [&file](TDeviceWindow &Window) {
    try {
      ImportParameterFile(file, [&](const TParameterReading &Import) { return Window.LoadParameterFile(file, Import); });
    } catch (const EParameterFileError &e) {
      return e.Message();
    }
    return QStringLiteral("(imported)");
  };
  const QString frameworkRefusal = importRefusal(*framework);
  EXPECT_TRUE(frameworkRefusal.endsWith("[Dw] Setpoint=\"50\": Setpoint must be from 0 to 42."))
      << frameworkRefusal.toStdString();
  EXPECT_EQ(importRefusal(x), frameworkRefusal);
  EXPECT_EQ(framework->Address, "7") << "nothing of the file stays";
  EXPECT_EQ(x.Settings.Address, "7");
  EXPECT_EQ(framework->Setpoint, "0");
  EXPECT_EQ(x.Settings.Setpoint, "0");
}

} // namespace
