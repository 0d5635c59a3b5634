/*
 * Shows harmonic distortion in two forms: a page of numeric read-outs described by a static table,
 * and a spectrum page of bar charts with one variant for voltages and one for currents. The
 * harmonic blocks hold three phase groups in sequence, so both forms find a word by phase number
 * times group length plus an offset. The spectrum variants differ only in the kind they pass to
 * their common base, which creates the charts and, when a reply arrives, fills those belonging to
 * its block.
 */
#include "families/vq/frmYQ_THD.h"

#include "families/vq/frmKelvroVQForm.h"
#include "framework/BarChart.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;
using K = TQuantityKind;

// The lower block holds orders 2 to 31 of a phase, then its factors; the
// upper block orders 32 to 63.
constexpr int kLowerFirstOrder = 2, kLowerOrders = 30;
// The upper block carries no factors, so its phases follow each other every 32 words.
constexpr int kUpperFirstOrder = 32, kUpperOrders = 32;
// Harmonic ratios are sent in hundredths of a percent.
constexpr double kHarmonicScale = 100.0;
// The lower block's words per phase: 30 orders plus four factors for a voltage, and 30 plus three
// for a current.
constexpr int kVoltageGroupWords = 34, kCurrentGroupWords = 33;

// ---- THD --------------------------------------------------------------------------

// Word Word of Block shown as the quantity table shows Kind; empty before the block came.
TPageField Word(const QString &Caption, const QString &Name, B Block, int Word, K Kind) {
  // The block, word and kind are captured by value because the read-out is evaluated long after
  // this call has returned.
  return ReadoutText<W>(Caption, Name, [Block, Word, Kind](const W &w) {
    const QVector<uint16_t> &words = w.Block(Block);
    // The size check covers both an empty block and one that ends before the wanted word.
    return Word < words.size() ? QuantityText(Kind, words[Word], {}) : QString();
  });
}

// Describes one factor for all three phases; PhaseFactors() fills the phase into the caption and
// the name.
struct TPhaseFactor {
  const char *Caption; // "Odd THD V %1"
  const char *Suffix;  // "_odd"
  int Word;            // after the phase's 30 orders
  K Kind;
};

// Each phase's factors of a harmonic block, phase by phase.
std::vector<TPageField> PhaseFactors(B Block, int GroupWords, const char *Quantity,
                                     std::initializer_list<TPhaseFactor> Factors) {
  static const char *const phases[] = {"a", "b", "c"};
  std::vector<TPageField> fields;
  // Phases form the outer loop, so a phase's factors stay together and fill one row when the group
  // has as many columns as factors. For the voltage crest factor of phase b the word is 1 * 34 +
  // 30 + 2 = 66, the caption "Crest Factor V B" and the name "LabelTHD_Vb_crest".
  for (int phase = 0; phase < 3; ++phase)
    for (const TPhaseFactor &factor : Factors)
      fields.push_back(Word(QString::fromLatin1(factor.Caption).arg(QChar(phases[phase][0]).toUpper()),
                            QStringLiteral("LabelTHD_%1%2%3")
                                .arg(QLatin1String(Quantity), QLatin1String(phases[phase]), QLatin1String(factor.Suffix)),
                            Block, phase * GroupWords + kLowerOrders + factor.Word, factor.Kind));
  return fields;
}

} // namespace

TFrameYQ_THD_total::TFrameYQ_THD_total(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {}

const TPageTable &TFrameYQ_THD_total::Table() {
  // The first group reads eight consecutive words, the three voltages and their average, then the
  // same for the currents. The other two take their column counts, 4 and 3, from the number of
  // factors per phase.
  static const TPageTable table{
      .Groups = {
          {QString(),
           QStringLiteral("Panel10"),
           {Word("THD Volts AN/AB", "LabelTHD_Va", B::Thd, 0, K::HarmonicPercent),
            Word("THD Volts BN/CA", "LabelTHD_Vb", B::Thd, 1, K::HarmonicPercent),
            Word("THD Volts CN/BC", "LabelTHD_Vc", B::Thd, 2, K::HarmonicPercent),
            Word("THD Volts Average", "LabelTHD_Vavg", B::Thd, 3, K::HarmonicPercent),
            Word("THD I A", "LabelTHD_Ia", B::Thd, 4, K::HarmonicPercent),
            Word("THD I B", "LabelTHD_Ib", B::Thd, 5, K::HarmonicPercent),
            Word("THD I C", "LabelTHD_Ic", B::Thd, 6, K::HarmonicPercent),
            Word("THD I Average", "LabelTHD_Iavg", B::Thd, 7, K::HarmonicPercent)},
           4},
          {QString(), QStringLiteral("PanelTHD_V_part"),
           PhaseFactors(B::VoltageHarmonics, kVoltageGroupWords, "V",
                        {{"Odd THD V %1", "_odd", 0, K::HarmonicPercent},
                         {"Even THD V %1", "_even", 1, K::HarmonicPercent},
                         {"Crest Factor V %1", "_crest", 2, K::CrestFactor},
                         {"THFF V %1", "_thff", 3, K::HarmonicPercent}}),
           4},
          {QString(), QStringLiteral("PanelTHD_I_part"),
           PhaseFactors(B::CurrentHarmonics, kCurrentGroupWords, "I",
                        {{"Odd THD I %1", "_odd", 0, K::HarmonicPercent},
                         {"Even THD I %1", "_even", 1, K::HarmonicPercent},
                         {"K Factor I %1", "_K", 2, K::KFactor}}),
           3},
      }};
  return table;
}

// ---- Spectra ----------------------------------------------------------------------

TFrameYQ_Spectrum::TFrameYQ_Spectrum(TFormDeviceUI *AOwner, const TKind &Kind) : TPageFrame(AOwner), kind_(Kind) {
  auto *layout = new QVBoxLayout(this);
  Charts = new THarmonicCharts(this, Kind.Suffixes);
  layout->addWidget(Charts);
  // The model decides which charts are used: a VQ shows one lower chart per phase, the other
  // models a lower and an upper one that the cycle button switches between.
  const bool vq = WindowAs<W>().ModelIndex == vqVQ;
  for (int phase = 0; phase < kPhases; ++phase) {
    const QString &name = Kind.PhaseNames[phase];
    const QString chart = QStringLiteral("ChartTHD_") + Kind.Suffixes[phase];
    const QString chartR = QStringLiteral("ChartTHD_R") + Kind.Suffixes[phase];
    const QString lowerTitle = QStringLiteral("Harmonic Spectrum %1 (2nd~31st)").arg(name);
    // Both ends are inclusive: 2 + 30 - 1 = 31 and 32 + 32 - 1 = 63.
    const int lowerLast = kLowerFirstOrder + kLowerOrders - 1, upperLast = kUpperFirstOrder + kUpperOrders - 1;
    // All three charts are created whatever the model, and the unused ones are hidden below. For
    // the suffix Va they are named ChartTHD_Va, ChartTHD_RVa and ChartTHD_RVa2.
    TBarChart *single = Charts->AddChart(phase, chart, lowerTitle, kLowerFirstOrder, lowerLast);
    TBarChart *first = Charts->AddChart(phase, chartR, lowerTitle, kLowerFirstOrder, lowerLast);
    TBarChart *second =
        Charts->AddChart(phase, chartR + QLatin1Char('2'), Kind.UpperTitle.arg(name), kUpperFirstOrder, upperLast);
    QToolButton *cycle = Charts->AddCycleButton(
        phase, QStringLiteral("SpBtnCyc_") + Kind.Suffixes[phase], first, second);
    // The charts of a row share their place: one shows at a time, the lower
    // orders first.
    second->hide();
    // With the second chart already hidden, each branch leaves exactly one chart of the phase
    // showing.
    if (vq) {
      cycle->hide();
      first->hide();
    } else {
      single->hide();
    }
  }
}

void TFrameYQ_Spectrum::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const W &w = WindowAs<W>();
  // An unrecognised reply gives an empty optional, which equals neither kind, so the charts keep
  // what they show.
  const std::optional<B> block = w.ReplyBlock(StartAddr, Values);
  if (block == kind_.Lower) {
    for (int phase = 0; phase < kPhases; ++phase) {
      QVector<double> orders(kLowerOrders);
      // Steps by the full group length, so the factors behind the 30 orders are passed over. In
      // the voltage block, phase 1 with k = 3 is word 37, the 5th order; a value of 250 there is
      // drawn as 2.5 percent.
      for (int k = 0; k < kLowerOrders; ++k) orders[k] = Values[phase * kind_.GroupWords + k] / kHarmonicScale;
      // The data must go to the lower chart that the constructor left in use for this model.
      THarmonicCharts::ShowSpectrum(w.ModelIndex == vqVQ ? ChartVQ(phase) : ChartFirst(phase), orders);
    }
  } else if (block == kind_.Upper) {
    for (int phase = 0; phase < kPhases; ++phase) {
      QVector<double> orders(kUpperOrders);
      // Here k = 0 is the 32nd order, and the last phase begins at word 2 * 32 = 64.
      for (int k = 0; k < kUpperOrders; ++k) orders[k] = Values[phase * kUpperOrders + k] / kHarmonicScale;
      THarmonicCharts::ShowSpectrum(ChartSecond(phase), orders);
    }
  }
}

// Names and suffixes pair up by phase index, so "Volts BN/CA" belongs to the Vb charts. The group
// length must suit the lower block given here: 34 words for voltages.
TFrameYQ_THD_V::TFrameYQ_THD_V(TFormDeviceUI *AOwner)
    : TFrameYQ_Spectrum(AOwner, {{QStringLiteral("Volts AN/AB"), QStringLiteral("Volts BN/CA"),
                                  QStringLiteral("Volts CN/BC")},
                                 {QStringLiteral("Va"), QStringLiteral("Vb"), QStringLiteral("Vc")},
                                 QStringLiteral("Harmonic Spectrum %1  (32nd~63st)"),
                                 kVoltageGroupWords,
                                 B::VoltageHarmonics,
                                 B::VoltageHarmonics2}) {}

// Uses 33 words per phase, since a current has one factor fewer; with the voltage length, phases B
// and C would be read one and two words too late.
TFrameYQ_THD_I::TFrameYQ_THD_I(TFormDeviceUI *AOwner)
    : TFrameYQ_Spectrum(AOwner, {{QStringLiteral("I A"), QStringLiteral("I B"), QStringLiteral("I C")},
                                 {QStringLiteral("Ia"), QStringLiteral("Ib"), QStringLiteral("Ic")},
                                 QStringLiteral("Harmonic Spectrum %1 (32nd~63st)"),
                                 kCurrentGroupWords,
                                 B::CurrentHarmonics,
                                 B::CurrentHarmonics2}) {}
