// The -X readings pages' pure rules: the trending-log flag's word, the
// register a click on each energy label presets, the alarm and SOE log texts and
// colours, and the phasor geometry of the phase-angle and sequence pages.
#include "families/x/frmYX_Alarm.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_Commands.h"
#include "families/x/frmYX_PhaseAngle.h"
#include "families/x/frmYX_SOE.h"
#include "framework/LogRecordRows.h"
#include "platform/SysUtils.h"
#include "support/LogPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace KelVroXCommandRulesTest {
namespace {

// Only the numbers 0 to 335 come through as their own word. 336 is the first one turned away, and
// empty, negative or non-numeric text ends at 0 as well, so a 0 word does not tell a typed 0 from
// a refused text.
TEST(KelVroXCommandRules, TrendingFlagTakesTheNewestRecordBelow336) {
  const std::pair<const char *, uint16_t> cases[] = {{"336", 0}, {"17", 0x0011}, {"", 0},      {"335", 335},
                                                     {"0", 0},   {"400", 0},     {"abc", 0},   {"-3", 0}};
  for (const auto &[text, word] : cases) EXPECT_EQ(KelVroXCommands::TrendingFlagWord(text), word) << text;
}

// Every counter takes two registers, so a label's place in its page's row fixes its register. On
// the current month's page five counters make one tariff group of ten registers: spike starts at
// 0x13F8, peak at 0x1402, and Es lies 8 above the start of its group, at 0x1400. Its total is four
// groups further on, 0x1400 + 40 = 0x1428.
TEST(KelVroXCommandRules, EnergyLabelsNameTheirCounters) {
  struct Case {
    int page;
    const char *label;
    int reg; // -1: no counter
  };
  namespace XP = KelVroXPage;
  const Case cases[] = {{XP::RealTimeEnergy, "LabelEp_pos", 0x11B2},
                        {XP::RealTimeEnergy, "LabelEp_neg", 0x11B4},
                        {XP::RealTimeEnergy, "LabelEq_net", 0x11C0},
                        {XP::RealTimeEnergy, "LabelEs", 0x11C2},
                        {XP::CurrentMonthTou, "LabelMT_Ep_pos_spike", 0x13F8},
                        {XP::CurrentMonthTou, "LabelMT_Es_spike", 0x1400},
                        {XP::CurrentMonthTou, "LabelMT_Ep_pos_peak", 0x1402},
                        {XP::CurrentMonthTou, "LabelMT_Es_total", 0x1428},
                        {XP::CurrentMonthTouA, "LabelMT_EpA_pos_spike", 0x1398},
                        {XP::CurrentMonthTouC, "LabelMT_EqC_C_usual", 0x13F6},
                        {XP::CumulativeTou, "LabelST_Es_total", 0x14BA},
                        {XP::CumulativeTouA, "LabelST_EpA_pos_spike", 0x142A},
                        {XP::CumulativeTouA, "LabelST_EqA_C_usual", 0x1448},
                        {XP::CumulativeTouC, "LabelST_EqC_C_usual", 0x1488},
                        {XP::CurrentMonthTou, "LabelMT_EpA_pos_spike", -1},
                        // The prior month's page presets nothing.
                        {13, "LabelMT_Ep_pos_spike", -1},
                        {XP::RealTimeEnergy, "LabelEp_posx", -1}};
  // The register the window's preset of a clicked label writes (the
  // page's preset row names its labels in counter order).
  TFormKelVroXForm window(nullptr, kmKelvroHZ);
  // A page without a preset row and a label missing from its page's row both end at -1. The name
  // has to match whole: LabelEp_posx finds nothing, although LabelEp_pos is in the row, and a
  // phase A label finds nothing on the page of the totals.
  for (const Case &c : cases) {
    const TEnergyPreset<TKelVroXBlock> *row = window.Driver().PresetRow(c.page);
    const qsizetype counter = row ? row->Labels.indexOf(QString::fromLatin1(c.label)) : -1;
    const int reg = counter < 0 ? -1 : window.Driver().PresetRegister(*row, int(counter));
    EXPECT_EQ(reg, c.reg) << c.page << " " << c.label;
  }
}

// The cases agree with reading the low byte alone: bit 0 set gives Out and clear gives In, and bit
// 1 puts AND in front. 0x0A00 has bits only in its high byte and so reads as a plain In.
TEST(KelVroXCommandRules, AlarmAndSoeRecordTexts) {
  EXPECT_EQ(AlarmLog::StatusText(0x0303), "AND Out");
  EXPECT_EQ(AlarmLog::StatusText(0x0A00), "In");
  EXPECT_EQ(AlarmLog::StatusText(0x0002), "AND In");
  EXPECT_EQ(AlarmLog::StatusText(0x0001), "Out");
  // The list starts with bit 0 and stops at the given count. 0x0005 is binary 0101, ON at inputs 1
  // and 3, while in 0xFFF8 only bit 3 lies within the first four, so the set bits above it add no
  // entries.
  EXPECT_EQ(SoeLog::InputTexts(0x0005, 4), QStringList({"ON", "OFF", "ON", "OFF"}));
  EXPECT_EQ(SoeLog::InputTexts(0xFFF8, 4), QStringList({"OFF", "OFF", "OFF", "ON"}));
}

TEST(KelVroXCommandRules, LogCellColoursFollowColumnAndText) {
  const QColor red(Qt::red), lime(0x00, 0xFF, 0x00), blue(Qt::blue);
  struct Case {
    bool alarm;
    int column;
    const char *text;
    QColor colour;
  };
  // The text decides the colour only in a status column, which is column 5 of the alarm log and
  // columns 3 and 6 of the SOE log. The rows with "Out" in alarm column 4 and "ON" in SOE column 1
  // show that the same words stay blue elsewhere.
  const Case cases[] = {{true, 5, "AND In", lime}, {true, 5, "In", lime},   {true, 5, "Out", red},
                        {true, 5, "AND Out", red}, {true, 4, "Out", blue},  {true, 6, "3", blue},
                        {false, 1, "ON", blue},    {false, 2, "120", blue}, {false, 3, "ON", red},
                        {false, 6, "OFF", lime}};
  for (const Case &c : cases)
    EXPECT_EQ(c.alarm ? AlarmLog::CellColor(c.column, c.text) : SoeLog::CellColor(c.column, c.text),
              c.colour)
        << c.alarm << " " << c.column << " " << c.text;
}

TEST(KelVroXCommandRules, PhaseAnglePhasorsByWiring) {
  // Angles come as signed tenths of a degree: -1200 is -120.0, which normalizes to 240, and 900 is
  // 90.0.
  QVector<uint16_t> words{uint16_t(-1200), 1200, uint16_t(-150), 0, 0, uint16_t(-1200), 900, 0, 0};
  const auto ln = KelVroXPhasors::PhaseAnglePhasors(words, false);
  ASSERT_EQ(ln.size(), 6);
  EXPECT_EQ(ln[1].Label, "V B");
  EXPECT_DOUBLE_EQ(NormalizedAngle(ln[1].Angle), 240);
  EXPECT_EQ(PhasorLabelSide(ln[1].Angle), TPhasorLabelSide::Below);
  EXPECT_EQ(ln[3].Color, kPhasorPhaseAColor);
  EXPECT_EQ(ln[3].PenWidth, 1);
  // Line-to-line wiring has two voltage phasors instead of three, so the currents start at index 2
  // here and at index 3 above.
  const auto ll = KelVroXPhasors::PhaseAnglePhasors(words, true);
  ASSERT_EQ(ll.size(), 5);
  EXPECT_EQ(ll[0].Label, "V AB");
  EXPECT_EQ(ll[2].Label, "I A");
  EXPECT_DOUBLE_EQ(ll[2].Angle, 90);
  // Eight words are one short of the nine needed, and the result is then empty rather than a
  // partial set.
  EXPECT_TRUE(KelVroXPhasors::PhaseAnglePhasors(words.mid(0, 8), false).isEmpty());
}

TEST(KelVroXCommandRules, SequenceGeometry) {
  const QString deg = DegreeSignText();
  struct Case {
    const char *what;
    KelVroXPhasors::TSequenceSystem system;
    double pt, rated, radius;
    double voltageAngle, delta;
    QString voltage, current, angle;
    double lengthV, lengthI;
  };
  // A system holds the real and imaginary parts of voltage, in tenths of a volt, and of current,
  // in mA, then the angles of B and C. With nominal values a length is the share of them: 57.7 V
  // of 100 gives 0.577 and 2.5 A of 5 gives 0.5. Without them the raw magnitude is divided by the
  // radius: 300 and 400 make 500, and 500 / 100 = 5.
  const Case cases[] = {
      {"V on -j", {0, -1000, 0, -5000, 240, 120}, 100, 5, 100, 270, 0, "100.0 V", "5.000 A", "0.0 " + deg, 1, 1},
      {"delta 359.96 shows 0.0",
       {1000, 0, int(std::lround(5000 * std::cos(-0.04 * std::numbers::pi / 180))), int(std::lround(5000 * std::sin(-0.04 * std::numbers::pi / 180))), 240, 120},
       100, 5, 100, 0, 0, "100.0 V", "5.000 A", "0.0 " + deg, 1, 1},
      {"zero vector", {0, 0, 0, 0, 0, 0}, 100, 5, 100, 0, 0, "0.0 V", "0.000 A", "0.0 " + deg, 0, 0},
      {"no nominal values: raw pixels", {300, 400, 30, 40, 120, 240}, 0, 0, 100, std::acos(0.6) * 180 / std::numbers::pi, 0,
       "50.0 V", "0.050 A", "0.0 " + deg, 5, 0.5},
      {"current lags 30", {577, 0, 2165, -1250, 240, 120}, 100, 5, 100, 0, 330, "57.7 V", "2.500 A", "330.0 " + deg,
       0.577, 0.5},
  };
  for (const Case &c : cases) {
    const auto view = KelVroXPhasors::SequenceView(c.system, c.pt, c.rated, c.radius);
    EXPECT_NEAR(view.VoltageAngle, c.voltageAngle, 1e-9) << c.what;
    // Delta is the current's angle less the voltage's, already rounded to the one decimal shown.
    // The parts 5000 and -3 give about 359.97, which would round to 360.0 and so becomes 0; 2165
    // and -1250 give 329.9993, which becomes exactly 330.
    EXPECT_NEAR(view.Delta, c.delta, 1e-9) << c.what;
    EXPECT_EQ(view.VoltageText, c.voltage) << c.what;
    EXPECT_EQ(view.CurrentText, c.current) << c.what;
    EXPECT_EQ(view.DeltaText, c.angle) << c.what;
    ASSERT_EQ(view.Phasors.size(), 6) << c.what;
    EXPECT_NEAR(view.Phasors[0].Length, c.lengthV, 1e-3) << c.what;
    EXPECT_NEAR(view.Phasors[3].Length, c.lengthI, 1e-3) << c.what;
    EXPECT_DOUBLE_EQ(view.Phasors[1].Angle, c.system.AngleB) << c.what;
    // Phase A's voltage is the reference at 0 degrees, whatever VoltageAngle says, so the currents
    // are turned by delta. In the lagging case phase B's current is at 330 + 240 = 570, that is
    // 210.
    EXPECT_NEAR(NormalizedAngle(view.Phasors[4].Angle), NormalizedAngle(c.delta + c.system.AngleB), 1e-9) << c.what;
    EXPECT_TRUE(view.Phasors[0].HeadWhenZero) << c.what;
  }
}

} // namespace
} // namespace KelVroXCommandRulesTest
