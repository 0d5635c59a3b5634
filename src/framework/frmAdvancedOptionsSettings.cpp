/*
 * Builds a two-list editor and copies the result back on confirmation. Each list travels as a
 * TListDefinition, a bundle of pointers to its widgets plus the rule for empty entries, so the
 * same static handlers serve both. ChannelLists gives the stored lists of the mode: FormCreate
 * fills the widgets from them, and ButtonOkClick replaces their contents. In between, all edits
 * live in the list widgets alone, so Cancel has nothing to undo.
 */
#include "framework/frmAdvancedOptionsSettings.h"

#include "framework/DeviceWindowHooks.h"
#include "platform/SysUtils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString SAdvancedOptionsCaption = QStringLiteral("Advanced Options ");
// The client area of the dialog's design.
constexpr int kDialogWidth = 476, kDialogHeight = 267;
constexpr int kCategoryChars = 40, kUnitChars = 20;

// Copies the texts in row order. The duplicate checks and the final store both read the list
// through this, so the widget is the single source of the edited entries.
QStringList Entries(const QListWidget *List) {
  QStringList entries;
  for (int i = 0; i < List->count(); ++i) entries << List->item(i)->text();
  return entries;
}
} // namespace

// The constructor is private, which makes this the way in for callers.
TFormAdvancedOptionsSettings *TFormAdvancedOptionsSettings::CreateWithMode(QWidget *AOwner, int ListMode) {
  return new TFormAdvancedOptionsSettings(AOwner, ListMode);
}

// BuildList has to run first, since it fills the two definitions from which the public widget
// pointers below are copied.
TFormAdvancedOptionsSettings::TFormAdvancedOptionsSettings(QWidget *AOwner, int Mode)
    : QDialog(AOwner), ListMode(Mode) {
  setWindowTitle(SAdvancedOptionsCaption);
  resize(kDialogWidth, kDialogHeight);
  auto *layout = new QVBoxLayout(this);
  auto *lists = new QHBoxLayout;
  GroupBoxCatagory = BuildList(QStringLiteral("Category Definition"), QStringLiteral("GroupBoxCatagory"),
                               QStringLiteral("Category"), kCategoryChars, false, categories_);
  GroupBox1 = BuildList(QStringLiteral("Unit Definition"), QStringLiteral("GroupBox1"), QStringLiteral("Unit"),
                        kUnitChars, true, units_);
  lists->addWidget(GroupBoxCatagory);
  lists->addWidget(GroupBox1);
  layout->addLayout(lists, 1);
  auto *buttons = new QHBoxLayout;
  ButtonOk = new QPushButton(QStringLiteral("OK"), this);
  ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
  // Enter pressed in an edit therefore triggers OK and closes the dialog; it does not add the
  // typed text.
  ButtonOk->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
  buttons->addStretch(1);
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  ListBoxCategory = categories_.List;
  EditAddCategory = categories_.Edit;
  ButtonAddCategory = categories_.Add;
  ButtonDeleteCategory = categories_.Delete;
  ListBoxUnit = units_.List;
  EditAddUnit = units_.Edit;
  ButtonAddUnit = units_.Add;
  ButtonDeleteUnit = units_.Delete;
  connect(ButtonOk, &QPushButton::clicked, this, &TFormAdvancedOptionsSettings::ButtonOkClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
  // Connect copies the definition into its lambdas, so the definition must be complete by now; a
  // later change to categories_ or units_ would not reach the handlers.
  Connect(categories_);
  Connect(units_);
}

QGroupBox *TFormAdvancedOptionsSettings::BuildList(const QString &Caption, const QString &Name, const QString &Suffix,
                                                   int MaxChars, bool TakesEmpty, TListDefinition &Definition) {
  auto *box = new QGroupBox(Caption, this);
  box->setObjectName(Name);
  auto *grid = new QGridLayout(box);
  Definition.List = new QListWidget(box);
  Definition.List->setObjectName(QStringLiteral("ListBox") + Suffix);
  Definition.List->setSelectionMode(QAbstractItemView::SingleSelection);
  Definition.Edit = new QLineEdit(box);
  Definition.Edit->setObjectName(QStringLiteral("EditAdd") + Suffix);
  Definition.Edit->setMaxLength(MaxChars);
  Definition.Add = new QPushButton(QStringLiteral("Add"), box);
  Definition.Add->setObjectName(QStringLiteral("ButtonAdd") + Suffix);
  // Add stays off until EditChange finds an acceptable text, Delete until ListClick sees a
  // selected entry.
  Definition.Add->setEnabled(false);
  Definition.Delete = new QPushButton(QStringLiteral("Delete"), box);
  Definition.Delete->setObjectName(QStringLiteral("ButtonDelete") + Suffix);
  Definition.Delete->setEnabled(false);
  Definition.Empty = TakesEmpty;
  grid->addWidget(Definition.List, 0, 0, 1, 2);
  grid->addWidget(Definition.Edit, 1, 0, 1, 2);
  grid->addWidget(Definition.Add, 2, 0);
  grid->addWidget(Definition.Delete, 2, 1);
  return box;
}

void TFormAdvancedOptionsSettings::FormCreate() {
  // ButtonOkClick looks the lists up again by ListMode, so the mode must stay the same while the
  // dialog is open.
  const TChannelLists lists = ChannelLists(ListMode);
  ListBoxCategory->addItems(*lists.Categories);
  ListBoxUnit->addItems(*lists.Units);
}

void TFormAdvancedOptionsSettings::Connect(const TListDefinition &Definition) {
  // Unlike textEdited, textChanged also fires when ListClick sets the text.
  connect(Definition.Edit, &QLineEdit::textChanged, this, [Definition] { EditChange(Definition); });
  connect(Definition.Add, &QPushButton::clicked, this, [Definition] { AddClick(Definition); });
  connect(Definition.List, &QListWidget::itemSelectionChanged, this, [Definition] {
    // A cleared selection is skipped, so the edit keeps what it holds.
    if (!Definition.List->selectedItems().isEmpty()) ListClick(Definition);
  });
  connect(Definition.Delete, &QPushButton::clicked, this, [Definition] { DeleteClick(Definition); });
}

void TFormAdvancedOptionsSettings::EditChange(const TListDefinition &Definition) {
  const QString text = CleanChannelName(Definition.Edit->text());
  // An empty text can be added to the units while no empty entry is there yet, and never to the
  // categories. The comparison is case-sensitive: "kwh" and "kWh" are two entries.
  Definition.Add->setEnabled((Definition.Empty || !text.isEmpty()) && !Entries(Definition.List).contains(text));
}

void TFormAdvancedOptionsSettings::AddClick(const TListDefinition &Definition) {
  const QString text = CleanChannelName(Definition.Edit->text());
  // A click that the enabling rule would refuse (the button was enabled for an earlier text) adds nothing.
  if ((!Definition.Empty && text.isEmpty()) || Entries(Definition.List).contains(text)) return;
  Definition.List->addItem(text);
  // The edit keeps its text, so no textChanged comes to switch the button off, although that text
  // is now a duplicate.
  Definition.Add->setEnabled(false);
}

void TFormAdvancedOptionsSettings::ListClick(const TListDefinition &Definition) {
  const QList<QListWidgetItem *> selected = Definition.List->selectedItems();
  if (!selected.isEmpty()) {
    Definition.Edit->setText(selected.first()->text());
    Definition.Delete->setEnabled(true);
  }
  // Called directly because setText emits no textChanged when the edit already holds the same
  // text.
  EditChange(Definition);
}

void TFormAdvancedOptionsSettings::DeleteClick(const TListDefinition &Definition) {
  const QList<QListWidgetItem *> selected = Definition.List->selectedItems();
  if (selected.isEmpty()) return;
  const int row = Definition.List->row(selected.first());
  // takeItem hands the item over to the caller, hence the delete.
  delete Definition.List->takeItem(row);
  // The entry that took its place, else the new last one.
  const int next = std::min(row, Definition.List->count() - 1);
  // With three entries, deleting row 2 leaves a count of 2 and selects row 1; deleting row 0
  // selects the new row 0. Deleting the only entry gives min(0, -1) = -1, which means nothing is
  // left to select.
  if (next >= 0) {
    Definition.List->setCurrentRow(next);
    Definition.List->item(next)->setSelected(true);
  } else {
    Definition.List->clearSelection();
  }
  // Run by hand because the selection signal may not fire for the new row. On an emptied list it
  // only rechecks Add, so the text still in the edit can be added again.
  ListClick(Definition);
  // ListClick only ever switches Delete on; this switches it off once the list is empty.
  Definition.Delete->setEnabled(!Definition.List->selectedItems().isEmpty());
}

void TFormAdvancedOptionsSettings::ButtonOkClick() {
  const TChannelLists lists = ChannelLists(ListMode);
  *lists.Categories = Entries(ListBoxCategory);
  *lists.Units = Entries(ListBoxUnit);
  accept();
}
