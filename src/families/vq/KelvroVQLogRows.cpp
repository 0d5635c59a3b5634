#include "families/vq/KelvroVQLogRows.h"

#include "framework/MaxMinList.h"
#include "framework/PageControls.h"
#include "platform/SysUtils.h"

namespace KelvroVQ {

namespace {

const QColor kValueColor(Qt::blue);
const QColor kOnColor(Qt::red);
const QColor kOffColor(0x00, 0xFF, 0x00);
const QString SStatusIn = QStringLiteral("In");
const QString SStatusOut = QStringLiteral("Out");
const QString SStatusAnd = QStringLiteral("AND ");
// The minimum columns of a row whose meter keeps only the maximum.
const QString SNoMinimum = QStringLiteral(" --");
const QString SUnknownModule = QStringLiteral("??");
const QString kSoeModules[] = {QStringLiteral("ZEM-DQ1A"), QStringLiteral("ZEM-DQ2A"), QStringLiteral("ZEM-DQ3A"),
                               QStringLiteral("ZEM-DQ1B"), QStringLiteral("ZEM-DQ2B"), QStringLiteral("ZEM-DQ3B")};

// The value formatter of max/min row Row (0 to 24).
QString MaxMinValueText(int Row, uint16_t Raw, const TKelvroVQContext &Context) {
  if (Row <= 5) return FormatVoltage(Raw, Context);
  if (Row <= 8) return FormatCurrent(Raw, Context);
  switch (Row) {
  case 9:
  case 14: return FormatActivePower(Raw, Context);
  case 10:
  case 15: return FormatReactivePower(Raw, Context);
  case 11:
  case 16: return FormatApparentPower(Raw, Context);
  case 12: return FormatPowerFactor(Raw);
  case 13: return FormatFrequency(Raw);
  case 17:
  case 18: return FormatUnbalance(Raw);
  default: return FormatHarmonicPercent(Raw);
  }
}

// Six words from At: year, month, day, hour, minute, second.
QString StampText(const QVector<uint16_t> &Words, int At) {
  return FormatDeviceDateTime(Words[At], Words[At + 1], Words[At + 2], Words[At + 3], Words[At + 4], Words[At + 5]);
}

// The records of Words that are whole, at most Records.
int WholeRecords(const QVector<uint16_t> &Words, int RecordWords, int Records) {
  return std::min(Records, int(Words.size()) / RecordWords);
}

} // namespace

void FillMaxMinRows(TMaxMinList &List, int FirstRow, bool Minimum, const QVector<uint16_t> &Words,
                    const TKelvroVQContext &Context) {
  const int records = FirstRow == 0 ? kMaxMinFirstBlockRows : kMaxMinDemandFirstRow - kMaxMinFirstBlockRows;
  const int column = Minimum ? MaxMinColumn::Minimum : MaxMinColumn::Maximum;
  for (int c = 0; c < WholeRecords(Words, kMaxMinRecordWords, records); ++c) {
    const int at = c * kMaxMinRecordWords;
    const int row = FirstRow + c;
    List.SetStamped(row, column, MaxMinValueText(row, Words[at], Context), StampText(Words, at + 1));
  }
}

void FillMaxMinDemandRows(TMaxMinList &List, const QVector<uint16_t> &Words, const TKelvroVQContext &Context) {
  for (int c = 0; c < WholeRecords(Words, kMaxMinRecordWords, kMaxMinDemandRows); ++c) {
    const int at = c * kMaxMinRecordWords;
    const int row = kMaxMinDemandFirstRow + c;
    List.SetStamped(row, MaxMinColumn::Maximum, FormatCurrent(Words[at], Context), StampText(Words, at + 1));
    List.SetStamped(row, MaxMinColumn::Minimum, SNoMinimum, SNoMinimum);
  }
}

void FillSoeRows(TMaxMinList &List, int FirstRow, const QVector<uint16_t> &Words) {
  for (int i = 0; i < WholeRecords(Words, kSoeRecordWords, kSoeBlockRecords); ++i) {
    const int at = i * kSoeRecordWords;
    const int row = FirstRow + i;
    List.SetCell(row, SoeColumn::TimeStamp, StampText(Words, at));
    List.SetCell(row, SoeColumn::Milliseconds, QString::number(Words[at + 6]));
    const uint16_t states = Words[at + 7];
    for (int input = 0; input < kSoeInputs; ++input)
      List.SetCell(row, SoeColumn::FirstInput + input, states & (1u << input) ? SStateOn : SStateOff);
  }
}

void FillAlarmRows(TMaxMinList &List, int FirstRow, const QVector<uint16_t> &Words, const TKelvroVQContext &Context) {
  for (int i = 0; i < WholeRecords(Words, kAlarmRecordWords, kAlarmBlockRecords); ++i) {
    const int at = i * kAlarmRecordWords;
    const int row = FirstRow + i;
    const uint16_t flags = Words[at];
    const int item = Words[at + 1];
    List.SetCell(row, AlarmColumn::TimeStamp, StampText(Words, at + 3));
    List.SetCell(row, AlarmColumn::Milliseconds, QString::number(Words[at + 9]));
    List.SetCell(row, AlarmColumn::Channel, AlarmItemName(item, Context));
    List.SetCell(row, AlarmColumn::Value, FormatItemValue(item, Words[at + 2], Context));
    List.SetCell(row, AlarmColumn::Status, AlarmStatusText(flags));
    List.SetCell(row, AlarmColumn::LimitId, QString::number(flags >> 8));
  }
}

QString AlarmStatusText(uint16_t Flags) {
  return (Flags & kAlarmFlagAnd ? SStatusAnd : QString()) + (Flags & kAlarmFlagOut ? SStatusOut : SStatusIn);
}

QString SoeModuleText(uint16_t Module) {
  return Module >= 1 && Module <= std::size(kSoeModules) ? kSoeModules[Module - 1] : SUnknownModule;
}

QString LogPointerText(uint16_t Pointer, int Records) { return QString::number(Pointer == 0 ? Records : Pointer); }

QColor SoeCellColor(int Column, const QString &Text) {
  if (Column < SoeColumn::FirstInput) return kValueColor;
  return Text.contains(SStateOn) ? kOnColor : kOffColor;
}

QColor AlarmCellColor(int Column, const QString &Text) {
  if (Column != AlarmColumn::Status) return kValueColor;
  return Text.contains(SStatusOut) ? kOnColor : kOffColor;
}

} // namespace KelvroVQ
