#include "families/vq/KelvroVQDataLogFormat.h"

#include "families/common/TouTexts.h"
#include "families/vq/KelvroVQDataLog.h"
#include "families/vq/KelvroVQFormat.h"
#include "framework/RegisterWords.h"
#include "framework/ValueText.h"

#include <algorithm>

namespace {

namespace F = KelvroVQ;
using K = TQuantityKind;

// Register ranges of the 32-bit parameters: floats and 32-bit integers.
struct TWideRange {
  uint16_t First;
  uint16_t Last;
};
constexpr std::array<TWideRange, 4> kWideRanges{{{0x4000, 0x4058}, {0x4600, 0x4604}, {0x4349, 0x4380}, {0x4389, 0x4397}}};

// The suffix of a harmonic's number by its last digit.
constexpr const char *kOrdinalSuffixes[10] = {"th", "st", "nd", "rd", "th", "th", "th", "th", "th", "th"};

bool InRegisters(uint16_t Register, uint16_t First, uint16_t Last) { return Register >= First && Register <= Last; }

QString DataLogEnergyText(uint16_t Register, const uint16_t *Words, const TDataLogFormatContext &Context) {
  const bool reactive = Register == 0x404C || Register == 0x404E || Register == 0x4054 || Register == 0x4056;
  const K kind = Register == 0x4058 ? K::ApparentEnergy : reactive ? K::ReactiveEnergy : K::ActiveEnergy;
  return F::FormatMeterEnergy(kind, Words[0], Words[1], {.MeterEnergyReadingType = Context.MeterEnergyReadingType});
}

// A float as read, by the quantity table's float rule.
QString DataLogFloat(K Kind, uint16_t High, uint16_t Low) { return F::FormatFloatQuantity(Kind, High, Low, nullptr); }

// A word as the quantity table shows Kind, unscaled.
QString DataLogWord(K Kind, uint16_t Raw) { return QuantityText(Kind, Raw, {}); }

// The AO and AI values, two registers each: AO 21 at 0x4389 and 0x438B, AO
// 22 at 0x438D and 0x438F, AI 31 at 0x4391 and 0x4393, AI 32 at 0x4395 and
// 0x4397; each takes its unit from its own module's analog type.
QString DataLogAnalogText(uint16_t Register, const uint16_t *Words, const TDataLogFormatContext &Context) {
  // The types are held in the order AO 21, AI 31, AO 22, AI 32.
  static constexpr int kTypeOfModule[4] = {0, 2, 1, 3};
  const int module = (Register - 0x4389) / 4;
  const int32_t type = Context.AnalogTypes[size_t(kTypeOfModule[std::clamp(module, 0, 3)])];
  return F::FormatFloatAnalogValue(Words[0], Words[1], type == 0 || type == 1);
}

} // namespace

QString DataLogWindowStatusText(int Status) {
  switch (Status) {
  case kDataLogStatusFault: return QStringLiteral("Fault");
  case kDataLogStatusErasing: return QStringLiteral("Memory is being erased");
  case kDataLogStatusReady: return QStringLiteral("Memory is ready");
  default: return QStringLiteral("Normal");
  }
}

bool DataLogStatusStopsRead(int Status) {
  return Status == kDataLogStatusFault || Status == kDataLogStatusErasing || Status == kDataLogStatusReady;
}

TDataLogWindowHeader DataLogWindowHeader(const QVector<uint16_t> &Words) {
  TDataLogWindowHeader header;
  const int log = Words.value(0) >> 8;
  header.Log = log < kDataLogLogs ? log : -1;
  header.Records = Words.value(1) >> 8;
  header.Status = Words.value(1) & 0xFF;
  header.First = DWordAt(Words, 2);
  return header;
}

TDataLogStatus DataLogStatus(const QVector<uint16_t> &Words) {
  TDataLogStatus status;
  status.MaxRecords = DWordAt(Words, 0);
  status.UsedRecords = DWordAt(Words, 2);
  status.RecordSize = Words.value(4);
  status.FirstStamp = FormatPackedDateTime(Words.value(6), Words.value(7), Words.value(8));
  status.LastStamp = FormatPackedDateTime(Words.value(9), Words.value(10), Words.value(11));
  return status;
}

QStringList DataLogRecordCells(const uint16_t *Record) {
  return {QString::number(uint32_t(Record[0]) << 16 | Record[1]), FormatPackedDateTime(Record[2], Record[3], Record[4])};
}

QString FormatDataLogValue(uint16_t Register, const uint16_t *Words, const TDataLogFormatContext &Context) {
  const uint16_t high = Words[0];
  const uint16_t low = F::GetDataLogRegisterWidth(Register) == 2 ? Words[1] : 0;
  if (Register == 0x4000) return DataLogFloat(K::Frequency, high, low);
  if (InRegisters(Register, 0x4002, 0x4010)) return DataLogFloat(K::Voltage, high, low);
  if (InRegisters(Register, 0x4012, 0x401A) || InRegisters(Register, 0x4600, 0x4604))
    return DataLogFloat(K::Current, high, low);
  if (InRegisters(Register, 0x401C, 0x4022) || Register == 0x4042) return DataLogFloat(K::ActivePower, high, low);
  if (InRegisters(Register, 0x4024, 0x402A) || Register == 0x4044) return DataLogFloat(K::ReactivePower, high, low);
  if (InRegisters(Register, 0x402C, 0x4032) || Register == 0x4046) return DataLogFloat(K::ApparentPower, high, low);
  if (InRegisters(Register, 0x4034, 0x403A)) return DataLogFloat(K::PowerFactor, high, low);
  if (Register == 0x403C || Register == 0x403E) return DataLogFloat(K::Unbalance, high, low);
  if (Register == 0x4040) return DataLogFloat(K::LoadType, high, low);
  if (InRegisters(Register, 0x4048, 0x4058)) return DataLogEnergyText(Register, Words, Context);
  if (Register == 0x4082 || Register == 0x40A4 || Register == 0x40C6) return DataLogWord(K::CrestFactor, high);
  if (Register == 0x40E8 || Register == 0x4109 || Register == 0x412A) return DataLogWord(K::KFactor, high);
  if (InRegisters(Register, 0x405A, 0x412A) || InRegisters(Register, 0x4500, 0x45BF))
    return DataLogWord(K::HarmonicPercent, high);
  if (InRegisters(Register, 0x4294, 0x4299)) return FixedText(SignedWord(high) / 10.0, 1);
  if (InRegisters(Register, 0x429A, 0x429F)) return FixedText(SignedWord(high) / 1000.0, 3);
  if (InRegisters(Register, 0x42A0, 0x42A8)) return DataLogWord(K::Angle, high);
  if (InRegisters(Register, 0x4349, 0x4380)) return F::FormatCounter(high, low);
  if (InRegisters(Register, 0x4381, 0x4388)) return QString::number(high);
  if (InRegisters(Register, 0x4389, 0x4397)) return DataLogAnalogText(Register, Words, Context);
  return {};
}

QString StripUnit(const QString &Text) {
  QString text = Text.trimmed();
  if (text.size() <= 1) return text;
  while (!text.isEmpty() && !text.back().isDigit()) text.chop(1);
  return text;
}

namespace KelvroVQ {

int GetDataLogRegisterWidth(uint16_t Register) {
  for (const TWideRange &range : kWideRanges)
    if (InRegisters(Register, range.First, range.Last)) return 2;
  return 1;
}

QString HarmonicOrdinalText(int Harmonic) {
  return QString::number(Harmonic) + QLatin1String(kOrdinalSuffixes[Harmonic % 10]);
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
