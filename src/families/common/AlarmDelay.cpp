/*
 * Converts alarm delays between register counts and milliseconds; 125 ms gives 12.5, hence 12.
 */
#include "families/common/AlarmDelay.h"

#include "framework/ValueText.h"
#include "platform/SysUtils.h"

QString FormatAlarmDelay(uint16_t Raw) { return QString::number(qint64(Raw) * 10); }

qint64 ParseAlarmDelay(const QString &Text) { return RoundHalfEven(TextToInt(Text) / 10.0); }
