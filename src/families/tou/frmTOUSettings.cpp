/*
 * Builds the main time-of-use page and the data of its restore command. MakeTable puts the page
 * together from small helpers, which bind a named control to a member of the window's TTouSettings
 * through the family's accessor. The constructor then adjusts a few of the finished controls,
 * found by name. Updating the device goes through SendSettings with the family's writer. Restoring
 * follows its own path: RestoreToDefaults gives the family a callback, and RestoreWords makes the
 * command's words from the controls when it is called.
 */
#include "families/tou/frmTOUSettings.h"

#include "families/common/TouTexts.h"
#include "families/tou/cstTou.h"
#include "framework/SettingValues.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdint>
#include <limits>

namespace {

using O = TUIFrameOwner;
using T = TTouSettings;
using TouAccess = TTouSettings &(*)(TUIFrameOwner &);

// These three names are used both to create the controls and to find them again in the constructor
// or RestoreWords, so they are spelled in one place.
const QString kTouRestoreCheck = QStringLiteral("CheckResetInitialization");
const QString kTouRestoreButton = QStringLiteral("ButtonResetInitiallization");
const QString kTouBalanceRadio = QStringLiteral("RadioGroupBalanceType");
const QString kTouSeasonHint = QStringLiteral("Format: MM-DD ID");
const QString kTouSegmentHint = QStringLiteral("Format: HH:MM ID");
// The settings keep the position in this list, not the month's number: "Mar" is 2. Reordering the
// texts would change the meaning of stored values.
const QStringList kTouMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const QStringList kTouWeekNumbers{"1st", "2nd", "3rd", "4th", "5th"};
// The week starts with Sunday at index 0, so "Sat" is 6.
const QStringList kTouWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr int kTouSeasonColumns = 6, kTouSegmentColumns = 7;
// The counts and billing block the restore command writes: ten words, then the billing time's four.

TPageField TouText(TouAccess Tou, const QString &Caption, const QString &Name, QString T::*Member,
                   const QString &Hint = {}, const QString &Unit = {}) {
  // The pointer to member picks the field and Tou finds the settings in the window. The result is
  // a reference, so one accessor serves both for showing the text and for storing it.
  return Edit<O>(Caption, Name, [Tou, Member](O &w) -> QString & { return Tou(w).*Member; }, Unit).Hint(Hint);
}

TPageField TouIndex(TouAccess Tou, const QString &Caption, const QString &Name, int T::*Member,
                    const QStringList &Items) {
  // Binds the list's zero-based index; the item texts are for display only.
  return ComboIndex<O>(Caption, Name, [Tou, Member](O &w) -> int & { return Tou(w).*Member; }, Items);
}

// The member is an int rather than a bool, as the check field binds to an int.
TPageField TouCheck(TouAccess Tou, const QString &Caption, const QString &Name, int T::*Member) {
  return Check<O>(Caption, Name, [Tou, Member](O &w) -> int & { return Tou(w).*Member; });
}

// Count edits named Name<k>, captioned by their number, in rows of Columns.
TPageGroup TouTextGrid(const QString &Caption, const QString &GroupName, const QString &Name, int Count,
                       int Columns, const QString &Hint, std::function<QString &(O &, int)> Text) {
  // Name must contain %1, which is replaced by the item's number; otherwise all edits of the grid
  // would share one name. Numbers start at 1 while Text gets the index from 0, so the edit
  // captioned "1" works on element 0. k is captured by value, giving each accessor its own index.
  TPageGroup group{Caption, GroupName, {}, Columns};
  for (int k = 0; k < Count; ++k)
    group.Fields.push_back(
        Edit<O>(QString::number(k + 1), Name.arg(k + 1), [Text, k](O &w) -> QString & { return Text(w, k); })
            .Hint(Hint));
  return group;
}

// The name of a daylight-saving control: Prefix "DST", the side, the item and the format ("EditDSTStartDay1").
QString TouDstName(const char *Prefix, const QString &Side, const char *Item, int Format) {
  // Sides and formats share one naming scheme: "CB", "End", "WeekNum" and 2 give
  // "CBDSTEndWeekNum2".
  return QString::fromLatin1(Prefix) + QStringLiteral("DST") + Side + QString::fromLatin1(Item) +
         QString::number(Format);
}

// A daylight-saving row of format 1 (month, day, hour, minute, adjust time).
TPageGroup TouDstFormat1(TouAccess Tou, const QString &Caption, const QString &Side, int T::*Month,
                         QString T::*Day, QString T::*Hour, QString T::*Minute, QString T::*Adjust) {
  // This format names a fixed calendar date. The month is held as a list index and the other four
  // values as text. The hints tell the user the ranges but check nothing here.
  return {Caption,
          QStringLiteral("GroupBoxDST%1Format1").arg(Side),
          {TouIndex(Tou, QStringLiteral("Month"), TouDstName("CB", Side, "Month", 1), Month, kTouMonths),
           TouText(Tou, QStringLiteral("Day"), TouDstName("Edit", Side, "Day", 1), Day, QStringLiteral("Range: 1~31")),
           TouText(Tou, QStringLiteral("Hour"), TouDstName("Edit", Side, "Hour", 1), Hour,
                   QStringLiteral("Range: 0~23")),
           TouText(Tou, QStringLiteral("Min"), TouDstName("Edit", Side, "Minute", 1), Minute,
                   QStringLiteral("Range: 0~59")),
           TouText(Tou, QStringLiteral("Adjust Time"), TouDstName("Edit", Side, "AjTime", 1), Adjust,
                   QStringLiteral("Range: 1~120"), QStringLiteral("Minutes"))},
          5};
}

// A daylight-saving row of format 2 (month, week of the month, weekday, hour, minute, adjust time).
TPageGroup TouDstFormat2(TouAccess Tou, const QString &Caption, const QString &Side, int T::*Month,
                         int T::*WeekNum, int T::*Week, QString T::*Hour, QString T::*Minute, QString T::*Adjust) {
  // This format names a weekday within a month, and all three choices are indexes from 0: month 2,
  // week 1 and day 0 show as "Mar", "2nd" and "Sun". Months and times have members of their own,
  // apart from those of format 1, so the two formats keep separate values.
  return {Caption,
          QStringLiteral("GroupBoxDST%1Format2").arg(Side),
          {TouIndex(Tou, QStringLiteral("Month"), TouDstName("CB", Side, "Month", 2), Month, kTouMonths),
           TouIndex(Tou, QStringLiteral("Week"), TouDstName("CB", Side, "WeekNum", 2), WeekNum, kTouWeekNumbers),
           TouIndex(Tou, QStringLiteral("Day"), TouDstName("CB", Side, "Week", 2), Week, kTouWeekdays),
           TouText(Tou, QStringLiteral("at"), TouDstName("Edit", Side, "Hour", 2), Hour, QStringLiteral("Range: 0~23")),
           TouText(Tou, QStringLiteral(":"), TouDstName("Edit", Side, "Minute", 2), Minute,
                   QStringLiteral("Range: 0~59")),
           TouText(Tou, QStringLiteral("Adjust Time"), TouDstName("Edit", Side, "AjTime", 2), Adjust,
                   QStringLiteral("Range: 1~120"), QStringLiteral("Minutes"))},
          6};
}

// A count of the restore command: an integer that fits its word.
uint16_t TouRestoreWord(const QString &Caption, const QString &Text) {
  // The range is checked while the value is still an int. The cast alone would turn 65536 into 0
  // and -1 into 65535 without notice. The bound is that of the word, not the narrower range in the
  // edit's hint.
  const int value = TextToInt(Text);
  CheckSettingRange(Caption, value, 0, std::numeric_limits<uint16_t>::max());
  return uint16_t(value);
}

} // namespace

TTouSettingsPage::TTouSettingsPage(TFormDeviceUI *AOwner, const TTouPageFamily &Family, const TPageTable &Table)
    : TTablePage(AOwner, Table), family_(Family) {
  // The fault word is for display only, so the edit is locked and takes the button colour to look
  // unlike the editable fields. The background must be filled for the role to show.
  auto *fault = ControlAs<QLineEdit>(QStringLiteral("EditFaultStatusWord"));
  fault->setReadOnly(true);
  fault->setBackgroundRole(QPalette::Button);
  fault->setAutoFillBackground(true);
  // The radio pair keeps the names its handlers know it by.
  const QList<QRadioButton *> radios = Control(kTouBalanceRadio)->findChildren<QRadioButton *>();
  for (QRadioButton *radio : radios) {
    // The digit at the end of the generated name tells the radios apart: 0 is "End of Month", the
    // first item in MakeTable, and the other is "Assign". This holds for a pair only, since any
    // further radio would get the second name too.
    if (radio->objectName().endsWith(QLatin1Char('0'))) radio->setObjectName(QStringLiteral("RadioButtonEndofMonth"));
    else radio->setObjectName(QStringLiteral("RadioButtonSettingDay"));
  }
  // The restore button follows its check box, whether the user or a load ticks it.
  auto *restoreCheck = ControlAs<QCheckBox>(kTouRestoreCheck);
  auto *restoreButton = ControlAs<QPushButton>(kTouRestoreButton);
  // The signal comes only with a change, so a box that is already ticked at this point needs its
  // state copied once by hand.
  restoreButton->setEnabled(restoreCheck->isChecked());
  connect(restoreCheck, &QCheckBox::toggled, restoreButton, &QPushButton::setEnabled);
}

// Static because the table is needed before the page exists. The family's functions are copied
// into locals and captured by value, so the accessors hold no reference to Family or to this
// call's variables.
TPageTable TTouSettingsPage::MakeTable(const TTouPageFamily &Family) {
  const TouAccess tou = Family.Tou;
  const auto faultWord = Family.FaultWord;
  TPageTable table;
  // The captions don't follow the member names: "Schedule Setting" edits DailyMeterNo and "Segment
  // Setting" edits DailyNo. The fault word has its own accessor from the family, as it isn't
  // reached through the settings object.
  table.Groups.push_back(
      {QStringLiteral("General"),
       QStringLiteral("GroupBoxGeneral"),
       {TouText(tou, "Season Setting", "EditYearTimeZoneNum", &T::YearTimeZoneNo, "Range:0~12"),
        TouText(tou, "Schedule Setting", "EditDailyMeterNum", &T::DailyMeterNo, "Range: 0~14"),
        TouText(tou, "Weekend Setting", "EditWeekend", &T::Weekend, "Range: 0~127"),
        TouText(tou, "Tariff Setting", "EditTariffNum", &T::TariffNo, "Range: 0~3"),
        TouText(tou, "Segment Setting", "EditDailyNum", &T::DailyNo, "Range: 0~14"),
        TouText(tou, "Weekend Schedule", "EditWeekendNum", &T::WeekendNo, "Range: 0~14"),
        TouText(tou, "Holiday Setting", "EditSpecialDayNum", &T::SpecialDayNo, "Range:0~30"),
        Edit<O>(QStringLiteral("Fault Status Word"), QStringLiteral("EditFaultStatusWord"),
                [faultWord](O &w) -> QString & { return faultWord(w); })},
       4});
  // The billing choice is stored as the position in its list, 0 for "End of Month" and 1 for
  // "Assign", so the order of the two texts must stay.
  table.Groups.push_back(
      {QStringLiteral("Monthly Billing Mode"),
       QStringLiteral("GroupBoxBalance"),
       {TouCheck(tou, "Enable TOU", "CheckTOUEnable", &T::TOUEnable),
        TouCheck(tou, "Restore to Defaults", kTouRestoreCheck, &T::ResetInitialization),
        Radio<O>(QString(), kTouBalanceRadio, [tou](O &w) -> int & { return tou(w).BalanceType; },
                 {QStringLiteral("End of Month"), QStringLiteral("Assign")}, 2),
        TouText(tou, "Time", "EditBalanceTime", &T::BalanceTime, "Format: DD HH:MM:SS")}});
  // DSTFormat holds 0 for "Format 1" and 1 for "Format 2". The rows of both formats are added
  // below whichever is chosen.
  table.Groups.push_back({QStringLiteral("Daylight Saving Time"),
                          QStringLiteral("GroupBoxDST"),
                          {TouCheck(tou, "DST Enable", "CheckDSTEnable", &T::DSTEnable),
                           TouIndex(tou, "DST Format", "CBDSTFormat", &T::DSTFormat,
                                    {QStringLiteral("Format 1"), QStringLiteral("Format 2")})}});
  // The start minute's member is called EditDSTStartMinute1, unlike its neighbours, but it is a
  // settings field like them and not a control.
  table.Groups.push_back(TouDstFormat1(tou, "Format 1: DST Start", "Start", &T::DSTStartMonth1, &T::DSTStartDay1,
                                       &T::DSTStartHour1, &T::EditDSTStartMinute1, &T::DSTStartAjTime1));
  table.Groups.push_back(TouDstFormat1(tou, "Format 1: DST Ending", "End", &T::DSTEndMonth1, &T::DSTEndDay1,
                                       &T::DSTEndHour1, &T::DSTEndMinute1, &T::DSTEndAjTime1));
  table.Groups.push_back(TouDstFormat2(tou, "Format 2: DST Start", "Start", &T::DSTStartMonth2,
                                       &T::DSTStartWeekNum2, &T::DSTStartWeek2, &T::DSTStartHour2,
                                       &T::DSTStartMinute2, &T::DSTStartAjTime2));
  table.Groups.push_back(TouDstFormat2(tou, "Format 2: DST Ending", "End", &T::DSTEndMonth2, &T::DSTEndWeekNum2,
                                       &T::DSTEndWeek2, &T::DSTEndHour2, &T::DSTEndMinute2, &T::DSTEndAjTime2));
  // The seasons are kept in the TimeZone array, one text of month, day and ID per element.
  table.Groups.push_back(TouTextGrid(QStringLiteral("TOU Seasons"), QStringLiteral("GroupBoxTimeZone"),
                                     QStringLiteral("EditTimeZone%1"), kTouSeasons, kTouSeasonColumns, kTouSeasonHint,
                                     [tou](O &w, int k) -> QString & { return tou(w).TimeZone[size_t(k)]; }));
  table.Groups.push_back(TouTextGrid(
      QStringLiteral("Holidays"), QStringLiteral("GroupBoxOfficialHoliday"), QStringLiteral("EditOfficialHoliday%1"),
      kTouHolidays, kTouSeasonColumns, kTouSeasonHint,
      [tou](O &w, int k) -> QString & { return tou(w).OfficialHoliday[size_t(k)]; }));
  // The schedule number is filled in first and a new %1 is appended afterwards for TouTextGrid to
  // fill. For s = 2 the pattern becomes "EditDayTime3_%1", and its fifth edit is "EditDayTime3_5".
  // Written as one literal with two %1 markers, the first arg would replace both.
  for (int s = 0; s < kTouDaySchedules; ++s)
    table.Groups.push_back(
        TouTextGrid(QStringLiteral("TOU Schedule #%1").arg(s + 1), QStringLiteral("GroupBoxDayTime%1").arg(s + 1),
                    QStringLiteral("EditDayTime%1_").arg(s + 1) + QStringLiteral("%1"), kTouDaySegments,
                    kTouSegmentColumns, kTouSegmentHint,
                    [tou, s](O &w, int k) -> QString & { return tou(w).DayTime[size_t(s)][size_t(k)]; }));
  // The restore action casts the page to TTouSettingsPage, so this table may be used for that
  // class only. The update action holds a copy of the family's writer.
  table.Buttons = {
      {kTouRestoreButton, QStringLiteral("Restore to Defaults"),
       [](TTablePage &Page) { static_cast<TTouSettingsPage &>(Page).RestoreToDefaults(); }, QString(), false,
       kTouRestoreCheck},
      {QStringLiteral("ButtonSetTOUSetting"), QStringLiteral("Update Device"),
       [write = Family.Write](TTablePage &Page) { Page.SendSettings(write); }}};
  return table;
}

// Reads the controls as they stand, so counts typed but not yet saved are sent too. The seven
// counts go through TouRestoreWord, which names the setting when a value is refused.
QVector<uint16_t> TTouSettingsPage::RestoreWords() const {
  const auto text = [this](const char *Name) { return ControlAs<QLineEdit>(QString::fromLatin1(Name))->text(); };
  // A box, or the billing pair, the user left as it was sends the word read.
  const auto word = [this](const QString &Name) { return uint16_t(SavedText(Name).toInt()); };
  // The order is the command's layout, not that of the page, where weekend and tariffs come before
  // segments. Two lines swapped here would still give the right number of words, and the assertion
  // below would not notice. The last three words come from saved texts, where toInt gives 0 for
  // one that isn't a number.
  QVector<uint16_t> words{
      TouRestoreWord(STouCaptionSeasons, text("EditYearTimeZoneNum")),
      TouRestoreWord(STouCaptionDailySchedules, text("EditDailyMeterNum")),
      TouRestoreWord(STouCaptionDailySegments, text("EditDailyNum")),
      TouRestoreWord(STouCaptionTariffs, text("EditTariffNum")),
      TouRestoreWord(STouCaptionWeekend, text("EditWeekend")),
      TouRestoreWord(STouCaptionWeekendSchedule, text("EditWeekendNum")),
      TouRestoreWord(STouCaptionHolidays, text("EditSpecialDayNum")),
      word(QStringLiteral("CheckTOUEnable")),
      word(kTouRestoreCheck),
      word(kTouBalanceRadio)};
  // The billing time is a single edit, written as day and time, and supplies the last four words
  // after the ten above.
  words << TouBillingTimeWords(text("EditBalanceTime"));
  // Guards against a word being added or dropped; it is checked in debug builds only.
  Q_ASSERT(words.size() == kTouRestoreWords);
  return words;
}

void TTouSettingsPage::RestoreToDefaults() {
  // The family gets a function rather than finished words, so the controls are read when Restore
  // calls it and not before. The function captures this page, so it must not be kept beyond the
  // page's life.
  family_.Restore(*Window(), [this] { return RestoreWords(); });
}
