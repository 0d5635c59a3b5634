// The -X window's reply entry with small blocks: the identity check and its
// one message per mismatch, the general block's ratios and password, a
// block at a known start with another count only handed on, a season's
// time that is no time of day, and the logging captures of each group,
// only inside a cycle and for the chosen groups.
#include "comm/frmPModbus.h"
#include "framework/frmDeviceUI.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroXForm.h"
#include "support/ScriptedDialogs.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

#include <bit>
#include <cmath>
#include <memory>

namespace {

// A UI frame that keeps the blocks handed to it.
class RecordingFrame : public TFormDeviceUI {
public:
  using TFormDeviceUI::TFormDeviceUI;
  QList<QPair<uint16_t, int>> Shown; // start and count
  // Keeps the order of arrival and the size of a block but not its words, so a test can compare
  // the whole sequence handed on by the decoder. Decoded values are checked in the window's own
  // fields instead.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override {
    Shown.append({StartAddr, int(Values.size())});
  }
};

// Builds a window without a parent, so the returned pointer owns it. The builder passed in makes
// the recording frame take the place of the usual one. The default caption contains a closing
// bracket because the mismatch message is cut there.
std::unique_ptr<TFormKelVroXForm> KelVroXDecoderNewWindow(int Model, const QString &Caption = QStringLiteral("Feeder (Line 1: 1)")) {
  auto window = std::make_unique<TFormKelVroXForm>(nullptr, Model, [](TFormKelVroXForm *Owner) -> QWidget * {
    return new RecordingFrame(Owner);
  });
  window->SetCaption(Caption);
  return window;
}

// Valid only for a window from KelVroXDecoderNewWindow whose frame exists: the cast result is
// dereferenced without a test.
RecordingFrame &Frame(TFormKelVroXForm &Window) { return *dynamic_cast<RecordingFrame *>(Window.UIFrame); }

// 20 identity characters from Text, padded with blanks.
QVector<uint16_t> Identity(const QByteArray &Text) {
  QByteArray padded = Text.leftJustified(20, ' ');
  QVector<uint16_t> words;
  // Two characters go into a word, the first in the high byte, so "BD" becomes 0x4244. Text beyond
  // 20 characters is not used, since leftJustified does not cut it but the loop stops there.
  for (int i = 0; i < 20; i += 2) words << uint16_t((uint8_t(padded[i]) << 8) | uint8_t(padded[i + 1]));
  return words;
}

// Float counts floats, not words: float 9 lies in words 18 and 19, and Words must already be that
// long. The high half goes first, so 50.0f, whose bits are 0x42480000, is stored as 0x4248 and
// then 0x0000.
void KelVroXDecoderPutFloat(QVector<uint16_t> &Words, int Float, float Value) {
  const uint32_t bits = std::bit_cast<uint32_t>(Value);
  Words[2 * Float] = uint16_t(bits >> 16);
  Words[2 * Float + 1] = uint16_t(bits & 0xFFFF);
}

TEST(KelVroXDecoder, AnIdentityThatDoesNotFitIsReportedOncePerEpisode) {
  ScriptedDialogs dialogs;
  auto window = KelVroXDecoderNewWindow(kmKelvroHV);
  window->DecodeRegisters(0x0400, Identity("BD12"));
  // Events run for a moment, so a message posted by the decoder would have appeared before the
  // check that there is none.
  QTest::qWait(20);
  EXPECT_FALSE(window->ModelMismatch) << "BD fits every model";
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  EXPECT_DOUBLE_EQ(window->Settings.RatedCurrent, 1.0);

  window->DecodeRegisters(0x0400, Identity("BA15"));
  EXPECT_TRUE(window->ModelMismatch);
  EXPECT_TRUE(window->CaptionRefreshPending);
  // The rated current is taken even from an identity that does not fit the model: BD12 gave 1 A
  // and BA15 now gives 5 A.
  EXPECT_DOUBLE_EQ(window->Settings.RatedCurrent, 5.0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Shown.isEmpty(); }, 5000));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'BA15' - Feeder (Line 1: 1)"});
  EXPECT_EQ(dialogs.Shown[0].Icon, TMsgIcon::Error);

  // Cleared by hand so that a new request to refresh the caption would show. The same unfitting
  // identity leaves it false, and the fitting BB15 below sets it again because the mismatch state
  // changes.
  window->CaptionRefreshPending = false;
  window->DecodeRegisters(0x0400, Identity("BA15"));
  QTest::qWait(20);
  EXPECT_EQ(dialogs.Shown.size(), 1) << "no second message";
  EXPECT_FALSE(window->CaptionRefreshPending);

  window->DecodeRegisters(0x0400, Identity("BB15"));
  EXPECT_FALSE(window->ModelMismatch);
  EXPECT_TRUE(window->CaptionRefreshPending);
  EXPECT_EQ(Frame(*window).Shown.size(), 4) << "every block handed on";
}

TEST(KelVroXDecoder, TheMessageNamesThePrintableCharactersAndTheCaptionUpToItsBracket) {
  struct Case {
    QByteArray Identity;
    QString Caption;
    QString Message;
  };
  // The zero byte is left out of the name, as are the padding blanks, so the first case reads BC9.
  // Its length is given as 4 because QByteArray would otherwise end at the zero. The caption is
  // used up to its closing bracket, which drops the " ?" mark, and a caption without a bracket
  // leaves nothing after the dash.
  const Case cases[] = {
      {QByteArray("BC\0" "9", 4), "Feeder (Line 1: 1) ?", "Error: Unknown device type 'BC9' - Feeder (Line 1: 1)"},
      {"BB15", "Feeder", "Error: Unknown device type 'BB15' - "},
  };
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    auto window = KelVroXDecoderNewWindow(kmKelvroHU, c.Caption);
    window->DecodeRegisters(0x0400, Identity(c.Identity));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Shown.isEmpty(); }, 5000));
    EXPECT_EQ(dialogs.Messages(), QStringList{c.Message});
  }
}

QVector<uint16_t> KelVroXDecoderGeneral() {
  QVector<uint16_t> words(19, 0);
  // Word 0 is the password, word 1 the address, words 6 and 7 the two PT values and word 8 the CT
  // ratio. 4000 over 1000 gives a PT ratio of 4, and 4000 tenths are shown as 400.0. The 19 words
  // match the count 0x13 with which the window reads this block.
  words[0] = 42, words[1] = 3, words[2] = 9600, words[3] = 2, words[6] = 4000, words[7] = 1000, words[8] = 200;
  return words;
}

TEST(KelVroXDecoder, TheGeneralBlockGivesTheRatiosAndThePasswordAsRead) {
  for (const bool network : {false, true}) {
    TFormPModbus port;
    port.IsNetwork = network;
    auto window = KelVroXDecoderNewWindow(kmKelvroHZ);
    window->Port = &port;
    window->DecodeRegisters(0x0400, Identity("BB12"));
    window->DecodeRegisters(0x1000, KelVroXDecoderGeneral());
    EXPECT_DOUBLE_EQ(window->Settings.PtRatio, 4.0);
    EXPECT_DOUBLE_EQ(window->Settings.CtRatio, 200.0);
    EXPECT_TRUE(window->Settings.LineLineWiring);
    EXPECT_EQ(window->Settings.PT1, "400.0");
    EXPECT_EQ(window->Settings.Address, "3");
    EXPECT_EQ(window->Settings.DevicePassword, "0042");
    // DevicePassword keeps what the meter reported on both kinds of connection, padded to four
    // digits. Password is filled in from it only on a connection that is not a network one.
    EXPECT_EQ(window->Settings.Password, network ? "" : "0042");
    // The port was assigned directly and not through AddDevice, so the link is also undone by hand
    // before both objects go out of scope.
    window->Port = nullptr;
  }
}

TEST(KelVroXDecoder, AKnownStartWithAnotherCountIsOnlyHandedOn) {
  auto window = KelVroXDecoderNewWindow(kmKelvroHZ);
  window->DecodeRegisters(0x1000, KelVroXDecoderGeneral().mid(0, 18));
  EXPECT_EQ(window->Settings.PT1, "");
  EXPECT_DOUBLE_EQ(window->Settings.PtRatio, 1.0);
  // Season 1 starts at 0x1086 with 75 words, which puts season 2 at 0x1086 + 75 = 0x10D1. Season 2
  // has 76 words, so these 75 are refused at its start and the same words with one more are
  // decoded. Its month word 5 is stored as 4, because FromMonth counts from 0.
  QVector<uint16_t> season(75, 0);
  season[0] = 1, season[1] = 5;
  window->DecodeRegisters(0x10D1, season);
  EXPECT_FALSE(window->Settings.Seasons[1].Enabled) << "season 2 with the count of seasons 1 and 3";
  window->DecodeRegisters(0x10D1, season + QVector<uint16_t>{7});
  EXPECT_TRUE(window->Settings.Seasons[1].Enabled);
  EXPECT_EQ(window->Settings.Seasons[1].FromMonth, 4);
  const QList<QPair<uint16_t, int>> shown{{0x1000, 18}, {0x10D1, 75}, {0x10D1, 76}};
  EXPECT_EQ(Frame(*window).Shown, shown);
}

// A start hour of 24 is no time of day: the sector keeps it as its numbers,
// the rest of the season is decoded, and nothing is reported.
TEST(KelVroXDecoder, ASectorHourOf24IsKeptAndTheSeasonDecodesOn) {
  ScriptedDialogs dialogs;
  auto window = KelVroXDecoderNewWindow(kmKelvroHZ);
  QVector<uint16_t> season(75, 0);
  season[0] = 1, season[1] = 2, season[2] = 3;
  // Sectors start at word 11 and take eight words: the enable flag first, then the hour, with the
  // tariff last. Sectors 0 and 1 start at 8 and 9 o'clock, and sector 2 gets the hour 24.
  for (int k = 0; k < 3; ++k) season[11 + 8 * k] = 1, season[12 + 8 * k] = uint16_t(k == 2 ? 24 : 8 + k);
  season[11 + 16 + 7] = 3;
  season[11 + 24] = 1;
  // Set to another tariff beforehand, so that the 3 found below proves that the rest of the sector
  // was decoded after its odd hour.
  window->Settings.Seasons[0].Sectors[2].Tariff = 1;
  window->DecodeRegisters(0x1086, season);
  EXPECT_TRUE(window->Settings.Seasons[0].Enabled);
  EXPECT_EQ(window->Settings.Seasons[0].Sectors[1].FromTime, "09:00:00");
  EXPECT_EQ(window->Settings.Seasons[0].Sectors[2].FromTime, "24:00:00");
  EXPECT_EQ(window->Settings.Seasons[0].Sectors[2].Tariff, 3);
  EXPECT_TRUE(window->Settings.Seasons[0].Sectors[3].Enabled);
  EXPECT_EQ(Frame(*window).Shown.size(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages(), QStringList()) << "nothing to report";
}

QVector<uint16_t> RealTime() {
  QVector<uint16_t> words(66, 0);
  KelVroXDecoderPutFloat(words, 0, 50.0f);
  // From float 1 on, a float holds its own number, so an expected value names the float it came
  // from. Float 0 is the frequency, and float 32, the last of the 66 words, stays 0.
  for (int f = 1; f <= 31; ++f) KelVroXDecoderPutFloat(words, f, float(f));
  return words;
}

// A group's buffer holds no value (the window sizes every buffer with empty values).
bool NoValues(const QVector<double> &Values) {
  return std::all_of(Values.begin(), Values.end(), [](double v) { return std::isnan(v); });
}

// A capture needs both a pending cycle and a chosen group. The first two blocks lack one condition
// each and must leave the buffer empty, and the third meets both.
TEST(KelVroXDecoder, CapturesOnlyInsideACycleAndForChosenGroups) {
  auto window = KelVroXDecoderNewWindow(kmKelvroHZ);
  window->LogItems[liRealTime] = true;
  window->DecodeRegisters(0x4000, RealTime());
  EXPECT_TRUE(NoValues(window->LogValues[lcRealTime])) << "outside a cycle";
  window->LoggingCyclePending = true;
  window->LogItems[liRealTime] = false;
  window->DecodeRegisters(0x4000, RealTime());
  EXPECT_TRUE(NoValues(window->LogValues[lcRealTime])) << "group not chosen";
  EXPECT_FALSE(window->CategoryReceived[lcRealTime]);

  window->LogItems[liRealTime] = true;
  // The ratio reaches voltages and powers but not currents: float 1 becomes 10 V, and float 14
  // becomes 14 x 10 / 1000 = 0.14 kW, while float 10, a current, stays 10.
  window->Settings.PtRatio = 10;
  QVector<uint16_t> words = RealTime();
  KelVroXDecoderPutFloat(words, 9, std::numeric_limits<float>::quiet_NaN()); // I A
  window->DecodeRegisters(0x4000, words);
  const QVector<double> &rt = window->LogValues[lcRealTime];
  // The captured order is not the order of the block. Index 0 takes float 1, but float 13 is moved
  // back to index 29, so float 14 follows at index 12 and float 26 at index 24.
  ASSERT_EQ(rt.size(), 32);
  EXPECT_DOUBLE_EQ(rt[0], 10.0) << "Volts AN x PT";
  EXPECT_TRUE(std::isnan(rt[8])) << "a NaN float captured as NaN";
  EXPECT_DOUBLE_EQ(rt[9], 10.0) << "its neighbour kept";
  EXPECT_DOUBLE_EQ(rt[12], 0.14) << "Watt A: 14 W x PT 10 in kW";
  EXPECT_DOUBLE_EQ(rt[24], 26.0);
  EXPECT_DOUBLE_EQ(rt[28], 50.0) << "frequency is float 0";
  EXPECT_DOUBLE_EQ(rt[29], 13.0) << "I N is float 13";
  EXPECT_DOUBLE_EQ(rt[31], 3100.0) << "unbalance as a percentage";
  EXPECT_TRUE(window->CategoryReceived[lcRealTime]);
}

TEST(KelVroXDecoder, HarmonicsWithoutThdFillTheSpectraAndLeaveTheThdValues) {
  auto window = KelVroXDecoderNewWindow(kmKelvroHZ);
  window->LoggingCyclePending = true;
  window->LogItems[liSpectrum] = true;
  // The filler -1 can't come from the block, whose words are all positive, so any write to the THD
  // values would show.
  window->LogValues[lcTHD] = QVector<double>(29, -1.0);
  QVector<uint16_t> words(102, 0);
  // A word holds 100 plus its index, and the spectra are in hundredths. A phase takes 34 words, 30
  // orders and then 4 further values, so phase C starts at word 68 and its last order is word 97:
  // 197 / 100 = 1.97.
  for (int i = 0; i < 102; ++i) words[i] = uint16_t(100 + i);
  window->DecodeRegisters(0x404A, words);
  const QVector<double> &vhs = window->LogValues[lcVHS];
  ASSERT_EQ(vhs.size(), 90);
  EXPECT_DOUBLE_EQ(vhs[0], 1.00) << "phase A, 2nd order";
  EXPECT_DOUBLE_EQ(vhs[29], 1.29);
  EXPECT_DOUBLE_EQ(vhs[30], 1.34) << "phase B starts at word 34";
  EXPECT_DOUBLE_EQ(vhs[89], 1.97);
  EXPECT_TRUE(window->CategoryReceived[lcVHS]);
  EXPECT_EQ(window->LogValues[lcTHD], QVector<double>(29, -1.0)) << "indexes 66 to 77 kept";

  window->LogItems[liTHD] = true;
  window->DecodeRegisters(0x404A, words);
  // Entry 0 of the THD buffer is index 58. Phase A's four extra words are 30 to 33, and the last
  // two change places: word 33 goes to index 68 and word 32, the crest factor, to index 69. The
  // crest factor is in thousandths, so 132 gives 0.132.
  EXPECT_DOUBLE_EQ(window->LogValues[lcTHD][66 - 58], 1.30) << "odd THD of phase A";
  EXPECT_DOUBLE_EQ(window->LogValues[lcTHD][68 - 58], 1.33) << "THFF before the crest factor";
  EXPECT_DOUBLE_EQ(window->LogValues[lcTHD][69 - 58], 0.132) << "crest factor";
  EXPECT_FALSE(window->CategoryReceived[lcTHD]) << "only the THD block sets the THD flag";
}

TEST(KelVroXDecoder, DemandAndEnergyCaptures) {
  auto window = KelVroXDecoderNewWindow(kmKelvroHZ);
  window->LoggingCyclePending = true;
  window->LogItems[liDemand] = window->LogItems[liEnergy] = true;
  QVector<uint16_t> demand(108, 0);
  // The block is 12 records of nine words, and the value is word 1, in thousandths. That word is
  // signed on its own: 0xFFFF in record 6 is -1, hence -0.001. The capture begins with records 0,
  // 3 and 6, not with neighbouring ones.
  for (int r = 0; r < 12; ++r) demand[9 * r + 1] = uint16_t(1000 * (r + 1));
  demand[9 * 6 + 1] = 0xFFFF;
  window->DecodeRegisters(0x4124, demand);
  const QVector<double> &d = window->LogValues[lcDemand];
  ASSERT_EQ(d.size(), 26);
  EXPECT_DOUBLE_EQ(d[0], 1.0) << "record 0";
  EXPECT_DOUBLE_EQ(d[1], 4.0) << "record 3";
  EXPECT_DOUBLE_EQ(d[2], -0.001) << "record 6, signed";
  EXPECT_DOUBLE_EQ(d[11], 12.0) << "record 11";
  EXPECT_TRUE(window->CategoryReceived[lcDemand]);

  QVector<uint16_t> energy(18, 0);
  // Nine counters of two words, the low word second, in tenths: 10 gives 1. Es is the ninth in the
  // block but goes to index 4 of the capture, which moves the four counters after it back by one.
  for (int n = 0; n < 9; ++n) energy[2 * n + 1] = uint16_t(10 * (n + 1));
  window->DecodeRegisters(0x11B2, energy);
  const QVector<double> &e = window->LogValues[lcEnergy];
  ASSERT_EQ(e.size(), 9);
  EXPECT_EQ(e, (QVector<double>{1, 2, 3, 4, 9, 5, 6, 7, 8})) << "Es after Eq_exp";
  EXPECT_TRUE(window->CategoryReceived[lcEnergy]);
}

} // namespace
