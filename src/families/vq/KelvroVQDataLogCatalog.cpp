#include "families/vq/KelvroVQDataLogCatalog.h"

#include <QHash>

#include <array>
#include <initializer_list>

namespace KelvroVQ {

namespace {

using TParameters = QVector<TDataLogParameter>;

// Names from First, one register apart, or Step apart for 32-bit values.
void AddRun(TParameters &Group, uint16_t First, std::initializer_list<const char *> Names, int Step = 1) {
  int address = First;
  for (const char *name : Names) {
    Group.append({QString::fromLatin1(name), uint16_t(address)});
    address += Step;
  }
}

// Harmonics 2 to 63 of one channel; the 2nd to the 31st from Low, the 32nd on
// from High. The suffix goes by the last digit alone ("11st", "12nd"), as
// the meter's software has always named them, so entries saved before match.
TParameters Harmonics(const char *Channel, uint16_t Low, uint16_t High) {
  static const std::array<const char *, 10> suffixes{"th", "st", "nd", "rd", "th", "th", "th", "th", "th", "th"};
  TParameters group;
  for (int h = 2; h <= 63; ++h) {
    const QString name = QStringLiteral("Harmonic %1 %2%3").arg(QLatin1String(Channel)).arg(h).arg(QLatin1String(suffixes[h % 10]));
    group.append({name, uint16_t(h <= 31 ? Low + h - 2 : High + h - 32)});
  }
  return group;
}

// Numbered channels of the I/O modules: "DI 111" to "DI 116" and so on.
void AddChannels(TParameters &Group, const char *Prefix, std::initializer_list<std::pair<int, int>> Modules,
                 const char *Suffix, uint16_t First, int Step) {
  int address = First;
  for (const auto &[module, count] : Modules)
    for (int input = 1; input <= count; ++input) {
      Group.append({QStringLiteral("%1 %2%3").arg(QLatin1String(Prefix)).arg(module * 10 + input).arg(QLatin1String(Suffix)),
                    uint16_t(address)});
      address += Step;
    }
}

struct TCatalog {
  std::array<TParameters, kDataLogGroupCount> Groups;
  QHash<uint16_t, QString> Names;
};

TCatalog BuildCatalog() {
  TCatalog catalog;
  auto &g = catalog.Groups;
  AddRun(g[0], 0x4000,
         {"Frequency", "Volts AN", "Volts BN", "Volts CN", "Volts LN Average", "Volts AB", "Volts BC", "Volts CA",
          "Volts LL Average", "I A", "I B", "I C", "I Average", "I N", "Watt A", "Watt B", "Watt C", "Watt Total",
          "VAR A", "VAR B", "VAR C", "VAR Total", "VA A", "VA B", "VA C", "VA Total", "Pwr Factor A", "Pwr Factor B",
          "Pwr Factor C", "Pwr Factor Total", "Unbalance V", "Unbalance I", "Load Type"},
         2);
  AddRun(g[1], 0x4042, {"Dmd Watt Total", "Dmd VAR Total", "Dmd VA Total"}, 2);
  AddRun(g[1], 0x4600, {"Dmd I A", "Dmd I B", "Dmd I C"}, 2);
  AddRun(g[2], 0x4048, {"Ep_imp", "Ep_exp", "Eq_imp", "Eq_exp", "Ep_total", "Ep_net", "Eq_total", "Eq_net", "Es"}, 2);
  AddRun(g[3], 0x405A,
         {"THD Volts AN/AB", "THD Volts BN/CA", "THD Volts CN/BC", "THD Volts Average", "THD I A", "THD I B",
          "THD I C", "THD I Average"});
  AddRun(g[3], 0x4080, {"Odd THD V A", "Even THD V A", "Crest Factor V A", "THFF V A"});
  AddRun(g[3], 0x40A2, {"Odd THD V B", "Even THD V B", "Crest Factor V B", "THFF V B"});
  AddRun(g[3], 0x40C4, {"Odd THD V C", "Even THD V C", "Crest Factor V C", "THFF V C"});
  AddRun(g[3], 0x40E6, {"Odd THD I A", "Even THD I A", "K Factor I A"});
  AddRun(g[3], 0x4107, {"Odd THD I B", "Even THD I B", "K Factor I B"});
  AddRun(g[3], 0x4128, {"Odd THD I C", "Even THD I C", "K Factor I C"});
  g[4] = Harmonics("V A", 0x4062, 0x4500);
  g[5] = Harmonics("V B", 0x4084, 0x4520);
  g[6] = Harmonics("V C", 0x40A6, 0x4540);
  g[7] = Harmonics("I A", 0x40C8, 0x4560);
  g[8] = Harmonics("I B", 0x40E9, 0x4580);
  g[9] = Harmonics("I C", 0x410A, 0x45A0);
  AddRun(g[10], 0x4294,
         {"Pos. Sequence Ua_R", "Pos. Sequence Ua_I", "Neg. Sequence Ua_R", "Neg. Sequence Ua_I",
          "Zero Sequence Ua_R", "Zero Sequence Ua_I", "Pos. Sequence Ia_R", "Pos. Sequence Ia_I",
          "Neg. Sequence Ia_R", "Neg. Sequence Ia_I", "Zero Sequence Ia_R", "Zero Sequence Ia_I"});
  AddRun(g[11], 0x42A0,
         {"Ph Angle V BN (V AN)", "Ph Angle V CN (V AN)", "Ph Angle I A (V AN)", "Ph Angle I B (V AN)",
          "Ph Angle I C (V AN)", "Ph Angle V BC (V AB)", "Ph Angle I A (V AB)", "Ph Angle I B (V AB)",
          "Ph Angle I C (V AB)"});
  AddChannels(g[12], "DI", {{11, 6}, {21, 4}, {31, 4}, {12, 6}, {22, 4}, {32, 4}}, "", 0x4349, 2);
  AddChannels(g[13], "AO", {{21, 2}, {22, 2}}, " Raw Value", 0x4381, 1);
  AddChannels(g[13], "AI", {{31, 2}, {32, 2}}, " Raw Value", 0x4385, 1);
  AddChannels(g[14], "AO", {{21, 2}, {22, 2}}, " Value", 0x4389, 2);
  AddChannels(g[14], "AI", {{31, 2}, {32, 2}}, " Value", 0x4391, 2);
  for (const TParameters &group : catalog.Groups)
    for (const TDataLogParameter &parameter : group) catalog.Names.insert(parameter.Register, parameter.Name);
  return catalog;
}

const TCatalog &Catalog() {
  static const TCatalog catalog = BuildCatalog();
  return catalog;
}

// Register ranges of the 32-bit parameters: floats and 32-bit integers.
struct TRange {
  uint16_t First;
  uint16_t Last;
};
constexpr std::array<TRange, 4> kWideRanges{{{0x4000, 0x4058}, {0x4600, 0x4604}, {0x4349, 0x4380}, {0x4389, 0x4397}}};

} // namespace

QStringList DataLogGroupTexts() {
  return {QStringLiteral("Real-Time Metering"),   QStringLiteral("Demand"),
          QStringLiteral("Energy"),               QStringLiteral("THD"),
          QStringLiteral("Harmonic Volts AN/AB"), QStringLiteral("Harmonic Volts BN/CA"),
          QStringLiteral("Harmonic Volts CN/BC"), QStringLiteral("Harmonic I A"),
          QStringLiteral("Harmonic I B"),         QStringLiteral("Harmonic I C"),
          QStringLiteral("Sequence Component"),   QStringLiteral("Phase Angles"),
          QStringLiteral("DI Counter"),           QStringLiteral("AO/AI Raw Value"),
          QStringLiteral("AO/AI Value")};
}

const QVector<TDataLogParameter> &DataLogGroupParameters(int Group) {
  static const TParameters none;
  return Group >= 0 && Group < kDataLogGroupCount ? Catalog().Groups[size_t(Group)] : none;
}

uint16_t GetDataLogParameterRegister(int Group, int Item) {
  const TParameters &group = DataLogGroupParameters(Group);
  return Item >= 0 && Item < group.size() ? group[Item].Register : 0;
}

QString GetDataLogParameterName(uint16_t Register) { return Catalog().Names.value(Register); }

int GetDataLogRegisterWidth(uint16_t Register) {
  for (const TRange &range : kWideRanges)
    if (Register >= range.First && Register <= range.Last) return 2;
  return 1;
}

QString DataLogListEntry(uint16_t Register) {
  const QString name = Register == 0 ? QString() : GetDataLogParameterName(Register);
  if (name.isEmpty()) return {};
  return QStringLiteral("%1: ").arg(Register, 4, 16, QLatin1Char('0')).toUpper() + name;
}

void AddDataLogListEntry(QStringList &List, uint16_t Register) {
  const QString entry = DataLogListEntry(Register);
  if (!entry.isEmpty()) List.append(entry);
}

QString StringsToSemicolonText(const QStringList &Lines) {
  QString text;
  for (const QString &line : Lines) text += line + QLatin1Char(';');
  return text;
}

QStringList SemicolonTextToStrings(const QString &Text) {
  QStringList lines = Text.split(QLatin1Char(';'));
  // The piece after the last ";" (empty when the text ends with one) has no end mark.
  lines.removeLast();
  return lines;
}

} // namespace KelvroVQ
