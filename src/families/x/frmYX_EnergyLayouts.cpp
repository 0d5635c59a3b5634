/*
 * Generates the readout tables of the energy pages from small lists of quantities and tariffs.
 * Each readout covers two registers, and its word offset follows from its place in those lists, so
 * the lists must keep the register order. The real-time layout walks one flat list, while both
 * tariff layouts go through TariffTable with different counts. Captions, object names and value
 * kinds come from the same entries, which keeps a label and its registers together.
 */
#include "families/x/frmYX_EnergyLayouts.h"

#include "families/x/KelVroXScaling.h"

namespace {

using K = TQuantityKind;

struct TEnergyQuantity {
  const char *Caption; // "Ep_imp"
  const char *Name;    // "Ep" or "Eq" ("" for Es), before the phase letter
  const char *Part;    // "_pos": after the phase letter
  TQuantityKind Kind;
};

// A tariff group's quantities in word order: Ep_imp, Ep_exp, Eq_imp, Eq_exp,
// then Es.
const TEnergyQuantity kTariffQuantities[] = {
    {"Ep_imp", "Ep", "_pos", K::ActiveEnergy}, {"Ep_exp", "Ep", "_neg", K::ActiveEnergy},
    {"Eq_imp", "Eq", "_L", K::ReactiveEnergy}, {"Eq_exp", "Eq", "_C", K::ReactiveEnergy},
    {"Es", "Es", "", K::ApparentEnergy},
};

struct TTariff {
  const char *Caption;
  const char *Part;
};
// Total stands last so that a phase table, which asks for four tariffs, simply stops before it.
const TTariff kEnergyTariffs[] = {
    {"Sharp", "spike"}, {"Peak", "peak"}, {"Valley", "valley"}, {"Normal", "usual"}, {"Total", "total"}};

// Word and Kind are captured by value, since the readout's function runs long after the loop that
// made it has ended. It passes empty ratios to QuantityText and ignores the window, so the ratio
// settings do not enter energy values.
TXReadout EnergyPair(const QString &Caption, const QString &Name, TKelVroXBlock Block, int Word, TQuantityKind Kind) {
  return XReadout(Caption, Name, Block, [Word, Kind](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
    return QuantityText(Kind, DWordAt(Words, Word), {});
  });
}

// Tariffs Count of the tariff layout: Quantities a group, Phase (none: the
// totals) in names and captions.
TXReadoutTable TariffTable(const QString &Prefix, QChar Phase, TKelVroXBlock Block, int Tariffs, int Quantities) {
  // A null QChar stands for the totals; the empty text then drops out of the object name, and the
  // caption leaves out its space too.
  const QString phase = Phase.isNull() ? QString() : QString(Phase);
  std::vector<TXReadoutGroup> groups;
  for (int t = 0; t < Tariffs; ++t) {
    const TTariff &tariff = kEnergyTariffs[t];
    TXReadoutGroup group{QString::fromLatin1(tariff.Caption), QStringLiteral("Panel_%1").arg(tariff.Part), {}};
    for (int q = 0; q < Quantities; ++q) {
      // Neither list is checked against the counts, so Tariffs and Quantities may each be at most
      // 5.
      const TEnergyQuantity &quantity = kTariffQuantities[q];
      const QString caption = QString::fromLatin1(quantity.Caption) + (phase.isEmpty() ? QString() : " " + phase) +
                              QStringLiteral(" (%1)").arg(tariff.Caption);
      // Es has an empty Part, so prefix MT with tariff Total gives "LabelMT_Es_total".
      const QString name = QStringLiteral("Label") + Prefix + QLatin1Char('_') + quantity.Name + phase + quantity.Part +
                           QLatin1Char('_') + tariff.Part;
      // Tariffs follow each other without gaps, and each value takes two words. Eq_imp of Valley
      // (t = 2, q = 2) starts at 2 * (5 * 2 + 2) = 24 in the totals, but at 2 * (4 * 2 + 2) = 20
      // in a phase table.
      group.Readouts.push_back(EnergyPair(caption, name, Block, 2 * (Quantities * t + q), quantity.Kind));
    }
    groups.push_back(std::move(group));
  }
  return XReadoutTable(std::move(groups), 3);
}

} // namespace

TXReadoutTable XRealTimeEnergyTable(TKelVroXBlock Block, const QString &Suffix) {
  struct TRow {
    const char *Caption;
    const char *Name;
    TQuantityKind Kind;
  };
  // The order is the register order, as the loop below only adds two words a row; Es, the ninth,
  // is read at word 16. A row inserted in the middle would shift all rows after it.
  static const TRow rows[] = {{"Ep_imp", "LabelEp_pos", K::ActiveEnergy},
                              {"Ep_exp", "LabelEp_neg", K::ActiveEnergy},
                              {"Eq_imp", "LabelEq_L", K::ReactiveEnergy},
                              {"Eq_exp", "LabelEq_C", K::ReactiveEnergy},
                              {"Ep_total", "LabelEp_total", K::ActiveEnergy},
                              {"Ep_net", "LabelEp_net", K::ActiveEnergy},
                              {"Eq_total", "LabelEq_total", K::ReactiveEnergy},
                              {"Eq_net", "LabelEq_net", K::ReactiveEnergy},
                              {"Es", "LabelEs", K::ApparentEnergy}};
  TXReadoutGroup group{QString(), QStringLiteral("PanelEnergy"), {}};
  int word = 0;
  for (const TRow &row : rows) {
    group.Readouts.push_back(
        EnergyPair(QString::fromLatin1(row.Caption), QString::fromLatin1(row.Name) + Suffix, Block, word, row.Kind));
    word += 2;
  }
  return XReadoutTable({std::move(group)});
}

TXReadoutTable XTariffTotalsTable(const QString &Prefix, TKelVroXBlock Block) {
  return TariffTable(Prefix, QChar(), Block, 5, 5);
}

TXReadoutTable XTariffPhaseTable(const QString &Prefix, QChar Phase, TKelVroXBlock Block) {
  // Four quantities stop before Es, which has no phase value in this layout.
  return TariffTable(Prefix, Phase, Block, 4, 4);
}
