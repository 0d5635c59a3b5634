#include "framework/SettingValues.h"

#include "framework/ValueText.h"
#include "framework/cstFramework.h"
#include "platform/SysUtils.h"

#include <QStringList>

QString RangeNumberText(double Value) {
  QLocale locale = SystemLocale();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(Value, 'f', QLocale::FloatingPointShortest);
}

void CheckSettingRange(const QString &Caption, double Value, double Min, double Max) {
  if (!(Value >= Min && Value <= Max))
    throw ERangeError(SSettingOutOfRange.arg(Caption, RangeNumberText(Min), RangeNumberText(Max)));
}

int SettingInteger(const QString &Caption, const QString &Text, int Min, int Max) {
  const int value = TextToInt(Text);
  CheckSettingRange(Caption, value, Min, Max);
  return value;
}

int SettingChoice(const QString &Caption, const QString &Text, const QList<int> &Allowed) {
  const int value = TextToInt(Text);
  if (!Allowed.contains(value)) {
    QStringList texts;
    for (const int allowed : Allowed) texts << QString::number(allowed);
    throw ERangeError(SSettingNotOneOf.arg(Caption, texts.join(QStringLiteral(", "))));
  }
  return value;
}

qint64 ScaledSetting(const QString &Caption, const QString &Text, double Factor, double Min, double Max) {
  const double value = TextToFloat(Text);
  CheckSettingRange(Caption, value, Min, Max);
  return RoundHalfEven(value * Factor);
}
