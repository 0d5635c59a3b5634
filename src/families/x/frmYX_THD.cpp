/*
 * Builds the harmonics pages from the meter's registers, either as labelled text or as bar charts.
 * The text page is a fixed table whose entries each know a block and a word in it; the chart pages
 * receive their whole block in ShowRegisters and plot the orders of each phase. Both views find a
 * value the same way, as phase times group size plus an offset, so the layout constants below
 * serve them together and a change of group size moves the text and the bars alike.
 */
#include "families/x/frmYX_THD.h"

#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/BarChart.h"

#include <QBoxLayout>

namespace {

using B = TKelVroXBlock;
using K = TQuantityKind;

// The spectrum blocks: a group per phase, orders 2 to 31 at words 0 to 29,
// then odd THD, even THD and the voltages' crest factor and THFF or the
// currents' K factor.
constexpr int kVoltageGroupWords = 34, kCurrentGroupWords = 33;
// The count has to stay last minus first plus one (31 - 2 + 1 = 30), and it is also the offset of
// the first word after the orders, kOddWord.
constexpr int kSpectrumOrders = 30, kFirstSpectrumOrder = 2, kLastSpectrumOrder = 31;
constexpr int kOddWord = 30, kEvenWord = 31, kCrestOrKWord = 32, kThffWord = 33;
// Harmonic contents come in hundredths of a percent.
constexpr double kSpectrumScale = 100.0;

// One word of Block as text of the given Kind. Word and Kind are captured by value because the
// lambda stays in the table long after this call; the block must be longer than Word, as the index
// is not checked here.
TXReadout ThdWord(const QString &Caption, const QString &Name, B Block, int Word, TQuantityKind Kind) {
  return XReadout(Caption, Name, Block, [Word, Kind](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
    return QuantityText(Kind, Words[Word], {});
  });
}

// A phase's odd and even THD and its crest factor and THFF (voltages) or K
// factor (currents).
std::vector<TXReadout> PhaseParts(const char *Quantity, const char *Suffix, int Phase, bool Voltage) {
  const B block = Voltage ? B::VoltageSpectrum : B::CurrentSpectrum;
  // The phase's first word. For phase 2 a voltage group starts at 68, so its odd THD is word 98
  // and its THFF word 101; a current group starts at 66, with its K factor at word 98.
  const int at = Phase * (Voltage ? kVoltageGroupWords : kCurrentGroupWords);
  const QString quantity = QString::fromLatin1(Quantity), name = QStringLiteral("LabelTHD_") + QLatin1String(Suffix);
  std::vector<TXReadout> parts{
      ThdWord("Odd THD " + quantity, name + "_odd", block, at + kOddWord, K::HarmonicPercent),
      ThdWord("Even THD " + quantity, name + "_even", block, at + kEvenWord, K::HarmonicPercent)};
  // Word 32 of a group is a crest factor or a K factor depending on the block. A voltage yields
  // four parts and a current three, the same numbers that close their groups in Table().
  if (Voltage) {
    parts.push_back(ThdWord("Crest Factor " + quantity, name + "_crest", block, at + kCrestOrKWord, K::CrestFactor));
    parts.push_back(ThdWord("THFF " + quantity, name + "_thff", block, at + kThffWord, K::HarmonicPercent));
  } else {
    parts.push_back(ThdWord("K Factor " + quantity, name + "_K", block, at + kCrestOrKWord, K::KFactor));
  }
  return parts;
}

// Strings the phases' parts together in the order given, so a panel runs through phase A
// completely before B and C.
std::vector<TXReadout> Joined(std::initializer_list<std::vector<TXReadout>> Parts) {
  std::vector<TXReadout> all;
  for (const std::vector<TXReadout> &part : Parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

} // namespace

// The table is shared by all models, so the panels are hidden on the built page rather than left
// out of the table. They are found by the object names Table() gives them; a name that is not
// found is skipped.
TFrameYX_THD_total::TFrameYX_THD_total(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_THD_total")) {
  // The Kelvro-HW measures the THD only.
  if (WindowAs<TFormKelVroXForm>().ModelVariant == kmKelvroHW)
    for (const char *panel : {"PanelTHD_V_part", "PanelTHD_I_part"})
      if (auto *box = findChild<QWidget *>(QLatin1String(panel)))
        box->hide();
}

// Built on the first call and kept, so the base class can be handed a reference to it.
const TXReadoutTable &TFrameYX_THD_total::Table() {
  static const TXReadoutTable table = XReadoutTable(
      {{QStringLiteral("THD"),
        QStringLiteral("PanelTHD"),
        {ThdWord("THD Volts AN/AB", "LabelTHD_Va", B::Thd, 0, K::HarmonicPercent),
         ThdWord("THD Volts BN/CA", "LabelTHD_Vb", B::Thd, 1, K::HarmonicPercent),
         ThdWord("THD Volts CN/BC", "LabelTHD_Vc", B::Thd, 2, K::HarmonicPercent),
         ThdWord("THD Volts Average", "LabelTHD_Vavg", B::Thd, 3, K::HarmonicPercent),
         ThdWord("THD I A", "LabelTHD_Ia", B::Thd, 4, K::HarmonicPercent),
         ThdWord("THD I B", "LabelTHD_Ib", B::Thd, 5, K::HarmonicPercent),
         ThdWord("THD I C", "LabelTHD_Ic", B::Thd, 6, K::HarmonicPercent),
         ThdWord("THD I Average", "LabelTHD_Iavg", B::Thd, 7, K::HarmonicPercent)},
        2},
       {QStringLiteral("Voltage"), QStringLiteral("PanelTHD_V_part"),
        Joined({PhaseParts("V A", "Va", 0, true), PhaseParts("V B", "Vb", 1, true), PhaseParts("V C", "Vc", 2, true)}),
        4},
       {QStringLiteral("Current"), QStringLiteral("PanelTHD_I_part"),
        Joined(
            {PhaseParts("I A", "Ia", 0, false), PhaseParts("I B", "Ib", 1, false), PhaseParts("I C", "Ic", 2, false)}),
        3}});
  return table;
}

// PhaseNames and Suffixes need an entry for each of the kPhases phases. The charts have to be
// added before the font size is applied, since that walks the existing charts.
TFrameYX_Spectrum::TFrameYX_Spectrum(TFormDeviceUI *AOwner, const QString &ClassName, const QStringList &PhaseNames,
                                     const QStringList &Suffixes, int GroupWords)
    : TPageFrame(AOwner), groupWords_(GroupWords) {
  setObjectName(ClassName);
  auto *layout = new QVBoxLayout(this);
  Charts = new THarmonicCharts(this, Suffixes);
  layout->addWidget(Charts);
  for (int phase = 0; phase < kPhases; ++phase)
    Charts->AddChart(phase, QStringLiteral("ChartTHD_") + Suffixes[phase],
                     QStringLiteral("Harmonic Spectrum %1 (2nd~31st)").arg(PhaseNames[phase]), kFirstSpectrumOrder,
                     kLastSpectrumOrder);
  ApplyChartFontSize(font().pointSize());
}

void TFrameYX_Spectrum::ApplyChartFontSize(int Size) {
  // QFont gives a point size of -1 when the font is sized in pixels, and setPointSize accepts
  // positive sizes only; the charts then keep their own.
  if (Size <= 0)
    return;
  for (int phase = 0; phase < Charts->Phases(); ++phase)
    for (TBarChart *chart : Charts->Charts(phase)) {
      QFont font = chart->font();
      font.setPointSize(Size);
      chart->setFont(font);
    }
}

// Reads only the first 30 words of each group; the THD and factor words behind them belong to the
// text page.
void TFrameYX_Spectrum::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  // The route hands the page only its own block, at its exact count.
  if (Values.size() < kPhases * groupWords_)
    return;
  // Element 0 is order 2. On the voltage page order 5 of phase 1 is k = 3, word 34 + 3 = 37, and a
  // word of 1234 becomes 12.34 percent.
  for (int phase = 0; phase < kPhases; ++phase) {
    QVector<double> orders(kSpectrumOrders);
    for (int k = 0; k < kSpectrumOrders; ++k)
      orders[k] = Values[phase * groupWords_ + k] / kSpectrumScale;
    Charts->ShowSpectrum(phase, orders);
  }
}

// The group size must match the block: with 33 here, phase 1 would start on the THFF word of phase
// 0.
TFrameYX_THD_V::TFrameYX_THD_V(TFormDeviceUI *AOwner)
    : TFrameYX_Spectrum(AOwner, QStringLiteral("TFrameYX_THD_V"),
                        {QStringLiteral("Volts AN/AB"), QStringLiteral("Volts BN/CA"), QStringLiteral("Volts CN/BC")},
                        {QStringLiteral("Va"), QStringLiteral("Vb"), QStringLiteral("Vc")}, kVoltageGroupWords) {}

TFrameYX_THD_I::TFrameYX_THD_I(TFormDeviceUI *AOwner)
    : TFrameYX_Spectrum(AOwner, QStringLiteral("TFrameYX_THD_I"),
                        {QStringLiteral("I A"), QStringLiteral("I B"), QStringLiteral("I C")},
                        {QStringLiteral("Ia"), QStringLiteral("Ib"), QStringLiteral("Ic")}, kCurrentGroupWords) {}
