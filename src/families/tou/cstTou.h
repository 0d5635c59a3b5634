/*
 * Supplies the fixed texts that time-of-use code puts into messages. Captions holding %1 or %2 are
 * templates that need arg before they are shown, while the fault sentences and the two holiday
 * refusals are complete as they stand. TTouSettingsPage::RestoreWords pairs seven of the captions
 * with its count edits, so that a refused value is reported under its setting's name. The
 * constants are inline variables, so each has a single instance however many sources include the
 * header.
 */
#pragma once
// Captions the time-of-use settings' refusals name.
#include <QString>

inline const QString STouCaptionSeasons = QStringLiteral("Seasons");
// Segments and schedules are separate counts. The restore command checks EditDailyNum under this
// caption and EditDailyMeterNum under the next one, so swapping the two texts would make a refusal
// point at the wrong edit.
inline const QString STouCaptionDailySegments = QStringLiteral("Daily Segments");
inline const QString STouCaptionDailySchedules = QStringLiteral("Daily Schedules");
inline const QString STouCaptionTariffs = QStringLiteral("Tariffs");
inline const QString STouCaptionWeekend = QStringLiteral("Weekend");
inline const QString STouCaptionWeekendSchedule = QStringLiteral("Weekend Schedule");
inline const QString STouCaptionHolidays = QStringLiteral("Holidays");
inline const QString STouCaptionTouEnable = QStringLiteral("Enable TOU");
inline const QString STouCaptionRestoreDefaults = QStringLiteral("Restore to Defaults");
inline const QString STouCaptionBalanceType = QStringLiteral("Monthly Billing");
inline const QString STouCaptionBalanceTime = QStringLiteral("Billing Time");
// A template for one season, unlike the plural caption above, which stands for the count: arg(3)
// gives "Season 3".
inline const QString STouCaptionSeason = QStringLiteral("Season %1");
inline const QString STouCaptionHoliday = QStringLiteral("Holiday %1");
// arg fills the lowest-numbered marker first, so the schedule has to be passed before the segment:
// arg(2).arg(5) gives "Daily Schedule 2 Segment 5".
inline const QString STouCaptionSegment = QStringLiteral("Daily Schedule %1 Segment %2");
inline const QString STouCaptionDst = QStringLiteral("DST %1");
inline const QString STouCaptionHolidaysYears = QStringLiteral("Enable Holidays Years Settings");
inline const QString STouCaptionStartYear = QStringLiteral("Start Year");
inline const QString STouCaptionEndYear = QStringLiteral("Ending Year");
// The year goes in first here, then the holiday within it.
inline const QString STouCaptionYearHoliday = QStringLiteral("Year %1 Holiday %2");
inline const QString STouCaptionYear = QStringLiteral("Year %1");
inline const QString STouCaptionHolidayNum = QStringLiteral("Year %1 Holidays");
inline const QString STouCaptionRuleDate = QStringLiteral("Rule %1 Date");
inline const QString STouCaptionRuleCode = QStringLiteral("Rule %1 Holiday Code");
inline const QString STouCaptionRuleSchedule = QStringLiteral("Rule %1 Daily Schedule");

// The faults of the time-of-use parameters' status word, by bit.
inline const QString STouFaultTariffNumber = QStringLiteral("Tariff Number is error.");
inline const QString STouFaultSegmentNumber = QStringLiteral("Setting status of Segment Number is error.");
inline const QString STouFaultScheduleNumber = QStringLiteral("Setting status of Schedule Number is error.");
inline const QString STouFaultSeasonNumber = QStringLiteral("Setting status of Season Number is error.");
inline const QString STouFaultSeasons = QStringLiteral("Setting status of month,day and TOU Seasons is error.");
inline const QString STouFaultHolidayNumber = QStringLiteral("Setting status of Holiday Number is error.");
inline const QString STouFaultHolidayFormat = QStringLiteral("Setting format of Holidays is error.");
inline const QString STouFaultScheduleTariff = QStringLiteral("Tariff status of TOU Schedules is error.");
inline const QString STouFaultScheduleTime = QStringLiteral("Time status of schedule table is error.");
inline const QString STouFaultScheduleQuantum = QStringLiteral("Time quantum of schedule table is error.");
inline const QString STouFaultWeekendSchedule = QStringLiteral("Setting status of Weekend Schedule is error.");
inline const QString STouFaultWeekendNumber = QStringLiteral("Weekend Setting Number is error.");

// The holiday writer's refusals, shown with the caption "Confirm".
inline const QString STouHolidaySpanTooLong = QStringLiteral("The scope of Holiday-setting is more than 10!");
inline const QString STouHolidayCodeMissing =
    QStringLiteral("The HolidayCode and SchedNum should not be null, please set the code.");
