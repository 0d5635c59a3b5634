/*
 * Describes each time-of-use block as a table of rows, where a row ties words of the block to a
 * field of TTouSettings, with its key, its caption and the conversion both ways. Small row makers
 * cover the recurring shapes, one function per kind of block assembles them, and TouTable picks
 * the table for a block. DecodeTouReply runs a reply through that table and then takes out the two
 * values kept outside the settings. The tables are built at first use and returned by reference,
 * so they last as long as the program.
 */
#include "families/tou/TouTables.h"

#include "families/common/TouTexts.h"
#include "families/tou/cstTou.h"
#include "platform/SysUtils.h"

#include <QStringList>

#include <limits>

namespace {

using T = TTouSettings;
using S = TSettingRow<T>;

constexpr int kFieldWords = 3;       // a season, holiday or segment: three words
constexpr int kBillingWords = 4;     // day, hour, minute, second
constexpr int kRuleWords = 2;        // month and day, year of the century and code
// The 30 holidays are split over two blocks of 15, each filling 15 * 3 = 45 words.
constexpr int kHolidaysPerBlock = 15;
// A year's 30 holidays take words 0 to 89, so its year and its count follow at 90 and 91.
constexpr int kYearWord = 90, kHolidayNumWord = 91;

// The settings keep an item's position in these lists, not its text, so the order of the items is
// part of the data: moving one would change what a stored index means.
const QStringList kMonths{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
                          QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
                          QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
const QStringList kWeekdays{QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                            QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                            QStringLiteral("Sat")};
const QStringList kWeeks{QStringLiteral("1st"), QStringLiteral("2nd"), QStringLiteral("3rd"), QStringLiteral("4th"),
                         QStringLiteral("5th")};

// The words of request bytes ",HH,LL,HH,LL…" that the TouTexts encoders make.
QVector<uint16_t> HexBytesToWords(const QString &Bytes) {
  // Skipping empty parts drops the one before the leading comma, which would otherwise shift every
  // pair by a byte. The first byte of a pair is the high one, so ",05,01" gives 0x0501; a last
  // byte without a partner is left out.
  const QStringList bytes = Bytes.split(QLatin1Char(','), Qt::SkipEmptyParts);
  QVector<uint16_t> words;
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    words << uint16_t((bytes[i].toUInt(nullptr, 16) << 8) | bytes[i + 1].toUInt(nullptr, 16));
  return words;
}

// A row of three words shown as "MM-DD ID" (Season) or "HH:MM ID".
S PackedRow(int Word, const QString &Key, TSettingField<T, QString> Field, const QString &Caption, bool Season) {
  // Season only chooses how the words are shown. On the way back both forms go through
  // FieldsToWords as three fields, so the same row serves seasons, holidays and day segments.
  return S::CustomWords<QString>(
      Word, Key, std::move(Field), Caption, kFieldWords,
      [](const T &, const QString &Text) { return FieldsToWords(Text, kFieldWords); },
      [Season](const T &, const QVector<uint16_t> &W) {
        return Season ? FormatSeasonText(W[0], W[1], W[2]) : FormatSegmentText(W[0], W[1], W[2]);
      }).CheckedAlone();
}

// "DD HH:MM:SS" of four words.
S BillingTimeRow(int Word) {
  // The whole time is one field and one row although it takes four registers. With Word 10 it
  // covers words 10 to 13; the words 1, 0, 30, 0 read as "01 00:30:00".
  return S::CustomWords<QString>(
      Word, QStringLiteral("BalanceTime"), &T::BalanceTime, STouCaptionBalanceTime, kBillingWords,
      [](const T &, const QString &Text) { return FieldsToWords(Text, kBillingWords); },
      [](const T &, const QVector<uint16_t> &W) {
        return TwoDigitText(W[0]) + QLatin1Char(' ') + TwoDigitText(W[1]) + QLatin1Char(':') + TwoDigitText(W[2]) +
               QLatin1Char(':') + TwoDigitText(W[3]);
      }).CheckedAlone();
}

// The billing mode: 0 end of month, 1 assigned; -1, neither, is sent as
// 0xFFFF and read back as -1. Any other word the meter holds is its own to
// judge and goes back as it came.
S BalanceTypeRow(int Word) {
  return S::CustomWords<int>(
      Word, QStringLiteral("BalanceType"), &T::BalanceType, STouCaptionBalanceType, 1,
      [](const T &, const int &Value) {
        // The range is checked before the cast, which would otherwise wrap without notice: 65536
        // would go out as 0, end of month, and -2 as 0xFFFE.
        CheckSettingRange(STouCaptionBalanceType, Value, -1, kWord.Max);
        return QVector<uint16_t>{uint16_t(Value)};
      },
      [](const T &, const QVector<uint16_t> &W) { return W[0] == 0xFFFF ? -1 : int(W[0]); }).CheckedAlone();
}

// The field is a text, as the page edits it, but it stands for a whole number that must fit the
// register.
S Count(int Word, const char *Key, QString T::*Field, const QString &Caption) {
  return S::Integer(Word, Key, Field, Caption, kWord);
}

// A month the meter counts from 1 (0 gives -1, no month chosen).
S Month(int Word, const char *Key, int T::*Field) {
  // January, item 0, is therefore word 1, and word 12 is item 11, December.
  return S::List(Word, Key, Field, STouCaptionDst.arg(QLatin1String(Key)), kMonths).ItemsFrom(1);
}

} // namespace

// Gives the billing time's words without the rest of the block. It converts as BillingTimeRow
// does, so a change to one has to be made to the other.
QVector<uint16_t> TouBillingTimeWords(const QString &Text) { return FieldsToWords(Text, kBillingWords); }

// The rows stand in the order of the parameter-file keys, not of the words: the second row is word
// 3 and the fourth word 1. The word number given to each row decides where it is read and written.
// Rows cover words 0 to 13; the last of the 15, the fault word, has none because it is no setting,
// and DecodeTouReply takes it from the reply itself.
const TTouTable &TouParametersSettings() {
  static const TTouTable table{
      15,
      {Count(0, "YearTimeZoneNo.", &T::YearTimeZoneNo, STouCaptionSeasons),
       Count(3, "TariffNo.", &T::TariffNo, STouCaptionTariffs),
       Count(2, "DailyNo.", &T::DailyNo, STouCaptionDailySegments),
       Count(1, "DailyMeterNo.", &T::DailyMeterNo, STouCaptionDailySchedules),
       Count(4, "Weekend", &T::Weekend, STouCaptionWeekend),
       Count(5, "WeekendNo.", &T::WeekendNo, STouCaptionWeekendSchedule),
       Count(6, "SpecialDayNo.", &T::SpecialDayNo, STouCaptionHolidays),
       S::Flag(7, "TOUEnable", &T::TOUEnable, STouCaptionTouEnable),
       S::Flag(8, "ResetInitialization", &T::ResetInitialization, STouCaptionRestoreDefaults), BalanceTypeRow(9),
       BillingTimeRow(10)}};
  return table;
}

// Twelve seasons of three words fill the block's 36 words without a gap; TimeZone5, for example,
// is at words 12 to 14.
const TTouTable &TouSeasonSettings() {
  static const TTouTable table{
      kFieldWords * kTouSeasons, RecordRows<T>(kTouSeasons, [](int s) -> std::vector<S> {
        return {PackedRow(kFieldWords * s, QStringLiteral("TimeZone%1").arg(s + 1),
                          [s](T &t) -> QString & { return t.TimeZone[size_t(s)]; }, STouCaptionSeason.arg(s + 1),
                          true)};
      })};
  return table;
}

// Each schedule has a table of its own because keys, captions and fields carry the schedule's
// number. Index runs from 0 to 13; any other value makes at() throw, a negative one too, since it
// becomes a very large size_t.
const TTouTable &TouDayScheduleSettings(int Index) {
  static const std::vector<TTouTable> tables = [] {
    std::vector<TTouTable> all;
    // The table's length follows TouReadCount, 43 words for an even schedule and 42 for an odd
    // one, while the rows describe 14 * 3 = 42 in both cases. The extra word of an even schedule
    // reaches no setting.
    for (int d = 0; d < kTouDaySchedules; ++d)
      all.push_back({TouReadCount({TTouBlockKind::DaySchedule, d}),
                     RecordRows<T>(kTouDaySegments, [d](int g) -> std::vector<S> {
                       // The word counts from the start of the schedule's own block, not from the
                       // first schedule: DayTime3_2 is at word 3 of the third block.
                       return {PackedRow(kFieldWords * g, QStringLiteral("DayTime%1_%2").arg(d + 1).arg(g + 1),
                                         [d, g](T &t) -> QString & { return t.DayTime[size_t(d)][size_t(g)]; },
                                         STouCaptionSegment.arg(d + 1).arg(g + 1), false)};
                     })});
    return all;
  }();
  return tables.at(size_t(Index));
}

// Half is 0 for holidays 1 to 15 and 1 for 16 to 30; another value makes at() throw.
const TTouTable &TouHolidaySettings(int Half) {
  static const std::vector<TTouTable> tables = [] {
    std::vector<TTouTable> all;
    for (int half = 0; half < 2; ++half)
      all.push_back({TouReadCount({half == 0 ? TTouBlockKind::Holidays1 : TTouBlockKind::Holidays2}),
                     RecordRows<T>(kHolidaysPerBlock, [half](int n) -> std::vector<S> {
                       // The word restarts in each block while the holiday number runs on: half 1
                       // with n = 0 gives h = 15, so OfficialHoliday16 is at word 0 of the second
                       // block.
                       const int h = kHolidaysPerBlock * half + n;
                       return {PackedRow(kFieldWords * n, QStringLiteral("OfficialHoliday%1").arg(h + 1),
                                         [h](T &t) -> QString & { return t.OfficialHoliday[size_t(h)]; },
                                         STouCaptionHoliday.arg(h + 1), true)};
                     })});
    return all;
  }();
  return tables.at(size_t(Half));
}

// The block holds both formats side by side, words 2 to 11 for the dates and 12 to 23 for the
// weekdays. Both have rows whatever DSTFormat says, so the settings of the format not in use are
// kept as well.
const TTouTable &TouDaylightSavingSettings() {
  const auto text = [](int Word, const char *Key, QString T::*Field) {
    return Count(Word, Key, Field, STouCaptionDst.arg(QLatin1String(Key)));
  };
  // Weekdays count from 0 in the register, unlike months and weeks, so there is no ItemsFrom here:
  // word 0 is Sunday, whereas word 1 is the first week.
  const auto weekday = [](int Word, const char *Key, int T::*Field) {
    return S::List(Word, Key, Field, STouCaptionDst.arg(QLatin1String(Key)), kWeekdays);
  };
  // The week of the month, counted from 1 by the meter.
  const auto week = [](int Word, const char *Key, int T::*Field) {
    return S::List(Word, Key, Field, STouCaptionDst.arg(QLatin1String(Key)), kWeeks).ItemsFrom(1);
  };
  static const TTouTable table{
      24,
      {S::Flag(0, "DSTEnable", &T::DSTEnable, STouCaptionDst.arg(QStringLiteral("Enable"))),
       S::Code(1, "DSTFormat", &T::DSTFormat, STouCaptionDst.arg(QStringLiteral("Format")), kWord),
       Month(2, "DSTStartMonth1", &T::DSTStartMonth1), text(3, "DSTStartDay1", &T::DSTStartDay1),
       text(4, "DSTStartHour1", &T::DSTStartHour1), text(5, "EditDSTStartMinute1", &T::EditDSTStartMinute1),
       text(6, "DSTStartAjTime1", &T::DSTStartAjTime1), Month(7, "DSTEndMonth1", &T::DSTEndMonth1),
       text(8, "DSTEndDay1", &T::DSTEndDay1), text(9, "DSTEndHour1", &T::DSTEndHour1),
       text(10, "DSTEndMinute1", &T::DSTEndMinute1), text(11, "DSTEndAjTime1", &T::DSTEndAjTime1),
       Month(12, "DSTStartMonth2", &T::DSTStartMonth2), weekday(13, "DSTStartWeek2", &T::DSTStartWeek2),
       week(14, "DSTStartWeekNum2", &T::DSTStartWeekNum2), text(15, "DSTStartHour2", &T::DSTStartHour2),
       text(16, "DSTStartMinute2", &T::DSTStartMinute2), text(17, "DSTStartAjTime2", &T::DSTStartAjTime2),
       Month(18, "DSTEndMonth2", &T::DSTEndMonth2), weekday(19, "DSTEndWeek2", &T::DSTEndWeek2),
       week(20, "DSTEndWeekNum2", &T::DSTEndWeekNum2), text(21, "DSTEndHour2", &T::DSTEndHour2),
       text(22, "DSTEndMinute2", &T::DSTEndMinute2), text(23, "DSTEndAjTime2", &T::DSTEndAjTime2)}};
  return table;
}

// HoliSetEnable is decoded here like any other flag; DecodeTouReply then copies it to the switch
// for the holiday rules.
const TTouTable &TouTenYearSettings() {
  static const TTouTable table{3,
                               {S::Flag(0, "HoliSetEnable", &T::HoliSetEnable, STouCaptionHolidaysYears),
                                Count(1, "HolidayStartYear", &T::HolidayStartYear, STouCaptionStartYear),
                                Count(2, "HolidayEndYear", &T::HolidayEndYear, STouCaptionEndYear)}};
  return table;
}

// Index runs from 0 to 9, and at() throws for any other. An even table is read with 93 words and
// an odd one with 92; the rows end at word 91, so the 93rd reaches no setting.
const TTouTable &TouHolidayYearSettings(int Index) {
  static const std::vector<TTouTable> tables = [] {
    std::vector<TTouTable> all;
    for (int k = 0; k < kTouHolidayYears; ++k) {
      // Finds the year's record in whichever settings are passed. The rows copy this function, and
      // k within it, because they live on after the loop has ended.
      const auto year = [k](T &t) -> TTouYearHolidays & { return t.YearHolidays[size_t(k)]; };
      all.push_back(
          {TouReadCount({TTouBlockKind::HolidayYear, k}),
           JoinRows<T>({RecordRows<T>(kTouHolidays,
                                      [k, year](int h) -> std::vector<S> {
                                        // The key counts the years from 0 and the caption from 1:
                                        // the first holiday of the first table has the key
                                        // Year0Hiliday1 and a caption made with 1 and 1. The keys
                                        // must stay as TouParameterKeys spells them.
                                        return {PackedRow(kFieldWords * h,
                                                          QStringLiteral("Year%1Hiliday%2").arg(k).arg(h + 1),
                                                          [year, h](T &t) -> QString & {
                                                            return year(t).Hiliday[size_t(h)];
                                                          },
                                                          STouCaptionYearHoliday.arg(k + 1).arg(h + 1), true)};
                                      }),
                        {S::Integer(kYearWord, QStringLiteral("YearSettings%1").arg(k + 1),
                                    [year](T &t) -> QString & { return year(t).YearSettings; },
                                    STouCaptionYear.arg(k + 1), kWord),
                         S::Integer(kHolidayNumWord, QStringLiteral("HolidayNum%1").arg(k + 1),
                                    [year](T &t) -> QString & { return year(t).HolidayNum; },
                                    STouCaptionHolidayNum.arg(k + 1), kWord)}})});
    }
    return all;
  }();
  return tables.at(size_t(Index));
}

// Date and code of a rule share two words: month and day fill the first, the year the high byte of
// the second, the code its low byte. Two separate runs of rows, all the dates and then all the
// codes, describe them.
const TTouTable &TouRuleDateSettings() {
  const auto rule = [](int r) { return [r](T &t) -> TTouHolidayRule & { return t.HolidayRules[size_t(r)]; }; };
  static const TTouTable table{
      kRuleWords * kTouHolidayRules,
      JoinRows<T>(
          {RecordRows<T>(kTouHolidayRules,
                         [rule](int r) -> std::vector<S> {
                           // "MM/DD/YYYY": month and day in the first word, the year
                           // - 2000 in the high byte of the second.
                           return {S::CustomWordsNamed<QString>(
                               kRuleWords * r, QStringLiteral("ActualDate%1").arg(r + 1),
                               [rule, r](T &t) -> QString & { return rule(r)(t).ActualDate; },
                               STouCaptionRuleDate.arg(r + 1), kRuleWords,
                               [](const T &, const QString &Text, const QString &Caption) {
                                 // The added 00 completes the second pair; without it the year's
                                 // byte would have no partner and HexBytesToWords would leave it
                                 // out. 05/01/2006 becomes 0x0501 and 0x0600, with the low byte
                                 // left at zero for the code.
                                 const QVector<uint16_t> bytes = HexBytesToWords(RuleDateToHexBytes(Text, Caption) + ",00");
                                 return QVector<uint16_t>{bytes[0], uint16_t(bytes[1] & 0xFF00)};
                               },
                               [](const T &, const QVector<uint16_t> &W) { return FormatRuleDate(W[0], W[1]); })
                                       .CheckedAlone()};
                         }),
           // The code, the low byte of the second word: written after the date's words.
           RecordRows<T>(kTouHolidayRules, [rule](int r) -> std::vector<S> {
             // The date's row makes a whole second word with a zero low byte, so the code has to
             // be put in after it or it would be lost: code 3 turns 0x0600 into 0x0603. The limit
             // of 255 is what the eight bits can hold.
             return {S::Code(kRuleWords * r + 1, QStringLiteral("HolidayCode%1").arg(r + 1),
                             [rule, r](T &t) -> int & { return rule(r)(t).HolidayCode; },
                             STouCaptionRuleCode.arg(r + 1), {0, 255})
                         .Bits(0, 8)};
           })})};
  return table;
}

const TTouTable &TouRuleScheduleSettings() {
  static const TTouTable table{
      kTouHolidayRules, RecordRows<T>(kTouHolidayRules, [](int r) -> std::vector<S> {
        // -1, no schedule chosen, goes as 0xFFFF; a word read stays as it is (0xFFFF 65535).
        const QString caption = STouCaptionRuleSchedule.arg(r + 1);
        // The schedule goes out as it is stored, counted from 0: the first one is word 0, though
        // GenerateTouHolidays writes it as 1 in its entries.
        return {S::CustomWords<int>(
                    r, QStringLiteral("Sched%1").arg(r + 1),
                    [r](T &t) -> int & { return t.HolidayRules[size_t(r)].Sched; }, caption, 1,
                    [caption](const T &, const int &Value) {
                      // Checked before the cast, as for the billing mode, so that a value outside
                      // the range is refused rather than wrapped into another schedule's number.
                      CheckSettingRange(caption, Value, -1, kWord.Max);
                      return QVector<uint16_t>{uint16_t(Value)};
                    },
                    [](const T &, const QVector<uint16_t> &W) { return int(W[0]); })
                    .CheckedAlone()};
      })};
  return table;
}

// The Index matters only for the day schedules and the holiday years; the other kinds ignore it.
const TTouTable &TouTable(TTouBlock Block) {
  using K = TTouBlockKind;
  // There is no default case, so a compiler that checks switches over enums can point out a new
  // kind without a table. The last kind breaks out to the return below, which gives every path a
  // value.
  switch (Block.Kind) {
  case K::DaylightSaving: return TouDaylightSavingSettings();
  case K::Parameters: return TouParametersSettings();
  case K::Seasons: return TouSeasonSettings();
  case K::DaySchedule: return TouDayScheduleSettings(Block.Index);
  case K::Holidays1: return TouHolidaySettings(0);
  case K::Holidays2: return TouHolidaySettings(1);
  case K::TenYearHolidays: return TouTenYearSettings();
  case K::HolidayYear: return TouHolidayYearSettings(Block.Index);
  case K::RuleDates: return TouRuleDateSettings();
  case K::RuleSchedules: break;
  }
  return TouRuleScheduleSettings();
}

// Padded to four digits, so that 0x1A reads "001A".
QString TouFaultWordText(uint16_t Word) { return QStringLiteral("%1").arg(Word, 4, 16, QLatin1Char('0')).toUpper(); }

// Takes a block's reply into Tou and leaves the other blocks' settings as they were. FaultWord
// changes only with the parameters block and HolidayRulesEnabled only with the ten-year block. A
// parameters reply has to reach as far as the fault word, which is indexed directly.
void DecodeTouReply(TTouBlock Block, const QVector<uint16_t> &Values, TTouSettings &Tou, QString &FaultWord,
                    bool &HolidayRulesEnabled) {
  WordsToSettings(TouTable(Block), Values, Tou);
  if (Block.Kind == TTouBlockKind::Parameters) FaultWord = TouFaultWordText(Values[kTouFaultWord]);
  // Has to follow WordsToSettings, which has just filled HoliSetEnable from this reply; before it,
  // the flag would still be the previous one. Any value but 0 counts as enabled.
  if (Block.Kind == TTouBlockKind::TenYearHolidays) HolidayRulesEnabled = Tou.HoliSetEnable;
}
