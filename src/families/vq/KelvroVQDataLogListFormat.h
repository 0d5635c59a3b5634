#pragma once
// The words of an on-board data log's set-up as its writer sends them: the
// parameter list (DataLogSet, "4002: Volts AN;...") to the 117 registers of
// logged addresses and the width table after them. The entry, date and
// time steps are declared in KelvroVQDataLogCatalog.h.
#include "families/vq/KelvroVQSections.h"

#include <QVector>

#include <cstdint>

namespace KelvroVQ {

// The registers of a log's address list as written (234 bytes).
inline constexpr int kDataLogListRegisters = 0x75;

// A log's list as written: the words of its registers (a two-word register
// and the one after it), padded to the list's registers, then the width
// table (a byte per parameter, two per word; none for an empty list); the
// registers listed. An entry that is no hex register raises EConvertError.
// While DataLogSet shows the list as read (DataLogListAsRead), the list
// goes back as the words read: with the width table where they are the
// words of the entries and each entry a parameter, else alone, the meter
// keeping its width table (a list with a gap, or a register no parameter is).
struct TDataLogList {
  QVector<uint16_t> Words;
  int Registers = 0;
};
TDataLogList DataLogListOf(const TKelvroVQDataLog &Log);
// Whether Log's DataLogSet shows the list the meter answered on this
// connection; converts nothing, so it never raises.
bool DataLogListAsRead(const TKelvroVQDataLog &Log);

} // namespace KelvroVQ
