/*
 * Builds the ten-year holiday page and keeps it in step with its rule dialog. MakeTable describes
 * the groups and buttons, and each field's accessor leads to a member of the window's
 * TTouSettings. The constructor then looks controls up by the names given there, as does
 * ShowGenerated, so a name has to change in all these places together. While the dialog is open,
 * ruleDialog_ points to it, and loading or saving the page carries the rules along. Generated
 * tables go into the edits, not straight into the settings.
 */
#include "families/tou/frmTOUHolidaySettings.h"

#include "families/tou/frmTOUHolidayCodeDefination.h"
#include "platform/ShowModal.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using O = TUIFrameOwner;
using TouAccess = TTouSettings &(*)(TUIFrameOwner &);

const QString kHolidayEnableBox = QStringLiteral("CheckHoliSetEnable");
const QString kHolidayRulesButton = QStringLiteral("ButtonHolidaySetting");
const QString kHolidayYearHint = QStringLiteral("Range: 2000~2099");
// Fields per row in a year box: the 30 holidays fill five rows, and the year and the count follow
// in the sixth.
constexpr int kHolidayColumns = 6;

// "1st", "2nd", "3rd", "4th" ... "10th".
QString HolidayOrdinal(int N) {
  // Covers the ten year boxes; the suffix rule itself holds up to 20.
  const char *suffix = N == 1 ? "st" : N == 2 ? "nd" : N == 3 ? "rd" : "th";
  return QString::number(N) + QString::fromLatin1(suffix);
}

TPageField HolidayText(TouAccess Tou, const QString &Caption, const QString &Name, const QString &Hint,
                       std::function<QString &(TTouSettings &)> Text) {
  // The accessor captures Tou and Text by value because it outlives this call. It has to return a
  // reference into the window's settings, since the field both reads and writes through it.
  return Edit<O>(Caption, Name, [Tou, Text](O &w) -> QString & { return Text(Tou(w)); }).Hint(Hint);
}

} // namespace

TTouHolidayPage::TTouHolidayPage(TFormDeviceUI *AOwner, const TTouPageFamily &Family, const TPageTable &Table)
    : TTablePage(AOwner, Table), family_(Family) {
  // The button starts as the window left it; the load that ticked the box acts as a click.
  auto *box = ControlAs<QCheckBox>(kHolidayEnableBox);
  ControlAs<QPushButton>(kHolidayRulesButton)->setEnabled(family_.HolidayRulesEnabled(*Window()));
  // An unticked box changes nothing here, so the button keeps the state remembered in the window.
  // A box already ticked needs the direct call because its toggle came before the connection
  // below.
  if (box->isChecked()) EnableBoxChanged(true);
  connect(box, &QCheckBox::toggled, this, &TTouHolidayPage::EnableBoxChanged);
}

TTouHolidayPage::~TTouHolidayPage() = default;

// Sets the button and the remembered state together, so that a page created later starts with the
// same button state.
void TTouHolidayPage::EnableBoxChanged(bool Ticked) {
  ControlAs<QPushButton>(kHolidayRulesButton)->setEnabled(Ticked);
  family_.HolidayRulesEnabled(*Window()) = Ticked;
}

TPageTable TTouHolidayPage::MakeTable(const TTouPageFamily &Family) {
  const TouAccess tou = Family.Tou;
  TPageTable table;
  table.Groups.push_back(
      {QString(),
       QStringLiteral("GroupBoxHoliSetEnable"),
       {Check<O>(QStringLiteral("Enable Holidays Years Settings"), kHolidayEnableBox,
                 [tou](O &w) -> int & { return tou(w).HoliSetEnable; }),
        HolidayText(tou, QStringLiteral("Start Year"), QStringLiteral("EditHolidayStartYear"), kHolidayYearHint,
                    [](TTouSettings &t) -> QString & { return t.HolidayStartYear; }),
        HolidayText(tou, QStringLiteral("Ending Year"), QStringLiteral("EditHolidayEndYear"), kHolidayYearHint,
                    [](TTouSettings &t) -> QString & { return t.HolidayEndYear; })},
       2});
  // The edits' names count differently: holiday edits number the year from 0 and the holiday from
  // 1, while the year and count edits number the year from 1. The first box thus holds
  // "EditYear0Hiliday1", "EditYearSettings1" and "EditHolidayNum1". ShowGenerated builds the same
  // names.
  for (int j = 0; j < kTouHolidayYears; ++j) {
    TPageGroup year{QStringLiteral("%1 Year Holidays").arg(HolidayOrdinal(j + 1)),
                    QStringLiteral("GroupBoxYear%1").arg(j + 1), {}, kHolidayColumns};
    for (int k = 0; k < kTouHolidays; ++k)
      year.Fields.push_back(HolidayText(tou, QString::number(k + 1), QStringLiteral("EditYear%1Hiliday%2").arg(j).arg(k + 1),
                                        QStringLiteral("Format: MM-DD ID"), [j, k](TTouSettings &t) -> QString & {
                                          return t.YearHolidays[size_t(j)].Hiliday[size_t(k)];
                                        }));
    year.Fields.push_back(HolidayText(tou, QStringLiteral("Settings Year"), QStringLiteral("EditYearSettings%1").arg(j + 1),
                                      kHolidayYearHint, [j](TTouSettings &t) -> QString & {
                                        return t.YearHolidays[size_t(j)].YearSettings;
                                      }));
    year.Fields.push_back(HolidayText(tou, QStringLiteral("Holiday Number"), QStringLiteral("EditHolidayNum%1").arg(j + 1),
                                      QStringLiteral("Range: 0~30"), [j](TTouSettings &t) -> QString & {
                                        return t.YearHolidays[size_t(j)].HolidayNum;
                                      }));
    table.Groups.push_back(std::move(year));
  }
  // The cast requires that this table be used only for a TTouHolidayPage. The second action copies
  // the family's writer, so it doesn't depend on the local table or on this call.
  table.Buttons = {
      {kHolidayRulesButton, QStringLiteral("Make Holiday Settings(10 Year)"),
       [](TTablePage &Page) { static_cast<TTouHolidayPage &>(Page).OpenRuleDialog(); }, QString(), false},
      {QStringLiteral("ButtonSetTOUHolidaySetting"), QStringLiteral("Update Device"),
       [write = Family.WriteHolidays](TTablePage &Page) { Page.SendSettings([write](O &w, const TWritePermit &Permit) { write(w, Permit); }); }}};
  return table;
}

// An open dialog takes the window's rules again, which replaces edits not yet stored.
void TTouHolidayPage::LoadFromData() {
  TTablePage::LoadFromData();
  if (ruleDialog_) ruleDialog_->LoadRules();
}

void TTouHolidayPage::SaveToData() {
  TTablePage::SaveToData();
  if (ruleDialog_) ruleDialog_->StoreRules();
}

// The lookups must follow the numbering used in MakeTable: for j = 0 and k = 0 the entry goes to
// "EditYear0Hiliday1" and the year to "EditYearSettings1".
void TTouHolidayPage::ShowGenerated(const TTouHolidayGeneration &Tables) {
  for (int j = 0; j < kTouHolidayYears; ++j) {
    ControlAs<QLineEdit>(QStringLiteral("EditYearSettings%1").arg(j + 1))->setText(Tables.YearTexts[size_t(j)]);
    ControlAs<QLineEdit>(QStringLiteral("EditHolidayNum%1").arg(j + 1))
        ->setText(QString::number(Tables.HolidayCounts[size_t(j)]));
  }
  for (int j = 0; j < kTouHolidayYears; ++j)
    for (int k = 0; k < kTouHolidays; ++k)
      ControlAs<QLineEdit>(QStringLiteral("EditYear%1Hiliday%2").arg(j).arg(k + 1))
          ->setText(Tables.HolidayEntries[size_t(j)][size_t(k)]);
  update();
}

// The local unique_ptr owns the dialog and ruleDialog_ only observes it. The pointer is set before
// the modal loop starts so that a load or save of the page during the loop reaches the dialog.
void TTouHolidayPage::OpenRuleDialog() {
  std::unique_ptr<TTouHolidayCodeDialog> dialog = NewRuleDialog();
  // The guarded pointer forgets the dialog when it is released, however its loop ended.
  ruleDialog_ = dialog.get();
  ShowModal(*dialog);
}
