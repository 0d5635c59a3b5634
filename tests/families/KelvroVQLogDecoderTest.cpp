// The VQ family's metering blocks into the logging arrays: which block
// completes Demand by firmware, primary and ratio readings, the energy
// reading type, analog inputs, phase angles, blocks outside a cycle, and a
// float that is no number. Blocks are built from the meter's register
// tables: floats as IEEE singles high word first, counters as two words.
#include "families/vq/frmKelvroVQForm.h"
#include "logging/LogText.h"
#include "support/FamilyLogicFixture.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using KelvroVQLogDecoderW = TFormKelvroVQForm;

// Start addresses by which DecodeRegisters tells the blocks apart. Several blocks lie end to end,
// so their lengths below must fit: 72 real-time words from 0x4000 end at 0x4048, 18 energy words
// at 0x405A, 8 THD words at 0x4062 and 102 voltage harmonic words at 0x40C8.
constexpr uint16_t KelvroVQLogDecoderRT = 0x4000, KelvroVQLogDecoderDC = 0x4600, KelvroVQLogDecoderEN = 0x4048, KelvroVQLogDecoderTOU = 0x7200, KelvroVQLogDecoderPC = 0x4349, KelvroVQLogDecoderAI = 0x4381, KelvroVQLogDecoderTHD = 0x405A,
                   KelvroVQLogDecoderVH = 0x4062, KelvroVQLogDecoderIH = 0x40C8, KelvroVQLogDecoderVH2 = 0x4500, KelvroVQLogDecoderIH2 = 0x4560, KelvroVQLogDecoderPA = 0x42A0;

// Packs an identity text such as "CA-1234-2.21" two characters to a word, the first in the high
// byte, so "CA" becomes 0x4341. The loop reads exactly 12 characters, so Code must have two and
// Version four.
QVector<uint16_t> KelvroVQLogDecoderIdentity(const QString &Code, const QString &Version) {
  const QByteArray text = (Code + "-1234-" + Version).toLatin1();
  QVector<uint16_t> words;
  // The cast to uint8_t keeps a character above 127 from being sign-extended into the other byte.
  for (int i = 0; i < 12; i += 2) words << uint16_t(uint8_t(text[i]) << 8 | uint8_t(text[i + 1]));
  return words;
}

// A window of Model with firmware Version ("" unidentified), in a cycle
// logging Items (none: no cycle pending).
std::unique_ptr<KelvroVQLogDecoderW> LoggingWindow(int Model, const QString &Version, std::initializer_list<TLogItem> Items) {
  // Indexed by Model, so the order of the codes must follow the model constants.
  const QString codes[kKelvroVQModels]{"CA", "CB", "CG", "CM"};
  auto window = NewFamilyWindow<KelvroVQLogDecoderW>(Model);
  // The firmware arrives through the ordinary decoding of the identity block, and before the cycle
  // starts. Skipping it leaves the window unidentified.
  if (!Version.isEmpty()) window->DecodeRegisters(0xF000, KelvroVQLogDecoderIdentity(codes[Model], Version));
  for (const TLogItem item : Items) window->LogItems[item] = true;
  if (Items.size() > 0) {
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
    // function that returns the window.
    EXPECT_TRUE(window->StartLoggingCycle());
  }
  return window;
}

// Float counts floats, not words: float 33 fills words 66 and 67. The vector must already be long
// enough, as nothing here resizes it.
void PutFloat(QVector<uint16_t> &Words, int Float, float Value) {
  const uint32_t bits = std::bit_cast<uint32_t>(Value);
  Words[2 * Float] = uint16_t(bits >> 16);
  Words[2 * Float + 1] = uint16_t(bits);
}
// Same layout for an unsigned counter: 70000 is 0x00011170, stored as 1 and 0x1170.
void PutDWord(QVector<uint16_t> &Words, int DWord, uint32_t Value) {
  Words[2 * DWord] = uint16_t(Value >> 16);
  Words[2 * DWord + 1] = uint16_t(Value);
}

// A real-time block: Fk = k + 1 (volts, amperes, watts ...), the demand
// powers F33 to F35 1500 W, 2500 var, 3500 VA.
QVector<uint16_t> RealTimeBlock() {
  // 72 words hold the 36 floats F0 to F35. Most keep k + 1, so a value logged from the wrong place
  // shows up as a different number.
  QVector<uint16_t> words(72);
  for (int k = 0; k < 36; ++k) PutFloat(words, k, float(k + 1));
  PutFloat(words, 0, 50.0f);
  // Power factors have no unit and are logged as they come.
  for (int k = 26; k <= 29; ++k) PutFloat(words, k, 0.5f);
  // Unbalance arrives as a fraction and is logged in percent: 0.125 becomes 12.5 and 0.25 becomes
  // 25.
  PutFloat(words, 30, 0.125f);
  PutFloat(words, 31, 0.25f);
  PutFloat(words, 33, 1500.0f);
  PutFloat(words, 34, 2500.0f);
  PutFloat(words, 35, 3500.0f);
  return words;
}
QVector<uint16_t> DemandCurrentBlock() {
  // Three amperes values that are still to be multiplied by CT: with CT 5 they are logged as 10,
  // 15 and 22.5.
  QVector<uint16_t> words(6);
  PutFloat(words, 0, 2.0f);
  PutFloat(words, 1, 3.0f);
  PutFloat(words, 2, 4.5f);
  return words;
}

// From firmware 1.40 the demand powers and the demand currents come in separate blocks, in either
// order, and Demand counts as received once both are in. Older or unidentified firmware has the
// powers alone, so the real-time block completes it.
TEST(KelvroVQLogDecoder, DemandIsCompleteOnlyWithBothHalvesOfItsCycle) {
  struct Case {
    const char *Name;
    QString Version;
    // Block addresses in the order they arrive. ReceivedAfter needs one entry for each of them,
    // since both are read with the same index.
    QVector<uint16_t> Order;
    QVector<bool> ReceivedAfter; // after each block
  };
  const Case cases[] = {
      {"from 1.40: powers, then currents", "1.40", {KelvroVQLogDecoderRT, KelvroVQLogDecoderDC}, {false, true}},
      {"from 1.40: currents, then powers", "2.21", {KelvroVQLogDecoderDC, KelvroVQLogDecoderRT}, {false, true}},
      {"from 1.40: powers twice", "1.40", {KelvroVQLogDecoderRT, KelvroVQLogDecoderRT}, {false, false}},
      {"below 1.40: the powers alone", "1.30", {KelvroVQLogDecoderRT}, {true}},
      {"unidentified: the powers alone", "", {KelvroVQLogDecoderRT}, {true}},
  };
  for (const Case &c : cases) {
    // A new window for each row, so no half received in one case can complete the next.
    auto window = LoggingWindow(vqVQ, c.Version, {liDemand});
    for (int i = 0; i < c.Order.size(); ++i) {
      window->DecodeRegisters(c.Order[i], c.Order[i] == KelvroVQLogDecoderRT ? RealTimeBlock() : DemandCurrentBlock());
      EXPECT_EQ(window->CategoryReceived[lcDemand], c.ReceivedAfter[i]) << c.Name << ", block " << i;
    }
    EXPECT_FALSE(window->CategoryReceived[lcRealTime]) << c.Name << ": Real-Time is not chosen";
  }
  // A new cycle needs both halves again.
  auto window = LoggingWindow(vqVQ, "1.40", {liDemand});
  window->DecodeRegisters(KelvroVQLogDecoderRT, RealTimeBlock());
  window->DecodeRegisters(KelvroVQLogDecoderDC, DemandCurrentBlock());
  ASSERT_TRUE(window->CategoryReceived[lcDemand]);
  // Ending the cycle and starting another must forget the halves already received. Otherwise the
  // currents below would complete Demand with powers left from the cycle before.
  window->FinishLoggingCycle();
  ASSERT_TRUE(window->StartLoggingCycle());
  window->DecodeRegisters(KelvroVQLogDecoderDC, DemandCurrentBlock());
  EXPECT_FALSE(window->CategoryReceived[lcDemand]);
}

// With primary readings the real-time values and demand powers are logged without ratios;
// otherwise volts take PT, amperes CT and powers both. Demand power of 1500 W gives 1.5 kW in the
// first case and 1500 × 10 / 1000 = 15 kW in the second. Demand currents are multiplied by CT in
// both.
TEST(KelvroVQLogDecoder, PrimaryOrRatioReadingsWithDemandCurrentsAlwaysTimesCt) {
  struct Case {
    bool Primary;
    QVector<double> RealTime; // indexes 0 (V), 8 (I), 12 (P), 24 (PF), 28 (F), 30 (U)
    QVector<double> Demand;
  };
  // PT 2, CT 5: V 2 → 4, I 9 → 45, P 15 W → 15 × 10 / 1000 kW.
  const Case cases[] = {
      {true, {2, 10, 0.015, 0.5, 50, 12.5}, {1.5, 2.5, 3.5, 10, 15, 22.5}},
      {false, {4, 50, 0.15, 0.5, 50, 12.5}, {15, 25, 35, 10, 15, 22.5}},
  };
  for (const Case &c : cases) {
    auto window = LoggingWindow(vqVQ, "2.21", {liRealTime, liDemand});
    // 1 in this register means the meter already sends primary values, 0 that the ratios still
    // have to be applied.
    window->DecodeRegisters(0x101D, {uint16_t(c.Primary ? 1 : 0)});
    window->PtRatio = 2;
    window->CtRatio = 5;
    window->DecodeRegisters(KelvroVQLogDecoderRT, RealTimeBlock());
    window->DecodeRegisters(KelvroVQLogDecoderDC, DemandCurrentBlock());
    const QVector<double> &rt = window->LogValues[lcRealTime];
    // The lists are compared exactly, without a tolerance, so a different order of multiplying and
    // dividing can fail in the last digit.
    const QVector<double> realTime{rt[0], rt[8], rt[12], rt[24], rt[28], rt[30]};
    EXPECT_EQ(realTime, c.RealTime) << "primary " << c.Primary;
    EXPECT_EQ(window->LogValues[lcDemand], c.Demand) << "primary " << c.Primary;
    EXPECT_TRUE(window->CategoryReceived[lcRealTime]);
    EXPECT_TRUE(window->CategoryReceived[lcDemand]);
  }
}

// The reading type sets the step of a count: type 1 takes 123456 as thousandths, 123.456, and type
// 0 as tenths, 12345.6. The tariff block must follow the same type as the plain energies.
TEST(KelvroVQLogDecoder, EnergiesByTheMetersReadingType) {
  struct Case {
    int ReadingType;
    double D0;
    double Total; // Es of D8 = 5 at index 4
  };
  const Case cases[] = {{1, 123.456, 0.005}, {0, 12345.6, 0.5}};
  for (const Case &c : cases) {
    auto window = LoggingWindow(vqVQT, "2.21", {liEnergy, liEnergyTou});
    window->MeterEnergyReadingType = c.ReadingType;
    QVector<uint16_t> energy(18);
    PutDWord(energy, 0, 123456);
    PutDWord(energy, 8, 5);
    window->DecodeRegisters(KelvroVQLogDecoderEN, energy);
    EXPECT_DOUBLE_EQ(window->LogValues[lcEnergy][0], c.D0) << "type " << c.ReadingType;
    EXPECT_DOUBLE_EQ(window->LogValues[lcEnergy][4], c.Total) << "type " << c.ReadingType;
    // 50 words hold 25 counters, so counter 24 is the last one and also checks that the block is
    // read to its end.
    QVector<uint16_t> tariffs(50);
    PutDWord(tariffs, 24, 123456); // tariff 4 (total), apparent
    window->DecodeRegisters(KelvroVQLogDecoderTOU, tariffs);
    EXPECT_DOUBLE_EQ(window->LogValues[lcEnergyTou][24], c.D0) << "type " << c.ReadingType;
    EXPECT_TRUE(window->CategoryReceived[lcEnergy]);
    EXPECT_TRUE(window->CategoryReceived[lcEnergyTou]);
  }
}

// One counter block fills two categories: the raw counts, and the pulse inputs scaled by their
// channel's ratio, 70000 × 0.5 = 35000. The channel's name decides whether an input is logged at
// all.
TEST(KelvroVQLogDecoder, CountersPulsesAndAnalogInputs) {
  auto window = LoggingWindow(vqVQ, "2.21", {liCounter, liPulseInput, liAnalogInput});
  window->PulseChannels[0].Name = "Water";
  window->PulseChannels[0].Ratio = "0.5";
  window->PulseChannels[1].Name.clear(); // a state input
  // An old value is planted so that the test can tell a slot set to NaN from one merely left
  // alone.
  window->LogValues[lcPulseInput][1] = 7;
  QVector<uint16_t> counters(56);
  PutDWord(counters, 0, 70000);
  PutDWord(counters, 1, 9);
  // Above 2147483647, the largest signed 32-bit number, so a signed reading would come out
  // negative.
  PutDWord(counters, 27, 4000000000u);
  window->DecodeRegisters(KelvroVQLogDecoderPC, counters);
  EXPECT_EQ(window->LogValues[lcCounter][0], 70000);
  EXPECT_EQ(window->LogValues[lcCounter][27], 4000000000.0) << "unsigned";
  EXPECT_EQ(window->LogValues[lcPulseInput][0], 35000);
  EXPECT_TRUE(std::isnan(window->LogValues[lcPulseInput][1])) << "an input without a name logs no value, not the one before";
  EXPECT_TRUE(window->CategoryReceived[lcCounter]);
  EXPECT_TRUE(window->CategoryReceived[lcPulseInput]);

  // The offset is subtracted after the ratio is applied: 10 × 2 - 4 = 16.
  window->AnalogChannels[0].Name = "Tank";
  window->AnalogChannels[0].Ratio = "2";
  window->AnalogChannels[0].Offset = "4";
  // Its ratio and offset are left as the new window has them. The expected 65535 holds because
  // they act as 1 and 0.
  window->AnalogChannels[3].Name = "Probe";
  // The four analog inputs are read from words 4 to 7 of this block.
  QVector<uint16_t> modules(24);
  modules[4] = 10;
  modules[5] = 20; // an input without a name (its module not fitted)
  modules[7] = 0xFFFF;
  window->DecodeRegisters(KelvroVQLogDecoderAI, modules);
  const QVector<double> &analog = window->LogValues[lcAnalogInput];
  EXPECT_EQ(analog[0], 16);
  EXPECT_TRUE(std::isnan(analog[1]) && std::isnan(analog[2])) << analog[1] << " " << analog[2];
  EXPECT_EQ(analog[3], 65535) << "words taken unsigned";
  EXPECT_TRUE(window->CategoryReceived[lcAnalogInput]);
}

// The THD log is put together from three blocks: slots 0 to 7 from the THD block, 8 to 19 from the
// voltage harmonics with four per phase, and 20 to 28 from the current harmonics with three per
// phase. The spectra go to categories of their own.
TEST(KelvroVQLogDecoder, HarmonicsAndTheThdLog) {
  auto window = LoggingWindow(vqVQD, "2.21", {liTHD, liSpectrum});
  QVector<uint16_t> thd(8);
  for (int i = 0; i < 8; ++i) thd[i] = uint16_t(100 * (i + 1));
  window->DecodeRegisters(KelvroVQLogDecoderTHD, thd);
  // Three phases of 34 words: 30 harmonics from the 2nd to the 31st, then four summary values.
  // Crest factor comes before THFF here but after it in the log. It is in thousandths, 1414 for
  // 1.414, while the percentages are in hundredths.
  QVector<uint16_t> vh(102);
  for (int b = 0; b < 3; ++b) {
    vh[34 * b] = uint16_t(250 + b);     // 2nd harmonic
    vh[34 * b + 29] = 1;                // 31st
    vh[34 * b + 30] = 310;              // odd THD
    vh[34 * b + 31] = 120;              // even THD
    vh[34 * b + 32] = uint16_t(1414);   // crest factor
    vh[34 * b + 33] = uint16_t(10000);  // THFF
  }
  window->DecodeRegisters(KelvroVQLogDecoderVH, vh);
  // A current phase has 33 words, one fewer than a voltage phase, because a single K factor in
  // tenths follows the two THD values.
  QVector<uint16_t> ih(99);
  for (int b = 0; b < 3; ++b) {
    ih[33 * b] = 500;
    ih[33 * b + 30] = 600;
    ih[33 * b + 31] = 70;
    ih[33 * b + 32] = 25; // K factor
  }
  window->DecodeRegisters(KelvroVQLogDecoderIH, ih);
  QVector<uint16_t> second(96);
  // The last word of the block, so a decoder that stops early would miss it. The same block serves
  // voltage and current.
  second[95] = 12345;
  window->DecodeRegisters(KelvroVQLogDecoderVH2, second);
  window->DecodeRegisters(KelvroVQLogDecoderIH2, second);

  const QVector<double> &t = window->LogValues[lcTHD];
  EXPECT_EQ(t.mid(0, 8), (QVector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(t.mid(8, 4), (QVector<double>{3.1, 1.2, 100, 1.414})) << "odd, even, THFF, crest of Va";
  EXPECT_EQ(t.mid(16, 4), (QVector<double>{3.1, 1.2, 100, 1.414})) << "of Vc";
  EXPECT_EQ(t.mid(20, 3), (QVector<double>{6, 0.7, 2.5})) << "odd, even, K of Ia";
  EXPECT_EQ(t.mid(26, 3), (QVector<double>{6, 0.7, 2.5})) << "of Ic";
  EXPECT_EQ(window->LogValues[lcVHS][0], 2.5);
  EXPECT_EQ(window->LogValues[lcVHS][29], 0.01);
  // The spectrum drops the four summary words, so phase c starts at 2 × 30 = 60 in the log but at
  // 2 × 34 = 68 in the block.
  EXPECT_EQ(window->LogValues[lcVHS][60], 2.52) << "phase c from word 68";
  EXPECT_EQ(window->LogValues[lcIHS][30], 5);
  EXPECT_EQ(window->LogValues[lcVHS32][95], 123.45);
  EXPECT_EQ(window->LogValues[lcIHS32][95], 123.45);
  for (const TLogCategory c : {lcTHD, lcVHS, lcIHS, lcVHS32, lcIHS32}) EXPECT_TRUE(window->CategoryReceived[c]) << c;
}

// Nine signed words in tenths of a degree become eleven logged values, because the reference
// phases at indexes 0 and 6 are not sent and are put in as 0. Words 0 to 4 go to indexes 1 to 5,
// and words 5 to 8 to indexes 7 to 10.
TEST(KelvroVQLogDecoder, PhaseAnglesWithTheReferencePhasesAtZero) {
  auto window = LoggingWindow(vqVQ, "2.21", {liPhaseAngle});
  QVector<uint16_t> angles{0xF830, 1200, 0xFB50, 0, 1, 300, 0x8000, 0x7FFF, 5};
  window->DecodeRegisters(KelvroVQLogDecoderPA, angles);
  EXPECT_EQ(window->LogValues[lcPhaseAngle],
            (QVector<double>{0, -200.0, 120.0, -120.0, 0, 0.1, 0, 30.0, -3276.8, 3276.7, 0.5}));
  EXPECT_TRUE(window->CategoryReceived[lcPhaseAngle]);
  // The window keeps the angle as the signed register value, in tenths: 0xF830 is -2000, logged as
  // -200.0.
  EXPECT_EQ(window->PhaseAngles[0], -2000);
}

TEST(KelvroVQLogDecoder, ABlockOutsideACycleOrItsItemChangesNothing) {
  struct Case {
    const char *Name;
    std::initializer_list<TLogItem> Items;
  };
  const Case cases[] = {{"no cycle pending", {}}, {"another item chosen", {liEnergy}}};
  for (const Case &c : cases) {
    auto window = LoggingWindow(vqVQD, "2.21", c.Items);
    // 7 is a marker that none of the blocks below would leave across a whole category, so a single
    // write shows.
    for (QVector<double> &values : window->LogValues) values.fill(7);
    QVector<uint16_t> vh(102, 300);
    window->DecodeRegisters(KelvroVQLogDecoderVH, vh);
    window->DecodeRegisters(KelvroVQLogDecoderRT, RealTimeBlock());
    window->DecodeRegisters(KelvroVQLogDecoderDC, DemandCurrentBlock());
    window->DecodeRegisters(KelvroVQLogDecoderPA, QVector<uint16_t>(9, 0xF830));
    for (const TLogCategory category : {lcRealTime, lcDemand, lcTHD, lcVHS, lcPhaseAngle}) {
      EXPECT_EQ(window->LogValues[category], QVector<double>(window->LogValues[category].size(), 7))
          << c.Name << ", category " << category;
      EXPECT_FALSE(window->CategoryReceived[category]) << c.Name << ", category " << category;
    }
    EXPECT_EQ(window->PhaseAngles[8], -2000) << c.Name << ": the angles are kept for the page";
  }
}

// A float that is no finite number is logged as NaN, written as an empty
// field; the rest of the block is taken and the category is received.
TEST(KelvroVQLogDecoder, AFloatThatIsNoNumberKeepsTheRestOfItsRecord) {
  // The values a float register can hold without being a finite number.
  struct Case {
    const char *Name;
    float Value;
  };
  const Case cases[] = {{"NaN", std::numeric_limits<float>::quiet_NaN()},
                        {"infinity", std::numeric_limits<float>::infinity()},
                        {"minus infinity", -std::numeric_limits<float>::infinity()}};
  for (const Case &c : cases) {
    // Firmware 1.30 lets the real-time block alone complete Demand, so no current block is needed
    // for the check at the end.
    auto window = LoggingWindow(vqVQ, "1.30", {liRealTime, liDemand});
    QVector<uint16_t> block = RealTimeBlock();
    // Float 26 is logged at index 24, and float 34 is the second demand value, so one block
    // damages both categories.
    PutFloat(block, 26, c.Value); // power factor A
    PutFloat(block, 34, c.Value); // demand VAR
    window->DecodeRegisters(KelvroVQLogDecoderRT, block);
    const QVector<double> &rt = window->LogValues[lcRealTime];
    EXPECT_TRUE(std::isnan(rt[24])) << c.Name;
    EXPECT_EQ(rt[25], 0.5) << c.Name << ": the values after it are taken";
    // The last value of the category, which shows that decoding ran to the end: 0.25 gives 25
    // percent.
    EXPECT_EQ(rt[31], 25.0) << c.Name;
    EXPECT_TRUE(window->CategoryReceived[lcRealTime]) << c.Name;
    EXPECT_TRUE(std::isnan(window->LogValues[lcDemand][1])) << c.Name;
    EXPECT_EQ(window->LogValues[lcDemand][2], 3.5) << c.Name;
    EXPECT_TRUE(window->CategoryReceived[lcDemand]) << c.Name;

    // The time is the first field, so value 24 stands in field 25, and 32 values make 33 fields.
    const QStringList fields = TLogRecordFormat(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), lfCsv).Line(rt, true).split(',');
    ASSERT_EQ(fields.size(), 33) << c.Name;
    EXPECT_EQ(fields[25], QString()) << c.Name << ": an empty field";
    EXPECT_FALSE(fields[26].isEmpty()) << c.Name;
  }
}

// Every category's text and CSV template heads one column per logged value, after "Time".
TEST(KelvroVQLogDecoder, TemplatesHeadEveryLoggedValue) {
  // No item is chosen and no cycle runs, because the test needs just the size of each category's
  // value list.
  auto window = LoggingWindow(vqVQT, "2.21", {});
  for (int category = 0; category < kLogCategoryCount; ++category)
    for (const auto &[extension, separator] : {std::pair{".txtt", '\t'}, std::pair{".csvt", ','}}) {
      const QString name =
          QString(PELORA_SOURCE_DIR) + "/resources/TMPL/Mon_KelvroVQ." + LogCategory(category) + extension;
      QFile file(name);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
      const QByteArray text = file.readAll();
      // The line end is asserted because the next step cuts off two bytes without looking. A bare
      // "\n" would cost the last heading a letter.
      ASSERT_TRUE(text.endsWith("\r\n")) << name.toStdString();
      const QList<QByteArray> columns = text.chopped(2).split(separator);
      EXPECT_EQ(columns.first(), "Time") << name.toStdString();
      // One more than the values, for the time. A missing or extra heading would put the logged
      // numbers under the wrong names.
      EXPECT_EQ(columns.size(), window->LogValues[category].size() + 1) << name.toStdString();
    }
}

} // namespace
