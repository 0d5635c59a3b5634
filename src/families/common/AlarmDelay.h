#pragma once
// The alarm delay of the VQ and -X meters: a register counting tens of
// milliseconds, shown and edited in milliseconds.
#include <QString>

#include <QtGlobal>

#include <cstdint>

// The delay register in milliseconds ("30000" for 3000).
QString FormatAlarmDelay(uint16_t Raw);
// A delay in milliseconds as its register value, rounded halves to even and
// whole (the writer checks it); EConvertError for a text that is not an
// integer.
qint64 ParseAlarmDelay(const QString &Text);
