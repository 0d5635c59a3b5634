/*
 * Decodes alarm and SOE record words into cell texts and picks cell colours from those texts.
 * FillRows cuts a reply into records and lets the caller's function turn each into cells. The
 * colour functions see only column and text, so they depend on the wording the text functions
 * produce.
 */
#include "framework/LogRecordRows.h"

#include "framework/MaxMinList.h"
#include "framework/PageControls.h"

#include <algorithm>

namespace {

const QColor kLogValueColor(Qt::blue);
const QColor kLogOnColor(Qt::red);
const QColor kLogOffColor(0x00, 0xFF, 0x00);
const QString SAlarmIn = QStringLiteral("In");
const QString SAlarmOut = QStringLiteral("Out");
const QString SAlarmAnd = QStringLiteral("AND ");

} // namespace

namespace LogRecords {

int WholeRecords(const QVector<uint16_t> &Words, int RecordWords, int Records) {
  // An incomplete record at the end is dropped: 25 words at 8 a record give 3. RecordWords must
  // not be 0.
  return std::min(Records, int(Words.size()) / RecordWords);
}

void FillRows(TMaxMinList &List, int FirstRow, int FirstColumn, const QVector<uint16_t> &Words, int RecordWords,
              int Records, const TCells &Cells) {
  for (int r = 0; r < WholeRecords(Words, RecordWords, Records); ++r) {
    const int row = FirstRow + r;
    const QStringList cells = Cells(Words.constData() + r * RecordWords, row);
    for (int c = 0; c < cells.size(); ++c) List.SetCell(row, FirstColumn + c, cells[c]);
  }
}

} // namespace LogRecords

namespace AlarmLog {

QString StatusText(uint16_t Flags) {
  // The two flags are independent, so the text can be "AND Out" as well as "In".
  return (Flags & FlagAnd ? SAlarmAnd : QString()) + (Flags & FlagOut ? SAlarmOut : SAlarmIn);
}

// The id is the high byte: flags 0x0512 give "5".
QString LimitIdText(uint16_t Flags) { return QString::number(Flags >> 8); }

QColor CellColor(int Column, const QString &Text) {
  if (Column != AlarmLog::Column::Status) return kLogValueColor;
  // Searches within the text because "AND " may stand before "Out".
  return Text.contains(SAlarmOut) ? kLogOnColor : kLogOffColor;
}

} // namespace AlarmLog

namespace SoeLog {

QStringList InputTexts(uint16_t States, int Inputs) {
  QStringList texts;
  // Bit 0 is the first input: states 0x0005 with three inputs read on, off, on.
  for (int input = 0; input < Inputs; ++input) texts << (States & (1u << input) ? SStateOn : SStateOff);
  return texts;
}

QColor CellColor(int Column, const QString &Text) {
  if (Column < FirstInputColumn) return kLogValueColor;
  return Text.contains(SStateOn) ? kLogOnColor : kLogOffColor;
}

} // namespace SoeLog
