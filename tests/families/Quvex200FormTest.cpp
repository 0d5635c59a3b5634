// The Quvex family's window without a meter: the cyclic reads per page and
// model, the decoding of the general block, the logging arrays, the
// writers' exact request texts and refusals with nothing queued, the
// commands, and the two parameter-file sections.
#include "comm/frmPModbus.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "platform/SysUtils.h"
#include "support/HeldSettings.h"
#include "support/FamilyLogicFixture.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/RequestWords.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Builds a window whose mirror holds known settings, so the expected requests below can be written
// out word by word. The fields of both models are filled whatever the model is; each writer picks
// its own. A changed value here changes the texts expected by the writer tests.
std::unique_ptr<TFormQuvex200Form> Quvex200FormNewWindow(int model) {
  auto window = NewFamilyWindow<TFormQuvex200Form>(model);
  // The settings as a meter's general block leaves them.
  window->General.Password = "0000";
  // The address stored in the meter, written as 0x11. The requests themselves still start with
  // unit address 01.
  window->General.Address = "17";
  window->General.Baudrate = "9600";
  window->General.Imax = "100";
  // The text carries its unit, and the writer takes the number from it: 75 goes out as 0x4B.
  window->General.Umax = "75 mV";
  window->General.VSensorInput = "500";
  window->General.VSensorOutput = "5";
  window->General.RO1Output = 2;
  window->General.RO1MomentaryOnTime = "500";
  window->General.RO2Output = 1;
  window->General.RO2MomentaryOnTime = "1000";
  window->General.AOObject = 0;
  window->General.LowLimit = "0";
  window->General.HighLimit = "300";
  window->General.BacklightTime = model == kmQuvex240 ? "3" : "30";
  window->General.AlarmItems = 1;
  window->General.AlarmOperator = 1;
  // As a single this is 0x3FC00000, the words 3F,C0,00,00 in the 220's first request. It is
  // written because AlarmItems is not 0.
  window->General.AlarmSetpoint = "1.5";
  window->General.AlarmDelay = "5";
  window->General.AlarmOutput = 0;
  window->General.Parity = 0;
  window->General.VMaxInput = "600";
  window->General.IMaxInput = "200";
  window->General.IDividerOutput = "75";
  window->General.RO1AlarmVar = 1;
  window->General.RO1AlarmOperator = 1;
  window->General.RO1AlarmSetpoint = "550";
  window->General.RO1AlarmDelay = "3";
  // With the alarm variable 0, the setpoint 180 below is not sent: the 240's request carries 0.0
  // in its place.
  window->General.RO2AlarmVar = 0;
  window->General.RO2AlarmSetpoint = "180";
  window->General.RO2AlarmDelay = "5";
  window->General.AO1HighLimit = "100";
  window->General.AO1LowLimit = "0";
  window->General.AO2Channel = 1;
  window->General.AO2HLOpt = 2;
  window->General.AO2HighLimit = "100";
  window->General.AO2LLOpt = 1;
  window->General.AO2LowLimit = "50";
  ImportOwnSettings(*window);
  return window;
}

// Nothing else in the loop moves the step, so the turn advances through PollRequest itself. A poll
// with nothing to read yields no value and becomes an empty text, which is how the rotation rows
// state that a page has no cyclic read.
QStringList Polls(TFormQuvex200Form &window, int count) {
  QStringList requests;
  for (int i = 0; i < count; ++i) requests << window.Driver().PollRequest(window.PollStep).value_or(QString());
  return requests;
}

// The length of Requests also sets how many polls are made. The real-time rows list four blocks
// and then the first two again, which proves that the turn wraps around.
struct Quvex200FormRotationCase {
  int Model;
  int Page;
  QStringList Requests; // two turns
};

class Quvex200Rotation : public testing::TestWithParam<Quvex200FormRotationCase> {};

// The step is set to 0 after the page is shown, so the turn starts at the page's first block
// whatever showing the page did to it.
TEST_P(Quvex200Rotation, PageReadsItsBlocksInTurn) {
  const Quvex200FormRotationCase &c = GetParam();
  auto window = Quvex200FormNewWindow(c.Model);
  PageIndexUI(*window)->ShowPage(c.Page);
  window->PollStep = 0;
  EXPECT_EQ(Polls(*window, int(c.Requests.size())), c.Requests);
}

// Requests are hex bytes: unit address, Modbus function, start and count. Function 03 reads
// registers and 01 reads coils. The 220 reads 8 registers here and the 240 reads 10.
const QString kReal220 = "01,03,02,00,00,08", kReal240 = "01,03,02,00,00,0A", kRelays = "01,01,00,00,00,02";
INSTANTIATE_TEST_SUITE_P(
    Pages, Quvex200Rotation,
    testing::Values(
        Quvex200FormRotationCase{kmQuvex220, Quvex200Page::RealTime,
                     {kReal220, kRelays, "01,02,00,00,00,04", "01,03,01,15,00,02", kReal220, kRelays}},
        Quvex200FormRotationCase{kmQuvex240, Quvex200Page::RealTime,
                     {kReal240, kRelays, "01,02,00,00,00,02", "01,03,03,00,00,08", kReal240, kRelays}},
        Quvex200FormRotationCase{kmQuvex240, Quvex200Page::DeviceInformation, {"01,03,02,80,00,04", "01,03,02,80,00,04"}},
        Quvex200FormRotationCase{kmQuvex220, Quvex200Page::DeviceInformation, {"", ""}},
        Quvex200FormRotationCase{kmQuvex240, Quvex200Page::General, {"", ""}}));

// The texts depend on codes that arrive with the block or before it. The last word of the 0xF200
// block is the sensor code, which must be known before the general block is decoded, because U-max
// is shown by it. The alarm item inside the general block decides whether the setpoint has a text
// at all.
TEST(Quvex200Form, GeneralBlockFillsTheMirrorBySensorCodeAndItems) {
  auto window = Quvex200FormNewWindow(kmQuvex220);
  window->DecodeRegisters(0xF200, {0, 0, 0, 0, 0, 0}); // sensor code 0
  // Setpoint 260.0 on item 0 (none), limits 0 and 300 on the current.
  window->DecodeRegisters(0x0100, {7, 3, 9600, 100, 75, 2, 500, 1, 1000, 1, 30, 0, 1, 5, 2, 0x4382, 0, 0, 0,
                                   0x4396, 0});
  EXPECT_EQ(window->DevicePassword, "0007");
  EXPECT_EQ(window->General.Password, "0007");
  EXPECT_EQ(window->General.Address, "3");
  EXPECT_EQ(window->General.Umax, "0") << "sensor code 0 shows 0 whatever the word holds";
  EXPECT_EQ(window->General.AlarmSetpoint, "");
  // Limits are formatted as readings of the chosen quantity, so 0 shows with three decimals and
  // 300 with one.
  EXPECT_EQ(window->General.LowLimit, "0.000");
  EXPECT_EQ(window->General.HighLimit, "300.0");
  EXPECT_EQ(window->General.AOObject, 1);
  EXPECT_EQ(window->General.AlarmOutput, 2);
  window->DecodeRegisters(0xF200, {0, 0, 0, 0, 0, 1});
  // 21 words are the 220's full general block. Word 4 is U-max, which now shows its value because
  // the sensor code has become 1.
  QVector<uint16_t> block(21, 0);
  block[4] = 75;
  window->DecodeRegisters(0x0100, block);
  EXPECT_EQ(window->General.Umax, "75 mV");
  window->DecodeRegisters(0x0100, QVector<uint16_t>(20, 9)); // another count: only forwarded
  EXPECT_EQ(window->General.Umax, "75 mV");
}

// The password is blanked in the mirror the user sees, while DevicePassword still gets the value
// read from the meter. The block has 34 words, the 240's full count.
TEST(Quvex200Form, NetworkConnectionHidesThePassword) {
  auto window = Quvex200FormNewWindow(kmQuvex240);
  TFormPModbus port(nullptr);
  port.IsNetwork = true;
  window->Port = &port;
  QVector<uint16_t> block(34, 0);
  block[0] = 7;
  block[21] = 1; // relay 1 alarm on the voltage
  block[24] = 0x43C0; // 384.0
  window->DecodeRegisters(0x0100, block);
  EXPECT_EQ(window->General.Password, "");
  EXPECT_EQ(window->DevicePassword, "0007");
  EXPECT_EQ(window->General.RO1AlarmSetpoint, "384.0");
  // Relay 2's alarm variable is word 28, left at 0, so its setpoint has no text.
  EXPECT_EQ(window->General.RO2AlarmSetpoint, "");
  // The port is a local declared after the window and is therefore destroyed first. Clearing the
  // pointer keeps the window's destructor from meeting a dead port.
  window->Port = nullptr;
}

// The same readings are decoded twice, before and after the cycle starts, so the difference comes
// from the pending cycle alone.
TEST(Quvex200Form, LoggingArraysFillOnlyWhileACycleIsPendingAndNaNStaysNaN) {
  auto window = Quvex200FormNewWindow(kmQuvex220);
  window->LogItems.fill(false);
  window->LogItems[liRealTime] = window->LogItems[liEnergy] = true;
  // 99.9 V as a single, NaN amperes, 12.5 kW.
  const QVector<uint16_t> readings{0x42C7, 0xCCCD, 0x7FC0, 0, 0, 0, 0x4148, 0};
  window->DecodeRegisters(0x0200, readings);
  EXPECT_FALSE(window->CategoryReceived[lcRealTime]) << "no cycle pending";
  ASSERT_TRUE(window->StartLoggingCycle());
  // One request is queued for each chosen item: the real-time block and the energy counter.
  EXPECT_EQ(LoggingQueue(*window), (QStringList{"01,03,02,00,00,08", "01,03,01,15,00,02"}));
  EXPECT_EQ(window->LoggingRequestCount(), 2);
  window->DecodeRegisters(0x0200, readings);
  // The high word comes first: 0xFFFFFF9C is -100, and in hundredths that is -1.0 kWh.
  window->DecodeRegisters(0x0115, {0xFFFF, 0xFF9C});
  // The single nearest to 99.9 widens to about 99.9000015, which this comparison would reject. The
  // log therefore has to hold the value rounded as shown.
  EXPECT_DOUBLE_EQ(window->LogValues[lcRealTime][0], 99.90);
  EXPECT_TRUE(std::isnan(window->LogValues[lcRealTime][1]));
  EXPECT_DOUBLE_EQ(window->LogValues[lcRealTime][2], 12.5);
  EXPECT_DOUBLE_EQ(window->LogValues[lcEnergy][0], -1.0);
  EXPECT_EQ(window->LogValues[lcEnergy][1], 0.0);
  EXPECT_TRUE(window->CategoryReceived[lcRealTime] && window->CategoryReceived[lcEnergy]);
}

// The first request carries 17 words from 0x0100 and ends with the alarm setpoint; the second
// carries the two limits, 4 words from 0x0111. Together they are the 21 words (0x15) of the read
// that follows. The sensor pair has its own write at 0x0117, 500 and 5, and its own read.
TEST(Quvex200Writers, Quvex220WritesTheGeneralBlockInTwoPartsAndTheSensorPair) {
  auto window = Quvex200FormNewWindow(kmQuvex220);
  ASSERT_TRUE(window->WriteSection(GatePassed(), TQuvex200Section::General));
  EXPECT_EQ(QueuedRequests(*window),
            (QStringList{"01,10,01,00,00,11,22,00,00,00,11,25,80,00,64,00,4B,00,02,01,F4,00,01,03,E8,00,00,00,1E,"
                         "00,01,00,01,00,05,00,00,3F,C0,00,00",
                         "01,10,01,11,00,04,08,00,00,00,00,43,96,00,00", "01,03,01,00,00,15",
                         "01,10,01,17,00,02,04,01,F4,00,05", "01,03,01,17,00,02"}));
  // A setpoint of an alarm on nothing is written as 0.0 whatever its text.
  ClearRequests(*window);
  window->General.AlarmItems = 0;
  ASSERT_TRUE(window->WriteSection(GatePassed(), TQuvex200Section::General));
  // The last six bytes are the alarm output, 0, and the two words of the setpoint, which the text
  // "1.5" no longer fills.
  EXPECT_TRUE(QueuedRequests(*window).first().endsWith(",00,00,00,00,00,00"));
}

// 9 words from 0x0100 and 25 from 0x0109 make the 34 words (0x22) read back. Relay 1's setpoint
// 550 goes out as 44,09,80,00. Relay 2 has no alarm variable, so its 180 goes out as four zero
// bytes before the closing backlight time of 3.
TEST(Quvex200Writers, Quvex240WritesTheGeneralBlockInTwoParts) {
  auto window = Quvex200FormNewWindow(kmQuvex240);
  ASSERT_TRUE(window->WriteSection(GatePassed(), TQuvex200Section::General));
  EXPECT_EQ(QueuedRequests(*window),
            (QStringList{"01,10,01,00,00,09,12,00,00,00,11,25,80,00,00,00,C8,00,4B,00,00,02,58,00,00",
                         "01,10,01,09,00,19,32,00,00,00,00,00,00,00,00,00,64,00,01,00,01,00,32,00,02,00,64,"
                         "00,02,01,F4,00,01,00,01,00,03,44,09,80,00,00,01,03,E8,00,00,00,00,00,05,00,00,00,00,"
                         "00,03",
                         "01,03,01,00,00,22"}));
}

// The general block as the section's writes leave it (the words it writes).
QVector<uint16_t> WrittenGeneral(TFormQuvex200Form &Window, int Count) {
  // Requests left by an earlier call would otherwise be merged into this block. The check below is
  // an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  ClearRequests(Window);
  EXPECT_TRUE(Window.WriteSection(GatePassed(), TQuvex200Section::General));
  QVector<uint16_t> block(Count, 0);
  for (const QString &request : QueuedRequests(Window)) {
    if (!request.startsWith(QLatin1String("01,10,01,"))) continue;
    // The prefix test has fixed the high address byte at 01, so the low byte alone is the offset
    // into the block. For "01,10,01,11" it is 0x11, word 17.
    const int start = request.section(QLatin1Char(','), 3, 3).toInt(nullptr, 16);
    const QVector<uint16_t> words = WriteRequestWords(request);
    // The bound does more than guard the vector: the 220's sensor pair starts at 0x0117, offset
    // 23, beyond its 21 words, and is dropped here.
    for (qsizetype i = 0; i < words.size() && start + i < Count; ++i) block[start + i] = words[i];
  }
  return block;
}

// A single's text rounds it ("100.2" for 100.25, "1.235" for 1.23456 A,
// "0.12346" for 0.1234567 kW), and the 220's U-max of sensor code 0 shows
// "0" whatever its word: the words read go back while the text and its
// quantity stand; a text the user gave, or another quantity, converts.
TEST(Quvex200Writers, SinglesGoBackAsTheirWordsWhileTheirTextsStand) {
  // Word is the offset of the first of the single's two words. Field points to the text member, so
  // the same loop can check and change the fields of both models.
  struct Single {
    int Word;
    float Value;
    const char *Shown;
    QString TQuvex200General::*Field;
  };
  const struct {
    int Model;
    int Count;
    std::vector<std::pair<int, uint16_t>> Codes; // the items and channel the singles follow
    std::vector<Single> Singles;
  } cases[] = {
      {kmQuvex220,
       Quvex220GeneralWord::Count,
       {{Quvex220GeneralWord::AOObject, 0}, {Quvex220GeneralWord::AlarmItems, 2}},
       {{Quvex220GeneralWord::AlarmSetpoint, 1.23456f, "1.235", &TQuvex200General::AlarmSetpoint},
        {Quvex220GeneralWord::LowLimit, 100.25f, "100.2", &TQuvex200General::LowLimit},
        {Quvex220GeneralWord::HighLimit, 230.26f, "230.3", &TQuvex200General::HighLimit}}},
      {kmQuvex240,
       Quvex240GeneralWord::Count,
       {{Quvex240GeneralWord::RO1AlarmVar, 3}, {Quvex240GeneralWord::RO2AlarmVar, 1}},
       {{Quvex240GeneralWord::RO1AlarmSetpoint, 0.1234567f, "0.12346", &TQuvex200General::RO1AlarmSetpoint},
        {Quvex240GeneralWord::RO2AlarmSetpoint, 100.25f, "100.2", &TQuvex200General::RO2AlarmSetpoint}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Model);
    auto window = Quvex200FormNewWindow(c.Model);
    // Starting from the words the window itself writes means that every word not changed below
    // must survive the decode and write unaltered.
    QVector<uint16_t> block = WrittenGeneral(*window, c.Count);
    // The codes go into the block together with the singles, since they decide the quantity and
    // with it the decimals: 1.23456 shows as "1.235" with alarm item 2.
    for (const auto &[word, code] : c.Codes) block[word] = code;
    for (const Single &single : c.Singles) {
      const QVector<uint16_t> words = SingleRegisterWords(single.Value);
      block[single.Word] = words[0];
      block[single.Word + 1] = words[1];
    }
    // The word is 75 while the text shows "0". Converting that text on the way back would
    // overwrite the meter's value with 0.
    if (c.Model == kmQuvex220) block[Quvex220GeneralWord::Umax] = 75;
    window->DecodeRegisters(0x0100, block);
    if (c.Model == kmQuvex220) {
      EXPECT_EQ(window->General.Umax, "0") << "sensor code 0";
    }
    for (const Single &single : c.Singles) EXPECT_EQ((window->General.*single.Field).toStdString(), single.Shown);
    // The comparison covers the whole block. If the text "100.2" were converted, the words of
    // 100.25 would change although the user edited nothing.
    EXPECT_EQ(WrittenGeneral(*window, c.Count), block);
    // A text the user gave converts; the text read, given again, goes back as read.
    const Single &first = c.Singles.front();
    window->General.*first.Field = QStringLiteral("2");
    EXPECT_EQ(WrittenGeneral(*window, c.Count).mid(first.Word, 2), SingleRegisterWords(2.0f));
    // Typing the shown text again counts as unchanged: the comparison is by text, so the words of
    // the reading return even after another text was written in between.
    window->General.*first.Field = QString::fromLatin1(first.Shown);
    EXPECT_EQ(WrittenGeneral(*window, c.Count), block);
  }
  // Another quantity shows the words otherwise: the text converts by it.
  auto window = Quvex200FormNewWindow(kmQuvex220);
  QVector<uint16_t> block = WrittenGeneral(*window, Quvex220GeneralWord::Count);
  block[Quvex220GeneralWord::AlarmItems] = 2;
  const QVector<uint16_t> read = SingleRegisterWords(1.23456f);
  std::copy(read.begin(), read.end(), block.begin() + Quvex220GeneralWord::AlarmSetpoint);
  window->DecodeRegisters(0x0100, block);
  // The text still reads "1.235", but the words were read under item 2. With item 1 they no longer
  // stand for this text, so the text is converted and the extra digits of 1.23456 are lost.
  window->General.AlarmItems = 1;
  EXPECT_EQ(WrittenGeneral(*window, Quvex220GeneralWord::Count).mid(Quvex220GeneralWord::AlarmSetpoint, 2),
            SingleRegisterWords(1.235f));
}

// Change spoils one field of an otherwise valid window, so the refusal can be traced to that
// field. Conversion chooses the expected exception: true for a text that is no number, false for a
// number or selection out of range.
struct Quvex200FormRefusalCase {
  const char *Name;
  int Model;
  std::function<void(TFormQuvex200Form &)> Change;
  bool Conversion; // EConvertError, else ERangeError
};

class Quvex200Refusal : public testing::TestWithParam<Quvex200FormRefusalCase> {};

TEST_P(Quvex200Refusal, NothingIsQueued) {
  const Quvex200FormRefusalCase &c = GetParam();
  ScriptedDialogs dialogs;
  auto window = Quvex200FormNewWindow(c.Model);
  c.Change(*window);
  // EXPECT_THROW needs its exception type at compile time, so the flag picks between two
  // statements.
  if (c.Conversion) EXPECT_THROW(window->SendAllSettings(), EConvertError);
  else EXPECT_THROW(window->SendAllSettings(), ERangeError);
  // An empty queue shows that the values are converted before the first request is queued. A
  // refusal halfway through would otherwise leave the meter with part of the settings.
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
}

// Each case crosses one limit: 65536 and 70000 exceed a 16-bit word, 1e39 exceeds a single (about
// 3.4e38), and -1 stands for a list with nothing selected. An empty password is a failed
// conversion, not a 0. The last lambda names the tests, so Name must be unique and hold letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, Quvex200Refusal,
    testing::Values(
        Quvex200FormRefusalCase{"Password65536", kmQuvex220, [](auto &w) { w.General.Password = "65536"; }, false},
        Quvex200FormRefusalCase{"EmptyPassword", kmQuvex240, [](auto &w) { w.General.Password = ""; }, true},
        Quvex200FormRefusalCase{"WordOverflow", kmQuvex220, [](auto &w) { w.General.RO1MomentaryOnTime = "65536"; }, false},
        Quvex200FormRefusalCase{"UmaxOverflow", kmQuvex220, [](auto &w) { w.General.Umax = "70000 mV"; }, false},
        Quvex200FormRefusalCase{"NothingSelected", kmQuvex240, [](auto &w) { w.General.Parity = -1; }, false},
        Quvex200FormRefusalCase{"SingleOverflow", kmQuvex240, [](auto &w) { w.General.RO1AlarmSetpoint = "1e39"; }, false},
        Quvex200FormRefusalCase{"SensorNotANumber", kmQuvex220, [](auto &w) { w.General.VSensorOutput = "x"; }, true}),
    [](const auto &info) { return std::string(info.param.Name); });

// The two entry points report the same bad address differently: SendAllSettings throws and shows
// nothing, WriteSection shows the prompt itself. Neither queues a request.
TEST(Quvex200Writers, AddressOutsideOneTo247SendsNothing) {
  for (const int model : {kmQuvex220, kmQuvex240})
    for (const char *address : {"0", "248"}) {
      // Fresh dialogs for each round keep the messages of the previous address out of the checks.
      ScriptedDialogs dialogs;
      auto window = Quvex200FormNewWindow(model);
      window->General.Address = address;
      EXPECT_THROW(window->SendAllSettings(), ERangeError) << address;
      EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << address;
      EXPECT_TRUE(dialogs.Messages().isEmpty()) << "the caller shows the refusal";
      window->WriteSection(GatePassed(), TQuvex200Section::General);
      EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << address;
      EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Invalid device address"}) << "the page's writer says it";
    }
}

// Relays are switched by Modbus function 05, with FF00 for on and 0000 for off. The models clear
// energy differently: the 240 takes the word 0x000A at 0x0122, the 220 gets zeros in its two-word
// counter at 0x0115. An empty expected text means the model does not have the command.
TEST(Quvex200Commands, RequestTextsPerModel) {
  auto q220 = Quvex200FormNewWindow(kmQuvex220);
  auto q240 = Quvex200FormNewWindow(kmQuvex240);
  using C = TQuvex200Command;
  // The tuples hold plain pointers; q220 and q240 own the windows and outlive the list.
  const std::vector<std::tuple<TFormQuvex200Form *, C, QString>> cases{
      {q220.get(), C::Relay1On, "01,05,00,00,FF,00"},      {q220.get(), C::Relay1Off, "01,05,00,00,00,00"},
      {q240.get(), C::Relay2On, "01,05,00,01,FF,00"},      {q240.get(), C::Relay2Off, "01,05,00,01,00,00"},
      {q240.get(), C::ClearEnergy, "01,10,01,22,00,01,02,00,0A"},
      {q220.get(), C::ClearEnergy, "01,10,01,15,00,02,04,00,00,00,00"},
      {q240.get(), C::ClearDeviceRunTime, "01,10,01,23,00,01,02,00,0A"},
      {q240.get(), C::ClearLoadRunTime, "01,10,01,24,00,01,02,00,0A"},
      {q220.get(), C::ClearLoadRunTime, ""}};
  for (const auto &[window, command, text] : cases) {
    const auto request = window->Driver().CommandText(int(command));
    EXPECT_EQ(request ? request->Text : QString(), text);
  }
}

TEST(Quvex200Commands, PresetsAndPasswordChange) {
  ScriptedDialogs dialogs;
  auto q240 = Quvex200FormNewWindow(kmQuvex240);
  auto q220 = Quvex200FormNewWindow(kmQuvex220);
  // The kWh typed into the preset's question, as signed hundredths (halves to even).
  const auto preset = [&dialogs](TFormQuvex200Form &Window, int Counter, const QString &Typed) {
    // The answer must be scripted before the question is asked, because AskPresetEnergy returns
    // with the question already answered.
    dialogs.AnswerText(Typed);
    return Window.AskPresetEnergy(Counter, QString());
  };
  EXPECT_TRUE(preset(*q240, 0, "123.456"));
  EXPECT_TRUE(preset(*q240, 3, "-1"));
  EXPECT_TRUE(preset(*q220, 0, "0.125")) << "12.5 hundredths, to the even 12";
  EXPECT_TRUE(preset(*q220, 0, "-1"));
  // 123.456 kWh are 12345.6 hundredths, rounded to 12346 = 0x303A. Counter 3 lies at 0x0306, since
  // each counter takes two words from 0x0300 on. -1 kWh is -100, or FFFFFF9C in two's complement.
  EXPECT_EQ(QueuedRequests(*q240),
            (QStringList{"01,10,03,00,00,02,04,00,00,30,3A", "01,10,03,06,00,02,04,FF,FF,FF,9C"}));
  EXPECT_EQ(QueuedRequests(*q220), (QStringList{"01,10,01,15,00,02,04,00,00,00,0C", "01,10,01,15,00,02,04,FF,FF,FF,9C"}));
  ClearRequests(*q220);
  // In hundredths this is 2147483648, one above the largest signed 32-bit value; the next one is
  // -2147483649, one below the smallest.
  EXPECT_THROW(preset(*q220, 0, "21474836.48"), ERangeError);
  EXPECT_THROW(preset(*q220, 0, "-21474836.49"), ERangeError);
  EXPECT_THROW(q220->ChangePassword("65536"), ERangeError) << "four digits are the Change Password dialog's check";
  EXPECT_TRUE(QueuedRequests(*q220).isEmpty());
  // 1234 is 0x04D2, written as a single word at 0x0100 and followed by a read of the whole general
  // block.
  q220->ChangePassword("1234");
  EXPECT_EQ(QueuedRequests(*q220), (QStringList{"01,10,01,00,00,01,02,04,D2", "01,03,01,00,00,15"}));
}

TEST(Quvex200Commands, PresetQuestionQueuesTheEnteredHundredths) {
  ScriptedDialogs dialogs;
  auto q240 = Quvex200FormNewWindow(kmQuvex240);
  dialogs.AnswerText("123.456");
  ASSERT_TRUE(q240->AskPresetEnergy(0, "1234.56 kWh"));
  ASSERT_EQ(dialogs.Shown.size(), 1);
  EXPECT_EQ(dialogs.Shown.first().Caption, "Initializing energy (Are you sure?)");
  EXPECT_EQ(QueuedRequests(*q240), QStringList{"01,10,03,00,00,02,04,00,00,30,3A"});
  // A cancelled question returns false and adds nothing: the queue still holds just the request of
  // the first answer.
  dialogs.Replies.append({TMsgResult::Cancel, QString(), 1});
  EXPECT_FALSE(q240->AskPresetEnergy(0, "1234.56 kWh"));
  EXPECT_EQ(QueuedRequests(*q240).size(), 1);
}

// Saves and loads each model's section, then loads a file of the other model, which has to fail
// without leaving the old settings in place.
TEST(Quvex200Parameters, BothSectionsRoundTripAndTheOtherModelsSectionIsMissing) {
  for (const int model : {kmQuvex220, kmQuvex240}) {
    // The model's number is part of the file name. The load after the loop relies on a file
    // written here, so it cannot be moved ahead of it.
    const QString file = TestDir() + QStringLiteral("/quvex-%1.ini").arg(model);
    auto saved = Quvex200FormNewWindow(model);
    saved->SaveParameterFile(file, false);
    // This window is not filled by the helper, so the values checked below can come from the file
    // alone.
    auto loaded = NewFamilyWindow<TFormQuvex200Form>(model);
    ASSERT_TRUE(loaded->LoadParameterFile(file));
    EXPECT_EQ(loaded->General.Password, "0000");
    EXPECT_EQ(loaded->General.Address, "17");
    EXPECT_EQ(loaded->General.BacklightTime, saved->General.BacklightTime);
    EXPECT_EQ(loaded->General.RO1Output, 2);
    if (model == kmQuvex240) {
      EXPECT_EQ(loaded->General.AO2HLOpt, 2);
      EXPECT_EQ(loaded->General.AO2LowLimit, "50");
      EXPECT_EQ(loaded->General.RO1AlarmSetpoint, "550");
      EXPECT_EQ(loaded->General.Umax, "") << "the 240's section has no U-max";
    } else {
      EXPECT_EQ(loaded->General.Umax, "75 mV");
      EXPECT_EQ(loaded->General.AlarmSetpoint, "1.5");
      // The saved window held 2 here, but the 220's section does not carry the field, so the
      // loaded window keeps its initial 0.
      EXPECT_EQ(loaded->General.AO2HLOpt, 0);
    }
  }
  // An "Ortan" file in a 240 window: the section is missing, and the window
  // holds empty settings, which the write-all leaves out.
  auto q240 = Quvex200FormNewWindow(kmQuvex240);
  EXPECT_FALSE(q240->LoadParameterFile(TestDir() + QStringLiteral("/quvex-0.ini")));
  // The window had the address "17" before the load; the failed load has emptied it.
  EXPECT_EQ(q240->General.Address, "");
  ScriptedDialogs dialogs;
  // An entirely empty section is skipped and reported by name. That differs from a filled section
  // with one empty field, such as the empty password above, which throws.
  EXPECT_EQ(q240->SendAllSettings().LeftOut, QStringList{"General"});
  EXPECT_TRUE(QueuedRequests(*q240).isEmpty());
}

} // namespace
