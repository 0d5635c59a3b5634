/*
 * Describes the general settings page as a table of editors on the window's settings record and
 * takes hints, ranges and list entries from the family's settings tables, so that page and
 * registers agree. Small helpers turn a member of the record into a field of the right kind. The
 * constructor lets the base build the controls, then moves the password button into its group and
 * sets which password controls show. "Update Device" sends the General section, while "Change
 * Password" opens a dialog of its own.
 */
#include "families/x/frmYX_BaseSettings.h"

#include "families/x/KelVroXSettings.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_ChangePassword.h"
#include "platform/ShowModal.h"

#include <QGridLayout>
#include <QLabel>

namespace {

using W = TFormKelVroXForm;
using R = TKelVroXSettingsRecord;

// A setting's place: its field of the window's settings record.
template <class T> auto XField(T R::*Member) { return SectionField(&W::Settings, Member); }
// The text checks at the end of the table know the window only as a frame owner; this brings them
// to the family's record.
const R &RecordOf(const TUIFrameOwner &Window) { return FamilyWindow<W>(Window).Settings; }

// An editor of a setting with the range hint of its row, or Hint where the
// page offers another range than its register holds.
TPageField HintedEdit(const char *Caption, const char *Name, QString R::*Member, const char *Unit = "",
                      const char *Hint = nullptr) {
  // Without a Hint of its own the editor shows the one declared for Member in the general table,
  // so a Member used here without a Hint must have its row there. CT1 passes its own text, which
  // replaces the declared one.
  return Edit<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), XField(Member), QString::fromLatin1(Unit))
      .Hint(Hint ? QString::fromLatin1(Hint) : SettingHint(KelVroXTable<XGeneral>(), Member));
}

// A whole number edited with up and down arrows within the range its row offers.
TPageField SpinOf(const char *Caption, const char *Name, QString R::*Member, const char *Unit = "") {
  // The range is read once, while the static table is being built, and its limits are cut to whole
  // numbers for the spin box. The record still keeps the value as text, as Member is a QString.
  const TSettingRange range = SettingRange(KelVroXTable<XGeneral>(), Member);
  return Spin<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), XField(Member), int(range.Min), int(range.Max),
                 QString::fromLatin1(Unit));
}

TPageField ListOf(const TKelVroXSettingsTable &Table, const char *Caption, const char *Name, int R::*Member) {
  // The record holds the position in the list, so the entries must come from the table that
  // declares this same Member; those of another setting would put wrong words to the stored
  // number.
  return ComboIndex<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), XField(Member),
                       SettingItems(Table, Member));
}

TPageField Direction(const char *Caption, const char *Name, int R::*Member) {
  // The two direction names come from the direction table, not the general one, which is why the
  // page needs a text check for each of the two tables.
  return Radio<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), XField(Member),
                  SettingItems(KelVroXTable<XDirection>(), Member), 2);
}

} // namespace

TFrameYX_BaseSettings::TFrameYX_BaseSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  setObjectName(QStringLiteral("TFrameYX_BaseSettings"));
  // "Change Password" stands in the "Security" group, where the password
  // edit stands on a serial connection.
  auto *security = static_cast<QGridLayout *>(findChild<QWidget *>(QStringLiteral("GroupBoxSecurity"))->layout());
  // The row count is the index of the first free row, so the button lands below what the group
  // already holds. It spans both columns, caption and editor, and is aligned left so it keeps its
  // natural width.
  security->addWidget(Control(QStringLiteral("ButtonChangePassword")), security->rowCount(), 0, 1, 2, Qt::AlignLeft);
  // Comes last, when the password edit and the button both stand in the group.
  ShowPasswordControls();
}

const TPageTable &TFrameYX_BaseSettings::Table() {
  // Needed only while the static table is first built; later calls return the finished one. The
  // two kinds of list differ in what they store: the baud rate is kept as the text chosen, the
  // voltage and current wiring as positions in their lists.
  const TKelVroXSettingsTable &general = KelVroXTable<XGeneral>();
  static const TPageTable table{
      .Groups = {{QStringLiteral("Security"),
                  QStringLiteral("GroupBoxSecurity"),
                  {HintedEdit("Password", "EditPassword", &R::Password)}},
                 {QStringLiteral("Communication"),
                  QStringLiteral("GroupBoxCommunication"),
                  {SpinOf("Address", "EditDevAddr", &R::Address),
                   ComboText<W>(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), XField(&R::Baudrate),
                                SettingItems(general, &R::Baudrate), QStringLiteral("bps"))}},
                 {QStringLiteral("Wiring"),
                  QStringLiteral("GroupBoxWiring"),
                  {ListOf(general, "Voltage", "ComboVWire", &R::VoltageWiring),
                   ListOf(general, "Current", "ComboIWire", &R::CurrentWiring)}},
                 {QStringLiteral("PT and CT Ratios"),
                  QStringLiteral("GroupBoxRatios"),
                  {HintedEdit("PT1", "EditPT1", &R::PT1, "V"), HintedEdit("PT2", "EditPT2", &R::PT2, "V"),
                   // The rated current decides which range the meter takes.
                   HintedEdit("CT1", "EditCT1", &R::CT1, "A", "Range: 1~10000 or 5~50000")}},
                 {QString(),
                  QStringLiteral("PanelDirections"),
                  {Direction("I A Direction", "RadioGroupIaDirection", &R::IaDirection),
                   Direction("I B Direction", "RadioGroupIbDirection", &R::IbDirection),
                   Direction("I C Direction", "RadioGroupIcDirection", &R::IcDirection)}},
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupBoxOther"),
                  {SpinOf("Turn On the Backlight", "EditLightTime", &R::BacklightTime, "min")}}},
      .Buttons = {{QStringLiteral("ButtonSetBaseSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>(TKelVroXSection::General); }},
                  {QStringLiteral("ButtonChangePassword"), QStringLiteral("Change Password"),
                   [](TTablePage &Page) {
                     // The dialog checks the old password itself: no password gate.
                     TFormYXChangePassword dialog(Page.WindowAs<W>(), &Page);
                     // The dialog is a local object with the page as its parent, so it has to be
                     // done with when this call returns. Its destructor then takes it off the
                     // page's children, and the page does not delete it a second time.
                     ShowModal(dialog);
                   }}},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(KelVroXTable<XGeneral>(), RecordOf),
                        SettingTextCheck(KelVroXTable<XDirection>(), RecordOf)}};
  return table;
}
