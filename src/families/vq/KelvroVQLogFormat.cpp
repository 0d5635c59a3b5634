/*
 * Turns the raw words of the meter's readings and log records into the texts the window shows. The
 * record builders pick one record apart at fixed word offsets and return its cells in column
 * order, with the time words going through one stamp helper. They check neither pointer nor
 * length, so the caller must hand over a whole record.
 */
#include "families/vq/KelvroVQLogFormat.h"

#include "families/vq/KelvroVQLogRows.h"
#include "framework/LogRecordRows.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <iterator>

namespace KelvroVQ {

namespace {

const QString SUnknownModule = QStringLiteral("??");
const QString kSoeModules[] = {QStringLiteral("ZEM-DQ1A"), QStringLiteral("ZEM-DQ2A"), QStringLiteral("ZEM-DQ3A"),
                               QStringLiteral("ZEM-DQ1B"), QStringLiteral("ZEM-DQ2B"), QStringLiteral("ZEM-DQ3B")};
// The minimum columns of a row whose meter keeps only the maximum.
const QString SNoMinimum = QStringLiteral(" --");

// Six words: year, month, day, hour, minute, second.
QString StampText(const uint16_t *Words) {
  return FormatDeviceDateTime(Words[0], Words[1], Words[2], Words[3], Words[4], Words[5]);
}

} // namespace

QString MaxMinValueText(int Row, uint16_t Raw, const TKelvroVQContext &Context) {
  using K = TQuantityKind;
  // Rows 0 to 18 by kind (a row before them a voltage's); the THDs after them.
  static constexpr K kRowKinds[] = {
      K::Voltage,     K::Voltage,       K::Voltage,       K::Voltage,       K::Voltage,       K::Voltage,
      K::Current,     K::Current,       K::Current,       K::ActivePower,   K::ReactivePower, K::ApparentPower,
      K::PowerFactor, K::Frequency,     K::ActivePower,   K::ReactivePower, K::ApparentPower, K::Unbalance,
      K::Unbalance};
  // Rows 19 to 24 lie past the table and take the harmonic percentage. The cast to int keeps the
  // comparison signed: unsigned, a Row of -1 would become a huge number and read as a THD instead
  // of being raised to 0.
  const K kind = Row < int(std::size(kRowKinds)) ? kRowKinds[std::max(Row, 0)] : K::HarmonicPercent;
  return FormatQuantity(kind, Raw, Context);
}

QString FormatReading(TQuantityKind Kind, uint16_t High, uint16_t Low, const TKelvroVQReadingContext &Context) {
  return FormatFloatQuantity(Kind, High, Low, Context.Primary ? nullptr : &Context);
}

QString FormatScaledReading(TQuantityKind Kind, uint16_t High, uint16_t Low, const TKelvroVQReadingContext &Context) {
  return FormatFloatQuantity(Kind, High, Low, &Context);
}

QString FormatReferenceAngle(uint16_t) { return QuantityText(TQuantityKind::Angle, 0, {}); }

QStringList MaxMinCells(const TKelvroVQContext &Context, const uint16_t *Record, int Row) {
  return {MaxMinValueText(Row, Record[0], Context), StampText(Record + 1)};
}

QStringList MaxMinDemandCells(const TKelvroVQContext &Context, const uint16_t *Record, int) {
  return {FormatQuantity(TQuantityKind::Current, Record[0], Context), StampText(Record + 1), SNoMinimum, SNoMinimum};
}

QStringList SoeCells(const uint16_t *Record, int) {
  return QStringList{StampText(Record), QString::number(Record[6])} + SoeLog::InputTexts(Record[7], kSoeInputs);
}

QStringList AlarmCells(const TKelvroVQContext &Context, const uint16_t *Record, int) {
  const uint16_t flags = Record[0];
  const int item = Record[1];
  // The record holds the value in word 2, ahead of its stamp in words 3 to 8, but the list shows
  // the stamp first, so the cells leave word order. By the flag layout, 0x0302 is rule 3, joined
  // by AND and not out of its limit: "AND In".
  return {StampText(Record + 3),        QString::number(Record[9]),
          AlarmItemName(item, Context), FormatItemValue(item, Record[2], Context),
          AlarmLog::StatusText(flags),  AlarmLog::LimitIdText(flags)};
}

QString SoeModuleText(uint16_t Module) {
  return Module >= 1 && Module <= std::size(kSoeModules) ? kSoeModules[Module - 1] : SUnknownModule;
}

QString LogPointerText(uint16_t Pointer, int Records) { return QString::number(Pointer == 0 ? Records : Pointer); }

} // namespace KelvroVQ
