// Every family's text and CSV log templates head the columns of a record in
// the order its family logs the values: column n after "Time" names the
// quantity the family writes as value n (the orders of the families' logging
// arrays), so a template that has the right count but swaps or repeats a
// name is caught, as is one with a column too many or too few.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// "<Phase> H<order>(%)" for each phase and each order First to Last.
QStringList TemplateSpectrum(const QStringList &Phases, int First, int Last) {
  QStringList names;
  for (const QString &phase : Phases)
    for (int order = First; order <= Last; ++order) names << QStringLiteral("%1 H%2(%)").arg(phase).arg(order);
  return names;
}

// Volts, currents, powers and power factors of the four-wire families, in
// their logging order; PowerFactor names the power factor columns.
QStringList TemplateRealTime(const QString &PowerFactor) {
  return QStringList{"Volts AN(V)", "Volts BN(V)", "Volts CN(V)", "Volts LN Average(V)", "Volts AB(V)", "Volts BC(V)",
                     "Volts CA(V)", "Volts LL Average(V)", "I A(A)", "I B(A)", "I C(A)", "I Average(A)",
                     "Watt A(kW)", "Watt B(kW)", "Watt C(kW)", "Watt Total(kW)", "VAR A(kvar)", "VAR B(kvar)",
                     "VAR C(kvar)", "VAR Total(kvar)", "VA A(kVA)", "VA B(kVA)", "VA C(kVA)", "VA Total(kVA)"} +
         QStringList{PowerFactor + " A", PowerFactor + " B", PowerFactor + " C", PowerFactor + " Total"} +
         QStringList{"Frequency(Hz)", "I N(A)", "Unbalance V(%)", "Unbalance I(%)"};
}

// THD of the phases and averages, then odd and even THD, THFF and crest
// factor of each voltage, then odd and even THD and K factor of each current.
QStringList TemplateThd(const QStringList &Totals, const QStringList &Voltages, const QStringList &Currents) {
  QStringList names = Totals;
  for (const QString &v : Voltages)
    names << "Odd THD " + v + "(%)" << "Even THD " + v + "(%)" << "THFF " + v + "(%)" << "Crest Factor " + v;
  for (const QString &i : Currents) names << "Odd THD " + i + "(%)" << "Even THD " + i + "(%)" << "K Factor " + i;
  return names;
}

const QStringList kTemplateEnergy9{"Ep_imp(kWh)",   "Ep_exp(kWh)", "Eq_imp(kvarh)", "Eq_exp(kvarh)", "Es(kVAh)",
                                   "Ep_total(kWh)", "Ep_net(kWh)", "Eq_total(kvarh)", "Eq_net(kvarh)"};

QStringList TemplateDiChannels() {
  QStringList names;
  // Modules 11 (6 inputs), 21, 31 (4 each), then 12 (6), 22, 32 (4 each).
  for (const char *slot : {"1", "2"})
    for (const auto &[module, inputs] : {std::pair{"1", 6}, std::pair{"2", 4}, std::pair{"3", 4}})
      for (int n = 1; n <= inputs; ++n) names << QStringLiteral("DI %1%2%3").arg(QLatin1String(module), QLatin1String(slot)).arg(n);
  return names;
}

QStringList TemplateTariffEnergy() {
  QStringList names;
  for (const char *tariff : {"Sharp", "Peak", "Valley", "Normal", "Total"})
    for (const char *quantity : {"Ep_imp(kWh)", "Ep_exp(kWh)", "Eq_imp(kvarh)", "Eq_exp(kvarh)", "Es(kVAh)"})
      names << QLatin1String(tariff) + QLatin1Char(' ') + QLatin1String(quantity);
  return names;
}

// The five totals, then each quantity for phases A, B and C.
QStringList TemplateSjEnergy() {
  const QStringList totals = kTemplateEnergy9.mid(0, 5);
  QStringList names = totals;
  for (const QString &total : totals) {
    const qsizetype unit = total.indexOf(QLatin1Char('('));
    for (const char *phase : {"A", "B", "C"})
      names << total.left(unit) + QLatin1Char(' ') + QLatin1String(phase) + total.mid(unit);
  }
  return names;
}

struct TTemplateHeader {
  QString Template; // "Mon_Kelvro.Real-Time"
  QStringList Values;
};

QList<TTemplateHeader> ExpectedTemplateHeaders() {
  const QStringList abc{"Va", "Vb", "Vc"}, iabc{"Ia", "Ib", "Ic"};
  const QStringList lThd{"THD Volts AN/AB(%)", "THD Volts BN/CA(%)", "THD Volts CN/BC(%)",
                         "THD I A(%)",         "THD I B(%)",         "THD I C(%)"};
  const QStringList classicThdTotals{"THD Va(%)", "THD Vb(%)", "THD Vc(%)", "THD V Average(%)",
                                     "THD Ia(%)", "THD Ib(%)", "THD Ic(%)", "THD I Average(%)"};
  const QStringList xThdTotals{"THD Volts AN/AB(%)", "THD Volts BN/CA(%)", "THD Volts CN/BC(%)", "THD Volts Average(%)",
                               "THD I A(%)",         "THD I B(%)",         "THD I C(%)",         "THD I Average(%)"};
  QStringList lRealTime = TemplateRealTime("PF");
  // The -L family logs neither average voltage nor average current.
  for (const char *average : {"Volts LN Average(V)", "Volts LL Average(V)", "I Average(A)"}) lRealTime.removeOne(average);
  const QStringList xDemand{"Delivered Watt A(kW)",     "Received Watt A(kW)",      "Delivered VAR A(kvar)",
                            "Received VAR A(kvar)",     "Delivered Watt B(kW)",     "Received Watt B(kW)",
                            "Delivered VAR B(kvar)",    "Received VAR B(kvar)",     "Delivered Watt C(kW)",
                            "Received Watt C(kW)",      "Delivered VAR C(kvar)",    "Received VAR C(kvar)",
                            "Delivered Watt Total(kW)", "Received Watt Total(kW)",  "Delivered VAR Total(kvar)",
                            "Received VAR Total(kvar)", "VA Total(kVA)",            "Pred. Del. Watt Total(kW)",
                            "Pred. Rec. Watt Total(kW)", "Pred. Del. VAR Total(kvar)", "Pred. Rec. VAR Total(kvar)",
                            "Pred. VA Total(kVA)",      "I A(A)",                   "I B(A)",
                            "I C(A)",                   "I Average(A)"};
  const QStringList demand6{"Dmd Watt Total(kW)", "Dmd VAR Total(kvar)", "Dmd VA Total(kVA)",
                            "Dmd I A(A)",         "Dmd I B(A)",          "Dmd I C(A)"};
  return {
      {"Mon_Device.EP_IMP", {"Sum"}},
      {"Mon_Device.EP_EXP", {"Sum"}},
      {"Mon_Device.EP_TOTAL", {"Sum"}},
      {"Mon_Device.DMD_P", {"Sum"}},
      {"Mon_Kelvro-L.Real-Time", lRealTime},
      {"Mon_Kelvro-L.Demand", demand6},
      {"Mon_Kelvro-L.Energy", kTemplateEnergy9.mid(0, 5)},
      {"Mon_Kelvro-L.THD", lThd},
      {"Mon_Kelvro-L.VHS", TemplateSpectrum(abc, 2, 25)},
      {"Mon_Kelvro-L.IHS", TemplateSpectrum(iabc, 2, 25)},
      {"Mon_Kelvro.Real-Time", TemplateRealTime("PF")},
      {"Mon_Kelvro.Demand", demand6.mid(0, 3)},
      {"Mon_Kelvro.Energy", kTemplateEnergy9.mid(0, 4) + kTemplateEnergy9.mid(5)},
      {"Mon_Kelvro.THD", TemplateThd(classicThdTotals, abc, iabc)},
      {"Mon_Kelvro.VHS", TemplateSpectrum(abc, 2, 31)},
      {"Mon_Kelvro.IHS", TemplateSpectrum(iabc, 2, 31)},
      {"Mon_Quvex200.Real-Time", {"Voltage(V)", "Current(A)", "Power(kW)"}},
      {"Mon_Quvex200.Energy", {"E_imp(kWh)", "E_exp(kWh)", "E_total(kWh)", "E_net(kWh)"}},
      {"Mon_KelvroVQ.Real-Time", TemplateRealTime("PF")},
      {"Mon_KelvroVQ.Demand", demand6},
      {"Mon_KelvroVQ.Energy", kTemplateEnergy9},
      {"Mon_KelvroVQ.Energy(TOU)", TemplateTariffEnergy()},
      {"Mon_KelvroVQ.PulseInput", TemplateDiChannels()},
      {"Mon_KelvroVQ.Counter", TemplateDiChannels()},
      {"Mon_KelvroVQ.AnalogInput", {"AI 311", "AI 312", "AI 321", "AI 322"}},
      {"Mon_KelvroVQ.THD", TemplateThd(classicThdTotals, abc, iabc)},
      {"Mon_KelvroVQ.VHS", TemplateSpectrum(abc, 2, 31)},
      {"Mon_KelvroVQ.IHS", TemplateSpectrum(iabc, 2, 31)},
      {"Mon_KelvroVQ.VHS32", TemplateSpectrum(abc, 32, 63)},
      {"Mon_KelvroVQ.IHS32", TemplateSpectrum(iabc, 32, 63)},
      // The reference phase's own angle (0) first in each diagram: V BN, V CN,
      // I A, I B, I C against V AN, then V BC, I A, I B, I C against V AB.
      {"Mon_KelvroVQ.PhaseAngle",
       {"Angle Va-Va(deg)", "Angle Va-Vb(deg)", "Angle Va-Vc(deg)", "Angle Va-Ia(deg)", "Angle Va-Ib(deg)",
        "Angle Va-Ic(deg)", "Angle Vab-Vab(deg)", "Angle Vab-Vbc(deg)", "Angle Vab-Ia(deg)", "Angle Vab-Ib(deg)",
        "Angle Vab-Ic(deg)"}},
      // SJ: voltages and powers switch unit within a column (V or kV, kW or
      // MW); VA A to C come before VA Total, and three values stay unused.
      {"Mon_Kelvro-SJ.Real-Time",
       {"Volts AN(V/kV)", "Volts BN(V/kV)", "Volts CN(V/kV)", "Volts AB(V/kV)", "Volts BC(V/kV)", "Volts CA(V/kV)",
        "I A(A)", "I B(A)", "I C(A)", "Watt A(kW/MW)", "Watt B(kW/MW)", "Watt C(kW/MW)", "Watt Total(kW/MW)",
        "VAR A(kvar/Mvar)", "VAR B(kvar/Mvar)", "VAR C(kvar/Mvar)", "VAR Total(kvar/Mvar)", "VA A(kVA/MVA)",
        "VA B(kVA/MVA)", "VA C(kVA/MVA)", "VA Total(kVA/MVA)", "PF A", "PF B", "PF C", "PF Total", "Frequency(Hz)",
        "I N(A)", "Unbalance V(%)", "Unbalance I(%)", "Not used", "Not used", "Not used"}},
      {"Mon_Kelvro-SJ.Demand",
       {"Dmd Watt Total(kW/MW)", "Dmd VAR Total(kvar/Mvar)", "Dmd VA Total(kVA/MVA)", "Dmd I A(A)", "Dmd I B(A)",
        "Dmd I C(A)"}},
      {"Mon_Kelvro-SJ.Energy", TemplateSjEnergy()},
      {"Mon_Kelvro-SJ.Energy(TOU)", TemplateTariffEnergy()},
      {"Mon_Kelvro-SJ.PulseInput", {"DI1", "DI2", "DI3", "DI4"}},
      {"Mon_Kelvro-SJ.Counter", {"DI1 Counter", "DI2 Counter", "DI3 Counter", "DI4 Counter"}},
      {"Mon_Kelvro-X.Real-Time", TemplateRealTime("Pwr Factor")},
      {"Mon_Kelvro-X.Demand", xDemand},
      {"Mon_Kelvro-X.Energy", kTemplateEnergy9},
      {"Mon_Kelvro-X.THD", TemplateThd(xThdTotals, {"V A", "V B", "V C"}, {"I A", "I B", "I C"})},
      {"Mon_Kelvro-X.VHS", TemplateSpectrum(abc, 2, 31)},
      {"Mon_Kelvro-X.IHS", TemplateSpectrum(iabc, 2, 31)},
  };
}

TEST(LogTemplateHeaders, EveryTemplateNamesItsFamilysValuesInTheOrderTheyAreLogged) {
  for (const TTemplateHeader &expected : ExpectedTemplateHeaders())
    for (const auto &[extension, separator] : {std::pair{".txtt", '\t'}, std::pair{".csvt", ','}}) {
      const QString name = QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL/") + expected.Template + extension;
      SCOPED_TRACE(name.toStdString());
      QFile file(name);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray text = file.readAll();
      ASSERT_TRUE(text.endsWith("\r\n"));
      const QStringList columns = QString::fromUtf8(text.chopped(2)).split(QLatin1Char(separator));
      EXPECT_EQ(columns.first(), "Time");
      const QStringList names = columns.mid(1);
      EXPECT_EQ(names.size(), expected.Values.size());
      for (qsizetype i = 0; i < std::max(names.size(), expected.Values.size()); ++i)
        EXPECT_EQ(names.value(i), expected.Values.value(i)) << "value " << i;
    }
}

// The table above covers every template the program ships.
TEST(LogTemplateHeaders, TheTableCoversEveryShippedTemplate) {
  QStringList covered;
  for (const TTemplateHeader &expected : ExpectedTemplateHeaders()) covered << expected.Template;
  QDir folder(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL"));
  for (const QString &file : folder.entryList({"*.txtt", "*.csvt"}, QDir::Files))
    EXPECT_TRUE(covered.contains(file.chopped(5))) << file.toStdString();
}

} // namespace
