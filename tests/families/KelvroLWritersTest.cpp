// The -L family's writers, commands and parameter file: the exact request
// texts, the rounding of decimal settings, the refusal of values that do not
// fit their registers with nothing queued, and the "KelVro-L" section.
#include "comm/frmPModbus.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "framework/AddressAdoption.h"
#include "platform/TMemIniFile.h"
#include "shell/glbMain.h"
#include "support/HeldSettings.h"
#include "support/FamilyLogicFixture.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The register the meter keeps its own address in.
uint16_t AddressRegister() {
  // The settings block starts at 0x0100 and the address is its second word, so this is 0x0101.
  // Tests pass it to WrittenAddress to find the new address inside a write request.
  return uint16_t(KelvroLRead(TKelvroLBlock::Settings, kmKelvroPJ)->Start + KelvroLSettingsWord::Address);
}

// Function 03 from register 0x0100 for 13 words. The text starts with 01 although NewWindow sets
// DevAddr to 5, so do not expect the window's address in the queued requests.
const QString kSettingsRead = QStringLiteral("01,03,01,00,00,0D");
// Fourteen words from 0x03C0: the 13 words of the digital output settings and, at 0x03CD, the baud
// rate of the module port, which is written by a request of its own.
const QString kDigitalIORead = QStringLiteral("01,03,03,C0,00,0E");

// Builds a window whose settings all fit their registers, so a test changes one value and knows
// that any refusal comes from it. The expected request bytes further down are worked out from
// these values; changing one here means recomputing them.
std::unique_ptr<TFormKelvroLForm> NewWindow(int model) {
  auto window = NewFamilyWindow<TFormKelvroLForm>(model);
  window->DevAddr = 5;
  // A meter's settings as the decoder leaves them.
  window->General.Password = "0042";
  window->General.Address = "5";
  window->General.Baudrate = "9600";
  window->General.VoltageWiring = 3;
  window->General.CurrentWiring = 2;
  window->General.PT1 = "1000.0";
  window->General.PT2 = "100.0";
  window->General.CT1 = "200";
  window->General.CT2 = "5";
  window->General.PowerQCalculationMethod = 1;
  window->General.BacklightTime = "120";
  window->General.DemandWndInterval = "15";
  window->DigitalIO.DO1Type = 0;
  window->DigitalIO.DO2Type = 1;
  window->DigitalIO.DO1Output = 1;
  window->DigitalIO.DO2Output = 0;
  window->DigitalIO.DOPulseWidth = "1000";
  window->DigitalIO.DOPulseConst = "10";
  window->DigitalIO.DO1AlarmItems = 1;
  window->DigitalIO.DO1AlarmOperator = 1;
  // Setpoints are texts in the unit of their alarm item. Item 1 is a voltage, so 253.0 becomes
  // 2530 (09E2); item 20 below turns -0.5 into -500 (FE0C).
  window->DigitalIO.DO1AlarmSetpoint = "253.0";
  window->DigitalIO.DO2AlarmItems = 20;
  window->DigitalIO.DO2AlarmOperator = 0;
  window->DigitalIO.DO2AlarmSetpoint = "-0.5";
  window->DigitalIO.DOAlarmDelay = "75000";
  window->DigitalIO.Baudrate2 = "19200";
  ImportOwnSettings(*window);
  // The tests follow what the frame is told from here on.
  PageIndexUI(*window)->Shown.clear();
  return window;
}

// The 13 words follow the register order: password "0042" read as decimal 42 (002A), address 17
// (0011), baud 9600 (2580), the two wiring indexes, PT1 as 10000 over two words with the high one
// first (0000 2710), PT2 as 1000 (03E8), then CT1, CT2, the method, backlight 120 and demand
// window 15. The read queued behind the write fetches what the meter really took.
TEST(KelvroLWriters, GeneralSectionWritesTheSettingsBlockAndReadsItBack) {
  auto window = NewWindow(kmKelvroPY);
  window->General.Address = "17";
  ASSERT_TRUE(window->WriteSection(GatePassed(), TKelvroLSection::General));
  EXPECT_EQ(QueuedRequests(*window),
            (QStringList{"01,10,01,00,00,0D,1A,00,2A,00,11,25,80,00,03,00,02,00,00,27,10,03,E8,00,C8,00,05,00,01,00,78,00,0F",
                         kSettingsRead}));
  EXPECT_EQ(WrittenAddress(QueuedRequests(*window).first(), AddressRegister()), 17);
  EXPECT_EQ(window->DevAddr, 5) << "the address changes with the acknowledgement";
}

TEST(KelvroLWriters, DecimalSettingsRoundHalvesToEven) {
  auto window = NewWindow(kmKelvroPJ);
  window->General.PT1 = "50.25";  // 502.5 -> 502
  window->General.PT2 = "100.75"; // 1007.5 -> 1008
  ASSERT_TRUE(window->WriteSection(GatePassed(), TKelvroLSection::General));
  // The run searched for covers the high and low word of PT1 (502 is 01F6) and the PT2 word after
  // them (1008 is 03F0).
  EXPECT_TRUE(QueuedRequests(*window).first().contains(",00,00,01,F6,03,F0,")) << QueuedRequests(*window).first().toStdString();
}

// On a network port the password word comes from DevicePassword: "0123" gives 007B. The settings
// password is cleared to show that it is not needed here; without such a port an empty one is a
// conversion error.
TEST(KelvroLWriters, NetworkConnectionSendsTheMetersOwnPassword) {
  auto window = NewWindow(kmKelvroPY);
  TFormPModbus port;
  port.IsNetwork = true;
  window->Port = &port;
  window->General.Password.clear();
  window->DevicePassword = "0123";
  ASSERT_TRUE(window->WriteSection(GatePassed(), TKelvroLSection::General));
  EXPECT_TRUE(QueuedRequests(*window).first().startsWith("01,10,01,00,00,0D,1A,00,7B,00,05,"));
  // The port is a local declared after the window and is destroyed before it, so the window must
  // let go of the pointer first.
  window->Port = nullptr;
}

// 0 and 248 are the nearest values outside 1 to 247. Unlike a value too large for its register, a
// bad address makes WriteSection tell the user and return false instead of raising.
TEST(KelvroLWriters, InvalidAddressIsRefusedWithItsMessage) {
  for (const char *address : {"0", "248"}) {
    ScriptedDialogs dialogs;
    auto window = NewWindow(kmKelvroPY);
    window->General.Address = address;
    EXPECT_FALSE(window->WriteSection(GatePassed(), TKelvroLSection::General));
    EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Invalid device address"});
    EXPECT_EQ(dialogs.Shown.first().Icon, TMsgIcon::Information);
  }
}

// A setting changed to a value its register cannot hold (or a list left with
// no item) makes the writer raise E and queue nothing; the pages' ranges are
// hints, and what the meter held goes back.
struct RefusalCase {
  const char *Name;
  // Runs on a window from NewWindow, whose other settings are valid, so the exception can be put
  // down to this one change.
  std::function<void(TFormKelvroLForm &)> Change;
  bool General;
  bool Conversion; // EConvertError rather than ERangeError
};

class KelvroLRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(KelvroLRefusal, NothingIsQueued) {
  ScriptedDialogs dialogs;
  const RefusalCase &c = GetParam();
  auto window = NewWindow(kmKelvroPY);
  c.Change(*window);
  // Picks the section that holds the changed setting, since writing the other one would not
  // convert it.
  const auto write = [&] {
    if (c.General) window->WriteSection(GatePassed(), TKelvroLSection::General);
    else window->WriteSection(GatePassed(), TKelvroLSection::DigitalIO);
  };
  if (c.Conversion) EXPECT_THROW(write(), EConvertError);
  else EXPECT_THROW(write(), ERangeError);
  // Conversion has to be finished before the first request is queued. The ModuleBaudRate case
  // shows it: that value belongs to the second write of its section, yet the first write must not
  // be queued either.
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  // These refusals reach the caller as exceptions, so no message box may appear as well.
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

using W = TFormKelvroLForm;
// Most numeric cases sit one step past the limit. PT1 has two registers, so 429496729.6 x 10 is
// 2^32, while PT2 stops at 6553.5. The alarm delay counts units of 300, and 65535 x 300 is
// 19660500; 19660501 would still round to 65535 but is refused, so the limit applies before
// rounding. SetpointOverZeroRatio works because DO1 watches a voltage, which is divided by the PT
// ratio.
INSTANTIATE_TEST_SUITE_P(
    Settings, KelvroLRefusal,
    testing::Values(
        RefusalCase{"AddressNotANumber", [](W &w) { w.General.Address = "x"; }, true, true},
        RefusalCase{"PasswordTooLarge", [](W &w) { w.General.Password = "65536"; }, true, false},
        RefusalCase{"PasswordEmpty", [](W &w) { w.General.Password.clear(); }, true, true},
        RefusalCase{"BaudRateBeyondItsRegister", [](W &w) { w.General.Baudrate = "70000"; }, true, false},
        RefusalCase{"VoltageWiringIndex", [](W &w) { w.General.VoltageWiring = 65536; }, true, false},
        RefusalCase{"CurrentWiringIndex", [](W &w) { w.General.CurrentWiring = -1; }, true, false},
        RefusalCase{"PT1TooLarge", [](W &w) { w.General.PT1 = "429496729.6"; }, true, false},
        RefusalCase{"PT1Negative", [](W &w) { w.General.PT1 = "-0.1"; }, true, false},
        RefusalCase{"PT2TooLarge", [](W &w) { w.General.PT2 = "6553.6"; }, true, false},
        RefusalCase{"CT2BeyondItsRegister", [](W &w) { w.General.CT2 = "65536"; }, true, false},
        RefusalCase{"CT1BeyondItsRegister", [](W &w) { w.General.CT1 = "65536"; }, true, false},
        RefusalCase{"CT1Negative", [](W &w) { w.General.CT1 = "-1"; }, true, false},
        RefusalCase{"VarMethodIndex", [](W &w) { w.General.PowerQCalculationMethod = 65536; }, true, false},
        RefusalCase{"Backlight", [](W &w) { w.General.BacklightTime = "65536"; }, true, false},
        RefusalCase{"DemandWindow", [](W &w) { w.General.DemandWndInterval = "-1"; }, true, false},
        RefusalCase{"DOType", [](W &w) { w.DigitalIO.DO2Type = 65536; }, false, false},
        RefusalCase{"PulseConst", [](W &w) { w.DigitalIO.DOPulseConst = "65536"; }, false, false},
        RefusalCase{"PulseWidth", [](W &w) { w.DigitalIO.DOPulseWidth = "-1"; }, false, false},
        RefusalCase{"DOOutput", [](W &w) { w.DigitalIO.DO1Output = -1; }, false, false},
        RefusalCase{"AlarmDelay", [](W &w) { w.DigitalIO.DOAlarmDelay = "19660501"; }, false, false},
        RefusalCase{"AlarmItem", [](W &w) { w.DigitalIO.DO1AlarmItems = 65536; }, false, false},
        RefusalCase{"AlarmOperator", [](W &w) { w.DigitalIO.DO2AlarmOperator = -1; }, false, false},
        RefusalCase{"SetpointTooLarge", [](W &w) { w.DigitalIO.DO1AlarmSetpoint = "6553.6"; }, false, false},
        RefusalCase{"SetpointNegativeVoltage", [](W &w) { w.DigitalIO.DO1AlarmSetpoint = "-1"; }, false, false},
        RefusalCase{"SetpointNotANumber", [](W &w) { w.DigitalIO.DO2AlarmSetpoint = "high"; }, false, true},
        RefusalCase{"SetpointOverZeroRatio", [](W &w) { w.PtRatio = 0; }, false, true},
        RefusalCase{"ModuleBaudRate", [](W &w) { w.DigitalIO.Baudrate2 = "70000"; }, false, false}),
    [](const auto &info) { return std::string(info.param.Name); });

// The word order differs from the order of the fields: both types, the pulse constant 10 (000A),
// the width 1000 / 20 = 50 (0032), both outputs, the delay 75000 / 300 = 250 (00FA), then item,
// operator and setpoint for each output. The module baud rate 19200 (4B00) goes out separately to
// 0x03CD, and one read of 14 words covers both writes.
TEST(KelvroLWriters, DigitalIOSectionWritesTheDOBlockTheModulePortAndReadsBack) {
  auto window = NewWindow(kmKelvroPY);
  window->WriteSection(GatePassed(), TKelvroLSection::DigitalIO);
  EXPECT_EQ(QueuedRequests(*window),
            (QStringList{"01,10,03,C0,00,0D,1A,00,00,00,01,00,0A,00,32,00,01,00,00,00,FA,00,01,00,01,09,E2,00,14,00,00,FE,0C",
                         "01,10,03,CD,00,01,02,4B,00", kDigitalIORead}));
}

// I A at CT 100/5 shows 12346 as "246.9", which converts to 12345: the
// setpoint read goes back as its word while its item and text stand.
TEST(KelvroLWriters, AnAlarmSetpointGoesBackAsItsWordWhileItsTextStands) {
  // Starts from an empty window rather than NewWindow, because the words to be kept must come from
  // decoded replies.
  auto window = NewFamilyWindow<TFormKelvroLForm>(kmKelvroPY);
  // The settings block goes first so that CT 100/5 is known when the setpoints are shown: 12346 x
  // 0.001 x 20 = 246.92, cut to "246.9".
  window->DecodeRegisters(0x0100, {7, 5, 9600, 0, 0, 0, 4000, 1000, 100, 5, 0, 5, 15});
  window->DecodeRegisters(0x03C0, {0, 1, 10, 5, 1, 0, 10, 7, 1, 12346, 7, 1, 12346, 9600});
  ASSERT_EQ(window->DigitalIO.DO1AlarmSetpoint, "246.9");
  // Only the text of DO2 changes; both outputs were read with the same item and word, so the
  // difference in the request comes from the text alone. 250 / 20 x 1000 is 12500 (30D4).
  window->DigitalIO.DO2AlarmSetpoint = "250";
  // Empties the queue so that the first request examined below is the section's write.
  ClearRequests(*window);
  window->WriteSection(GatePassed(), TKelvroLSection::DigitalIO);
  ASSERT_FALSE(QueuedRequests(*window).isEmpty());
  EXPECT_TRUE(QueuedRequests(*window).first().endsWith(",00,07,00,01,30,3A,00,07,00,01,30,D4"))
      << "12346 as read, 12500 for the text the user gave: " << QueuedRequests(*window).first().toStdString();
}

// The width is divided by 20 and cut off, so 30 and 39 both give 1. The delay is divided by 300
// and rounded to even: 450 is 1.5 and gives 2, 750 is 2.5 and also gives 2, 1050 is 3.5 and gives
// 4.
TEST(KelvroLWriters, PulseWidthTruncatesAndAlarmDelayRoundsHalvesToEven) {
  struct Case {
    const char *Width;
    const char *Delay;
    // The two words in the middle, 0001 and 0000, are the outputs set by NewWindow; they tie the
    // width and delay to their places in the request.
    const char *Words; // pulse width word ... alarm delay word
  };
  const Case cases[] = {{"1000", "75000", ",00,32,00,01,00,00,00,FA,"},
                        {"30", "450", ",00,01,00,01,00,00,00,02,"},
                        {"39", "750", ",00,01,00,01,00,00,00,02,"},
                        {"20", "0", ",00,01,00,01,00,00,00,00,"},
                        {"20", "1050", ",00,01,00,01,00,00,00,04,"}};
  for (const Case &c : cases) {
    auto window = NewWindow(kmKelvroPY);
    window->DigitalIO.DOPulseWidth = c.Width;
    window->DigitalIO.DOAlarmDelay = c.Delay;
    window->WriteSection(GatePassed(), TKelvroLSection::DigitalIO);
    EXPECT_TRUE(QueuedRequests(*window).first().contains(c.Words)) << c.Width << " " << c.Delay << ": "
                                                                << QueuedRequests(*window).first().toStdString();
  }
}

// The PJ model gets the General section alone, a write and its read. The PY model adds the Digital
// I/O section with two writes and a read, which makes five requests, and the window is left on the
// last section sent.
TEST(KelvroLWriters, SendAllSettingsWritesTheSectionsOfTheModel) {
  auto pj = NewWindow(kmKelvroPJ);
  pj->SendAllSettings();
  ASSERT_EQ(QueuedRequests(*pj).size(), 2);
  EXPECT_TRUE(QueuedRequests(*pj)[0].startsWith("01,10,01,00,00,0D,1A,"));
  EXPECT_EQ(QueuedRequests(*pj)[1], kSettingsRead);

  auto py = NewWindow(kmKelvroPY);
  py->SendAllSettings();
  ASSERT_EQ(QueuedRequests(*py).size(), 5);
  EXPECT_EQ(QueuedRequests(*py)[1], kSettingsRead);
  EXPECT_TRUE(QueuedRequests(*py)[2].startsWith("01,10,03,C0,00,0D,1A,"));
  EXPECT_EQ(QueuedRequests(*py)[4], kDigitalIORead);
  EXPECT_EQ(py->CurrentSection, "Digital I/O");
}

// Values are converted for all sections before anything is queued, so a bad one in the second
// section also holds back the valid first one. The meter is thus not left half configured by a
// refused value, and the user is taken to the section at fault.
TEST(KelvroLWriters, SendAllSettingsOpensTheFailingSectionAndRaisesAgain) {
  auto window = NewWindow(kmKelvroPY);
  window->General.Password.clear(); // a parameter file saved on a network connection
  EXPECT_THROW(window->SendAllSettings(), EConvertError);
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  EXPECT_EQ(PageIndexUI(*window)->Shown, QStringList{"goto General"});

  auto dio = NewWindow(kmKelvroPY);
  dio->DigitalIO.DOPulseConst = "65536";
  // The message is under test here, not just the type: the section name is put in front of the
  // original text. The explicit failure after the call is needed because a try block without an
  // exception would pass silently.
  try {
    dio->SendAllSettings();
    ADD_FAILURE() << "the pulse constant was not refused";
  } catch (const ERangeError &e) {
    EXPECT_TRUE(e.Message().startsWith("Digital I/O: ")) << e.Message().toStdString();
  }
  EXPECT_TRUE(QueuedRequests(*dio).isEmpty()) << "nothing of the General section either";
  EXPECT_EQ(PageIndexUI(*dio)->Shown, QStringList{"goto Digital I/O"});
}

// The address that WriteSection answers with a prompt and false becomes an exception here, so that
// sending everything stops and the message is not shown twice.
TEST(KelvroLWriters, AnInvalidAddressSendsNothingOfTheWriteAll) {
  ScriptedDialogs dialogs;
  auto window = NewWindow(kmKelvroPY);
  window->General.Address = "0";
  EXPECT_THROW(window->SendAllSettings(), ERangeError);
  EXPECT_TRUE(dialogs.Messages().isEmpty()) << "the caller shows the refusal";
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  EXPECT_EQ(PageIndexUI(*window)->Shown, QStringList{"goto General"});
}

// The maximum, device run-time and load run-time resets write one word each; the energy reset
// writes two words from 0x010E.
TEST(KelvroLCommands, ConfirmedCommandsQueueTheirRequests) {
  struct Case {
    TKelvroLCommand Command;
    const char *Question;
    const char *Request;
  };
  const Case cases[] = {
      {TKelvroLCommand::ResetMaxMin, "Are you sure you want to reset maximum and minimum and peak demand registers?",
       "01,10,01,0D,00,01,02,00,0A"},
      {TKelvroLCommand::ResetEnergy, "Are you sure you want to reset energy?", "01,10,01,0E,00,02,04,00,01,00,0A"},
      {TKelvroLCommand::ResetDeviceRunTime, "Are you sure you want to reset Device Run-Time?",
       "01,10,01,10,00,01,02,00,0A"},
      {TKelvroLCommand::ResetLoadRunTime, "Are you sure you want to reset Load Run-Time?",
       "01,10,01,11,00,01,02,00,0A"},
  };
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    auto window = NewWindow(kmKelvroPY);
    // The refusal comes first on the same window, so the later Yes shows that a declined command
    // leaves nothing behind and that the question is asked anew, hence two messages at the end.
    dialogs.Answer(TMsgResult::No);
    EXPECT_FALSE(window->RunCommand(c.Command));
    EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    dialogs.Answer(TMsgResult::Yes);
    EXPECT_TRUE(window->RunCommand(c.Command));
    EXPECT_EQ(QueuedRequests(*window), QStringList{c.Request});
    EXPECT_EQ(dialogs.Messages(), (QStringList{QString("Confirm: ") + c.Question, QString("Confirm: ") + c.Question}));
  }
}

// With the PC time just a request flag is set and nothing is queued yet, since a time fixed now
// would be old by the time it is sent. A chosen time is queued at once as six words from 0x0184:
// 2024 (07E8), 2, 29 (001D), 23 (0017), 59 (003B), 58 (003A).
TEST(KelvroLCommands, DeviceClockFromThePcNextPollOrFromTheChosenTime) {
  ScriptedDialogs dialogs;
  auto window = NewWindow(kmKelvroPY);
  dialogs.Answer(TMsgResult::Yes);
  EXPECT_TRUE(window->SetDeviceClock(true, {}));
  EXPECT_TRUE(ClockSetRequested(*window));
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  dialogs.Answer(TMsgResult::Yes);
  EXPECT_TRUE(window->SetDeviceClock(false, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))));
  EXPECT_EQ(QueuedRequests(*window), QStringList{"01,10,01,84,00,06,0C,07,E8,00,02,00,1D,00,17,00,3B,00,3A"});
  EXPECT_EQ(dialogs.Messages().last(), "Confirm: Are you sure you want to set device clock?");
}

// Counters are two registers apart from 0x0156, so counter 4 is at 0x015E. The value is stored in
// tenths as an unsigned 32-bit number: 1234.5 becomes 12345 (3039), and 429496729.5 fills the pair
// with FFFFFFFF while 429496729.6 no longer fits. A unit typed after the number is accepted.
TEST(KelvroLCommands, EnergyPresetWritesTheCounterAndRefusesNegativeValues) {
  struct Case {
    int Counter;
    const char *Entered;
    const char *Request; // nullptr: refused
  };
  const Case cases[] = {{0, "1234.5", "01,10,01,56,00,02,04,00,00,30,39"},
                        {1, "0.25", "01,10,01,58,00,02,04,00,00,00,02"}, // 2.5 to the even neighbour
                        {4, "429496729.5 kVAh", "01,10,01,5E,00,02,04,FF,FF,FF,FF"},
                        {2, "-0.1", nullptr},
                        {3, "429496729.6", nullptr}};
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    auto window = NewWindow(kmKelvroPY);
    dialogs.AnswerText(c.Entered);
    if (c.Request) {
      EXPECT_TRUE(window->AskPresetEnergy(c.Counter, "12345.6 kWh"));
      EXPECT_EQ(QueuedRequests(*window), QStringList{c.Request});
    } else {
      EXPECT_THROW(window->AskPresetEnergy(c.Counter, "12345.6 kvarh"), ERangeError) << c.Entered;
      EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    }
    // Refused values too must have gone through exactly one prompt, as the check comes after the
    // answer.
    ASSERT_EQ(dialogs.Shown.size(), 1);
    EXPECT_EQ(dialogs.Shown.first().Caption, "Initializing energy (Are you sure?)");
    EXPECT_EQ(dialogs.Shown.first().Text, "Please input new value: (kWh/kvarh)");
  }
  ScriptedDialogs dialogs;
  auto window = NewWindow(kmKelvroPY);
  // Cancelling returns false without an exception, whereas an answer that is no number raises;
  // both leave the queue empty.
  dialogs.Replies.append({TMsgResult::Cancel, QString(), 1});
  EXPECT_FALSE(window->AskPresetEnergy(0, "1.0 kWh"));
  dialogs.AnswerText("many");
  EXPECT_THROW(window->AskPresetEnergy(0, "1.0 kWh"), EConvertError);
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
}

TEST(KelvroLCommands, PasswordChangeKeepsTheAddressAndAsksForThePasswordAgain) {
  auto window = NewWindow(kmKelvroPY);
  // Set beforehand so that the check below shows ChangePassword clearing it.
  window->PasswordEntered = true;
  window->ChangePassword("0123");
  // A single word is written at 0x0100. The address register 0x0101 is outside that request, which
  // is why no new address is found in it.
  EXPECT_EQ(QueuedRequests(*window), (QStringList{"01,10,01,00,00,01,02,00,7B", kSettingsRead}));
  EXPECT_EQ(WrittenAddress(QueuedRequests(*window).first(), AddressRegister()), std::nullopt)
      << "the acknowledgement leaves the window at its address";
  EXPECT_FALSE(window->PasswordEntered);
  // Without this the successful change would still be queued and hide whether the refused ones
  // added anything.
  ClearRequests(*window);
  // Four digits are the Change Password dialog's check; the register holds 16 bits.
  EXPECT_THROW(window->ChangePassword("65536"), ERangeError);
  EXPECT_THROW(window->ChangePassword("a12"), EConvertError);
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
}

// Every call gives the same path, so a test can save, reopen and overwrite one file.
QString ParameterFile() { return TestDir() + QStringLiteral("/meter.pmt"); }

// Saved from a PJ window and loaded into a PY one: the file holds the Digital I/O keys even for
// the model that does not send that section. Texts are kept as typed, so the password retains its
// leading zeros.
TEST(KelvroLParameters, SavedSectionHoldsEveryKeyInOrderAndLoadsBack) {
  auto saved = NewWindow(kmKelvroPJ);
  saved->SaveParameterFile(ParameterFile(), false);
  const TMemIniFile ini(ParameterFile());
  EXPECT_EQ(ini.ReadSection("KelVro-L"),
            (QStringList{"Password", "Address", "Baudrate", "VoltageWiring", "CurrentWiring", "PT1", "PT2", "CT1",
                         "CT2", "PowerQCalculationMethod", "BacklightTime", "DemandWndInterval", "DO1Type", "DO2Type",
                         "DO1Output", "DO2Output", "DOPulseWidth", "DOPulseConst", "DO1AlarmItems",
                         "DO1AlarmOperator", "DO1AlarmSetpoint", "DO2AlarmItems", "DO2AlarmOperator",
                         "DO2AlarmSetpoint", "DOAlarmDelay", "Baudrate2"}));
  EXPECT_EQ(ini.ReadString("KelVro-L", "Password", ""), "0042");
  EXPECT_EQ(ini.ReadString("KelVro-L", "PT1", ""), "1000.0");
  EXPECT_EQ(ini.ReadString("KelVro-L", "VoltageWiring", ""), "3");

  // A window without the NewWindow values, so that what it holds afterwards can only come from the
  // file.
  auto loaded = NewFamilyWindow<TFormKelvroLForm>(kmKelvroPY);
  EXPECT_TRUE(loaded->LoadParameterFile(ParameterFile()));
  EXPECT_EQ(PageIndexUI(*loaded)->Shown, QStringList{"parameters to page"});
  // Saving the loaded window again must give the same bytes; a key lost or reformatted on the way
  // in would show up as a difference.
  loaded->SaveParameterFile(TestDir() + "/again.pmt", false);
  QFile first(ParameterFile()), second(TestDir() + "/again.pmt");
  ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), second.readAll());
  EXPECT_EQ(loaded->DigitalIO.DO2AlarmSetpoint, "-0.5");
  EXPECT_EQ(loaded->DigitalIO.DO2AlarmItems, 20);
}

// The file holds the meter password: readable by its owner only, whether
// saved new or over a file others could read.
TEST(KelvroLParameters, FilesAreSavedOwnerOnly) {
  // Qt reports the rights of the owner and of the current user as separate flags. The test owns
  // the file, so both sets must be present for an exact match.
  const QFileDevice::Permissions ownerOnly =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
  auto window = NewWindow(kmKelvroPY);
  window->SaveParameterFile(ParameterFile(), false);
  EXPECT_EQ(QFile::permissions(ParameterFile()), ownerOnly);
  // Opens the file to others first, so the second save has to take those rights away again and
  // cannot rely on how a new file is created.
  ASSERT_TRUE(QFile::setPermissions(ParameterFile(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  window->General.Password = "1234";
  window->SaveParameterFile(ParameterFile(), false);
  EXPECT_EQ(QFile::permissions(ParameterFile()), ownerOnly);
  // Shows that the second save replaced the contents and did not just correct the permissions.
  EXPECT_EQ(TMemIniFile(ParameterFile()).ReadString("KelVro-L", "Password", ""), "1234");
}

TEST(KelvroLParameters, SavingKeepsOtherSectionsAndCopiesThePageFirst) {
  {
    TMemIniFile other(ParameterFile());
    other.WriteString("Other", "Key", "kept");
    other.WriteString("KelVro-L", "Extra", "kept too");
    // The text has to be on disk before the window saves, because the save works from the file and
    // not from this object.
    other.UpdateFile();
  }
  auto window = NewWindow(kmKelvroPY);
  // The second argument asks for the page's entries to be copied into the settings before they are
  // written; with false the settings are saved as they stand.
  window->SaveParameterFile(ParameterFile(), true);
  EXPECT_EQ(PageIndexUI(*window)->Shown, QStringList{"page to parameters"});
  const TMemIniFile ini(ParameterFile());
  EXPECT_EQ(ini.ReadString("Other", "Key", ""), "kept");
  EXPECT_EQ(ini.ReadString("KelVro-L", "Extra", ""), "kept too");
  EXPECT_EQ(ini.ReadString("KelVro-L", "Baudrate2", ""), "19200");
}

// The section present has a name that begins alike and holds a PT1 key, which must not be taken
// for this family's.
TEST(KelvroLParameters, FileWithoutTheSectionLoadsEmptyTextsAndZeroIndexes) {
  {
    TMemIniFile other(ParameterFile());
    other.WriteString("KelVro", "PT1", "400");
    other.UpdateFile();
  }
  // NewWindow fills all settings, so the empty texts and zero indexes prove that loading
  // overwrites them instead of keeping old values where a key is absent.
  auto window = NewWindow(kmKelvroPY);
  window->LoadParameterFile(ParameterFile());
  for (const QString *text : {&window->General.Password, &window->General.PT1, &window->DigitalIO.Baudrate2, &window->DigitalIO.DO1AlarmSetpoint})
    EXPECT_TRUE(text->isEmpty());
  EXPECT_EQ(window->General.VoltageWiring, 0);
  EXPECT_EQ(window->DigitalIO.DO2AlarmItems, 0);
}

} // namespace
