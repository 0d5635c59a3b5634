// The VQ family's harmonics and phasor pages in the running main window
// against pelora-sim's kelvro-vq and kelvro-vqd, over Modbus TCP and over a
// serial pty: the THD page's factors, the spectra of both models (one chart
// per phase on a VQ, the cycle button and the upper orders on a VQD, zoom
// steps, marks), an upper block of another length ignored, the sequence
// diagrams (φ, magnitudes, lengths, blank before the first block) and the
// phase angles following the wiring; the pages grabbed to PNG.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQ_PhaseAngle.h"
#include "families/vq/frmYQ_PhaseSequence.h"
#include "families/vq/frmYQ_THD.h"
#include "framework/BarChart.h"
#include "framework/PhasorDiagram.h"
#include "platform/SysUtils.h"
#include "support/FamilyWindowFixture.h"
#include "support/ScreenshotPath.h"

#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQHarmonicsE2ETest {
namespace {

constexpr uint8_t kVQAddress = 2;
constexpr uint8_t kVQDAddress = 3;
constexpr Table H = Table::HoldingRegisters;

// Harmonic ratios of the meters, hundredths of a percent: phase A's order 3
// is 0 and order 4 is 0.25 %; the VQD's order 32 of phase B is 0.25 % too.
QList<quint16> LowerVoltageBlock() {
  QList<quint16> words;
  for (int phase = 0; phase < 3; ++phase) {
    for (int k = 0; k < 30; ++k) words << quint16(100 * (phase + 1) + k);
    words << quint16(205 + phase) << quint16(40 + phase) << quint16(1414 + phase) << quint16(102 + phase);
  }
  words[1] = 0;
  words[2] = 25;
  return words;
}

QList<quint16> UpperVoltageBlock() {
  QList<quint16> words;
  for (int phase = 0; phase < 3; ++phase)
    for (int k = 0; k < 32; ++k) words << quint16(10 * (phase + 1) + k);
  words[32] = 25;
  return words;
}

QString Degrees(const char *Text) { return QString::fromLatin1(Text) + QLatin1Char(' ') + DegreeSignText(); }

class KelvroVQHarmonicsE2E : public TFamilyWindowFixture<TFormKelvroVQForm, TFormKelvroVQ>,
                             public testing::WithParamInterface<TSimLine> {
protected:
  bool Serial() const { return GetParam() == TSimLine::Serial; }

  void StartWithVQAndVQD() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kVQAddress, "kelvro-vq", 8, "Kelvro VQ", "Feeder VQ"},
                                            {kVQDAddress, "kelvro-vqd", 9, "Kelvro VQD", "Feeder VQD"}},
                                           GetParam(), [](MeterBank &bank) {
                                             for (const uint8_t address : {kVQAddress, kVQDAddress})
                                               bank.write(address, H, 0x4062, LowerVoltageBlock());
                                             bank.write(kVQDAddress, H, 0x4500, UpperVoltageBlock());
                                           }));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(QStringLiteral("Line"), {"Baudrate=9600"}));
    vq = Window(vqVQ);
    vqd = Window(vqVQD);
    ASSERT_NE(vq, nullptr);
    ASSERT_NE(vqd, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Ui(vq)->CurrentPage && Ui(vqd)->CurrentPage; }));
  }

  // The pages look the same on either line: grabbed on the TCP run only.
  void Shoot(TFormKelvroVQForm *Window, const QString &Name) {
    if (Serial()) return;
    Sub(Window)->showMaximized();
    QTest::qWait(100);
    const QString path = ScreenshotPath(Name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
  }

  TFormKelvroVQForm *vq = nullptr;
  TFormKelvroVQForm *vqd = nullptr;
};

TEST_P(KelvroVQHarmonicsE2E, TheThdPageShowsTheTotalsAndEachPhasesFactors) {
  StartWithVQAndVQD();
  StartPolling();
  Activate(vqd);
  OpenReadings(vqd, "THD");
  ASSERT_NE(Page<TFrameYQ_THD_total>(vqd), nullptr);
  ASSERT_TRUE(WaitFor([&] { return !Text(vqd, "LabelTHD_Ic_K").isEmpty() && !Text(vqd, "LabelTHD_Iavg").isEmpty(); }));
  // 0x405A: 215, 230, 198, 214, 812, 790, 845, 816 hundredths of a percent.
  EXPECT_EQ(Text(vqd, "LabelTHD_Va"), "2.15 %");
  EXPECT_EQ(Text(vqd, "LabelTHD_Iavg"), "8.16 %");
  // Phase B's words 30 to 33 of 0x4062, 30 to 32 of 0x40C8.
  EXPECT_EQ(Text(vqd, "LabelTHD_Vb_odd"), "2.06 %");
  EXPECT_EQ(Text(vqd, "LabelTHD_Vb_even"), "0.41 %");
  EXPECT_EQ(Text(vqd, "LabelTHD_Vb_crest"), "1.415");
  EXPECT_EQ(Text(vqd, "LabelTHD_Vb_thff"), "1.03 %");
  EXPECT_EQ(Text(vqd, "LabelTHD_Ic_odd"), "7.82 %");
  EXPECT_EQ(Text(vqd, "LabelTHD_Ic_even"), "0.97 %");
  EXPECT_EQ(Text(vqd, "LabelTHD_Ic_K"), "2.5");
  ASSERT_NO_FATAL_FAILURE(Shoot(vqd, "kelvro-vqd-thd.png"));
}

TEST_P(KelvroVQHarmonicsE2E, AVQShowsOneChartPerPhaseAndAVQDBothWithTheSwitch) {
  StartWithVQAndVQD();
  StartPolling();
  Activate(vq);
  OpenReadings(vq, "Voltage Spectrum");
  auto *single = Page<TFrameYQ_THD_V>(vq);
  ASSERT_NE(single, nullptr);
  // A row's switch between its lower and upper orders, by its name.
  const auto cycleButton = [](QWidget *Page, int Phase) {
    return Page->findChild<QToolButton *>(QStringLiteral("SpBtnCyc_V") + QChar(u'a' + Phase));
  };
  for (int phase = 0; phase < 3; ++phase) {
    EXPECT_TRUE(single->ChartVQ(phase)->isVisible()) << phase;
    EXPECT_FALSE(single->ChartFirst(phase)->isVisible()) << phase;
    EXPECT_FALSE(single->ChartSecond(phase)->isVisible()) << phase;
    EXPECT_FALSE(cycleButton(single, phase)->isVisible()) << phase;
    EXPECT_TRUE(single->findChild<QToolButton *>(QStringLiteral("SpBtnUp_V") + QChar(u'a' + phase))->isVisible())
        << phase;
  }
  TBarChart *va = single->ChartVQ(0);
  EXPECT_EQ(va->objectName(), "ChartTHD_Va");
  EXPECT_EQ(va->Title(), "Harmonic Spectrum Volts AN/AB (2nd~31st)");
  EXPECT_EQ(va->BottomFirst(), 2);
  EXPECT_EQ(va->BottomLast(), 31);
  ASSERT_TRUE(WaitFor([&] { return single->ChartVQ(2)->Values().size() == 32; }));
  EXPECT_EQ(va->Values().mid(0, 5), (QVector<double>{0, 0, 1.0, 0, 0.25}));
  EXPECT_DOUBLE_EQ(single->ChartVQ(2)->Values()[31], 3.29);
  EXPECT_EQ(va->MarkText(3), "") << "a zero harmonic has no mark";
  EXPECT_EQ(va->MarkText(4), "0.2") << "0.25 rounds to the even neighbour";
  EXPECT_EQ(va->MarkText(2), "1.0");
  ASSERT_NO_FATAL_FAILURE(Shoot(vq, "kelvro-vq-voltage-spectrum.png"));

  Activate(vqd);
  OpenReadings(vqd, "Voltage Spectrum");
  auto *both = Page<TFrameYQ_THD_V>(vqd);
  ASSERT_NE(both, nullptr);
  for (int phase = 0; phase < 3; ++phase) {
    EXPECT_FALSE(both->ChartVQ(phase)->isVisible()) << phase;
    EXPECT_TRUE(both->ChartFirst(phase)->isVisible()) << phase;
    EXPECT_FALSE(both->ChartSecond(phase)->isVisible()) << phase;
    EXPECT_TRUE(cycleButton(both, phase)->isVisible()) << phase;
  }
  EXPECT_EQ(both->ChartFirst(1)->objectName(), "ChartTHD_RVb");
  EXPECT_EQ(both->ChartFirst(1)->Title(), "Harmonic Spectrum Volts BN/CA (2nd~31st)");
  EXPECT_EQ(both->ChartSecond(1)->objectName(), "ChartTHD_RVb2");
  EXPECT_EQ(both->ChartSecond(1)->Title(), "Harmonic Spectrum Volts BN/CA  (32nd~63st)");
  EXPECT_EQ(both->ChartSecond(1)->BottomFirst(), 32);
  EXPECT_EQ(both->ChartSecond(1)->BottomLast(), 63);
  ASSERT_TRUE(WaitFor([&] {
    return both->ChartFirst(2)->Values().size() == 32 && both->ChartSecond(2)->Values().size() == 64;
  }));
  EXPECT_DOUBLE_EQ(both->ChartFirst(0)->Values()[4], 0.25);
  // Bar i stands at order i: the upper orders start at bar 32.
  EXPECT_DOUBLE_EQ(both->ChartSecond(0)->Values()[32], 0.10);
  EXPECT_DOUBLE_EQ(both->ChartSecond(1)->Values()[32], 0.25);
  EXPECT_DOUBLE_EQ(both->ChartSecond(2)->Values()[63], 0.61);
  EXPECT_EQ(both->ChartSecond(1)->MarkText(32), "0.2");
  ASSERT_NO_FATAL_FAILURE(Shoot(vqd, "kelvro-vqd-voltage-spectrum.png"));

  // The switch shows the upper orders, then the lower ones again; the other rows stay.
  cycleButton(both, 1)->click();
  EXPECT_FALSE(both->ChartFirst(1)->isVisible());
  EXPECT_TRUE(both->ChartSecond(1)->isVisible());
  EXPECT_TRUE(both->ChartFirst(0)->isVisible());
  ASSERT_NO_FATAL_FAILURE(Shoot(vqd, "kelvro-vqd-voltage-spectrum-upper.png"));
  cycleButton(both, 1)->click();
  EXPECT_TRUE(both->ChartFirst(1)->isVisible());
  EXPECT_FALSE(both->ChartSecond(1)->isVisible());

  OpenReadings(vqd, "Current Spectrum");
  auto *current = Page<TFrameYQ_THD_I>(vqd);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->ChartFirst(0)->Title(), "Harmonic Spectrum I A (2nd~31st)");
  EXPECT_EQ(current->ChartSecond(2)->objectName(), "ChartTHD_RIc2");
  EXPECT_EQ(current->ChartSecond(2)->Title(), "Harmonic Spectrum I C (32nd~63st)");
  ASSERT_TRUE(WaitFor([&] {
    return current->ChartFirst(2)->Values().size() == 32 && current->ChartSecond(2)->Values().size() == 64;
  }));
}

TEST_P(KelvroVQHarmonicsE2E, UpAndDownStepEveryChartOfTheRowHiddenOnesIncluded) {
  StartWithVQAndVQD();
  Activate(vqd);
  OpenReadings(vqd, "Voltage Spectrum");
  auto *page = Page<TFrameYQ_THD_V>(vqd);
  ASSERT_NE(page, nullptr);
  const auto maxima = [&](int phase) {
    return QVector<double>{page->ChartVQ(phase)->LeftAxisMaximum(), page->ChartFirst(phase)->LeftAxisMaximum(),
                           page->ChartSecond(phase)->LeftAxisMaximum()};
  };
  const auto press = [&](QToolButton *button, int times) {
    for (int i = 0; i < times; ++i) button->click();
  };
  EXPECT_EQ(maxima(0), QVector<double>(3, 10));
  struct Case {
    const char *What;
    bool Up;
    int Presses;
    double Maximum;
  };
  const Case cases[] = {{"ten presses up from 10 reach 100", true, 10, 100},
                        {"and stay there", true, 3, 100},
                        {"down from 100 to 20", false, 8, 20},
                        {"20 steps down by 5", false, 1, 15},
                        {"down to 5", false, 2, 5},
                        {"and stay there", false, 4, 5},
                        {"up from 5 to 20", true, 3, 20},
                        {"20 steps up by 10", true, 1, 30}};
  for (const Case &c : cases) {
    press(page->findChild<QToolButton *>(c.Up ? QStringLiteral("SpBtnUp_Va") : QStringLiteral("SpBtnDown_Va")),
          c.Presses);
    EXPECT_EQ(maxima(0), QVector<double>(3, c.Maximum)) << c.What;
  }
  EXPECT_EQ(maxima(1), QVector<double>(3, 10)) << "another row keeps its maximum";
}

// 0x4500 of another length than 96 words is ignored: the upper charts keep what they show.
TEST_P(KelvroVQHarmonicsE2E, AnUpperBlockOfAnotherLengthIsIgnored) {
  StartWithVQAndVQD();
  StartPolling();
  Activate(vqd);
  OpenReadings(vqd, "Voltage Spectrum");
  auto *page = Page<TFrameYQ_THD_V>(vqd);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitFor([&] { return page->ChartSecond(2)->Values().size() == 64; }));
  StopPolling();
  const QVector<double> shown = page->ChartSecond(0)->Values();
  for (const int count : {95, 97, 48}) {
    vqd->DecodeRegisters(0x4500, QVector<uint16_t>(count, 999));
    EXPECT_EQ(page->ChartSecond(0)->Values(), shown) << count;
  }
  vqd->DecodeRegisters(0x4500, QVector<uint16_t>(96, 999));
  EXPECT_DOUBLE_EQ(page->ChartSecond(0)->Values()[40], 9.99);
}

TEST_P(KelvroVQHarmonicsE2E, SequenceDiagramsStayBlankUntilTheFirstBlockThenShowEachSequence) {
  StartWithVQAndVQD();
  Activate(vq);
  OpenReadings(vq, "Sequence Component");
  auto *page = Page<TFrameYQ_PhaseSequence>(vq);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PageControl1->tabText(0), "Positive Sequence");
  EXPECT_EQ(page->PageControl1->tabText(2), "Zero Sequence");
  for (TPhasorDiagram *box : {page->PaintBoxPos, page->PaintBoxNeg, page->PaintBoxZero})
    EXPECT_FALSE(box->HasPhasors()) << box->objectName().toStdString();
  for (const char *name : {"LabelPS_UaM_pos", "LabelPS_IaM_neg", "LabelPS_UIa_zero", "LabelPS_Ua_pos"})
    EXPECT_EQ(Text(vq, name), "") << name;

  StartPolling();
  Activate(vq);
  // 0x4294: 2301, 12, 3, 1, 0, 0 (0.1 V); 250, 10, 4, 2, 1, 0 (0.001 A); 0x403C from the real-time singles.
  ASSERT_TRUE(WaitFor([&] { return !Text(vq, "LabelPS_UIa_zero").isEmpty() && !Text(vq, "LabelI_unbl_seq").isEmpty(); }));
  EXPECT_EQ(Text(vq, "LabelPS_Ua_pos"), " 230.1 +    1.2j");
  EXPECT_EQ(Text(vq, "LabelPS_Ia_neg"), " 0.004 +  0.002j");
  EXPECT_EQ(Text(vq, "LabelPS_UaM_pos"), "230.1 V");
  EXPECT_EQ(Text(vq, "LabelPS_IaM_pos"), "0.250 A");
  EXPECT_EQ(Text(vq, "LabelPS_UaM_zero"), "0.0 V");
  EXPECT_EQ(Text(vq, "LabelPS_IaM_zero"), "0.001 A");
  // Positive: I at 2.29 degrees against V at 0.30: φ 2.0 rounded to tenths.
  EXPECT_EQ(Text(vq, "LabelPS_UIa_pos"), Degrees("2.0"));
  EXPECT_TRUE(page->PaintBoxZero->HasPhasors()) << "the circles show with a zero voltage";
  ASSERT_NO_FATAL_FAILURE(Shoot(vq, "kelvro-vq-sequence.png"));
}

TEST_P(KelvroVQHarmonicsE2E, SequenceAnglesMagnitudesAndLengths) {
  StartWithVQAndVQD();
  Activate(vq);
  OpenReadings(vq, "Sequence Component");
  auto *page = Page<TFrameYQ_PhaseSequence>(vq);
  ASSERT_NE(page, nullptr);
  // The phasor of each label, from the positive diagram.
  const auto phasor = [&](TPhasorDiagram *box, const QString &label) {
    for (const TPhasor &p : box->Phasors())
      if (p.Label == label) return p;
    return TPhasor{};
  };
  const double radius = page->PaintBoxPos->Radius();
  ASSERT_GT(radius, 100);
  struct Case {
    const char *What;
    QVector<uint16_t> Words; // positive V re, im, negative V, zero V, positive I re, im, ...
    double PtSecondary;
    const char *Phi;
    double VoltageLength; // of the positive diagram, a fraction of the radius
  };
  const auto s = [](int v) { return uint16_t(int16_t(v)); };
  const Case cases[] = {
      {"current 10, voltage 350: phi 20", {2265, s(-399), 0, 0, 0, 0, 985, 174, 0, 0, 0, 0}, 230, "20.0", 2300.0 / 2300},
      {"current 350, voltage 10: phi 340", {2265, 399, 0, 0, 0, 0, 985, s(-174), 0, 0, 0, 0}, 230, "340.0", 2300.0 / 2300},
      {"a secondary of 100 V", {1000, 0, 0, 0, 0, 0, 985, 174, 0, 0, 0, 0}, 100, "10.0", 1.0},
      {"no secondary: the magnitude in pixels", {100, 0, 0, 0, 0, 0, 985, 174, 0, 0, 0, 0}, 0, "10.0", 100 / radius},
      {"a zero voltage: angle 0, no length", {0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0}, 230, "90.0", 0},
  };
  for (const Case &c : cases) {
    vq->PtSecondary = c.PtSecondary;
    vq->CtSecondary = 5;
    vq->DecodeRegisters(0x4294, c.Words);
    EXPECT_EQ(Text(vq, "LabelPS_UIa_pos"), Degrees(c.Phi)) << c.What;
    EXPECT_NEAR(phasor(page->PaintBoxPos, "V A").Length, c.VoltageLength, 1e-3) << c.What;
    EXPECT_NEAR(phasor(page->PaintBoxPos, "I A").Angle, QString::fromLatin1(c.Phi).toDouble(), 1e-9) << c.What;
    EXPECT_TRUE(page->PaintBoxPos->HasPhasors()) << c.What;
  }
  // 1 A of a 5 A secondary reaches a fifth of the radius.
  EXPECT_NEAR(phasor(page->PaintBoxPos, "I A").Length, 0.2, 1e-9);
  // Positive: V B at 240, V C at 120; negative: V B at 120, V C at 240; zero: all at 0.
  EXPECT_EQ(phasor(page->PaintBoxPos, "V B").Angle, 240);
  EXPECT_EQ(phasor(page->PaintBoxPos, "V C").Angle, 120);
  EXPECT_EQ(phasor(page->PaintBoxNeg, "V B").Angle, 120);
  EXPECT_EQ(phasor(page->PaintBoxNeg, "V C").Angle, 240);
  EXPECT_EQ(phasor(page->PaintBoxZero, "V B").Angle, 0);
  EXPECT_EQ(phasor(page->PaintBoxZero, "I C").Angle, 0);
  // I B and I C turn with φ from their voltages.
  EXPECT_EQ(phasor(page->PaintBoxPos, "I B").Angle, 240 + 90);
  EXPECT_EQ(phasor(page->PaintBoxPos, "I C").Color, kPhasorPhaseCColor);

  // A page opened again draws the last block at once.
  OpenReadings(vq, "Phase Angles");
  OpenReadings(vq, "Sequence Component");
  page = Page<TFrameYQ_PhaseSequence>(vq);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->PaintBoxNeg->HasPhasors());
  EXPECT_EQ(Text(vq, "LabelPS_UIa_pos"), Degrees("90.0"));
}

TEST_P(KelvroVQHarmonicsE2E, PhaseAnglesFollowTheWiring) {
  StartWithVQAndVQD();
  Activate(vq);
  OpenReadings(vq, "Phase Angles");
  auto *page = Page<TFrameYQ_PhaseAngle>(vq);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->PaintBoxPA->HasPhasors()) << "blank before the first block";
  StartPolling();
  Activate(vq);
  ASSERT_TRUE(WaitFor([&] { return !Text(vq, "LabelPA_Va_Ic").isEmpty() && !vq->Block(TKelvroVQBlock::General).isEmpty(); }));
  // V BN, V CN, I A, I B, I C against V AN: -120.0, 120.0, -18.3, -138.3, 101.7.
  EXPECT_EQ(Text(vq, "LabelPA_Va_Va"), Degrees("0.0"));
  EXPECT_EQ(Text(vq, "LabelPA_Va_Vb"), Degrees("-120.0"));
  EXPECT_EQ(Text(vq, "LabelPA_Va_Ic"), Degrees("101.7"));
  EXPECT_EQ(Text(vq, "LabelPA_Vab_Ib"), Degrees("-168.3"));
  EXPECT_TRUE(Find(vq, "PanelPhaseAngleLN")->isVisible());
  EXPECT_FALSE(Find(vq, "PanelPhaseAngleLL")->isVisible());
  ASSERT_NO_FATAL_FAILURE(Shoot(vq, "kelvro-vq-phase-angles.png"));
  StopPolling();
  ASSERT_EQ(page->PaintBoxPA->Phasors().size(), 6);
  EXPECT_EQ(page->PaintBoxPA->Phasors()[2].Label, "V C");
  EXPECT_DOUBLE_EQ(page->PaintBoxPA->Phasors()[5].Angle, 101.7);

  // A "2LL" General block: the LL panel and the line-line phasors at once.
  QVector<uint16_t> general = vq->Block(TKelvroVQBlock::General);
  general[KelvroVQGeneralWord::VoltageWiring] = kKelvroVQVoltageWiring2LL;
  vq->DecodeRegisters(0x1000, general);
  EXPECT_FALSE(Find(vq, "PanelPhaseAngleLN")->isVisible());
  EXPECT_TRUE(Find(vq, "PanelPhaseAngleLL")->isVisible());
  ASSERT_EQ(page->PaintBoxPA->Phasors().size(), 5);
  EXPECT_EQ(page->PaintBoxPA->Phasors()[0].Label, "V AB");
  EXPECT_DOUBLE_EQ(page->PaintBoxPA->Phasors()[1].Angle, -120.0);
  EXPECT_EQ(page->PaintBoxPA->Phasors()[3].Label, "I B");
  ASSERT_NO_FATAL_FAILURE(Shoot(vq, "kelvro-vq-phase-angles-ll.png"));
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQHarmonicsE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
} // namespace KelvroVQHarmonicsE2ETest
