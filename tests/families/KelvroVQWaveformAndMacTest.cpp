// The VQ family's waveform capture triggers (0x8001) and the network
// module's MAC address (0xF060) as the decoder reads them, and the trigger
// words the writer builds from the mirror again.
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/frmKelvroVQForm.h"
#include "support/FamilyLogicFixture.h"

#include <gtest/gtest.h>

namespace {

using KelvroVQWaveformAndMacW = TFormKelvroVQForm;

TEST(KelvroVQWaveform, TriggerWordsAndTheRatedCurrent) {
  struct Case {
    QVector<uint16_t> Words;
    std::array<int, kKelvroVQWaveInputs> DIWave;
    QString RatedIWave;
  };
  // An input takes two bits, lowest first: 0x00E4 is 11 10 01 00 in binary and gives 0, 1, 2, 3.
  // The first word holds six inputs and the next two hold four each, fourteen together; 0x00C6 in
  // the second word thus gives 2, 1, 0, 3. The rated current in word 10 counts thousandths of an
  // ampere, so 1500 shows as 1.5.
  const Case cases[] = {
      {{0x00E4, 0, 0, 220, 1, 90, 4, 0, 110, 0, 5, 1, 120}, {0, 1, 2, 3}, "0.005"},
      {{0x0E40, 0x00C6, 0x001B, 220, 0, 90, 4, 1, 110, 0, 5000, 0, 120},
       {0, 0, 0, 1, 2, 3, 2, 1, 0, 3, 3, 2, 1, 0},
       "5"},
      {{0x0FFF, 0x00FF, 0x00FF, 0, 0, 0, 0, 0, 0, 0, 1500, 0, 0}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, "1.5"},
  };
  for (const Case &c : cases) {
    auto window = NewFamilyWindow<KelvroVQWaveformAndMacW>(vqVQF);
    window->DecodeRegisters(0x8001, c.Words);
    const TKelvroVQWaveform &w = window->Waveform;
    EXPECT_EQ(w.DIWave, c.DIWave) << "DI111Wave first";
    EXPECT_EQ(w.RatedIWave, c.RatedIWave);
    EXPECT_EQ(w.RatedUWave, QString::number(c.Words[3]));
    EXPECT_EQ(w.VSagEnabled, c.Words[4] == 1);
    EXPECT_EQ(w.VSagLevel, QString::number(c.Words[5]));
    EXPECT_EQ(w.VSagHalfcycle, QString::number(c.Words[6]));
    EXPECT_EQ(w.VSwellEnabled, c.Words[7] == 1);
    EXPECT_EQ(w.VSwellValue, QString::number(c.Words[8]));
    EXPECT_EQ(w.OverCurrentEnabled, c.Words[11] == 1);
    EXPECT_EQ(w.OverCurrentValue, QString::number(c.Words[12]));
    // Written back: the same words, with 0 in the word no row names.
    EXPECT_EQ(SettingsToWords(KelvroVQWaveformSettings(), w), c.Words);
  }
}

TEST(KelvroVQWaveform, TheWriterTakesTheRatedCurrentInAmperes) {
  TKelvroVQWaveform w;
  // The writer converts the whole block, so the other number texts get a value before the current
  // is judged on its own.
  w.RatedUWave = w.VSagLevel = w.VSagHalfcycle = w.VSwellValue = w.OverCurrentValue = "0";
  w.DIWave[2] = 3;
  // The text times 1000 has to fit a 16-bit word: 65.535 gives 65535, the highest, and 65.536 is
  // refused as out of range, while a text that is no number is a conversion error. Value 3 at
  // index 2 lands in bits 4 and 5, which is 0x0030.
  for (const auto &[text, word] : {std::pair{"5", 5000}, std::pair{"0.005", 5}, std::pair{"65.535", 65535}}) {
    w.RatedIWave = text;
    const QVector<uint16_t> words = SettingsToWords(KelvroVQWaveformSettings(), w);
    EXPECT_EQ(words[10], word) << text;
    EXPECT_EQ(words[0], 0x0030) << "DI113Wave 3";
  }
  w.RatedIWave = "65.536";
  EXPECT_THROW(SettingsToWords(KelvroVQWaveformSettings(), w), ERangeError);
  w.RatedIWave = "five";
  EXPECT_THROW(SettingsToWords(KelvroVQWaveformSettings(), w), EConvertError);
}

TEST(KelvroVQNetModule, MacAddressAsSixHexadecimalPairs) {
  // A word gives two pairs, high byte first, and leading zeros stay: 0x0A0B becomes 0A-0B. The
  // window is not identified here, so decoding the address needs no firmware version.
  const std::pair<QVector<uint16_t>, QString> cases[] = {
      {{0x0012, 0x34AB, 0xCDEF}, "00-12-34-AB-CD-EF"},
      {{0x0000, 0x0000, 0x0000}, "00-00-00-00-00-00"},
      {{0xFFFF, 0x0A0B, 0x00F0}, "FF-FF-0A-0B-00-F0"},
  };
  for (const auto &[words, text] : cases) {
    auto window = NewFamilyWindow<KelvroVQWaveformAndMacW>(vqVQ);
    window->DecodeRegisters(0xF060, words);
    EXPECT_EQ(window->MacAddressText, text);
    EXPECT_TRUE(window->MacLabelVisible);
    EXPECT_TRUE(window->MacTextVisible);
  }
}

} // namespace
