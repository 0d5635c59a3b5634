#include "framework/PageTable.h"

#include "framework/cstFramework.h"
#include "platform/NumberText.h"

QString FormatNumber(double Value, int Decimals) {
  return Decimals >= 0 ? NumberText(Value, 'f', Decimals, SystemLocale())
                       : NumberText(Value, 'g', QLocale::FloatingPointShortest, SystemLocale());
}

void PageValue::CheckFits(qint64 Value, qint64 Min, qint64 Max) {
  if (Value < Min || Value > Max) throw ERangeError(SValueNotInRange.arg(Value).arg(Min).arg(Max));
}
