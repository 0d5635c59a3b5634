#pragma once
// The time-of-use blocks of a meter with tariffs as settings tables over
// the shared time-of-use struct, one per block, the words counted from the
// block's start (TouBlocks.h says where a family's blocks lie): counts and
// daylight-saving values as decimal texts, the texts of seasons, holidays,
// segments and the billing time (a word a field, shown as its number
// whatever it is, so an erased table goes back as read) and rule dates
// through TouTexts,
// months and weeks of the month counted from 1 by the meter and from 0 by
// the pages (a month of 0 gives -1, none chosen), the billing mode -1 as
// 0xFFFF. The decoder reads replies through them; a writer builds its
// words from them.
#include "families/tou/TouBlocks.h"
#include "families/tou/TouSettings.h"
#include "framework/RegisterWords.h"
#include "framework/SettingsTable.h"

#include <QVector>

#include <cstdint>
#include <optional>

using TTouTable = TSettingsTable<TTouSettings>;

const TTouTable &TouParametersSettings();      // W0 to W13; W14, the fault word, is shown only
const TTouTable &TouSeasonSettings();          // TimeZone1 to TimeZone12
const TTouTable &TouDayScheduleSettings(int Index); // DayTime<Index+1>_1 to _14; a 43rd word is no segment
const TTouTable &TouHolidaySettings(int Half); // 0: OfficialHoliday1 to 15; 1: 16 to 30
const TTouTable &TouDaylightSavingSettings();
const TTouTable &TouTenYearSettings();         // HoliSetEnable, HolidayStartYear, HolidayEndYear
const TTouTable &TouHolidayYearSettings(int Index); // Year<Index>Hiliday1 to 30, YearSettings, HolidayNum
const TTouTable &TouRuleDateSettings();        // ActualDate1 to 50, then HolidayCode1 to 50
const TTouTable &TouRuleScheduleSettings();    // Sched1 to 50

// The table of Block.
const TTouTable &TouTable(TTouBlock Block);

// The billing time "DD HH:MM:SS" as its four words, unnamed: EConvertError
// for a text of other fields (the restore command's, built from a page).
QVector<uint16_t> TouBillingTimeWords(const QString &Text);

// The fault-status word of the parameters block (W14) as four upper-case hex digits: 0x002A "002A".
inline constexpr int kTouFaultWord = 14;
QString TouFaultWordText(uint16_t Word);

// Decodes a reply of Block into Tou (of the parameters block also the fault word
// into FaultWord, of the ten-year table the enable word into
// HolidayRulesEnabled, which the holiday page's "Make Holiday Settings(10
// Year)" follows).
void DecodeTouReply(TTouBlock Block, const QVector<uint16_t> &Values, TTouSettings &Tou, QString &FaultWord,
                    bool &HolidayRulesEnabled);
// A window's decoding of a reply its map matched as Which: a time-of-use
// block of Places goes into Tou (DecodeTouReply); true. Any other block
// changes nothing: false.
template <typename TBlock>
bool DecodeTouBlockOf(const TTouPlaces<TBlock> &Places, TBlock Which, const QVector<uint16_t> &Values,
                      TTouSettings &Tou, QString &FaultWord, bool &HolidayRulesEnabled) {
  const std::optional<TTouBlock> block = Places.KindOf(Which);
  if (block) DecodeTouReply(*block, Values, Tou, FaultWord, HolidayRulesEnabled);
  return block.has_value();
}
