#include "families/vq/KelvroVQDataLogFormat.h"

#include "families/common/TouTexts.h"
#include "families/vq/KelvroVQDataLog.h"
#include "families/vq/KelvroVQFormat.h"
#include "families/vq/KelvroVQRegisters.h"
#include "framework/RegisterWords.h"
#include "framework/ValueText.h"

#include <algorithm>

namespace {

namespace F = KelvroVQ;
using K = TQuantityKind;

// The suffix of a harmonic's number by its last digit.
constexpr const char *kOrdinalSuffixes[10] = {"th", "st", "nd", "rd", "th", "th", "th", "th", "th", "th"};

bool InRegisters(uint16_t Register, uint16_t First, uint16_t Last) { return Register >= First && Register <= Last; }

// A float as read, by the quantity table's float rule.
QString DataLogFloat(K Kind, uint16_t High, uint16_t Low) { return F::FormatFloatQuantity(Kind, High, Low, nullptr); }

// A word as the quantity table shows Kind, unscaled.
QString DataLogWord(K Kind, uint16_t Raw) { return QuantityText(Kind, Raw, {}); }

// An AO or AI value, two registers, Offset registers from AO 21's: AO 21
// and AO 22, AI 31 and AI 32 four registers each; each takes its unit from
// its own module's analog type.
QString DataLogAnalogText(int Offset, const uint16_t *Words, const TDataLogFormatContext &Context) {
  // The types are held in the order AO 21, AI 31, AO 22, AI 32.
  static constexpr int kTypeOfModule[4] = {0, 2, 1, 3};
  const int32_t type = Context.AnalogTypes[size_t(kTypeOfModule[std::clamp(Offset / 4, 0, 3)])];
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
  using V = TKelvroVQLogValue;
  const uint16_t high = Words[0];
  const uint16_t low = F::GetDataLogRegisterWidth(Register) == 2 ? Words[1] : 0;
  for (const TKelvroVQLogRegisters &row : KelvroVQLogRegisters::kRows) {
    if (!InRegisters(Register, row.First, row.Last)) continue;
    switch (row.Value) {
    case V::Float: return DataLogFloat(row.Kind, high, low);
    case V::Energy:
      return F::FormatMeterEnergy(row.Kind, high, low, {.MeterEnergyReadingType = Context.MeterEnergyReadingType});
    case V::Word: return DataLogWord(row.Kind, high);
    case V::SignedTenths: return FixedText(SignedWord(high) / 10.0, 1);
    case V::SignedThousandths: return FixedText(SignedWord(high) / 1000.0, 3);
    case V::Counter: return F::FormatCounter(high, low);
    case V::Number: return QString::number(high);
    case V::Analog: return DataLogAnalogText(Register - row.First, Words, Context);
    }
  }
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
  for (const auto &[first, last] : KelvroVQLogRegisters::kWide)
    if (InRegisters(Register, first, last)) return 2;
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
