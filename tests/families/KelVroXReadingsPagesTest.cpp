// The -X readings pages of energy, voltage eligibility, demand, max/min,
// harmonics, phase angles, sequence components, device information and
// system status, fed small blocks through the window's reply entry on the
// offscreen platform: each block fills only the page it belongs to, with
// the texts of the meter's register tables; list cells are written only
// when their text changes; the phase fields are kept only while their page
// shows.
#include "families/x/KelVroXRegisters.h"
#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_Pages.h"
#include "framework/BarChart.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <limits>
#include <memory>

namespace KelVroXReadingsPagesTest {
namespace {

// Holds a window together with its frame. Frame points into what Window owns and is valid only as
// long as Window lives; moving the struct leaves it valid, since the window itself does not move.
// The methods look labels up by name on the current page each time, because opening a node builds
// its page anew and old label pointers must not be kept.
struct TShown {
  std::unique_ptr<TFormKelVroXForm> Window;
  TFormKelVroX *Frame = nullptr;

  // Shows the page of the Readings node at Path ("Energy > Real-Time").
  void Open(const QString &Path) const {
    // Selecting the tree node is what switches the page, as a click would. The assertion leaves
    // only Open, so a test continues after a failure here.
    Frame->TreeViewData->setCurrentItem(TFormDeviceUI::FindNodeByPath(Frame->TreeViewData, Path));
    ASSERT_NE(Frame->CurrentPage, nullptr) << Path.toStdString();
  }
  QString Text(const QString &Name) const {
    const auto *label = Frame->CurrentPage ? Frame->CurrentPage->findChild<QLabel *>(Name) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
  }
  // Needs a label that is on the current page; unlike Text it has no substitute for a missing one.
  QColor Color(const QString &Name) const {
    return Frame->CurrentPage->findChild<QLabel *>(Name)->palette().color(QPalette::WindowText);
  }
  // Start is the register address of the first word. Address and word count together decide which
  // page takes the block.
  void Decode(uint16_t Start, const QVector<uint16_t> &Words) const { Window->DecodeRegisters(Start, Words); }
};

// The first page appears only once the event loop has run, so the function waits up to five
// seconds for it. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns
// a value.
TShown ShownFrame(int Model = kmKelvroHZ) {
  TShown shown;
  shown.Window = std::make_unique<TFormKelVroXForm>(nullptr, Model, UIFrameClassOf<TFormKelVroX>());
  shown.Frame = dynamic_cast<TFormKelVroX *>(shown.Window->UIFrame);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown.Frame && shown.Frame->CurrentPage != nullptr; }, 5000));
  return shown;
}

// Count pairs Pair(n) (high word first).
QVector<uint16_t> Pairs(int Count, const std::function<uint32_t(int)> &Pair) {
  // Pair is called twice for each n, once for each half, so it must give the same answer both
  // times. The value 0x0001E240 becomes the words 0x0001 and 0xE240.
  QVector<uint16_t> words;
  for (int n = 0; n < Count; ++n)
    words << uint16_t(Pair(n) >> 16) << uint16_t(Pair(n) & 0xFFFF);
  return words;
}
// Each float is sent as its IEEE 754 bits, high word first: 0.5f is 0x3F000000 and becomes 0x3F00,
// 0x0000.
QVector<uint16_t> Floats(std::initializer_list<float> Values) {
  QVector<uint16_t> words;
  for (const float v : Values) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    words << uint16_t(bits >> 16) << uint16_t(bits & 0xFFFF);
  }
  return words;
}
// 20 identity characters, two a word, high byte first.
QVector<uint16_t> Identity(const QByteArray &Chars) {
  // Shorter text is filled up with spaces, so "BD42" becomes 0x4244, 0x3432 and eight words of
  // 0x2020.
  const QByteArray padded = Chars.leftJustified(20, ' ');
  QVector<uint16_t> words;
  for (int i = 0; i < 20; i += 2)
    words << uint16_t(uint8_t(padded[i]) << 8 | uint8_t(padded[i + 1]));
  return words;
}

TEST(KelVroXEnergyPages, RealTimeCountersAreUnsignedTenths) {
  const TShown shown = ShownFrame();
  shown.Open("Energy > Real-Time");
  // Eighteen words are nine counters of two words each. The first is 0x04D2 = 1234 tenths, shown
  // as 123.4. The second has all bits set, 4294967295 tenths, and would show -0.1 if it were read
  // as signed.
  QVector<uint16_t> words(18, 0);
  words[1] = 0x04D2;
  words[2] = words[3] = 0xFFFF;
  shown.Decode(0x11B2, words);
  EXPECT_EQ(shown.Text("LabelEp_pos"), "123.4 kWh");
  EXPECT_EQ(shown.Text("LabelEp_neg"), "429496729.5 kWh");
  EXPECT_EQ(shown.Text("LabelEq_L"), "0.0 kvarh");
  EXPECT_EQ(shown.Text("LabelEs"), "0.0 kVAh");
  // The frozen block is another page's.
  shown.Decode(0x12EE, QVector<uint16_t>(18, 0));
  // The frozen block held only zeros, so a counter that still reads 123.4 was not touched by it.
  EXPECT_EQ(shown.Text("LabelEp_pos"), "123.4 kWh");
  shown.Open("Energy > Frozen Energy > Real-Time");
  // The first pair is 5 tenths and the ninth is 10 * 8 + 5 = 85 tenths, which gives the 0.5 and
  // 8.5 expected at both ends of the block.
  shown.Decode(0x12EE, Pairs(9, [](int n) { return uint32_t(10 * n + 5); }));
  EXPECT_EQ(shown.Text("LabelEp_pos_frz"), "0.5 kWh");
  EXPECT_EQ(shown.Text("LabelEs_frz"), "8.5 kVAh");
}

TEST(KelVroXEnergyPages, EachTariffBlockFillsItsOwnPageOnly) {
  const TShown shown = ShownFrame();
  // Value n of a block is n + 1 tenths.
  const auto counters = [](int Pairs_) { return Pairs(Pairs_, [](int n) { return uint32_t(n + 1); }); };
  struct TCase {
    const char *path;
    uint16_t start;
    int pairs;
    const char *label;
    const char *text;
    uint16_t otherStart; // a block of the same layout for another page
  };
  // The expected text tells which pair feeds a label: "1.6" is the sixteenth pair, words 30 and
  // 31, and "0.1" is the first. Blocks of 25 pairs belong to the totals pages and blocks of 16
  // pairs to the pages of one tariff phase.
  const TCase cases[] = {
      // words 30-31 of the totals: Ep_imp of Normal; words 48-49: Es of Total.
      {"Energy > Current Month TOU", 0x13F8, 25, "LabelMT_Ep_pos_usual", "1.6 kWh", 0x12BC},
      {"Energy > Prior Month TOU > A", 0x1306, 16, "LabelUT_EpA_pos_spike", "0.1 kWh", 0x1326},
      {"Energy > Current Month TOU > B", 0x13B8, 16, "LabelMT_EpB_neg_peak", "0.6 kWh", 0x13D8},
      {"Energy > Prior Month TOU > B", 0x1326, 16, "LabelUT_EqB_L_valley", "1.1 kvarh", 0x1366},
      {"Energy > Frozen Energy > Cumulative TOU > C", 0x120A, 16, "LabelSTF_EpC_neg_usual", "1.4 kWh", 0x146A},
      {"Energy > Cumulative TOU", 0x148A, 25, "LabelST_Eq_C_peak", "0.9 kvarh", 0x122A},
      {"Energy > Frozen Energy > Current Month TOU", 0x12BC, 25, "LabelMTF_Es_spike", "0.5 kVAh", 0x13F8},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.label);
    shown.Open(c.path);
    // The foreign block has the full length for its own address, 50 words for a totals block and
    // 32 for a phase block, so it is turned away for its address and not for its size. 0x1366
    // needs 50 words although its case has 16 pairs. Had it been accepted, the label would show
    // 0.7.
    shown.Decode(c.otherStart, QVector<uint16_t>(c.otherStart == 0x1366 || c.pairs == 25 ? 50 : 32, 7));
    EXPECT_EQ(shown.Text(c.label), "");
    // The pair for the checked label is inside the shortened block in every case, so an empty
    // label shows that an incomplete block is dropped whole and not filled as far as it goes.
    shown.Decode(c.start, counters(c.pairs - 1)); // one pair short
    EXPECT_EQ(shown.Text(c.label), "");
    shown.Decode(c.start, counters(c.pairs));
    EXPECT_EQ(shown.Text(c.label), c.text);
  }
  // This page was filled in the first case and has been left since, so an empty total shows that
  // the old labels are gone. The 25th pair then gives 25 tenths, or 2.5.
  shown.Open("Energy > Current Month TOU");
  EXPECT_EQ(shown.Text("LabelMT_Es_total"), "") << "a page built anew shows no value before its block";
  shown.Decode(0x13F8, counters(25));
  EXPECT_EQ(shown.Text("LabelMT_Es_total"), "2.5 kVAh");
  // A phase page has 16 value labels, all filled by its block.
  shown.Open("Energy > Prior Month TOU > A");
  shown.Decode(0x1306, counters(16));
  // Captions share the "LabelUT_" prefix with the values and are left out of the count. Sixteen
  // pairs must fill sixteen labels, so a label bound to no pair would show up here.
  int filled = 0;
  for (const QLabel *label : shown.Frame->CurrentPage->findChildren<QLabel *>())
    if (label->objectName().startsWith("LabelUT_") && !label->objectName().endsWith("Caption"))
      filled += label->text().isEmpty() ? 0 : 1;
  EXPECT_EQ(filled, 16);
  EXPECT_NE(shown.Frame->CurrentPage->findChild<QLabel *>("LabelUT_EqA_C_usualCaption"), nullptr);
  EXPECT_EQ(shown.Frame->CurrentPage->findChild<QLabel *>("LabelUT_EqA_C_usualCaption")->text(), "Eq_exp A (Normal)");
}

TEST(KelVroXEligibilityPages, DayGroupsStopAtOneDayOthersCountDays) {
  const TShown shown = ShownFrame();
  shown.Open("Voltage Eligibility Ratio > Daily");
  // Durations are floats in milliseconds, in the order run time, Va, Vb, Vc and total. 45296000 ms
  // is 45296 s, or 12:34:56, and 86399000 ms is one second short of a day. These values are exact
  // in a float, so rounding does not disturb the seconds.
  const QVector<uint16_t> oneDay = Floats({86400000.0f, 3600000.0f, 0.0f, 45296000.0f, 86399000.0f});
  shown.Decode(0x32D8, oneDay); // the month's block: another page's
  EXPECT_EQ(shown.Text("LabelDayVRunTime"), "");
  shown.Decode(0x32CE, oneDay);
  EXPECT_EQ(shown.Text("LabelDayVRunTime"), "24:00:00");
  EXPECT_EQ(shown.Text("LabelDayVaETime"), "01:00:00");
  EXPECT_EQ(shown.Text("LabelDayVcETime"), "12:34:56");
  EXPECT_EQ(shown.Text("LabelDayVETime"), "23:59:59");
  // The ratios and the period end come with their own blocks.
  EXPECT_EQ(shown.Text("LabelDayVaERatio"), "");
  // Ratios are signed 32-bit values in units of 0.0000001 percent: 995000000 shows as 99.5000000.
  // Exactly 1000000000 shows as a plain "100 %" without decimals, and -5 keeps its sign as
  // -0.0000005.
  shown.Decode(0x337C, Pairs(4, [](int n) {
                 return std::array<uint32_t, 4>{995000000, 1000000000, 0, uint32_t(-5)}[n];
               }));
  EXPECT_EQ(shown.Text("LabelYesterDayVaERatio"), "99.5000000 %");
  EXPECT_EQ(shown.Text("LabelYesterDayVbERatio"), "100 %");
  EXPECT_EQ(shown.Text("LabelYesterDayVcERatio"), "0.0000000 %");
  EXPECT_EQ(shown.Text("LabelYesterDayVERatio"), "-0.0000005 %");
  shown.Decode(0x3394, {2026, 3, 13, 23, 59, 59});
  EXPECT_EQ(shown.Text("LabelYesterDayVERecTime"), FormatDeviceDateTime(2026, 3, 13, 23, 59, 59));

  shown.Open("Voltage Eligibility Ratio > Monthly");
  shown.Decode(0x32D8, oneDay);
  // The same 86400000 ms that reads "24:00:00" on the daily page becomes one day and no hours
  // here.
  EXPECT_EQ(shown.Text("LabelMonthVRunTime"), "1 Days 00:00:00");
  EXPECT_EQ(shown.Text("LabelMonthVaETime"), "0 Days 01:00:00");
  // 3728000 ms is 1 hour, 2 minutes and 8 seconds on top of the three full days.
  shown.Decode(0x3368, Floats({float(3 * 86400000 + 3728000), 0, 0, 0, 0}));
  EXPECT_EQ(shown.Text("LabelUltimoVRunTime"), "3 Days 01:02:08");
  EXPECT_EQ(shown.Text("LabelUltimoVETime"), "0 Days 00:00:00");
  // A NaN duration shows nothing.
  shown.Decode(0x32D8, Floats({std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0}));
  // The label held "1 Days 00:00:00" before, so a NaN must clear the old text and not merely be
  // skipped.
  EXPECT_EQ(shown.Text("LabelMonthVRunTime"), "");

  shown.Open("Voltage Eligibility Ratio > Yearly");
  shown.Decode(0x33A0, {2025, 12, 31, 23, 59, 59});
  EXPECT_EQ(shown.Text("LabelLastYearVERecTime"), FormatDeviceDateTime(2025, 12, 31, 23, 59, 59));

  shown.Open("Voltage Eligibility Ratio > Frozen");
  // Three groups share the frozen page. The same block is sent to the addresses of the day and of
  // the sum, and each shows it in its own form; the month receives no block and has to stay empty.
  shown.Decode(0x3316, oneDay);
  shown.Decode(0x3334, oneDay);
  shown.Decode(0x3356, Pairs(4, [](int) { return uint32_t(995000000); }));
  EXPECT_EQ(shown.Text("LabelDayVRunTime_frz"), "24:00:00");
  EXPECT_EQ(shown.Text("LabelSumVRunTime_frz"), "1 Days 00:00:00");
  EXPECT_EQ(shown.Text("LabelSumVERatio_frz"), "99.5000000 %");
  EXPECT_EQ(shown.Text("LabelMonthVRunTime_frz"), "");
}

// The list of the page on show.
TMaxMinList &List(const TShown &Shown) { return *Shown.Frame->CurrentPage->findChild<TMaxMinList *>(); }

TEST(KelVroXDemandPage, PhaseRowsTotalsPredictionsAndCurrents) {
  const TShown shown = ShownFrame();
  shown.Open("Demand");
  ASSERT_EQ(List(shown).RowCount(), 26);
  // Group k of 0x4124: prior 10k, current 10k + 1, peak 10k + 2 W, stamp day k + 1.
  QVector<uint16_t> phases;
  for (int k = 0; k < 12; ++k)
    phases << 10 * k << 10 * k + 1 << 10 * k + 2 << 2026 << 3 << k + 1 << 8 << 0 << 0;
  shown.Decode(0x4124, phases);
  // Row 1 "Received Watt A" is group 3; row 6 "Delivered VAR B" group 7.
  EXPECT_EQ(List(shown).CellText(1, 0), "Received Watt A");
  // Block order and row order differ. Row 1 takes group 3, so prior is 30, peak is 32 and the
  // stamp is on day 4; row 6 takes group 7, so its current value is 71. The expected texts use the
  // window's own ratios, so they follow its settings.
  const TMeterRatios ratios = shown.Window->Settings.Ratios();
  EXPECT_EQ(List(shown).CellText(1, 1), QuantityText(TQuantityKind::ActivePower, 30, ratios));
  EXPECT_EQ(List(shown).CellText(1, 3), QuantityText(TQuantityKind::ActivePower, 32, ratios));
  EXPECT_EQ(List(shown).CellText(1, 4), FormatDeviceDateTime(2026, 3, 4, 8, 0, 0));
  EXPECT_EQ(List(shown).CellText(6, 2), QuantityText(TQuantityKind::ReactivePower, 71, ratios));
  // Row 12 belongs to the totals block, which has not arrived yet.
  EXPECT_EQ(List(shown).CellText(12, 1), "");
  // A second identical block writes nothing.
  QSignalSpy changed(List(shown).ListViewMaxMin->model(), &QAbstractItemModel::dataChanged);
  // The spy was attached after the first block, so any write it counted could come only from this
  // repetition.
  shown.Decode(0x4124, phases);
  EXPECT_EQ(changed.count(), 0);

  // The block has nine groups of 9 words, 81 in all, then five single words at 81 to 85 for the
  // predictions. Word 1 of a group is its current value, so group g gets 100 + g. Group 4 lands in
  // row 16, and groups 5 and 8 land in rows 22 and 25, below the predictions.
  QVector<uint16_t> totals(86, 0);
  for (int g = 0; g < 9; ++g)
    totals[9 * g + 1] = uint16_t(100 + g);
  for (int p = 0; p < 5; ++p)
    totals[81 + p] = uint16_t(200 + p);
  shown.Decode(0x4190, totals);
  EXPECT_EQ(List(shown).CellText(16, 2), QuantityText(TQuantityKind::ApparentPower, 104, ratios));
  // A prediction is a single value, so its prior, peak and time cells show the no-value text
  // instead of staying empty.
  for (int row = 17; row <= 21; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(List(shown).CellText(row, 1), SNoValue);
    EXPECT_EQ(List(shown).CellText(row, 3), SNoValue);
    EXPECT_EQ(List(shown).CellText(row, 4), SNoValue);
  }
  // Pins the text itself, since the comparisons above would also hold if the constant were empty.
  EXPECT_EQ(SNoValue, "  --");
  EXPECT_EQ(List(shown).CellText(17, 2), QuantityText(TQuantityKind::ActivePower, 200, ratios));
  EXPECT_EQ(List(shown).CellText(21, 2), QuantityText(TQuantityKind::ApparentPower, 204, ratios));
  EXPECT_EQ(List(shown).CellText(22, 2), QuantityText(TQuantityKind::Current, 105, ratios));
  EXPECT_EQ(List(shown).CellText(25, 2), QuantityText(TQuantityKind::Current, 108, ratios));

  shown.Decode(0x411E, {2026, 3, 14, 9, 15, 0});
  EXPECT_EQ(shown.Text("LabelLastDemandRecTime"), FormatDeviceDateTime(2026, 3, 14, 9, 15, 0));
}

TEST(KelVroXMaxMinPages, EachBlockFillsItsRowsAndColumns) {
  const TShown shown = ShownFrame();
  shown.Open("Max and Min > Current");
  ASSERT_EQ(List(shown).RowCount(), 25);
  // Row i of a block: value 1000 + i, stamp minute i.
  const auto rows = [](int Count) {
    QVector<uint16_t> words;
    // A row takes seven words, the value and a stamp of six. Twelve rows are 84 words, so the
    // block at 0x4241 ends right before the one at 0x4295.
    for (int i = 0; i < Count; ++i)
      words << 1000 + i << 2026 << 3 << 14 << 10 << i << 0;
    return words;
  };
  // These twelve rows are the lower part of the list, rows 13 to 24, and fill columns 1 and 2. The
  // thirteen rows at 0x4295 are the upper part, rows 0 to 12, and fill columns 3 and 4. The cells
  // checked as empty are those a mixed-up row offset or column would fill.
  shown.Decode(0x4241, rows(12));
  EXPECT_EQ(List(shown).CellText(12, 1), "");
  EXPECT_EQ(List(shown).CellText(13, 1), QuantityText(TQuantityKind::Frequency, 1000, {})); // "Frequency"
  EXPECT_EQ(List(shown).CellText(13, 2), FormatDeviceDateTime(2026, 3, 14, 10, 0, 0));
  EXPECT_EQ(List(shown).CellText(24, 1), QuantityText(TQuantityKind::HarmonicPercent, 1011, {}));
  EXPECT_EQ(List(shown).CellText(13, 3), "");
  shown.Decode(0x4295, rows(13));
  EXPECT_EQ(List(shown).CellText(0, 3), QuantityText(TQuantityKind::Voltage, 1000, shown.Window->Settings.Ratios()));
  EXPECT_EQ(List(shown).CellText(12, 3), QuantityText(TQuantityKind::PowerFactor, 1012, {}));
  EXPECT_EQ(List(shown).CellText(12, 4), FormatDeviceDateTime(2026, 3, 14, 10, 12, 0));
  EXPECT_EQ(List(shown).CellText(0, 1), "");
  EXPECT_EQ(List(shown).CellColor(0, 3), QColor(Qt::blue));
  // The prior blocks belong to the other page.
  shown.Decode(0x434A, rows(13));
  EXPECT_EQ(List(shown).CellText(0, 1), "");
  shown.Open("Max and Min > Prior");
  EXPECT_NE(shown.Frame->CurrentPage->findChild<QTreeWidget *>("ListViewLastMaxMin"), nullptr);
  shown.Decode(0x434A, rows(13));
  EXPECT_EQ(List(shown).CellText(6, 1), QuantityText(TQuantityKind::Current, 1006, shown.Window->Settings.Ratios()));
}

TEST(KelVroXHarmonicsPages, ThdLabelsSpectraAndTheHwPanels) {
  const TShown shown = ShownFrame();
  shown.Open("Harmonics > THD");
  // THD comes in hundredths of a percent: 250 shows as 2.50, and 10000 shows as "100 %" without
  // decimals. Word 0 is Va and word 4 is Ia.
  shown.Decode(0x4042, {250, 260, 240, 250, 10000, 1100, 1300, 1200});
  EXPECT_EQ(shown.Text("LabelTHD_Va"), "2.50 %");
  EXPECT_EQ(shown.Text("LabelTHD_Ia"), "100 %");
  QVector<uint16_t> voltage(102, 0), current(99, 0);
  // A voltage phase takes 34 words and a current phase 33, so phase B starts at 34 or 33 and phase
  // C at 68 or 66. Within a voltage phase, word 30 is the odd part, 32 the crest factor in
  // thousandths and 33 the THFF. Within a current phase, word 31 is the even part and 32 the K
  // factor in tenths.
  voltage[34 + 30] = 240, voltage[34 + 32] = 1414, voltage[68 + 33] = 301;
  current[33 + 31] = 120, current[66 + 32] = 25;
  shown.Decode(0x404A, voltage);
  shown.Decode(0x40B0, current);
  EXPECT_EQ(shown.Text("LabelTHD_Vb_odd"), "2.40 %");
  EXPECT_EQ(shown.Text("LabelTHD_Vb_crest"), "1.414");
  EXPECT_EQ(shown.Text("LabelTHD_Vc_thff"), "3.01 %");
  EXPECT_EQ(shown.Text("LabelTHD_Ib_even"), "1.20 %");
  EXPECT_EQ(shown.Text("LabelTHD_Ic_K"), "2.5");
  EXPECT_FALSE(shown.Frame->CurrentPage->findChild<QWidget *>("PanelTHD_V_part")->isHidden());

  shown.Open("Harmonics > Voltage Spectrum");
  // The first 30 words of a phase are harmonic orders 2 to 31. Word 0 is order 2 of Va, word 29
  // its order 31, and word 34 is order 2 of Vb.
  voltage[0] = 250, voltage[29] = 25, voltage[34] = 7;
  shown.Decode(0x4042, {1, 2, 3, 4, 5, 6, 7, 8}); // no label, no chart change
  shown.Decode(0x40B0, current);
  const auto *va = shown.Frame->CurrentPage->findChild<TBarChart *>("ChartTHD_Va");
  ASSERT_NE(va, nullptr);
  EXPECT_TRUE(va->Values().isEmpty());
  shown.Decode(0x404A, voltage);
  // The index into Values is the harmonic order itself. Orders 0 and 1 are not in the block, stay
  // 0 and lie outside the bottom axis, which runs from 2 to 31.
  ASSERT_EQ(va->Values().size(), 32);
  EXPECT_EQ(va->Values()[0], 0);
  EXPECT_EQ(va->Values()[1], 0);
  EXPECT_DOUBLE_EQ(va->Values()[2], 2.5);
  EXPECT_DOUBLE_EQ(va->Values()[31], 0.25);
  // The mark has one decimal, and the exact half 0.25 comes out as 0.2, so another way of rounding
  // would change this text.
  EXPECT_EQ(va->MarkText(31), "0.2");
  EXPECT_EQ(va->BottomFirst(), 2);
  EXPECT_EQ(va->BottomLast(), 31);
  EXPECT_DOUBLE_EQ(shown.Frame->CurrentPage->findChild<TBarChart *>("ChartTHD_Vb")->Values()[2], 0.07);
  EXPECT_EQ(shown.Frame->CurrentPage->findChild<QLabel *>("LabelTHD_Va"), nullptr);

  // The Kelvro-HW shows the THD only.
  const TShown hw = ShownFrame(kmKelvroHW);
  hw.Open("Harmonics > THD");
  // isHidden asks for the panel's own hide flag. isVisible would also depend on whether the
  // parents are shown.
  EXPECT_TRUE(hw.Frame->CurrentPage->findChild<QWidget *>("PanelTHD_V_part")->isHidden());
  EXPECT_TRUE(hw.Frame->CurrentPage->findChild<QWidget *>("PanelTHD_I_part")->isHidden());
  EXPECT_FALSE(hw.Frame->CurrentPage->findChild<QWidget *>("PanelTHD")->isHidden());
}

TEST(KelVroXPhasePages, AnglesAndSequenceComponentsAreKeptOnlyWhileTheirPageShows) {
  const TShown shown = ShownFrame();
  // Nine signed words in tenths of a degree. 0xFFF6 is -10 and shows as -1.0. Word 0 goes to
  // Va_Vb, word 1 to Va_Vc and word 8 to Vab_Ic.
  const QVector<uint16_t> angles{1200, 0xFFF6, 0, 0, 0, 0, 0, 0, 3599};
  shown.Decode(0x44B4, angles); // on the Real-Time Metering page
  EXPECT_FALSE(shown.Window->PhaseAnglesValid);
  shown.Open("Phase Angles");
  EXPECT_EQ(shown.Text("LabelPA_Va_Vb"), "");
  shown.Decode(0x44B4, angles);
  EXPECT_TRUE(shown.Window->PhaseAnglesValid);
  EXPECT_EQ(shown.Window->PhaseAngles[1], -10);
  EXPECT_EQ(shown.Window->PhaseAngles[8], 3599);
  EXPECT_EQ(shown.Text("LabelPA_Va_Va"), "0.0 °");
  EXPECT_EQ(shown.Text("LabelPA_Va_Vb"), "120.0 °");
  EXPECT_EQ(shown.Text("LabelPA_Va_Vc"), "-1.0 °");
  EXPECT_EQ(shown.Text("LabelPA_Vab_Ic"), "359.9 °");

  // Each component is a signed real part followed by its imaginary part. Voltages are in tenths:
  // 2200 and 0xFFCE = -50 give 220.0 and -5.0. Currents are in thousandths: 2500 and 0xFCE0 = -800
  // give 2.500 and -0.800. Both parts are padded to six characters, hence the leading spaces in
  // the expected texts.
  const QVector<uint16_t> sequence{2200, 0xFFCE, 0, 0, 0xFFFF, 1, 2500, 0xFCE0, 0, 0, 0, 0};
  shown.Decode(0x44A8, sequence); // on the Phase Angles page
  EXPECT_FALSE(shown.Window->SequenceComponentsValid);
  shown.Open("Sequence Component");
  shown.Decode(0x44A8, sequence);
  EXPECT_TRUE(shown.Window->SequenceComponentsValid);
  EXPECT_EQ(shown.Window->SequenceComponents[1], -50);
  EXPECT_EQ(shown.Text("LabelPS_Ua_pos"), " 220.0 +   -5.0j");
  EXPECT_EQ(shown.Text("LabelPS_Ua_zero"), "  -0.1 +    0.1j");
  EXPECT_EQ(shown.Text("LabelPS_Ia_pos"), " 2.500 + -0.800j");
  // The unbalance arrives as a fraction and is shown as a percentage with one decimal, so 0.012
  // becomes 1.2 %.
  shown.Decode(0x403C, Floats({0.012f, 0.5f}));
  EXPECT_EQ(shown.Text("LabelU_unbl_seq"), "1.2 %");
  EXPECT_EQ(shown.Text("LabelI_unbl_seq"), "50.0 %");
  // The stored values outlive the page.
  shown.Open("Demand");
  EXPECT_TRUE(shown.Window->SequenceComponentsValid);
  EXPECT_EQ(shown.Window->PhaseAngles[0], 1200);
}

TEST(KelVroXDeviceInformationPage, IdentityVersionsClockAndFrequency) {
  ScriptedDialogs dialogs;
  const TShown shown = ShownFrame();
  shown.Open("Device Information");
  struct TCase {
    QByteArray identity;
    const char *type;
    const char *hardware;
    const char *software;
  };
  // Characters 1 to 4 are the type, 5 to 7 the hardware version and 8 to 10 the software version,
  // each version with a point after its first digit: "987" gives 9.87. In the last case the fourth
  // character is a control character, which is left out of the type, and no current rating is
  // shown. Its literal is split because the digits after "\x01" would otherwise be taken into the
  // escape.
  const TCase cases[] = {
      {"BD42101210", "BD42 (Kelvro-HZ 1A)", "1.01", "2.10"},
      {"BD41101210", "BD41 (Kelvro-HZ 5A)", "1.01", "2.10"},
      {"BA13987654", "BA13 (Kelvro-HU 5A)", "9.87", "6.54"},
      {"BC19101210", "BC19 (Kelvro-HW)", "1.01", "2.10"},
      {"BE12101210", "BE12 (Unknown)", "1.01", "2.10"},
      {"BD4\x01"
       "101210",
       "BD4 (Kelvro-HZ)", "1.01", "2.10"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.type);
    shown.Decode(0x0400, Identity(c.identity));
    EXPECT_EQ(shown.Text("LabelDevName"), c.type);
    EXPECT_EQ(shown.Text("LabelFirmVersion"), c.hardware);
    EXPECT_EQ(shown.Text("LabelSoftVersion"), c.software);
  }
  // Characters 5 to 7 all zero bytes: no hardware version; 8 to 10 "2", DEL, "3".
  QVector<uint16_t> words = Identity("BD42");
  // Word 2 holds characters 5 and 6, word 3 characters 7 and 8, and word 4 characters 9 and 10.
  // The DEL in the middle of the software version is dropped, and the point still follows the
  // first digit, giving "2.3".
  words[2] = 0x0000, words[3] = 0x0032, words[4] = 0x7F33;
  shown.Decode(0x0400, words);
  EXPECT_EQ(shown.Text("LabelDevName"), "BD42 (Kelvro-HZ 1A)");
  EXPECT_EQ(shown.Text("LabelFirmVersion"), "");
  EXPECT_EQ(shown.Text("LabelSoftVersion"), "2.3");
  shown.Decode(0x1080, {2026, 3, 14, 9, 26, 53});
  EXPECT_EQ(shown.Text("LabelDevClock"), FormatDeviceDateTime(2026, 3, 14, 9, 26, 53));
  // The code does not follow the size of the frequency: 1 means 60 Hz and 2 means 50 Hz.
  shown.Decode(0x052D, {1, 0, 0});
  EXPECT_EQ(shown.Text("LabelSysFreq"), "60 Hz");
  shown.Decode(0x052D, {2, 0, 0});
  EXPECT_EQ(shown.Text("LabelSysFreq"), "50 Hz");
}

TEST(KelVroXSystemStatusPage, FlagsPointersTouCheckAndRunTime) {
  const TShown shown = ShownFrame();
  shown.Open("System Status");
  // Bits 0 to 3 stand for SOE, waveform, alarm and time record. 5 sets bits 0 and 2; 0x000A below
  // sets the other two, so each label must also return from red to blue or change the other way.
  shown.Decode(0x1046, {5});
  EXPECT_EQ(shown.Text("LabelNewSOE"), "Yes");
  EXPECT_EQ(shown.Text("LabelNewWave"), "No");
  EXPECT_EQ(shown.Text("LabelNewAlarm"), "Yes");
  EXPECT_EQ(shown.Text("LabelNewTimeRec"), "No");
  EXPECT_EQ(shown.Color("LabelNewSOE"), QColor(Qt::red));
  EXPECT_EQ(shown.Color("LabelNewWave"), QColor(Qt::blue));
  shown.Decode(0x1046, {0x000A});
  EXPECT_EQ(shown.Text("LabelNewSOE"), "No");
  EXPECT_EQ(shown.Color("LabelNewSOE"), QColor(Qt::blue));
  EXPECT_EQ(shown.Color("LabelNewTimeRec"), QColor(Qt::red));

  // A pointer of 0 is shown as the number of the last place, 20, 5, 16 or 336. Word 4 is the check
  // of the time zones, where 1 gives "Error". The last two words are the run time in hundredths of
  // an hour: 0x0001E240 is 123456, or 1234.56.
  shown.Decode(0x1078, {0, 0, 0, 0, 1, 0x0001, 0xE240});
  EXPECT_EQ(shown.Text("LabelSOEPointer"), "20");
  EXPECT_EQ(shown.Text("LabelWavePointer"), "5");
  EXPECT_EQ(shown.Text("LabelAlarmPointer"), "16");
  EXPECT_EQ(shown.Text("LabelTimeRecPointer"), "336");
  EXPECT_EQ(shown.Text("LabelTimeZoneSettingsIsRight"), "Error");
  EXPECT_EQ(shown.Color("LabelTimeZoneSettingsIsRight"), QColor(Qt::red));
  EXPECT_EQ(shown.Text("LabelDevRunTime"), "1234.56 Hours");
  // Pointers other than 0 are shown as they are, even 65535. The run time is signed, unlike the
  // energy counters, so all bits set reads as -1 hundredth.
  shown.Decode(0x1078, {7, 65535, 3, 335, 2, 0xFFFF, 0xFFFF});
  EXPECT_EQ(shown.Text("LabelSOEPointer"), "7");
  EXPECT_EQ(shown.Text("LabelWavePointer"), "65535");
  EXPECT_EQ(shown.Text("LabelTimeZoneSettingsIsRight"), "OK");
  EXPECT_EQ(shown.Color("LabelTimeZoneSettingsIsRight"), QColor(Qt::blue));
  EXPECT_EQ(shown.Text("LabelDevRunTime"), "-0.01 Hours");
}

} // namespace
} // namespace KelVroXReadingsPagesTest
