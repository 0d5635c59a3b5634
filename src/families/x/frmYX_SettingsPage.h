#pragma once
// What the -X family's settings pages share: fields on the window's
// settings record, the text checks of the section tables a page writes,
// the "Update Device" button of a section writer, the buttons of the
// pages' commands, and the move of a box or button into another box of
// the page (a group inside a group, a command beside its mode).
#include "families/x/KelVroXFamily.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/PageControls.h"
#include "framework/TablePage.h"

#include <QGridLayout>
#include <QLayout>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace KelVroXPageParts {

// A setting's place: its field of the window's settings record.
template <class T> auto RecordField(T TKelVroXSettingsRecord::*Member) {
  return SectionField(&TFormKelVroXForm::Settings, Member);
}

inline const TKelVroXSettingsRecord &RecordOfWindow(const TUIFrameOwner &Window) {
  return FamilyWindow<TFormKelVroXForm>(Window).Settings;
}

// "Update Device" refuses a text the table's writer would not convert.
inline TSettingTextCheck RecordTextCheck(const TKelVroXSettingsTable &Table) {
  return SettingTextCheck(Table, RecordOfWindow);
}

// "Update Device": the ranges, the password gate and "Confirm", the page
// into the record, then the writer of Section.
inline TPageButton UpdateDeviceButton(const char *Name, TKelVroXSection Section) {
  return {QString::fromLatin1(Name), QStringLiteral("Update Device"),
          [Section](TTablePage &Page) { Page.SendSettings<TFormKelVroXForm>(Section); }};
}

// A command of the window (TFormKelVroXForm::RunCommand), beside field
// Beside when given.
inline TPageButton CommandButton(const char *Name, const char *Caption, TKelVroXCommand Command,
                                 const char *Beside = "") {
  TPageButton button{QString::fromLatin1(Name), QString::fromLatin1(Caption),
                     [Command](TTablePage &Page) { Page.WindowAs<TFormKelVroXForm>().RunCommand(Command); }};
  button.BesideField = QString::fromLatin1(Beside);
  return button;
}

using ::MoveIntoBox; // framework/PageControls.h

} // namespace KelVroXPageParts
