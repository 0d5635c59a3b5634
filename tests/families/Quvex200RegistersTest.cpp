// The Quvex family's register maps and value rules: every block's read per
// model as the family's documentation lists it, the exact-count rule of
// replies, the Real-Time rotation, the reads queued on opening a page, on
// connecting and per logging item, the identity codes, and the texts and
// words of singles and hundredths (NaN and infinity shown empty, ties to even),
// and the Device Information texts.
#include "families/small/quvex/Quvex200Registers.h"
#include "families/small/quvex/Quvex200Scaling.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "platform/SysUtils.h"
#include "support/RequestWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Quvex200RegistersB = TQuvex200Block;
using namespace Quvex200Format;

// The reads the family declares (its page, connect and logging rows).
std::optional<TQuvex200PollRead> Quvex200PollRead(int Page, int Model, int PollStep) {
  // These four wrappers go through the form's Family(), so the tests check the declarations the
  // window itself holds rather than a copy of them.
  return TFormQuvex200Form::Family().PollRead(Page, Model, PollStep);
}
QVector<Quvex200RegistersB> Quvex200PageOpenReads(int Page, int Model) { return TFormQuvex200Form::Family().OpenReads(Page, Model); }
QVector<Quvex200RegistersB> Quvex200ConnectReads(int Model) { return TFormQuvex200Form::Family().ConnectReadsOf(Model); }
QVector<Quvex200RegistersB> Quvex200LoggingReads(const TLogItems &Items, int Model) {
  return TFormQuvex200Form::Family().LoggingReads(Items, Model);
}

// The texts are the bytes of a Modbus request in hex: unit, function, start register (high byte,
// low byte) and count (high byte, low byte). "01,03,01,15,00,02" asks unit 1 with function 3 for 2
// registers from 0x0115.
struct Quvex200RegistersBlockCase {
  Quvex200RegistersB Block;
  const char *Quvex220; // nullptr: the model does not have it
  const char *Quvex240;
};

// A block missing on one model has nullptr there, and the test then demands that the map offers no
// read for it. Start and count can both differ by model: the general block has 0x15 = 21 words on
// the 220 and 0x22 = 34 on the 240.
const Quvex200RegistersBlockCase kQuvex200RegistersBlockCases[] = {
    {Quvex200RegistersB::General, "01,03,01,00,00,15", "01,03,01,00,00,22"},
    {Quvex200RegistersB::Energy220, "01,03,01,15,00,02", nullptr},
    {Quvex200RegistersB::VoltageSensor, "01,03,01,17,00,02", nullptr},
    {Quvex200RegistersB::Readings, "01,03,02,00,00,08", "01,03,02,00,00,0A"},
    {Quvex200RegistersB::RunTimes, nullptr, "01,03,02,80,00,04"},
    {Quvex200RegistersB::Energy240, nullptr, "01,03,03,00,00,08"},
    {Quvex200RegistersB::Identity, "01,03,F0,00,00,09", "01,03,F0,00,00,09"},
    {Quvex200RegistersB::SerialNumber, nullptr, "01,03,F0,40,00,10"},
    {Quvex200RegistersB::AnalogOutput, "01,03,F2,00,00,06", "01,03,F2,00,00,09"},
    {Quvex200RegistersB::Relays, "01,01,00,00,00,02", "01,01,00,00,00,02"},
    {Quvex200RegistersB::DigitalInputs, "01,02,00,00,00,04", "01,02,00,00,00,02"},
};

// Any model other than kmQuvex240 gets the 220 column, so a third model would need its own branch
// here.
const char *Expected(const Quvex200RegistersBlockCase &c, int Model) { return Model == kmQuvex240 ? c.Quvex240 : c.Quvex220; }

// Checks the map in both directions: from block and model to the request sent, then from start
// register and word count back to the block. The second direction matters because a reply is
// matched by its start and length, and the zero-filled vectors here stand for replies of a given
// length.
TEST(Quvex200Registers, EveryBlockIsReadAsListedPerModel) {
  // Ties the table to the block count, so a block added to the family fails here until it gets a
  // row.
  ASSERT_EQ(std::size(kQuvex200RegistersBlockCases), size_t(kQuvex200BlockCount));
  for (const int model : {kmQuvex220, kmQuvex240})
    for (const Quvex200RegistersBlockCase &c : kQuvex200RegistersBlockCases) {
      SCOPED_TRACE(testing::Message() << "model " << model << ", block " << int(c.Block));
      const std::optional<TRegisterRead> read = Quvex200Read(c.Block, model);
      const char *expected = Expected(c, model);
      // Compares presence both ways: a read the table lacks fails just like a listed read the map
      // lacks. Being an ASSERT, it also guarantees that expected is not null once the next check
      // has passed.
      ASSERT_EQ(read.has_value(), expected != nullptr);
      if (!read) continue;
      EXPECT_EQ(read->RequestText(), QString::fromLatin1(expected));
      // QVector(n) holds n zeros, so a match can rest on start, length and model but not on
      // particular register values.
      const std::optional<Quvex200RegistersB> exact = Quvex200Map().BlockOf(kReadHoldingRegisters, read->Start, QVector<uint16_t>(read->Count), model);
      // Relays and digital inputs are read with functions 01 and 02 from address 0. Looked up as
      // holding registers, the same start and count must find nothing, or bit replies and register
      // replies could be mixed up.
      if (read->Function != kReadHoldingRegisters) {
        EXPECT_FALSE(exact);
        continue;
      }
      EXPECT_EQ(exact, c.Block);
      // One word fewer or more must not match. For the 220 general block 21 words match, while 20
      // and 22 do not.
      EXPECT_FALSE(Quvex200Map().BlockOf(kReadHoldingRegisters, read->Start, QVector<uint16_t>(read->Count - 1), model));
      EXPECT_FALSE(Quvex200Map().BlockOf(kReadHoldingRegisters, read->Start, QVector<uint16_t>(read->Count + 1), model));
    }
  // A 240 general block is no block in a 220 window, and the other way round.
  EXPECT_FALSE(Quvex200Map().BlockOf(kReadHoldingRegisters, 0x0100, QVector<uint16_t>(34), kmQuvex220));
  // 21 words is the 220's length at the shared start 0x0100, so length alone separates the two
  // models' general blocks.
  EXPECT_FALSE(Quvex200Map().BlockOf(kReadHoldingRegisters, 0x0100, QVector<uint16_t>(21), kmQuvex240));
  // 0x0300 with 8 words is the 240's energy block, which the 220 does not have; its energy is read
  // from 0x0115.
  EXPECT_FALSE(Quvex200Map().BlockOf(kReadHoldingRegisters, 0x0300, QVector<uint16_t>(8), kmQuvex220));
}

// Keeps the order of the blocks, so comparing the resulting lists also checks the order of the
// reads. Each block must exist for the model, because the optional read is dereferenced without a
// check.
QStringList Quvex200RegistersRequests(const QVector<Quvex200RegistersB> &Blocks, int Model) {
  QStringList texts;
  for (const Quvex200RegistersB block : Blocks) texts << Quvex200Read(block, Model)->RequestText();
  return texts;
}

TEST(Quvex200Registers, TheRealTimePageRotatesThroughFourReads) {
  const QStringList quvex220{"01,03,02,00,00,08", "01,01,00,00,00,02", "01,02,00,00,00,04", "01,03,01,15,00,02"};
  const QStringList quvex240{"01,03,02,00,00,0A", "01,01,00,00,00,02", "01,02,00,00,00,02", "01,03,03,00,00,08"};
  for (const int model : {kmQuvex220, kmQuvex240}) {
    const QStringList &expected = model == kmQuvex240 ? quvex240 : quvex220;
    int step = 0;
    // Nine turns cover two full rotations of four and the first read of a third, so the wrap is
    // passed twice.
    for (int turn = 0; turn < 9; ++turn) {
      const std::optional<TQuvex200PollRead> read = Quvex200PollRead(Quvex200Page::RealTime, model, step);
      ASSERT_TRUE(read);
      EXPECT_EQ(Quvex200Read(read->Block, model)->RequestText(), expected[turn % 4]) << model << " turn " << turn;
      // Steps on as a caller of the poll must: a read marked Restarts counts as step 0, so the
      // next step is 1 and not 0. If the read at step 4 restarts the rotation, turn 5 asks for
      // step 1 and gets the relays, instead of repeating the readings.
      step = (read->Restarts ? 0 : step) + 1;
    }
    // A page without poll reads, and -1 for no page, must give an empty optional rather than some
    // default block.
    EXPECT_FALSE(Quvex200PollRead(Quvex200Page::General, model, 0));
    EXPECT_FALSE(Quvex200PollRead(-1, model, 0));
  }
  // Device Information: the 240 reads its run times, the 220 nothing.
  for (int step = 0; step < 3; ++step) {
    // The same block comes back at each step, since this page has a single poll read to repeat.
    EXPECT_EQ(Quvex200PollRead(Quvex200Page::DeviceInformation, kmQuvex240, step)->Block, Quvex200RegistersB::RunTimes);
    EXPECT_FALSE(Quvex200PollRead(Quvex200Page::DeviceInformation, kmQuvex220, step));
  }
}

TEST(Quvex200Registers, PageConnectAndLoggingReads) {
  const int q220 = kmQuvex220, q240 = kmQuvex240;
  // Order counts as well as content, because the string lists are compared element by element.
  EXPECT_EQ(Quvex200RegistersRequests(Quvex200PageOpenReads(Quvex200Page::DeviceInformation, q240), q240),
            (QStringList{"01,03,F0,00,00,09", "01,03,F0,40,00,10", "01,03,F2,00,00,09"}));
  EXPECT_EQ(Quvex200RegistersRequests(Quvex200PageOpenReads(Quvex200Page::DeviceInformation, q220), q220),
            (QStringList{"01,03,F0,00,00,09", "01,03,F2,00,00,06"}));
  EXPECT_EQ(Quvex200RegistersRequests(Quvex200PageOpenReads(Quvex200Page::General, q240), q240), QStringList{"01,03,01,00,00,22"});
  EXPECT_EQ(Quvex200RegistersRequests(Quvex200PageOpenReads(Quvex200Page::General, q220), q220),
            (QStringList{"01,03,01,00,00,15", "01,03,01,17,00,02"}));
  // The Real-Time page queues nothing on opening; its values come from the poll rotation tested
  // above.
  EXPECT_TRUE(Quvex200PageOpenReads(Quvex200Page::RealTime, q240).isEmpty());
  EXPECT_TRUE(Quvex200PageOpenReads(-1, q220).isEmpty());
  // Both models connect with the same three blocks in the same order: identity, analog output,
  // general. The 220's voltage sensor block is not among them and is queued when the General page
  // opens.
  EXPECT_EQ(Quvex200RegistersRequests(Quvex200ConnectReads(q240), q240),
            (QStringList{"01,03,F0,00,00,09", "01,03,F2,00,00,09", "01,03,01,00,00,22"}));
  EXPECT_EQ(Quvex200RegistersRequests(Quvex200ConnectReads(q220), q220),
            (QStringList{"01,03,F0,00,00,09", "01,03,F2,00,00,06", "01,03,01,00,00,15"}));

  // The braces clear the items, so the first check covers logging with nothing chosen.
  TLogItems items{};
  EXPECT_TRUE(Quvex200LoggingReads(items, q240).isEmpty());
  items[liTHD] = items[liDemand] = true; // not offered by this family
  EXPECT_TRUE(Quvex200LoggingReads(items, q220).isEmpty());
  // The two items set before stay on, so these checks also show that they add no read beside the
  // offered ones.
  items[liRealTime] = items[liEnergy] = true;
  EXPECT_EQ(Quvex200RegistersRequests(Quvex200LoggingReads(items, q240), q240), (QStringList{"01,03,02,00,00,0A", "01,03,03,00,00,08"}));
  EXPECT_EQ(Quvex200RegistersRequests(Quvex200LoggingReads(items, q220), q220), (QStringList{"01,03,02,00,00,08", "01,03,01,15,00,02"}));
  // With real time off, energy must still be read alone, from the model's own block.
  items[liRealTime] = false;
  EXPECT_EQ(Quvex200RegistersRequests(Quvex200LoggingReads(items, q220), q220), QStringList{"01,03,01,15,00,02"});
}

// Ties the word offsets of the general blocks to the register map. If a field is added or moved in
// one place and not in the other, a sum here no longer fits.
TEST(Quvex200Registers, LayoutsFillTheirBlocks) {
  // The high limit is the last field and takes two words, as a single does: with 21 words it
  // starts at word 19. The 240's block ends with a one-word field at word 33 of 34.
  EXPECT_EQ(Quvex220GeneralWord::HighLimit + 2, Quvex220GeneralWord::Count);
  // The first write ends right after the two words of the alarm setpoint, so the split between the
  // writes does not cut that value in half.
  EXPECT_EQ(Quvex220GeneralWord::FirstWriteWords, Quvex220GeneralWord::AlarmSetpoint + 2);
  // The two writes together must cover the block exactly, with no word left out or written twice.
  EXPECT_EQ(Quvex220GeneralWord::FirstWriteWords + Quvex220GeneralWord::SecondWriteWords, Quvex220GeneralWord::Count);
  EXPECT_EQ(Quvex240GeneralWord::BacklightTime + 1, Quvex240GeneralWord::Count);
  EXPECT_EQ(Quvex240GeneralWord::FirstWriteWords + Quvex240GeneralWord::SecondWriteWords, Quvex240GeneralWord::Count);
  EXPECT_EQ(Quvex220GeneralWord::Count, Quvex200Read(Quvex200RegistersB::General, kmQuvex220)->Count);
  EXPECT_EQ(Quvex240GeneralWord::Count, Quvex200Read(Quvex200RegistersB::General, kmQuvex240)->Count);
  EXPECT_EQ(Quvex200Read(Quvex200RegistersB::Energy240, kmQuvex240)->Start, 0x0300);
  // The 220's three blocks lie end to end: 0x0100 + 21 words = 0x0115, and the two energy words
  // lead to 0x0117. A change in the general block's length would therefore run into the energy
  // register.
  EXPECT_EQ(Quvex220EnergyRegister(), 0x0115);
  EXPECT_EQ(Quvex200Read(Quvex200RegistersB::VoltageSensor, kmQuvex220)->Start, 0x0117);
  // These are word offsets, not reading numbers. On the 220 power fills words 6 and 7, the last
  // two of its eight.
  EXPECT_EQ(Quvex200ReadingWords(kmQuvex220).Power, 6);
  EXPECT_EQ(Quvex200ReadingWords(kmQuvex240).Power, 4);
  EXPECT_EQ(Quvex200SensorCodeWord(kmQuvex220), 5);
  EXPECT_EQ(Quvex200SensorCodeWord(kmQuvex240), 6);
}

TEST(Quvex200Registers, IdentityCodesPerModel) {
  struct Case {
    const char *Identity;
    bool Quvex220;
    bool Quvex240;
  };
  // The leading letters decide: GA, GB and GC belong to the 220, HF to the 240. "GB" passes
  // without digits, and HF04 passes although the Device Information texts below have no model name
  // for it.
  const Case cases[] = {
      {"GA01V1.0V1.5220630", true, false}, {"GB", true, false},  {"GC01", true, false}, {"GD01", false, false},
      {"HF01V1.0V2.3231115", false, true}, {"HF04", false, true}, {"HG01", false, false}, {"", false, false},
  };
  for (const Case &c : cases) {
    // Nine words give room for 18 characters, which an identity in the table must not exceed.
    // Blanks fill what a short one leaves.
    QVector<uint16_t> words(9, 0x2020);
    for (int i = 0; c.Identity[i]; ++i) {
      const uint16_t byte = uint8_t(c.Identity[i]);
      // An even character goes to the high byte with a blank below it, and an odd one then
      // replaces that blank. "GB" becomes 0x4720 first, then 0x4742.
      words[i / 2] = i % 2 ? uint16_t((words[i / 2] & 0xFF00) | byte) : uint16_t((byte << 8) | 0x20);
    }
    const QString identity = Quvex200IdentityText(words);
    EXPECT_EQ(Quvex200ModelAccepts(kmQuvex220, identity), c.Quvex220) << c.Identity;
    EXPECT_EQ(Quvex200ModelAccepts(kmQuvex240, identity), c.Quvex240) << c.Identity;
  }
  EXPECT_EQ(Quvex200IdentityText({0x4846, 0x3031}), "HF01") << "high byte first";
}

TEST(Quvex200Scaling, PlainTextsByMagnitude) {
  using K = TQuantityKind;
  struct Case {
    K Kind;
    double Value;
    const char *Text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Expected decimals fall as the magnitude grows: a voltage has two below 100, one from 100 and
  // none from 1000, while power keeps six digits from 9.50000 to 123456. The values 100.25, 100.75
  // and 0.0625 are exact in binary, so they are true ties and must round to the even digit: 100.2,
  // 100.8 and 0.062.
  const Case cases[] = {
      {K::Voltage, 99.9, "99.90"},   {K::Voltage, 100, "100.0"},     {K::Voltage, 1000, "1000"},
      {K::Voltage, -5, "-5.00"},     {K::Voltage, 100.25, "100.2"},  {K::Voltage, 100.75, "100.8"},
      {K::Current, 9.5, "9.500"},    {K::Current, 45.25, "45.25"},   {K::Current, 999.9, "999.9"},
      {K::Current, 1000, "1000"},    {K::Current, 0.0625, "0.062"},  {K::ActivePower, 12.5, "12.5000"},
      {K::ActivePower, 9.5, "9.50000"},    {K::ActivePower, 999.5, "999.500"},   {K::ActivePower, 1234.5, "1234.50"},
      {K::ActivePower, 12345.5, "12345.5"}, {K::ActivePower, 123456, "123456"},  {K::Voltage, nan, ""},
      {K::Current, inf, ""},         {K::ActivePower, -inf, ""},
  };
  for (const Case &c : cases) EXPECT_EQ(PlainText(c.Kind, c.Value), QString::fromLatin1(c.Text)) << c.Value;
}

TEST(Quvex200Scaling, RegisterTextsFromSinglesAndHundredths) {
  using K = TQuantityKind;
  // 1.5 as a single is 0x3FC0,0x0000.
  EXPECT_EQ(SingleAt({0x3FC0, 0x0000}, 0), 1.5f);
  // Five singles of two words each, so the offsets used below are 0, 2, 4, 6 and 8, the last one
  // being the NaN.
  QVector<uint16_t> readings = SingleRegisterWords(220.5f) + SingleRegisterWords(45.25f) + SingleRegisterWords(12.5f) +
                               SingleRegisterWords(14.0f) + SingleRegisterWords(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(ReadingText(K::Voltage, readings, 0), "220.5 V");
  EXPECT_EQ(ReadingText(K::Current, readings, 2), "45.25 A");
  EXPECT_EQ(ReadingText(K::ActivePower, readings, 4), "12.5000 kW");
  EXPECT_EQ(ReadingText(K::Voltage, readings, 8), "") << "NaN shows empty, without its unit";
  EXPECT_EQ(ReadingText(K::ActivePower, SingleRegisterWords(std::numeric_limits<float>::infinity()), 0), "");
  // The analog output's unit follows the model and its hardware type.
  EXPECT_EQ(FormatAnalogOutputReg(readings, 6, kmQuvex240, 1), "14.000 mA");
  // The type code has opposite meanings on the two models: type 1 is current on the 240 and
  // voltage on the 220.
  EXPECT_EQ(FormatAnalogOutputReg(readings, 6, kmQuvex240, 0), "14.000 V");
  EXPECT_EQ(FormatAnalogOutputReg(readings, 6, kmQuvex220, 1), "14.000 V");
  EXPECT_EQ(FormatAnalogOutputReg(readings, 6, kmQuvex220, 0), "14.000 mA");
  EXPECT_EQ(FormatAnalogOutputReg(readings, 8, kmQuvex220, 0), "");
  // Energies and run times are signed 32-bit hundredths.
  EXPECT_EQ(FormatEnergyReg({0xFFFF, 0xFF9C}, 0), "-1.00 kWh");
  // 0x0012D687 is 1234567 hundredths, high word first. The negative case above is 0xFFFFFF9C =
  // -100, which an unsigned reading would turn into a huge energy.
  EXPECT_EQ(FormatEnergyReg({0x0012, 0xD687}, 0), "12345.67 kWh");
  EXPECT_EQ(FormatRunTimeReg({0x000D, 0x5FFF}, 0), "8765.43");
  // Setpoints by alarm item, limits by source channel.
  const QVector<uint16_t> setpoint = SingleRegisterWords(12.5f);
  // Items count from 1 and item 3 gets the power format. Items 0 and 4 have no quantity, so their
  // text is empty although the words hold a valid number.
  EXPECT_EQ(FormatSetpointByItem(1, setpoint, 0), "12.50");
  EXPECT_EQ(FormatSetpointByItem(2, setpoint, 0), "12.50");
  EXPECT_EQ(FormatSetpointByItem(3, setpoint, 0), "12.5000");
  EXPECT_EQ(FormatSetpointByItem(0, setpoint, 0), "");
  EXPECT_EQ(FormatSetpointByItem(4, setpoint, 0), "");
  // Channels count from 0, one less than the alarm items: power is channel 2 here but item 3
  // above.
  EXPECT_EQ(FormatLimitByChannel(0, setpoint, 0), "12.50");
  EXPECT_EQ(FormatLimitByChannel(2, setpoint, 0), "12.5000");
  EXPECT_EQ(FormatLimitByChannel(3, setpoint, 0), "");
  // A log keeps the text read back; the empty text of a NaN is logged as NaN.
  EXPECT_EQ(Quvex200LoggedValue(ReadingText(K::ActivePower, SingleRegisterWords(9.977625f), 0)), 9.97762);
  // Tested with isnan because a NaN never equals itself, so EXPECT_EQ could not pass.
  EXPECT_TRUE(std::isnan(Quvex200LoggedValue(ReadingText(K::Voltage, readings, 8))));
}

TEST(Quvex200Scaling, UmaxTextBySensorCode) {
  // Sensor code 0 gives a bare "0" whatever value is passed; codes 1 to 4 add the unit to the
  // value.
  EXPECT_EQ(Quvex220UmaxText(0, 75), "0");
  EXPECT_EQ(Quvex220UmaxText(1, 75), "75 mV");
  EXPECT_EQ(Quvex220UmaxText(2, 5), "5 V");
  EXPECT_EQ(Quvex220UmaxText(3, 10), "10 V");
  EXPECT_EQ(Quvex220UmaxText(4, 20), "20 mA");
}

TEST(Quvex200Scaling, SettingTextsToWords) {
  const QString caption = QStringLiteral("Setpoint");
  EXPECT_EQ(Quvex200SetpointWords(caption, 1, "1.5"), (TWordPair{0x3FC0, 0x0000}));
  EXPECT_EQ(Quvex200SetpointWords(caption, 3, "1.5 kW"), (TWordPair{0x3FC0, 0x0000})) << "a unit is ignored";
  EXPECT_EQ(Quvex200SetpointWords(caption, 0, "1.5"), (TWordPair{0, 0})) << "no quantity, 0.0";
  // Without a quantity the text is not judged: this one gives 0.0, while the equally unreadable
  // "abc" for item 1 below must throw.
  EXPECT_EQ(Quvex200SetpointWords(caption, 4, "not a number"), (TWordPair{0, 0}));
  EXPECT_EQ(Quvex200LimitWords(caption, 0, "300"), (TWordPair{0x4396, 0x0000}));
  // Channel 0 is a valid choice, so "nothing chosen" has to be -1 and must not be treated as 0.
  EXPECT_EQ(Quvex200LimitWords(caption, -1, "300"), (TWordPair{0, 0})) << "no source chosen";
  EXPECT_THROW(Quvex200SetpointWords(caption, 1, "abc"), EConvertError);
  // The largest single is about 3.4e38. 1e39 fits a double, so the text converts, but it must be
  // refused instead of being written as infinity.
  EXPECT_THROW(Quvex200SetpointWords(caption, 2, "1e39"), ERangeError) << "beyond a single";
}

// Characters as a meter holds them: two a word, high byte first; a missing
// last byte is 0.
QVector<uint16_t> Quvex200RegistersTextWords(const QByteArray &Text, int Words) {
  // The zero fill lets the loop below OR the bytes in, and it leaves zero bytes after a short
  // text, where the identity test above pads with blanks. "GB01" in nine words is 0x4742, 0x3031
  // and seven zeros.
  QVector<uint16_t> words(Words, 0);
  // Stops at the room in the words, so a longer text is cut and not written past the end.
  for (int i = 0; i < Text.size() && i < 2 * Words; ++i)
    words[i / 2] |= i % 2 ? uint8_t(Text[i]) : uint16_t(uint8_t(Text[i]) << 8);
  return words;
}

TEST(Quvex200Scaling, DeviceInformationTexts) {
  struct IdentityCase {
    QByteArray Identity;
    const char *DeviceType;
  };
  // The model name follows the code alone, whatever the window's model.
  const IdentityCase identities[] = {
      {"GA01V1.0V1.5220630", "GA01 (Quvex 221)"}, {"GB01", "GB01 (Quvex 222)"}, {"GC07", "GC07 (Quvex 223)"},
      {"HF01", "HF01 (Quvex 241)"},               {"HF02", "HF02 (Quvex 242)"}, {"HF03", "HF03 (Quvex 243)"},
      {"HF04", "HF04 (Unknown)"},                 {"GD01", "GD01 (Unknown)"},   {"HG01", "HG01 (Unknown)"},
      {QByteArray("G\x01" "A\x7F", 4), "GA (Unknown)"},
  };
  // The entry with control characters must lose 0x01 and 0x7F and come out as "GA". Its literal is
  // written in two parts because "\x01A" would be read as one hex escape.
  for (const IdentityCase &c : identities)
    EXPECT_EQ(Quvex200IdentityTexts(Quvex200RegistersTextWords(c.Identity, 9)).DeviceType, c.DeviceType) << c.Identity.toStdString();
  const TQuvex200IdentityTexts texts = Quvex200IdentityTexts(Quvex200RegistersTextWords("HF01V1.0V2.3231115", 9));
  // The identity is cut by position: characters 0 to 3 are the code, 4 to 7 the hardware version,
  // 8 to 11 the software version and 12 to 17 the date, which gets "20" in front. So 231115 reads
  // 20231115.
  EXPECT_EQ(texts.HardwareVersion, "V1.0");
  EXPECT_EQ(texts.SoftwareVersion, "V2.3");
  EXPECT_EQ(texts.ReleaseDate, "20231115");
  EXPECT_EQ(Quvex200IdentityTexts(Quvex200RegistersTextWords("GA01V1.0V1.5\t22 06", 9)).ReleaseDate, "2022 06")
      << "a control character goes, a blank stays";
  // No words at all give an empty type, not "(Unknown)", which is kept for a code that was read
  // but has no name.
  EXPECT_TRUE(Quvex200IdentityTexts({}).DeviceType.isEmpty());

  // Serial numbers lose every blank and zero byte, inside or around.
  EXPECT_EQ(Quvex200SerialText(Quvex200RegistersTextWords("QX240-2311-000123", 16)), "QX240-2311-000123");
  // Unlike the release date, which keeps its inner blank, a serial number closes up over blanks
  // and over the control character 0x01.
  EXPECT_EQ(Quvex200SerialText(Quvex200RegistersTextWords("  QX 240\x01-12     ", 16)), "QX240-12");

  struct AOCase {
    int Model;
    uint16_t Type;
    uint16_t Range;
    const char *Text;
  };
  // On the 220 the type alone settles the text in these cases: 1 is voltage, while 0 and 2 are
  // current. On the 240 the range also counts: type 1 starts at 4 mA with range 1 and at 0 with
  // range 0, and type 0 starts at 1 V or 0 V likewise. Codes of 2 there end as "0 ~ 5V".
  const AOCase outputs[] = {
      {kmQuvex220, 1, 0, "0 ~ 5V"},   {kmQuvex220, 0, 1, "4 ~ 20mA"}, {kmQuvex220, 2, 0, "4 ~ 20mA"},
      {kmQuvex240, 1, 1, "4 ~ 20mA"}, {kmQuvex240, 1, 0, "0 ~ 20mA"}, {kmQuvex240, 0, 1, "1 ~ 5V"},
      {kmQuvex240, 0, 0, "0 ~ 5V"},   {kmQuvex240, 2, 2, "0 ~ 5V"},
  };
  for (const AOCase &c : outputs) {
    // The block has the length the map reads for the model, with the type in word 0 and the range
    // in word 1.
    QVector<uint16_t> block(c.Model == kmQuvex240 ? 9 : 6, 0);
    block[0] = c.Type;
    block[1] = c.Range;
    EXPECT_EQ(Quvex200AOTypeText(c.Model, block), c.Text) << c.Model << " " << c.Type << " " << c.Range;
  }
  // An empty block must give an empty text, not the "0 ~ 5V" that a block of zeros gives.
  EXPECT_EQ(Quvex200AOTypeText(kmQuvex240, {}), "");

  // The last argument is a word offset: 2 skips the first pair and takes 0x000D5FFF = 876543
  // hundredths of an hour.
  EXPECT_EQ(Quvex200RunTimeText({0x0012, 0xD687, 0x000D, 0x5FFF}, 2), "8765.43 Hours");
  EXPECT_EQ(Quvex200RunTimeText({0xFFFF, 0xFF9C}, 0), "-1.00 Hours");
  // One word cannot hold the 32-bit value, so the text stays empty and no word past the end is
  // read.
  EXPECT_EQ(Quvex200RunTimeText({0x0012}, 0), "");
}

} // namespace
