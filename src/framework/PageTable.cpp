#include "framework/PageTable.h"

#include "framework/cstFramework.h"

QString FormatNumber(double Value, int Decimals) {
  QLocale locale = SystemLocale();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return Decimals >= 0 ? locale.toString(Value, 'f', Decimals)
                       : locale.toString(Value, 'g', QLocale::FloatingPointShortest);
}

void PageValue::CheckFits(qint64 Value, qint64 Min, qint64 Max) {
  if (Value < Min || Value > Max) throw ERangeError(SValueNotInRange.arg(Value).arg(Min).arg(Max));
}
