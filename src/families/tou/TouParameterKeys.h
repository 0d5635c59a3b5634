#pragma once
// The time-of-use settings as parameter-file keys over the shared
// time-of-use struct: the 596 keys of the time-of-use section (counts and
// switches, seasons, holidays, day schedules, daylight saving, the ten-year
// holiday tables) and the 150 holiday-code rule keys. The VQ family's file,
// the SJ family's file and the rule dialog's file use the same tables. The
// keys store the texts and indexes the pages show; an imported file's value
// is checked as the time-of-use tables' rows convert it (TouTables.h), and a
// list's -1 (none chosen, as a rule's Sched of -1) loads as it stands. An
// empty text (a time, a count) passes alone, as a page never read exports
// it; once the file is in, a window's import is refused with the writer's
// message where its write-all would send the table (the driver's check of
// what Import and Update sends, TFamilyDriver::LoadParameters).
#include "families/tou/TouSettings.h"
#include "framework/ParameterKeys.h"

// The section of the holiday-code rules, in every file that holds them.
inline const QString kTouHolidayRuleSection = QStringLiteral("KelVro-SJ");

// "YearTimeZoneNo." ... "HolidayNum10", in file order.
const TParameterKeys<TTouSettings> &TouParameterKeys();
// "ActualDate1" ... "ActualDate50", "HolidayCode1" ... "HolidayCode50", "Sched1" ... "Sched50".
const TParameterKeys<TTouSettings> &TouHolidayRuleKeys();
