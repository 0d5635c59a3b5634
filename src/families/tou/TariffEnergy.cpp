/*
 * Works out the names, block numbers, ranges and command rows that the tariff pages build on.
 * Tariffs and quantities are plain indexes throughout, and the same index selects a caption, a
 * label name, a reset register and a command, so all the lists must keep one order. The functions
 * hold no changing state: a page calls the name functions once to create its labels and again to
 * find them.
 */
#include "families/tou/TariffEnergy.h"

#include "framework/RegisterWords.h"

#include <limits>

namespace {

// The internal tariff words of the energy labels' names.
const QStringList kTariffNameWords{QStringLiteral("sharp"), QStringLiteral("peak"), QStringLiteral("trough"),
                                   QStringLiteral("even"), QStringLiteral("total")};
// Indexed by quantity, in the order of TariffEnergyQuantityCaptions. The reactive names have no
// "Label" in front, so a name cannot be built from one common prefix.
const QStringList kTariffEnergyNamePrefixes{QStringLiteral("LabelEp_pos_"), QStringLiteral("LabelEp_neg_"),
                                            QStringLiteral("Eq_L_"), QStringLiteral("Eq_C_"),
                                            QStringLiteral("LabelEs_")};
const QString kPriorMonthSuffix = QStringLiteral("_last");

} // namespace

// These captions differ from the words in the energy label names: "Valley" goes with "trough" and
// "Normal" with "even". Demand stems and the Clear questions use the captions.
const QStringList &TariffCaptions() {
  static const QStringList captions{QStringLiteral("Sharp"), QStringLiteral("Peak"), QStringLiteral("Valley"),
                                    QStringLiteral("Normal"), QStringLiteral("Total")};
  return captions;
}

const QStringList &TariffEnergyQuantityCaptions() {
  static const QStringList captions{QStringLiteral("Ep_imp"), QStringLiteral("Ep_exp"), QStringLiteral("Eq_imp"),
                                    QStringLiteral("Eq_exp"), QStringLiteral("Es")};
  return captions;
}

std::array<QString, kTariffCount> TariffStems(const QString &Prefix) {
  std::array<QString, kTariffCount> stems;
  for (int t = 0; t < kTariffCount; ++t) stems[t] = Prefix + TariffCaptions()[t];
  return stems;
}

// Neither index is checked; both must be 0 to 4. Tariff 1 and quantity 0 of the current month give
// "LabelEp_pos_peak".
QString TariffEnergyLabelName(TTariffMonth Month, int Tariff, int Quantity) {
  return kTariffEnergyNamePrefixes[Quantity] + kTariffNameWords[Tariff] +
         (Month == TTariffMonth::Prior ? kPriorMonthSuffix : QString());
}

QString TariffDemandLabelName(const TTariffDemandRow &Row, int Tariff, const QString &Part) {
  return Row.Stems[Tariff] + Part + Row.Suffix;
}

int TariffEnergyBlock(const TTariffEnergyFamily &Family, TTariffMonth Month) {
  return Month == TTariffMonth::Current ? Family.EnergyBlock : Family.PriorEnergyBlock;
}

// The division is done in double to keep the decimals: a factor of 10 gives 429496729.5. Factor
// must be above zero.
double TariffPresetMaximum(double Factor) { return double(std::numeric_limits<quint32>::max()) / Factor; }

std::vector<TCommandRow> TariffClearRows(const std::array<uint16_t, kTariffCount> &ResetRegisters, int ReadBack,
                                         TModelSet Models) {
  std::vector<TCommandRow> rows;
  // The loop index ties the row to its button: tariff 2 gets command 0x7A02, the question about
  // "valley" and the third reset register.
  for (int t = 0; t < kTariffCount; ++t)
    rows.push_back({.Command = kTariffClearCommand + t,
                    .Models = Models,
                    .Question = STariffConfirmClear.arg(TariffCaptions()[t].toLower()),
                    .Caption = SCaptionConfirm,
                    .Request = WriteRegistersText(ResetRegisters[size_t(t)], {kTariffDemandResetValue}),
                    .ReadBacks = {ReadBack}});
  return rows;
}

std::optional<TTariffDemandSpan> TariffDemandSpan(const TTariffEnergyFamily &Family, int Block) {
  // One tariff's records fill four words per demand row. With 3 rows that is 12 words, so a block
  // of 36 words holds 3 tariffs; the division drops an incomplete one. A family without demand
  // rows gives 0, and the test in the loop then prevents a division by zero.
  const int tariffWords = kTariffDemandRecordWords * int(Family.DemandRows.size());
  for (const TTariffDemandBlock &block : Family.DemandBlocks)
    if (block.Block == Block && tariffWords > 0)
      return TTariffDemandSpan{block.FirstTariff, block.Count / tariffWords};
  return std::nullopt;
}

std::array<QString, kTariffCount> TariffVarStems() {
  // The regular stems come first, then the entries with a different case are replaced by index.
  // The spelling matters because labels are looked up by exact name.
  std::array<QString, kTariffCount> stems = TariffStems(QStringLiteral("labelVAR"));
  stems[0] = QStringLiteral("labelVarSharp");
  stems[1] = QStringLiteral("labelVarPeak");
  return stems;
}

std::array<QString, kTariffCount> TariffVaStems() {
  std::array<QString, kTariffCount> stems = TariffStems(QStringLiteral("labelVA"));
  stems[0] = QStringLiteral("labelVaSharp");
  return stems;
}

std::array<QString, kTariffCount> TariffIaStems() {
  std::array<QString, kTariffCount> stems = TariffStems(QStringLiteral("labelIa"));
  stems[4] = QStringLiteral("labelIATotal");
  return stems;
}

// Takes the word count from the read itself, so TariffDemandSpan derives its tariffs from what is
// really requested.
TTariffDemandBlock TariffDemandBlockOf(int Block, const TRegisterRead &Read, int FirstTariff) {
  return {Block, Read.Count, FirstTariff};
}
