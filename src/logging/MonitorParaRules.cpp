/*
 * Converts between a device's logging items and the flags of a list row, and turns settings into
 * display texts and typed text back into settings. The functions share no changing state, so they
 * may be called in any order. The lookup texts come out empty for an index outside their lists.
 */
#include "logging/MonitorParaRules.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kDefaultInterval = 15;

} // namespace

// Leaves out the 32nd-order spectrum flag, which has no place in a row; LogItemsOf derives it
// again on the way back.
TRowItems RowItemsOf(const TLogItems &Items) {
  return {Items[liRealTime],  Items[liDemand], Items[liEnergy],   Items[liEnergyTou], Items[liPulseInput],
          Items[liCounter], Items[liAnalogInput], Items[liTHD], Items[liSpectrum], Items[liPhaseAngle]};
}

TLogItems LogItemsOf(const TRowItems &Items, const TLogFacts &Facts) {
  const bool spectrum32 = Facts.Spectrum32FollowsSpectrum && Items[riSpectrum];
  return {Items[riRealTime],  Items[riDemand],     Items[riEnergy], Items[riEnergyTou],
          Items[riPulseInput], Items[riCounter],   Items[riAnalogInput], Items[riTHD],
          Items[riSpectrum],  spectrum32,          Items[riPhaseAngle]};
}

TRowItems ItemBoxesEnabled(const TLogFacts &Facts, const TRowItems &Items) {
  // Starts from what the device type offers, so a checked parent item can never enable a box the
  // type lacks.
  TRowItems enabled = Facts.ItemBoxes;
  enabled[riCounter] = enabled[riCounter] && Items[riPulseInput];
  enabled[riSpectrum] = enabled[riSpectrum] && Items[riTHD];
  return enabled;
}

QString RowCaption(bool Checked, const TRowItems &Items) {
  if (!Checked) return {};
  QString caption;
  for (const bool item : Items) caption += item ? QLatin1Char('1') : QLatin1Char('0');
  return caption;
}

QStringList DurationTexts() {
  QStringList texts{QStringLiteral("1 Week"), QStringLiteral("1 Month"), QStringLiteral("1 Day")};
  // From here on the list index is days + 1: "2 Days" sits at 3 and "45 Days" at 46. DurationText
  // looks MonDays up by this position, so reordering the entries changes what a given MonDays
  // shows.
  for (int days = 2; days <= 45; ++days) texts << QStringLiteral("%1 Days").arg(days);
  return texts;
}

QString DurationText(int MonDays) { return DurationTexts().value(MonDays); }

QString IntervalText(int Interval, bool UnitIsSec) {
  return QStringLiteral("%1 %2").arg(Interval).arg(UnitIsSec ? QStringLiteral("sec") : QStringLiteral("min"));
}

QString FormatText(int Format) {
  return QStringList{QStringLiteral("Text"), QStringLiteral("CSV"), QStringLiteral("Excel")}.value(Format);
}

QString ColumnNameText(int LogColumnName) {
  return QStringList{QStringLiteral("Name"), QStringLiteral("Name(Unit)")}.value(LogColumnName);
}

QString DefaultLogName(const QString &DevMemo, const QString &DevTypeName, const QString &ConnectionName,
                       uint8_t DevAddr) {
  return QStringLiteral("%1 (%2,%3,%4)").arg(DevMemo, DevTypeName, ConnectionName).arg(DevAddr);
}

QString TimeUsedText(qint64 SecondsElapsed) { return QStringLiteral("%1 min").arg(SecondsElapsed / 60); }

QString TimeRemainingText(int Interval, bool UnitIsSec, int CurrentRow, int MaxSheetRow) {
  // Widened before multiplying so that a long interval times many rows cannot overflow int. With
  // 30 sec, row 398 and a maximum of 1000, 600 rows remain: 18000 seconds, shown as 300 min.
  const qint64 span = qint64(Interval) * (MaxSheetRow - CurrentRow - 2);
  return QStringLiteral("%1 min").arg(UnitIsSec ? span / 60 : span);
}

QString LogNameFault(const QString &Name) {
  // Trimmed first, so blanks before the dot do not hide it.
  if (!Name.trimmed().startsWith(QLatin1Char('.'))) return {};
  return QStringLiteral("Invalid log name \"%1\": a log name cannot begin with \".\".").arg(Name.trimmed());
}

int IntervalValue(const QString &Text) {
  bool ok = false;
  const int value = Text.trimmed().toInt(&ok);
  // -1 lies outside the accepted range, so it cannot be mistaken for an interval.
  return ok && value >= kLeastInterval && value <= kGreatestInterval ? value : -1;
}

int FixedInterval(const QString &Text) {
  bool ok = false;
  const QString trimmed = Text.trimmed();
  const qlonglong value = trimmed.toLongLong(&ok);
  if (!ok) {
    // A whole number too long for any integer is still a number out of range.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(trimmed).hasMatch()) return kDefaultInterval;
    // Only the sign matters once the digits overflow: twenty nines give 1440, the same with a
    // minus give 1. Text such as "2.5" or an empty field has already left with the default.
    return trimmed.startsWith(QLatin1Char('-')) ? kLeastInterval : kGreatestInterval;
  }
  return int(std::clamp<qlonglong>(value, kLeastInterval, kGreatestInterval));
}
