/*
 * Builds a page from a declarative table and moves values between its controls and the owning
 * window. BuildControls lays out the groups and records controls in fields_ and buttons_, which
 * the later lookups, loads, checks and saves walk. Values travel as text: LoadFromData and
 * ShowReadouts pass Access.Get's result to SetControlText, and SaveToData passes ControlText's
 * result to Access.Set. SendSettings fixes the order of a write: settings held, checks passed,
 * user's confirmation, SaveToData, then the caller's writer. Where a control cannot express the
 * stored value, KeepsWindowCode makes the save leave that value alone.
 */
#include "framework/TablePage.h"

#include "comm/frmPModbus.h"

#include "framework/LabelClick.h"
#include "framework/PageControls.h"
#include "framework/PasswordGate.h"
#include "framework/RadioRule.h"
#include "framework/SharedItemList.h"
#include "framework/TextClockEdit.h"
#include "framework/TextSpin.h"
#include "framework/cstFramework.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Widths in characters of the page's font, so they follow the text size.
constexpr int kReadoutChars = 12;
constexpr int kEditorChars = 10;
constexpr int kFieldGapChars = 3;

// Takes the digit 0 as the measure of a character, so the result suits numbers.
int CharsWidth(const QWidget *Widget, int Chars) { return Widget->fontMetrics().horizontalAdvance(QLatin1Char('0')) * Chars; }

bool IsEditor(const TPageField &Field) { return Field.Kind != TFieldKind::Readout; }

// A declared hint wins over the range; a field with neither gets an empty tool tip.
QString DefaultHint(const TPageField &Field) {
  if (!Field.HintText.isEmpty() || !Field.ValueRange) return Field.HintText;
  return QStringLiteral("Range: %1~%2").arg(FormatNumber(Field.ValueRange->Min, -1),
                                            FormatNumber(Field.ValueRange->Max, -1));
}

// Works only on a box made by MakeControl's Radio case, which gives it a QButtonGroup as a child.
// The buttons come in the order they were added, so a position in the list is an index into
// ItemTexts.
QList<QAbstractButton *> ButtonsOf(const QWidget *RadioBox) {
  return RadioBox->findChild<QButtonGroup *>()->buttons();
}

const QString kTableDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTableTimeFormat = QStringLiteral("HH:mm:ss");
using TDateControl = TTextClockEdit<QDateEdit>;
using TTimeControl = TTextClockEdit<QTimeEdit>;
} // namespace

TTablePage::TTablePage(TFormDeviceUI *AOwner, const TPageTable &Table)
    : TPageFrame(AOwner, Table.KeepsDesignTextSize ? TPageTextSize::Design : TPageTextSize::Chosen), table_(Table) {
  // The controls must exist before UpdatePageControls and LoadFromData, since both walk what
  // BuildControls records.
  BuildControls();
  UpdatePageControls(Polling());
  // Only editors are loaded here; a page of read-outs alone has nothing for LoadFromData to do, as
  // ShowReadouts fills those.
  if (std::any_of(fields_.cbegin(), fields_.cend(), [](const TBoundField &b) { return IsEditor(*b.Field); }))
    LoadFromData();
}

void TTablePage::BuildControls() {
  auto *outer = new QVBoxLayout(this);
  auto *groupsRow = new QHBoxLayout;
  auto *groups = new QGridLayout;
  // At least one column, because the count is a divisor below. With 2 columns, group 3 lands in
  // row 1, column 1.
  const int columns = std::max(1, table_.GroupColumns);
  for (int i = 0; i < int(table_.Groups.size()); ++i)
    groups->addWidget(BuildGroup(table_.Groups[size_t(i)]), i / columns, i % columns, Qt::AlignTop);
  groupsRow->addLayout(groups);
  groupsRow->addStretch(1);
  outer->addLayout(groupsRow);

  auto *buttonRow = new QHBoxLayout;
  for (const TPageButton &button : table_.Buttons) {
    auto *push = new QPushButton(button.Caption, this);
    push->setObjectName(button.Name);
    push->setToolTip(button.Hint);
    // The handler refers to the element of table_.Buttons itself, as buttons_ does by pointer, so
    // that list must not change while the page lives.
    connect(push, &QPushButton::clicked, this, [this, &button] {
      RunGuarded([this, &button] {
        if (button.Click) button.Click(*this);
      });
    });
    // The groups are built before the buttons because PlaceBeside looks its field up in fields_. A
    // button with no BesideField, or one whose field is not found, goes to the row at the bottom.
    if (!PlaceBeside(push, button.BesideField)) buttonRow->addWidget(push);
    buttons_.emplace_back(&button, push);
  }
  // Tested before the stretch is added, since the stretch would count as an item. At this point
  // the row belongs to no other layout, so an empty one is deleted here.
  if (buttonRow->isEmpty()) {
    delete buttonRow;
  } else {
    buttonRow->addStretch(1);
    outer->addLayout(buttonRow);
  }
  outer->addStretch(1);
}

// Finds the field's control in its group's grid and puts Widget in the next cell of the same row;
// adding it there also makes the group box its parent. Returns false and leaves Widget alone when
// the name is empty or unknown, or the control is not in a grid.
bool TTablePage::PlaceBeside(QWidget *Widget, const QString &FieldName) {
  const TBoundField *bound = FieldName.isEmpty() ? nullptr : Bound(FieldName);
  auto *grid = bound ? qobject_cast<QGridLayout *>(bound->Control->parentWidget()->layout()) : nullptr;
  const int at = grid ? grid->indexOf(bound->Control) : -1;
  if (at < 0) return false;
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
  // The cell after the control: its unit's, which a read-out leaves empty.
  grid->addWidget(Widget, row, column + columnSpan, Qt::AlignLeft);
  return true;
}

QWidget *TTablePage::BuildGroup(const TPageGroup &Group) {
  QWidget *box = Group.Caption.isEmpty() ? new QWidget(this) : new QGroupBox(Group.Caption, this);
  box->setObjectName(Group.Name);
  auto *grid = new QGridLayout(box);
  // With a RowCount the fields are templates for columns, repeated in each row, and Group.Columns
  // is not used.
  if (Group.RowCount > 0) {
    BuildRowGrid(Group, grid);
    return box;
  }
  const int columns = std::max(1, Group.Columns);
  // A gap after each field but the last of a row.
  for (int c = 0; c + 1 < columns; ++c) grid->setColumnMinimumWidth(3 * c + 2, CharsWidth(this, kFieldGapChars));
  int row = 0;
  // BuildField takes row and column by reference and moves them on, so each field continues where
  // the previous one ended.
  int column = 0;
  for (const TPageField &field : Group.Fields) BuildField(field, grid, row, column, columns);
  // Setting editors keep their own width: a group wider than its fields
  // leaves the room to an empty last column instead of stretching them.
  const bool settings = std::any_of(Group.Fields.begin(), Group.Fields.end(),
                                    [](const TPageField &Field) { return Field.Kind != TFieldKind::Readout; });
  if (settings) grid->setColumnStretch(grid->columnCount(), 1);
  return box;
}

// Makes one control per row and declared field. Each gets its own copy of the declaration in
// rowFields_, with the row's name and access filled in. fields_ and the click handlers point at
// these copies, so rowFields_ must keep its elements in place while it grows.
void TTablePage::BuildRowGrid(const TPageGroup &Group, QGridLayout *Grid) {
  QWidget *box = Grid->parentWidget();
  const int fieldCount = int(Group.Fields.size());
  // The grid column of declared field Field (column 0 holds the row captions);
  // the pair boxes' column, when declared, stands before field PairColumn.
  const int pairColumn = Group.PairField && Group.PairColumn >= 0 && Group.PairColumn < fieldCount
                             ? Group.PairColumn + 1
                             : fieldCount + 1;
  // Fields from PairColumn on move one column right to make room for the pair boxes. With 4 fields
  // and PairColumn 2, pairColumn is 3: fields 0 and 1 take grid columns 1 and 2, fields 2 and 3
  // take 4 and 5. Without a valid PairColumn the boxes stand after the last field, in column 5.
  const auto gridColumn = [&](int Field) { return Field + 1 + (Group.PairField && Field + 1 >= pairColumn ? 1 : 0); };
  for (int column = 0; column < fieldCount; ++column) {
    const TPageField &field = Group.Fields[size_t(column)];
    // Only editors name their unit in the header; ShowReadouts appends a read-out's unit to the
    // value itself.
    const bool unit = IsEditor(field) && !field.UnitText.isEmpty();
    auto *header = new QLabel(unit ? QStringLiteral("%1 (%2)").arg(field.Caption, field.UnitText) : field.Caption, box);
    header->setObjectName(field.Name + QStringLiteral("Caption"));
    Grid->addWidget(header, 0, gridColumn(column));
  }
  // The rows of a column of lists with fixed items show one shared list.
  std::vector<TSharedItemList *> columnItems(size_t(fieldCount), nullptr);
  // A single row has nothing to share. Lists with an ItemSource are left out because LoadFromData
  // may clear and refill them, which on a shared model would change the other rows too.
  for (int column = 0; column < fieldCount && Group.RowCount > 1; ++column) {
    const TPageField &field = Group.Fields[size_t(column)];
    if ((field.Kind == TFieldKind::ComboIndex || field.Kind == TFieldKind::ComboText) && !field.ItemSource)
      columnItems[size_t(column)] = new TSharedItemList(field.ItemTexts, this);
  }
  const QString rowCaption = Group.RowCaption.isEmpty() ? QStringLiteral("%1") : Group.RowCaption;
  // Rows past the end of RowNames are numbered from 1, so row 0 without a name is "1".
  const auto rowName = [&](int Row) {
    return Row < Group.RowNames.size() ? Group.RowNames[Row] : QString::number(Row + 1);
  };
  for (int row = 0; row < Group.RowCount; ++row) {
    auto *caption = new QLabel(rowCaption.arg(rowName(row)), box);
    caption->setObjectName(Group.Name + QStringLiteral("Row%1").arg(rowName(row)));
    Grid->addWidget(caption, row + 1, 0);
    for (int column = 0; column < fieldCount; ++column) {
      const TPageField &declared = Group.Fields[size_t(column)];
      // A copy, because the name and access set below differ from row to row while the declaration
      // serves them all.
      TPageField &field = rowFields_.emplace_back(declared);
      field.Name =
          declared.Name.contains(QLatin1String("%1")) ? declared.Name.arg(rowName(row)) : declared.Name + rowName(row);
      // RowAccess turns the row index into that row's own access. The copy stands for one row
      // only, so its RowAccess is cleared.
      if (declared.RowAccess) field.Access = declared.RowAccess(row);
      field.RowAccess = nullptr;
      QWidget *control = MakeControl(field, box, columnItems[size_t(column)]);
      // The header names the column.
      if (auto *radios = qobject_cast<QGroupBox *>(control)) radios->setTitle(QString());
      if (auto *check = qobject_cast<QCheckBox *>(control)) check->setText(QString());
      Grid->addWidget(control, row + 1, gridColumn(column));
      // All fields of a row share one caption label, so HideField on one of them hides the caption
      // of the whole row.
      fields_.push_back({&field, control, caption});
    }
  }
  if (Group.PairField) {
    const TPageField &declared = *Group.PairField;
    auto *header = new QLabel(declared.Caption, box);
    // Empty arguments remove both row placeholders: "Join%1%2" gives "JoinCaption".
    header->setObjectName(declared.Name.arg(QString(), QString()) + QStringLiteral("Caption"));
    Grid->addWidget(header, 0, pairColumn, Qt::AlignHCenter);
    // The division drops an odd last row, which gets no pair box. With 5 rows there are 2 pairs;
    // pair 1 joins rows 2 and 3, which stand in grid rows 3 and 4 below the header.
    for (int pair = 0; pair < Group.RowCount / 2; ++pair) {
      TPageField &field = rowFields_.emplace_back(declared);
      field.Name = declared.Name.arg(rowName(2 * pair), rowName(2 * pair + 1));
      // Here RowAccess receives the number of the pair, not of a row.
      if (declared.RowAccess) field.Access = declared.RowAccess(pair);
      field.RowAccess = nullptr;
      QWidget *control = MakeControl(field, box);
      if (auto *check = qobject_cast<QCheckBox *>(control)) check->setText(QString());
      // Across both rows of the pair, so it stands between them.
      Grid->addWidget(control, 2 * pair + 1, pairColumn, 2, 1, Qt::AlignHCenter | Qt::AlignVCenter);
      // No caption is recorded, so CaptionLabel returns null for a pair box.
      fields_.push_back({&field, control});
    }
  }
  // columnCount() is the index of the first unused column; stretching that one takes up the spare
  // width and leaves the fields at their own.
  Grid->setColumnStretch(Grid->columnCount(), 1);
}

// Places one field at Row and Column and moves both on; a field takes three grid columns. With
// Columns at 2, two edits fill row 0, a check box then takes all six columns of row 1, and the
// next edit starts row 2.
void TTablePage::BuildField(const TPageField &Field, QGridLayout *Grid, int &Row, int &Column, int Columns) {
  QWidget *box = Grid->parentWidget();
  if (Field.Kind == TFieldKind::Radio || Field.Kind == TFieldKind::Check) {
    TBoundField bound{&Field, MakeControl(Field, box)};
    // A row of its own.
    if (Column != 0) ++Row;
    Grid->addWidget(bound.Control, Row++, 0, 1, 3 * Columns);
    Column = 0;
    fields_.push_back(bound);
    return;
  }
  // Caption, control and unit, in the order they stand.
  auto *caption = new QLabel(Field.Caption, box);
  TBoundField bound{&Field, MakeControl(Field, box), caption};
  caption->setObjectName(Field.Name + QStringLiteral("Caption"));
  // Lets a mnemonic in the caption move the focus to the control.
  caption->setBuddy(bound.Control);
  Grid->addWidget(caption, Row, 3 * Column);
  Grid->addWidget(bound.Control, Row, 3 * Column + 1);
  if (IsEditor(Field) && !Field.UnitText.isEmpty()) {
    bound.Unit = new QLabel(Field.UnitText, box);
    bound.Unit->setObjectName(Field.Name + QStringLiteral("Unit"));
    Grid->addWidget(bound.Unit, Row, 3 * Column + 2);
  }
  if (++Column == Columns) {
    Column = 0;
    ++Row;
  }
  // Stored last because fields_ takes a copy, which must already hold the unit label.
  fields_.push_back(bound);
}

// Creates the control for the field's kind; the caller places it and records it in fields_. Items,
// when given, replaces the field's own texts and matters only to the two combo kinds. ControlText
// and SetControlText cast by the same Kind, so a changed control class here must be changed there
// as well.
QWidget *TTablePage::MakeControl(const TPageField &Field, QWidget *Parent, TSharedItemList *Items) {
  QWidget *control = nullptr;
  switch (Field.Kind) {
  case TFieldKind::Readout: {
    auto *label = new QLabel(Parent);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(CharsWidth(this, kReadoutChars));
    // The handler keeps a reference to Field, so callers must pass the lasting element of table_
    // or rowFields_, not a temporary.
    if (Field.ClickAction)
      OnLabelClick(label, [this, &Field] { RunGuarded([this, &Field] { Field.ClickAction(*this, Field); }); });
    control = label;
    break;
  }
  case TFieldKind::Edit: {
    auto *edit = new QLineEdit(Parent);
    edit->setMinimumWidth(CharsWidth(this, kEditorChars));
    // A MaxChars of 0 leaves QLineEdit's default limit in place.
    if (Field.MaxChars > 0) edit->setMaxLength(Field.MaxChars);
    control = edit;
    break;
  }
  case TFieldKind::Spin: {
    auto *spin = new TTextSpin(Parent);
    // A spin field must declare a ValueRange. Fractional bounds lose their fraction here, while
    // CheckRange compares with the declared ones.
    spin->setRange(int(Field.ValueRange->Min), int(Field.ValueRange->Max));
    spin->setWrapping(true);
    spin->setMinimumWidth(CharsWidth(this, kEditorChars));
    control = spin;
    break;
  }
  case TFieldKind::ComboIndex:
  case TFieldKind::ComboText: {
    if (Items) {
      control = new TSharedItemListCombo(*Items, Parent);
      break;
    }
    auto *combo = new QComboBox(Parent);
    combo->addItems(Field.ItemSource ? Field.ItemSource(*Window()) : Field.ItemTexts);
    // Adding items to an empty combo selects the first; clearing that keeps it from looking like a
    // stored value before one is loaded.
    combo->setCurrentIndex(-1);
    control = combo;
    break;
  }
  case TFieldKind::Date: {
    auto *date = new TDateControl(kTableDateFormat, Parent);
    date->setCalendarPopup(true);
    control = date;
    break;
  }
  case TFieldKind::Time:
    control = new TTimeControl(kTableTimeFormat, Parent);
    break;
  case TFieldKind::Radio: {
    auto *box = new QGroupBox(Field.Caption, Parent);
    auto *grid = new QGridLayout(box);
    auto *group = new QButtonGroup(box);
    // Guards the division below against a column count of 0.
    const int columns = std::max(1, Field.ItemColumns);
    for (int i = 0; i < Field.ItemTexts.size(); ++i) {
      auto *radio = new QRadioButton(Field.ItemTexts[i], box);
      radio->setObjectName(Field.Name + QString::number(i));
      group->addButton(radio, i);
      grid->addWidget(radio, i / columns, i % columns);
    }
    control = box;
    break;
  }
  case TFieldKind::Check:
    control = new QCheckBox(Field.Caption, Parent);
    break;
  }
  control->setObjectName(Field.Name);
  control->setToolTip(DefaultHint(Field));
  return control;
}

// Returns the control's state in the text form that Access.Set receives. Index lists give the
// item's number, "-1" when none is chosen.
QString TTablePage::ControlText(const TBoundField &Bound) const {
  QWidget *control = Bound.Control;
  switch (Bound.Field->Kind) {
  case TFieldKind::Readout:
    return static_cast<QLabel *>(control)->text();
  case TFieldKind::Edit:
    return static_cast<QLineEdit *>(control)->text();
  case TFieldKind::Spin:
    return static_cast<TTextSpin *>(control)->Text();
  case TFieldKind::ComboIndex:
    return QString::number(static_cast<QComboBox *>(control)->currentIndex());
  case TFieldKind::ComboText: {
    const auto *combo = static_cast<QComboBox *>(control);
    // With no item chosen the result is empty, which KeepsWindowCode can override for a stored
    // name the list lacks.
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
  }
  case TFieldKind::Radio:
    return QString::number(ReadRadio(ButtonsOf(control)));
  case TFieldKind::Check:
    return PageValue::ToText(static_cast<QCheckBox *>(control)->isChecked(), -1);
  case TFieldKind::Date:
    return static_cast<TDateControl *>(control)->Text();
  case TFieldKind::Time:
    return static_cast<TTimeControl *>(control)->Text();
  }
  return {};
}

// Shows a stored text in the control. A value the control cannot express leaves a combo without a
// selection, and KeepsWindowCode later recognises that state.
void TTablePage::SetControlText(const TBoundField &Bound, const QString &Text) {
  QWidget *control = Bound.Control;
  bool isNumber = false;
  // A failed conversion yields 0, a valid index, so the cases below must test isNumber before
  // using number.
  const int number = Text.trimmed().toInt(&isNumber);
  switch (Bound.Field->Kind) {
  case TFieldKind::Readout:
    if (auto *label = static_cast<QLabel *>(control); label->text() != Text) label->setText(Text);
    break;
  case TFieldKind::Edit: {
    auto *edit = static_cast<QLineEdit *>(control);
    // A text the edit shows already is left alone: laying a text out again
    // is what a page of hundreds of edits spends its reloads on.
    if (edit->text() == Text) break;
    edit->setText(Text);
    // A number longer than the box shows from its first character, not its tail.
    edit->setCursorPosition(0);
    break;
  }
  case TFieldKind::Spin:
    static_cast<TTextSpin *>(control)->SetText(Text);
    break;
  case TFieldKind::ComboIndex: {
    auto *combo = static_cast<QComboBox *>(control);
    // A code past the end is shown as a placeholder instead. With 5 items and CodeNumberFrom 1,
    // text "7" selects nothing and shows "8"; text "3" selects item 3 and clears the placeholder.
    combo->setCurrentIndex(isNumber && number >= 0 && number < combo->count() ? number : -1);
    // Shown while no item is chosen.
    if (const std::optional<int> first = Bound.Field->CodeNumberFrom)
      combo->setPlaceholderText(isNumber && number >= combo->count() ? QString::number(number + *first) : QString());
    break;
  }
  case TFieldKind::ComboText: {
    auto *combo = static_cast<QComboBox *>(control);
    // Names read from a meter may differ in case from the window's text.
    const Qt::MatchFlags match = Bound.Field->ItemSource ? Qt::MatchFixedString : Qt::MatchExactly | Qt::MatchCaseSensitive;
    // findText returns -1 for a text the list lacks, which clears the selection.
    combo->setCurrentIndex(combo->findText(Text, match));
    break;
  }
  case TFieldKind::Radio:
    // Text that is not a number leaves the buttons as they were, unlike a check box, which it
    // unticks.
    if (isNumber) SelectRadio(ButtonsOf(control), number);
    break;
  case TFieldKind::Check:
    static_cast<QCheckBox *>(control)->setChecked(isNumber && number != 0);
    break;
  case TFieldKind::Date:
    static_cast<TDateControl *>(control)->SetText(Text);
    break;
  case TFieldKind::Time:
    static_cast<TTimeControl *>(control)->SetText(Text);
    break;
  }
}

// Searches in build order, so the first field of a given name wins. The pointer leads into fields_
// and holds only as long as that container is not changed.
const TTablePage::TBoundField *TTablePage::Bound(const QString &Name) const {
  const auto at = std::find_if(fields_.cbegin(), fields_.cend(), [&Name](const TBoundField &b) { return b.Field->Name == Name; });
  return at == fields_.cend() ? nullptr : &*at;
}

// Fields are searched before buttons, so a field hides a button of the same name; an unknown name
// gives null.
QWidget *TTablePage::Control(const QString &Name) const {
  if (const TBoundField *bound = Bound(Name)) return bound->Control;
  for (const auto &[button, push] : buttons_)
    if (button->Name == Name) return push;
  return nullptr;
}

// Null means either that no such field exists or that it was built without a caption, as radio
// groups and check boxes outside a row grid are.
QLabel *TTablePage::CaptionLabel(const QString &Name) const {
  const TBoundField *bound = Bound(Name);
  return bound ? bound->Caption : nullptr;
}

QLabel *TTablePage::UnitLabel(const QString &Name) const {
  const TBoundField *bound = Bound(Name);
  return bound ? bound->Unit : nullptr;
}

// The leading :: is needed to reach the free function, which this method's own name would
// otherwise hide.
void TTablePage::ShowPasswordControls() {
  ::ShowPasswordControls(Window()->ConnectionPort(), Control(QStringLiteral("EditPassword")),
                         CaptionLabel(QStringLiteral("EditPassword")), Control(QStringLiteral("ButtonChangePassword")));
}

// Hiding also takes the field out of CheckRanges and SaveToData, since both test Shown.
void TTablePage::HideField(const QString &Name) {
  const TBoundField *bound = Bound(Name);
  if (!bound) return;
  for (QWidget *widget : {bound->Control, static_cast<QWidget *>(bound->Caption), static_cast<QWidget *>(bound->Unit)})
    if (widget) widget->hide();
}

// Adds the unit to the value in the same label, which is why read-outs get no unit label of their
// own.
void TTablePage::ShowReadouts() {
  for (const TBoundField &bound : fields_)
    if (!IsEditor(*bound.Field) && bound.Field->Access.Get)
      SetControlText(bound, bound.Field->Access.Get(*Window()) + bound.Field->UnitText);
}

// Replaces what the editors show with the window's values, so entries not yet saved are lost.
void TTablePage::LoadFromData() {
  for (const TBoundField &bound : fields_) {
    if (!IsEditor(*bound.Field) || !bound.Field->Access.Get) continue;
    // The items must be current before SetControlText looks the text up among them. They are
    // replaced only when they differ, and these combos have their own model, so clearing one
    // affects no other list.
    if (bound.Field->ItemSource) {
      auto *combo = static_cast<QComboBox *>(bound.Control);
      const QStringList items = bound.Field->ItemSource(*Window());
      QStringList shown;
      for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
      if (shown != items) {
        combo->clear();
        combo->addItems(items);
      }
    }
    SetControlText(bound, bound.Field->Access.Get(*Window()));
  }
}

// isVisibleTo asks whether the control would show if the page did. Fields still count while the
// page itself is hidden, but not those in a hidden group.
bool TTablePage::Shown(const TBoundField &Bound) const { return Bound.Control->isVisibleTo(this); }

// Tells whether the control still stands for a stored value it cannot express, in which case
// saving its text would damage that value. The window is asked again on each call, so the answer
// follows its current value.
bool TTablePage::KeepsWindowCode(const TBoundField &Bound) const {
  if (!Bound.Field->Access.Get) return false;
  const QString code = Bound.Field->Access.Get(*Window());
  bool isNumber = false;
  const int number = code.trimmed().toInt(&isNumber);
  switch (Bound.Field->Kind) {
  case TFieldKind::ComboIndex: {
    const auto *combo = static_cast<const QComboBox *>(Bound.Control);
    // With 5 items and a stored 7 nothing is selected and 7 is kept; once the user picks an item
    // the index is no longer negative and the choice is saved.
    return combo->currentIndex() < 0 && isNumber && number >= combo->count();
  }
  case TFieldKind::ComboText: {
    const auto *combo = static_cast<const QComboBox *>(Bound.Control);
    // StoresNoItemAsEmpty marks fields where an empty selection is itself a value, so it is saved
    // as empty text.
    return combo->currentIndex() < 0 && !code.isEmpty() && !Bound.Field->StoresNoItemAsEmpty;
  }
  case TFieldKind::Radio: {
    // The group checks its last button for a code past it.
    return isNumber && RadioKeepsValue(ButtonsOf(Bound.Control), number);
  }
  case TFieldKind::Check:
    // A box ticked for a word other than 1 (a flag held as its word) that
    // the user left as it was keeps the word.
    return isNumber && (number != 0) == static_cast<const QCheckBox *>(Bound.Control)->isChecked();
  // The other kinds are saved as their control's text.
  default: return false;
  }
}

// Gives the stored value where SaveToData would keep it, else the control's text, without writing
// anything. Name must be a declared field; Q_ASSERT tests that in debug builds only. Unlike
// SaveToData it does not ask whether the field is shown.
QString TTablePage::SavedText(const QString &Name) const {
  const TBoundField *bound = Bound(Name);
  Q_ASSERT(bound);
  return KeepsWindowCode(*bound) ? bound->Field->Access.Get(*Window()) : ControlText(*bound);
}

// Skipping on KeepsWindowCode matters most for index lists: an unlisted code 7 would otherwise be
// replaced by "-1".
void TTablePage::SaveToData() {
  // A field the page does not show (a group the model lacks, the password
  // on a network connection) keeps the window's value.
  for (const TBoundField &bound : fields_)
    if (IsEditor(*bound.Field) && bound.Field->Access.Set && Shown(bound) && !KeepsWindowCode(bound))
      bound.Field->Access.Set(*Window(), ControlText(bound));
}

void TTablePage::UpdatePageControls(bool Polling) {
  // Without a WritesEnabled rule, write controls are usable only while polling. Controls not
  // marked IsWriteControl keep their state.
  const bool enabled = table_.WritesEnabled ? table_.WritesEnabled(*this, Polling) : Polling;
  for (const TBoundField &bound : fields_)
    if (bound.Field->IsWriteControl) bound.Control->setEnabled(enabled);
  for (const auto &[button, push] : buttons_)
    if (button->IsWriteControl) push->setEnabled(enabled);
}

// Stops at the first field refused, so the user gets one message and the focus on that field.
// Read-outs need no test here, since both checks accept their kind.
bool TTablePage::CheckRanges() {
  for (const TBoundField &bound : fields_) {
    // What the user cannot see is neither checked nor sent; a code the list
    // does not hold is the writer's to judge.
    if (!Shown(bound) || KeepsWindowCode(bound)) continue;
    const QString text = ControlText(bound);
    if (!CheckRange(bound, text) || !CheckConversions(bound, text)) return false;
  }
  return true;
}

bool TTablePage::CheckRange(const TBoundField &Bound, const QString &Text) {
  const TPageField &field = *Bound.Field;
  const bool numeric = field.Kind == TFieldKind::Edit || field.Kind == TFieldKind::Spin;
  // Other kinds pass, as does a field with neither a range nor the whole-number rule.
  if (!numeric || (!field.ValueRange && !field.IntegerValue)) return true;
  const QString caption = field.Caption.isEmpty() ? field.Name : field.Caption;
  // A spin box shows a value it cannot hold as it is: it is refused by name.
  bool isWhole = false;
  // Only the success flag is wanted; the value is converted again below.
  if (field.Kind == TFieldKind::Spin) Text.trimmed().toInt(&isWhole);
  // Reads ValueRange without a test, so it may be called only where the field has one.
  const auto refuseRange = [&] {
    ShowPrompt(SSettingOutOfRange.arg(caption, FormatNumber(field.ValueRange->Min, -1),
                                      FormatNumber(field.ValueRange->Max, -1)),
               TMsgIcon::Information);
    Bound.Control->setFocus();
    return false;
  };
  // Comes before the conversion so that unreadable text in a spin box gets the range message, not
  // a conversion error.
  if (field.Kind == TFieldKind::Spin && field.ValueRange && !isWhole) return refuseRange();
  double value = 0;
  try {
    value = field.IntegerValue ? double(TextToInt(Text)) : TextToFloat(Text);
  } catch (const EConvertError &e) {
    ShowError(SSettingNotConverted.arg(caption, e.Message()));
    Bound.Control->setFocus();
    return false;
  }
  // Both bounds are allowed: with a range of 0 to 100, 100 passes and 101 is refused.
  if (field.ValueRange && (value < field.ValueRange->Min || value > field.ValueRange->Max)) return refuseRange();
  return true;
}

// Runs the table's checks on the text and the place Access.Where gives for it. A check refuses by
// throwing EConvertError, and the first one to throw ends the loop. Fields without Where are
// accepted.
bool TTablePage::CheckConversions(const TBoundField &Bound, const QString &Text) {
  const TPageField &field = *Bound.Field;
  const bool text = field.Kind == TFieldKind::Edit || field.Kind == TFieldKind::Spin || field.Kind == TFieldKind::ComboText;
  if (!text || !field.Access.Where) return true;
  try {
    for (const TSettingTextCheck &check : table_.SettingChecks) check(*Window(), field.Access.Where(*Window()), Text);
  } catch (const EConvertError &e) {
    ShowError(e.Message());
    Bound.Control->setFocus();
    return false;
  }
  return true;
}

// Returns true only when Writer has finished without throwing; a failed check, a declined
// confirmation and an exception all give false.
bool TTablePage::SendSettings(const std::function<void(TUIFrameOwner &, const TWritePermit &)> &Writer) {
  // Before the page's own checks and questions: a page whose reads the
  // meter has not answered yet shows defaults, no values to send.
  if (const QString why = UIFrame() ? Window()->SettingsNotHeld(UIFrame()->PageIndex()) : QString(); !why.isEmpty()) {
    ShowError(why);
    return false;
  }
  if (!CheckRanges()) return false;
  bool written = false;
  // The result is not used, because it says only that the user agreed; written records whether the
  // write itself went through.
  ConfirmSettingsWrite(*Window(), [&](const TWritePermit &Permit) {
    try {
      // Saved only after the confirmation, so declining leaves the window's values unchanged, and
      // before Writer, which is handed the window.
      SaveToData();
      Writer(*Window(), Permit);
      written = true;
    } catch (const std::exception &e) {
      ShowError(QString::fromUtf8(e.what()));
    }
  });
  return written;
}

// Runs Write only after the window's gate has agreed, and returns whether it did, not whether the
// write succeeded. The permit is a local created past the gate, so Write must not keep a reference
// to it.
bool ConfirmSettingsWrite(TUIFrameOwner &Window, const std::function<void(const TWritePermit &)> &Write) {
  if (!Window.AskWriteGate({SConfirmSendSettings})) return false;
  TWritePermit permit;
  Write(permit);
  return true;
}
