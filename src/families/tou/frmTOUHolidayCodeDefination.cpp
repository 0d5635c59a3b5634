/*
 * Lets the user edit the holiday rules and turn them into the year tables of the holiday page. The
 * rules live in three places: the window's settings, the dialog's controls and a rule file.
 * LoadRules and StoreRules move them between window and controls, while Save and Load move them
 * between controls and file through a temporary TTouSettings. ShowRules and ControlRules are the
 * common ends of all these paths, so a new rule field has to be added to both. Generate works from
 * the controls, hands its tables to the page, then stores the rules and closes.
 */
#include "families/tou/frmTOUHolidayCodeDefination.h"

#include "families/tou/TouHolidayGeneration.h"
#include "families/tou/TouParameterKeys.h"
#include "families/tou/frmTOUHolidaySettings.h"
#include "framework/PageFrame.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both the heading loop and the placement of the rules divide by this, which keeps the headings
// above their columns when it changes.
constexpr int kRuleColumnRows = 17;
// The number of codes must match the legend below, whose lines run from 0 to 6.
constexpr int kRuleCodes = 7, kRuleSchedules = kTouDaySchedules;
const QString kRuleFileFilter = QStringLiteral("Device Settings file (*.txt *.pmt);;Any file (*)");
const QString kRuleFileExtension = QStringLiteral("pmt");
const QStringList kRuleLegend{
    QStringLiteral("0 - Holiday only occurs once"),
    QStringLiteral("1 - Holiday same date each year"),
    QStringLiteral("2 - First sunday on or after date"),
    QStringLiteral("3 - First monday on or after date"),
    QStringLiteral("4 - First thursday on or after date"),
    QStringLiteral("5 - Holiday moved from Sun. to  Mon."),
    QStringLiteral("6 - Holiday moved from Sat. to  Fri. or Sun. to Mon."),
};

QLabel *RuleHeading(const QString &Text, QWidget *Parent) {
  auto *label = new QLabel(Text, Parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// First changes only the text shown, not the index. With First 1 the entry "1" has index 0 and
// "14" has index 13, and the rules hold the index.
QComboBox *RuleList(const QString &Name, int Items, int First, QWidget *Parent) {
  auto *list = new QComboBox(Parent);
  list->setObjectName(Name);
  for (int i = 0; i < Items; ++i) list->addItem(QString::number(First + i));
  return list;
}

// Index shown by a list of Count items: none for one outside them.
void SelectRuleItem(QComboBox *List, int Index) { List->setCurrentIndex(Index >= 0 && Index < List->count() ? Index : -1); }

QPushButton *RuleButton(const QString &Name, const QString &Caption, const QString &Hint, QWidget *Parent) {
  auto *button = new QPushButton(Caption, Parent);
  button->setObjectName(Name);
  button->setToolTip(Hint);
  return button;
}

} // namespace

TTouHolidayCodeDialog::TTouHolidayCodeDialog(TTouHolidayPage &Page) : QDialog(&Page), page_(Page) {
  setWindowTitle(STouRuleDialogCaption);
  setObjectName(QStringLiteral("FormTOUHolidayCodeDefination"));
  auto *outer = new QVBoxLayout(this);
  auto *rules = new QGroupBox(STouRuleDialogCaption, this);
  auto *grid = new QGridLayout(rules);
  // Runs once for each column that has at least one rule: with 50 rules the starts 0, 17 and 34
  // pass and 51 ends the loop. Each column of rules takes four grid columns.
  for (int column = 0; column * kRuleColumnRows < kTouHolidayRules; ++column) {
    const int left = column * 4;
    grid->addWidget(RuleHeading(QStringLiteral("Holiday \nSched #"), rules), 0, left);
    grid->addWidget(RuleHeading(QStringLiteral("Actual Date\n(MM/DD/YYYY)"), rules), 0, left + 1);
    grid->addWidget(RuleHeading(QStringLiteral("Holiday \nCode"), rules), 0, left + 2);
    grid->addWidget(RuleHeading(QStringLiteral("Sched\nSetting"), rules), 0, left + 3);
  }
  for (int r = 0; r < kTouHolidayRules; ++r) {
    // Row 0 holds the headings, so rules start at row 1. For r = 20 the row is 1 + 3 = 4 and left
    // is 1 * 4 = 4, which puts rule 21 fourth in the second column.
    const int row = 1 + r % kRuleColumnRows, left = r / kRuleColumnRows * 4;
    const QString n = QString::number(r + 1);
    grid->addWidget(new QLabel(n + QLatin1Char('.'), rules), row, left);
    EditActualDate[size_t(r)] = new QLineEdit(rules);
    EditActualDate[size_t(r)]->setObjectName(QStringLiteral("EditActualDate") + n);
    grid->addWidget(EditActualDate[size_t(r)], row, left + 1);
    CBHolidayCode[size_t(r)] = RuleList(QStringLiteral("CBHolidayCode") + n, kRuleCodes, 0, rules);
    grid->addWidget(CBHolidayCode[size_t(r)], row, left + 2);
    CBSched[size_t(r)] = RuleList(QStringLiteral("CBSched") + n, kRuleSchedules, 1, rules);
    grid->addWidget(CBSched[size_t(r)], row, left + 3);
  }
  outer->addWidget(rules);
  outer->addWidget(RuleHeading(QStringLiteral("Holiday code explain:"), this));
  for (const QString &text : kRuleLegend) outer->addWidget(new QLabel(text, this));
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonSave = RuleButton(QStringLiteral("ButtonSave"), QStringLiteral("Save"),
                          QStringLiteral("Save the Settings to a file"), this);
  ButtonLoad = RuleButton(QStringLiteral("ButtonLoad"), QStringLiteral("Load"),
                          QStringLiteral("Load a Settings from a file"), this);
  ButtonSetTOUHolidayCodeDefSettings = RuleButton(QStringLiteral("ButtonSetTOUHolidayCodeDefSettings"),
                                                  QStringLiteral("Generate"), QStringLiteral("Click to get holidays"), this);
  ButtonClose = RuleButton(QStringLiteral("ButtonClose"), QStringLiteral("Close"),
                           QStringLiteral("Click to close the window"), this);
  for (QPushButton *button : {ButtonSave, ButtonLoad, ButtonSetTOUHolidayCodeDefSettings, ButtonClose})
    buttons->addWidget(button);
  outer->addLayout(buttons);
  // Has to come after the last widget is added, since the size hint is worked out from the
  // finished layout.
  setFixedSize(sizeHint());

  // Save and Load deal with files and run inside RunGuarded. Generate is connected directly and
  // reports its failures from the result it gets back.
  connect(ButtonSave, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonSaveClick(); }); });
  connect(ButtonLoad, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonLoadClick(); }); });
  connect(ButtonSetTOUHolidayCodeDefSettings, &QPushButton::clicked, this,
          [this] { ButtonSetTOUHolidayCodeDefSettingsClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);

  // Needs the edits and lists built above, because ShowRules writes to all of them.
  LoadRules();
  // If the page has no such button, Generate stays disabled.
  const auto *update = page_.ControlAs<QPushButton>(QStringLiteral("ButtonSetTOUHolidaySetting"));
  ButtonSetTOUHolidayCodeDefSettings->setEnabled(update && update->isEnabled());
}

void TTouHolidayCodeDialog::ShowRules(const std::array<TTouHolidayRule, kTouHolidayRules> &Rules) {
  for (int r = 0; r < kTouHolidayRules; ++r) EditActualDate[size_t(r)]->setText(Rules[size_t(r)].ActualDate);
  for (int r = 0; r < kTouHolidayRules; ++r) SelectRuleItem(CBHolidayCode[size_t(r)], Rules[size_t(r)].HolidayCode);
  for (int r = 0; r < kTouHolidayRules; ++r) SelectRuleItem(CBSched[size_t(r)], Rules[size_t(r)].Sched);
}

// Takes the controls as they are: the date is the raw text, unchecked, and code and schedule are
// list indexes. Schedule "1" therefore comes back as 0, and a list without a choice as -1.
std::array<TTouHolidayRule, kTouHolidayRules> TTouHolidayCodeDialog::ControlRules() const {
  std::array<TTouHolidayRule, kTouHolidayRules> rules;
  for (int r = 0; r < kTouHolidayRules; ++r)
    rules[size_t(r)] = {EditActualDate[size_t(r)]->text(), CBHolidayCode[size_t(r)]->currentIndex(),
                        CBSched[size_t(r)]->currentIndex()};
  return rules;
}

void TTouHolidayCodeDialog::LoadRules() { ShowRules(page_.Family().Tou(*page_.Window()).HolidayRules); }

void TTouHolidayCodeDialog::StoreRules() { page_.Family().Tou(*page_.Window()).HolidayRules = ControlRules(); }

// Writes what the controls show, including edits not yet stored in the window. A cancelled file
// dialog returns an empty name and nothing is written.
void TTouHolidayCodeDialog::ButtonSaveClick() {
  int filter = 1;
  QString file = Dialogs().SaveFileName(QStringLiteral("Save"), QString(), kRuleFileFilter, filter);
  if (file.isEmpty()) return;
  // The extension is added only to a name that has none: "rules" becomes "rules.pmt", while
  // "rules.txt" is kept.
  if (QFileInfo(file).suffix().isEmpty()) file += QLatin1Char('.') + kRuleFileExtension;
  // A temporary settings object carries the rules because the section writer works on a whole
  // TTouSettings; the window's own settings are not touched.
  TTouSettings rules;
  rules.HolidayRules = ControlRules();
  // Other sections and keys of the file stay; it may be a device parameter file, which holds the password.
  SaveParameterSection(file, kTouHolidayRuleSection, TouHolidayRuleKeys(), rules);
}

// Replaces what the controls show but leaves the window's rules alone, so they change only once
// StoreRules runs.
void TTouHolidayCodeDialog::ButtonLoadClick() {
  const QString file = Dialogs().OpenFileName(QStringLiteral("Open"), QString(), kRuleFileFilter);
  if (file.isEmpty()) return;
  TTouSettings rules;
  LoadParameterSection(file, kTouHolidayRuleSection, TouHolidayRuleKeys(), rules);
  ShowRules(rules.HolidayRules);
}

// The outcomes are tested one by one, as full years are reported separately from the failure. Only
// a result without failure reaches the page's edits. Storing the rules and closing follow in each
// case, so a refused rule set is kept and shows again when the dialog is reopened.
void TTouHolidayCodeDialog::ButtonSetTOUHolidayCodeDefSettingsClick() {
  using F = TTouHolidayGeneration::TFailure;
  // The span comes from the page's edits rather than the window's settings, so years just typed
  // there count without a save.
  const TTouHolidayGeneration made =
      GenerateTouHolidays(ControlRules(), page_.ControlAs<QLineEdit>(QStringLiteral("EditHolidayStartYear"))->text(),
                          page_.ControlAs<QLineEdit>(QStringLiteral("EditHolidayEndYear"))->text());
  if (made.Failure == F::None) page_.ShowGenerated(made);
  if (made.Failure == F::SpanTooLong || made.Failure == F::RuleWithoutCode)
    Dialogs().MessageBox(made.Message, SCaptionConfirm, TMsgButtons::OK, TMsgIcon::None);
  if (!made.FullYears.isEmpty())
    Dialogs().MessageBox(page_.Family().FullYearsMessage.arg(made.FullYears.join(QStringLiteral(", "))),
                         SCaptionConfirm, TMsgButtons::OK, TMsgIcon::None);
  if (made.Failure == F::Error) ShowError(made.Message);
  StoreRules();
  reject();
}
