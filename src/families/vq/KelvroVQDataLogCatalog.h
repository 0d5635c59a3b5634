#pragma once
// The parameters the on-board data logs of the Kelvro VQD, VQT and VQF can
// record: 15 groups in the order of the set-up page's group list, each
// parameter with its register address and display name (a shared register
// catalogue, framework/RegisterCatalog.h), and the text forms of a log's
// parameter list. A list entry is the register as four upper-case hex
// digits, ": " and the name ("4002: Volts AN"); the retrieval matches
// entries by name. The widths of the parameters and the list's semicolon
// text are value rules (KelvroVQDataLogFormat.h).
#include "families/vq/KelvroVQDataLogFormat.h"
#include "framework/RegisterCatalog.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <optional>

namespace KelvroVQ {

inline constexpr int kDataLogGroupCount = 15;

using TDataLogParameter = TNamedRegister;

// The registers the logs can record: the group list's texts ("Real-Time
// Metering" to "AO/AI Value"), each group's parameters in list order, a
// register's display name (the empty text for any other register, also for
// the second register of a 32-bit parameter) and list entry, and the
// register of a list entry whose name is the catalogue's.
const TRegisterCatalog &DataLogCatalog();
// The entries of a log's register list as read (the decoder's list of a
// log's registers): a parameter with its second register as one entry, a
// register no parameter is as its number ("1234: ").
QStringList DataLogListEntries(const QVector<uint16_t> &Words);

// ---- The set-up writers' steps (KelvroVQDataLogWriters.cpp) ----
// A log's parameter list holds at most this many registers: a record keeps
// 228 bytes of values.
inline constexpr int kDataLogMaxRegisters = 114;
// One list entry ("4002: Volts AN"): the register before the first ":" (four
// hex digits, else EConvertError) appended to AddressText as request bytes,
// with its second register after it when it is 32 bits wide; ",02" or ",01"
// appended to WidthText; RegisterCount raised by 2 or 1.
void AppendDataLogRegister(const QString &Entry, QString &AddressText, QString &WidthText, int &RegisterCount);

} // namespace KelvroVQ
