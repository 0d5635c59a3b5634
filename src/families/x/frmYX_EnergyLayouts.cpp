#include "families/x/frmYX_EnergyLayouts.h"

#include "families/x/KelVroXScaling.h"

namespace {

using TEnergyFormat = QString (*)(const QVector<uint16_t> &, int);

struct TEnergyQuantity {
  const char *Caption; // "Ep_imp"
  const char *Kind;    // "Ep" or "Eq" ("" for Es), before the phase letter
  const char *Part;    // "_pos": after the phase letter
  TEnergyFormat Format;
};

// A tariff group's quantities in word order: Ep_imp, Ep_exp, Eq_imp, Eq_exp,
// then Es.
const TEnergyQuantity kTariffQuantities[] = {
    {"Ep_imp", "Ep", "_pos", KelVroX::FormatActiveEnergy}, {"Ep_exp", "Ep", "_neg", KelVroX::FormatActiveEnergy},
    {"Eq_imp", "Eq", "_L", KelVroX::FormatReactiveEnergy}, {"Eq_exp", "Eq", "_C", KelVroX::FormatReactiveEnergy},
    {"Es", "Es", "", KelVroX::FormatApparentEnergy},
};

struct TTariff {
  const char *Caption;
  const char *Part;
};
const TTariff kEnergyTariffs[] = {
    {"Sharp", "spike"}, {"Peak", "peak"}, {"Valley", "valley"}, {"Normal", "usual"}, {"Total", "total"}};

TXReadout EnergyPair(const QString &Caption, const QString &Name, TKelVroXBlock Block, int Word, TEnergyFormat Format) {
  return XReadout(Caption, Name, Block, [Word, Format](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
    return Format(Words, Word);
  });
}

// Tariffs Count of the tariff layout: Quantities a group, Phase (none: the
// totals) in names and captions.
TXReadoutTable TariffTable(const QString &Prefix, QChar Phase, TKelVroXBlock Block, int Tariffs, int Quantities) {
  const QString phase = Phase.isNull() ? QString() : QString(Phase);
  std::vector<TXReadoutGroup> groups;
  for (int t = 0; t < Tariffs; ++t) {
    const TTariff &tariff = kEnergyTariffs[t];
    TXReadoutGroup group{QString::fromLatin1(tariff.Caption), QStringLiteral("Panel_%1").arg(tariff.Part), {}};
    for (int q = 0; q < Quantities; ++q) {
      const TEnergyQuantity &quantity = kTariffQuantities[q];
      const QString caption = QString::fromLatin1(quantity.Caption) + (phase.isEmpty() ? QString() : " " + phase) +
                              QStringLiteral(" (%1)").arg(tariff.Caption);
      const QString name = QStringLiteral("Label") + Prefix + QLatin1Char('_') + quantity.Kind + phase + quantity.Part +
                           QLatin1Char('_') + tariff.Part;
      group.Readouts.push_back(EnergyPair(caption, name, Block, 2 * (Quantities * t + q), quantity.Format));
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
    TEnergyFormat Format;
  };
  static const TRow rows[] = {{"Ep_imp", "LabelEp_pos", KelVroX::FormatActiveEnergy},
                              {"Ep_exp", "LabelEp_neg", KelVroX::FormatActiveEnergy},
                              {"Eq_imp", "LabelEq_L", KelVroX::FormatReactiveEnergy},
                              {"Eq_exp", "LabelEq_C", KelVroX::FormatReactiveEnergy},
                              {"Ep_total", "LabelEp_total", KelVroX::FormatActiveEnergy},
                              {"Ep_net", "LabelEp_net", KelVroX::FormatActiveEnergy},
                              {"Eq_total", "LabelEq_total", KelVroX::FormatReactiveEnergy},
                              {"Eq_net", "LabelEq_net", KelVroX::FormatReactiveEnergy},
                              {"Es", "LabelEs", KelVroX::FormatApparentEnergy}};
  TXReadoutGroup group{QString(), QStringLiteral("PanelEnergy"), {}};
  int word = 0;
  for (const TRow &row : rows) {
    group.Readouts.push_back(
        EnergyPair(QString::fromLatin1(row.Caption), QString::fromLatin1(row.Name) + Suffix, Block, word, row.Format));
    word += 2;
  }
  return XReadoutTable({std::move(group)});
}

TXReadoutTable XTariffTotalsTable(const QString &Prefix, TKelVroXBlock Block) {
  return TariffTable(Prefix, QChar(), Block, 5, 5);
}

TXReadoutTable XTariffPhaseTable(const QString &Prefix, QChar Phase, TKelVroXBlock Block) {
  return TariffTable(Prefix, Phase, Block, 4, 4);
}
