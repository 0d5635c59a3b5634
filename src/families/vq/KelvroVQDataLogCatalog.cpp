#include "families/vq/KelvroVQDataLogCatalog.h"

#include <QHash>

#include <array>

namespace KelvroVQ {

namespace {

using TParameters = QVector<TDataLogParameter>;

// The group list's texts, in group order.
const QStringList kGroupTexts{"Real-Time Metering",   "Demand",
                              "Energy",               "THD",
                              "Harmonic Volts AN/AB", "Harmonic Volts BN/CA",
                              "Harmonic Volts CN/BC", "Harmonic I A",
                              "Harmonic I B",         "Harmonic I C",
                              "Sequence Component",   "Phase Angles",
                              "DI Counter",           "AO/AI Raw Value",
                              "AO/AI Value"};

// Named parameters of Group from First, Step registers apart (2 for the
// 32-bit values), in list order.
struct TRun {
  int Group;
  uint16_t First;
  int Step;
  QStringList Names;
};
const TRun kRuns[] = {
    {0, 0x4000, 2, {"Frequency", "Volts AN", "Volts BN", "Volts CN", "Volts LN Average", "Volts AB", "Volts BC",
                    "Volts CA", "Volts LL Average", "I A", "I B", "I C", "I Average", "I N", "Watt A", "Watt B",
                    "Watt C", "Watt Total", "VAR A", "VAR B", "VAR C", "VAR Total", "VA A", "VA B", "VA C",
                    "VA Total", "Pwr Factor A", "Pwr Factor B", "Pwr Factor C", "Pwr Factor Total", "Unbalance V",
                    "Unbalance I", "Load Type"}},
    {1, 0x4042, 2, {"Dmd Watt Total", "Dmd VAR Total", "Dmd VA Total"}},
    {1, 0x4600, 2, {"Dmd I A", "Dmd I B", "Dmd I C"}},
    {2, 0x4048, 2, {"Ep_imp", "Ep_exp", "Eq_imp", "Eq_exp", "Ep_total", "Ep_net", "Eq_total", "Eq_net", "Es"}},
    {3, 0x405A, 1, {"THD Volts AN/AB", "THD Volts BN/CA", "THD Volts CN/BC", "THD Volts Average", "THD I A",
                    "THD I B", "THD I C", "THD I Average"}},
    {3, 0x4080, 1, {"Odd THD V A", "Even THD V A", "Crest Factor V A", "THFF V A"}},
    {3, 0x40A2, 1, {"Odd THD V B", "Even THD V B", "Crest Factor V B", "THFF V B"}},
    {3, 0x40C4, 1, {"Odd THD V C", "Even THD V C", "Crest Factor V C", "THFF V C"}},
    {3, 0x40E6, 1, {"Odd THD I A", "Even THD I A", "K Factor I A"}},
    {3, 0x4107, 1, {"Odd THD I B", "Even THD I B", "K Factor I B"}},
    {3, 0x4128, 1, {"Odd THD I C", "Even THD I C", "K Factor I C"}},
    {10, 0x4294, 1, {"Pos. Sequence Ua_R", "Pos. Sequence Ua_I", "Neg. Sequence Ua_R", "Neg. Sequence Ua_I",
                     "Zero Sequence Ua_R", "Zero Sequence Ua_I", "Pos. Sequence Ia_R", "Pos. Sequence Ia_I",
                     "Neg. Sequence Ia_R", "Neg. Sequence Ia_I", "Zero Sequence Ia_R", "Zero Sequence Ia_I"}},
    {11, 0x42A0, 1, {"Ph Angle V BN (V AN)", "Ph Angle V CN (V AN)", "Ph Angle I A (V AN)", "Ph Angle I B (V AN)",
                     "Ph Angle I C (V AN)", "Ph Angle V BC (V AB)", "Ph Angle I A (V AB)", "Ph Angle I B (V AB)",
                     "Ph Angle I C (V AB)"}},
};

// Harmonics 2 to 63 of one channel: the 2nd to the 31st from Low, the 32nd
// on from High, named "Harmonic <channel> <h><suffix>".
struct THarmonics {
  int Group;
  const char *Channel;
  uint16_t Low;
  uint16_t High;
};
constexpr THarmonics kHarmonics[] = {
    {4, "V A", 0x4062, 0x4500}, {5, "V B", 0x4084, 0x4520}, {6, "V C", 0x40A6, 0x4540},
    {7, "I A", 0x40C8, 0x4560}, {8, "I B", 0x40E9, 0x4580}, {9, "I C", 0x410A, 0x45A0},
};
constexpr int kFirstHarmonic = 2, kLastHarmonic = 63, kLastLowHarmonic = 31;
// The suffix goes by the last digit alone ("11st", "12nd"), as the meter's
// software has always named them, so entries saved before match.
constexpr const char *kHarmonicSuffixes[10] = {"th", "st", "nd", "rd", "th", "th", "th", "th", "th", "th"};

// Numbered channels of the I/O modules from First, Step registers apart:
// "<prefix> <module><input><suffix>", inputs 1 to the module's count.
struct TModuleChannels {
  int Module;
  int Inputs;
};
struct TChannels {
  int Group;
  const char *Prefix;
  QVector<TModuleChannels> Modules;
  const char *Suffix;
  uint16_t First;
  int Step;
};
const TChannels kIoChannels[] = {
    {12, "DI", {{11, 6}, {21, 4}, {31, 4}, {12, 6}, {22, 4}, {32, 4}}, "", 0x4349, 2},
    {13, "AO", {{21, 2}, {22, 2}}, " Raw Value", 0x4381, 1},
    {13, "AI", {{31, 2}, {32, 2}}, " Raw Value", 0x4385, 1},
    {14, "AO", {{21, 2}, {22, 2}}, " Value", 0x4389, 2},
    {14, "AI", {{31, 2}, {32, 2}}, " Value", 0x4391, 2},
};

struct TCatalog {
  std::array<TParameters, kDataLogGroupCount> Groups;
  QHash<uint16_t, QString> Names;
};

// The groups as the tables above declare them.
TCatalog BuildCatalog() {
  TCatalog catalog;
  auto &g = catalog.Groups;
  for (const TRun &run : kRuns)
    for (int k = 0; k < run.Names.size(); ++k) g[size_t(run.Group)].append({run.Names[k], uint16_t(run.First + k * run.Step)});
  for (const THarmonics &channel : kHarmonics)
    for (int h = kFirstHarmonic; h <= kLastHarmonic; ++h)
      g[size_t(channel.Group)].append(
          {QStringLiteral("Harmonic %1 %2%3")
               .arg(QLatin1String(channel.Channel))
               .arg(h)
               .arg(QLatin1String(kHarmonicSuffixes[h % 10])),
           uint16_t(h <= kLastLowHarmonic ? channel.Low + h - kFirstHarmonic : channel.High + h - kLastLowHarmonic - 1)});
  for (const TChannels &channels : kIoChannels) {
    int address = channels.First;
    for (const TModuleChannels &module : channels.Modules)
      for (int input = 1; input <= module.Inputs; ++input, address += channels.Step)
        g[size_t(channels.Group)].append({QStringLiteral("%1 %2%3")
                                              .arg(QLatin1String(channels.Prefix))
                                              .arg(module.Module * 10 + input)
                                              .arg(QLatin1String(channels.Suffix)),
                                          uint16_t(address)});
  }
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

QStringList DataLogGroupTexts() { return kGroupTexts; }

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

std::optional<uint16_t> DataLogEntryRegister(const QString &Entry) {
  const qsizetype colon = Entry.indexOf(QStringLiteral(": "));
  if (colon < 0) return std::nullopt;
  bool ok = false;
  const uint16_t reg = uint16_t(Entry.left(colon).toUInt(&ok, 16));
  if (!ok || GetDataLogParameterName(reg) != Entry.mid(colon + 2)) return std::nullopt;
  return reg;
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
