/*
 * Picks the message of the lowest fault bit that has a text and hands it to ShowAfterReply as a
 * warning. TouFaultMessage searches a table indexed by bit number; ReportTouFault shows what it
 * finds, if there is a window to show it on.
 */
#include "families/tou/TouFaultReport.h"

#include "families/tou/cstTou.h"
#include "framework/ReplyMessage.h"

#include <array>

namespace {
// The faults by bit; an empty text is a bit that reports nothing.
const std::array<QString, 16> &FaultMessages() {
  static const std::array<QString, 16> messages{
      STouFaultTariffNumber,   STouFaultSegmentNumber,  STouFaultScheduleNumber, STouFaultSeasonNumber,
      STouFaultSeasons,        STouFaultHolidayNumber,  STouFaultHolidayFormat,  QString(),
      STouFaultScheduleTariff, STouFaultScheduleTime,   STouFaultScheduleQuantum, STouFaultWeekendSchedule,
      STouFaultWeekendNumber,  QString(),               QString(),               QString()};
  return messages;
}
} // namespace

QString TouFaultMessage(uint16_t FaultWord) {
  // The bit order is the priority: 0x0180 has bits 7 and 8 set, bit 7 has no text, so bit 8's
  // message is returned.
  for (size_t bit = 0; bit < FaultMessages().size(); ++bit)
    if (FaultWord & (1u << bit) && !FaultMessages()[bit].isEmpty()) return FaultMessages()[bit];
  return {};
}

bool ReportTouFault(QObject *Window, uint16_t FaultWord) {
  const QString message = TouFaultMessage(FaultWord);
  if (!Window || message.isEmpty()) return false;
  ShowAfterReply(Window, message, SCaptionConfirm, TMsgIcon::Warning);
  return true;
}
