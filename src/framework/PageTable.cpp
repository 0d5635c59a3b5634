#include "framework/PageTable.h"

#include "framework/cstFramework.h"
#include "platform/NumberText.h"

QString FormatNumber(double Value, int Decimals) {
  return Decimals >= 0 ? NumberText(Value, 'f', Decimals, SystemLocale()) : GeneralNumberText(Value, SystemLocale());
}

void PageValue::CheckFits(qint64 Value, qint64 Min, qint64 Max) {
  if (Value < Min || Value > Max) throw ERangeError(SValueNotInRange.arg(Value).arg(Min).arg(Max));
}

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
} // namespace

QString PageValue::ToText(const QDate &Value, int) { return Value.toString(kDateFormat); }

QString PageValue::ToText(const QTime &Value, int) { return Value.toString(kTimeFormat); }

void PageValue::FromText(const QString &Text, QDate &Value) {
  const QDate date = QDate::fromString(Text.trimmed(), kDateFormat);
  if (!date.isValid()) throw EConvertError(SNotADate.arg(Text));
  Value = date;
}

void PageValue::FromText(const QString &Text, QTime &Value) {
  const QTime time = QTime::fromString(Text.trimmed(), kTimeFormat);
  if (!time.isValid()) throw EConvertError(SNotATime.arg(Text));
  Value = time;
}
