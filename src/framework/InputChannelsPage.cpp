/*
 * Runs a table page whose rows give inputs a name, category, unit, ratio and offset. The table's
 * fields carry the access to the window's values, and the filters here wrap that access so a text
 * is cleaned on its way to the store. Controls are found by names the layout composes from a row's
 * code, and a name without a control is skipped. Apply saves the rows and loads them back; the
 * advanced dialog, when accepted, has the lists filled again. While data logging runs, the editors
 * and both buttons are disabled.
 */
#include "framework/InputChannelsPage.h"

#include "framework/frmAdvancedOptionsSettings.h"
#include "platform/NumberText.h"
#include "platform/ShowModal.h"
#include "platform/SysUtils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {
const QString SInputCounter = QStringLiteral("Counter");
const QString SInputState = QStringLiteral("State");
// Widths in characters, so a name and the longer list entries show whole.
constexpr int kNameEditChars = 22;
constexpr int kListChars = 12;
} // namespace

// The type label is left out, so locking or disabling a row does not grey its read-out.
QStringList TInputRowsLayout::Editors(const QString &Code) const {
  QStringList names{NameEdit(Code), CategoryCombo(Code), UnitCombo(Code), RatioEdit(Code)};
  if (Offset) names << OffsetEdit(Code);
  return names;
}

QString ChannelNumberText(double Value) { return GeneralNumberText(Value, SystemLocale()); }

// Wraps the setter that the field's row access returns for a row; the getter stays as it was.
// Field must already have its row access, which is moved into the new one.
TPageField InputRowsDetail::Filtered(TPageField Field, std::function<QString(const QString &)> Filter) {
  Field.RowAccess = [rowAccess = std::move(Field.RowAccess), Filter = std::move(Filter)](int Row) {
    TFieldAccess access = rowAccess(Row);
    access.Set = [set = std::move(access.Set), Filter](TUIFrameOwner &Window, const QString &Text) {
      set(Window, Filter(Text));
    };
    return access;
  };
  return Field;
}

QString InputRowsDetail::StoredName(const QString &Text) { return CleanChannelName(Text); }

// A ratio of 0 would log nothing: it is stored as 1.
QString InputRowsDetail::StoredRatio(const QString &Text) {
  // The comparison is on the number, so "0" and "0.0" both become "1"; another text is passed on
  // as typed.
  return TextToFloat(Text) == 0 ? QStringLiteral("1") : Text;
}

TInputChannelsPage::TInputChannelsPage(TFormDeviceUI *AOwner, const TPageTable &Table, TInputRowsLayout Layout)
    : TTablePage(AOwner, Table), layout_(std::move(Layout)) {
  if (auto *rows = findChild<QWidget *>(layout_.GroupName))
    if (auto *grid = qobject_cast<QGridLayout *>(rows->layout())) {
      auto *heading = new QLabel(layout_.RowHeading, rows);
      heading->setObjectName(layout_.GroupName + QStringLiteral("Heading"));
      grid->addWidget(heading, 0, 0);
    }
  const int zero = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  for (const QString &code : layout_.Codes) {
    if (QWidget *name = Control(layout_.NameEdit(code))) name->setMinimumWidth(zero * kNameEditChars);
    for (const QString &list : {layout_.CategoryCombo(code), layout_.UnitCombo(code)})
      if (auto *combo = ControlAs<QComboBox>(list)) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(kListChars);
      }
  }
  // Comes last, once the controls exist.
  LockWhileLogging();
}

std::vector<TPageButton> TInputChannelsPage::Buttons() {
  const auto click = [](void (TInputChannelsPage::*Handler)()) {
    // The button table hands its handlers a TTablePage, so the cast holds only for tables shown by
    // a TInputChannelsPage.
    return [Handler](TTablePage &Page) { (static_cast<TInputChannelsPage &>(Page).*Handler)(); };
  };
  return {{.Name = QStringLiteral("ButtonAdvanced"),
           .Caption = QStringLiteral("Advanced Options ..."),
           .Click = click(&TInputChannelsPage::ButtonAdvancedClick),
           .IsWriteControl = false},
          {.Name = QStringLiteral("ButtonUpdate"),
           .Caption = QStringLiteral("Apply"),
           .Click = click(&TInputChannelsPage::ButtonUpdateClick),
           .IsWriteControl = false}};
}

void TInputChannelsPage::SaveToData() {
  for (const QString &code : layout_.Codes)
    for (const QString &name : {layout_.RatioEdit(code), layout_.OffsetEdit(code)})
      if (auto *edit = ControlAs<QLineEdit>(name)) TextToFloat(edit->text());
  TTablePage::SaveToData();
}

void TInputChannelsPage::FillCategoryUnitLists() {
  for (const TPageGroup &group : Table().Groups) {
    if (group.Name != layout_.GroupName) continue;
    for (const TPageField &field : group.Fields) {
      if (!field.ItemSource) continue;
      for (int row = 0; row < layout_.Codes.size(); ++row) {
        const QString &code = layout_.Codes[row];
        // A field name either has a place for the code or takes it at the end: for code 111,
        // "ComboBoxDI%1_Unit" gives ComboBoxDI111_Unit and "ComboBoxDI" gives ComboBoxDI111.
        auto *combo = ControlAs<QComboBox>(field.Name.contains(QLatin1String("%1")) ? field.Name.arg(code)
                                                                                     : field.Name + code);
        if (!combo) continue;
        combo->clear();
        combo->addItems(field.ItemSource(*Window()));
        // The row index must match the code's place in Codes, since RowAccess goes by number. The
        // match ignores case, and a text not in the list gives -1, no selection. The selection
        // comes from the window, so a choice not yet applied is lost.
        combo->setCurrentIndex(combo->findText(field.RowAccess(row).Get(*Window()), Qt::MatchFixedString));
      }
    }
  }
}

void TInputChannelsPage::LockWhileLogging() {
  // Without logging this returns before touching a control, so rows that DisableRow has disabled
  // stay so.
  if (!DataLoggingActive()) return;
  for (const QString &code : layout_.Codes)
    for (const QString &name : layout_.Editors(code))
      if (QWidget *control = Control(name)) control->setEnabled(false);
  for (const QString &name : {QStringLiteral("ButtonUpdate"), QStringLiteral("ButtonAdvanced")})
    if (QWidget *button = Control(name)) button->setEnabled(false);
}

void TInputChannelsPage::ShowInputType(const QString &Code, bool Counts) {
  if (auto *label = ControlAs<QLabel>(layout_.TypeLabel(Code))) label->setText(Counts ? SInputCounter : SInputState);
}

void TInputChannelsPage::DisableRow(const QString &Code) {
  for (const QString &name : layout_.Editors(Code))
    if (QWidget *control = Control(name)) control->setEnabled(false);
}

void TInputChannelsPage::ButtonUpdateClick() {
  SaveToData();
  // Shows what was really stored: a ratio typed as 0 comes back as 1. When saving raises, this is
  // not reached and the typed texts stay.
  LoadFromData();
}

void TInputChannelsPage::ButtonAdvancedClick() {
  const std::unique_ptr<TFormAdvancedOptionsSettings> dialog(
      TFormAdvancedOptionsSettings::CreateWithMode(this, layout_.ListMode));
  // A cancelled dialog leaves the lists and their selections alone.
  if (ShowModal(*dialog) == QDialog::Accepted) FillCategoryUnitLists();
}
