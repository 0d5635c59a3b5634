/*
 * Two table-driven pages that edit the window's NetModule and NetModule2 records in place and have
 * the window's section writers send them. Pointers to members bind the controls to the records, so
 * the static tables hold no values and serve every instance of a page. On the first page the
 * addresses pass through two converters between the record's fixed columns and the edit's plain
 * text, and the automatic/manual choice enables or greys the edits. Its constructor must rename
 * the radio buttons before anything can find "RadioAutoIP". The second page takes the length
 * limits of its texts from the settings tables.
 */
#include "families/vq/frmYQ_NetModuleSettings.h"

#include "families/vq/KelvroVQSettings.h"
#include "families/vq/KelvroVQSettingsFormat.h"
#include "families/vq/frmKelvroVQForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

using W = TFormKelvroVQForm;
using NM = TKelvroVQNetModule;
using N2 = TKelvroVQNetModule2;

// Four groups of up to three digits joined by points, typed and shown as
// the user writes an address ("192.168.1.10"); an input mask would show
// its blanks ("192.168.1__.10_"). The writer refuses a group past 255.
const QRegularExpression kAddressPattern(QStringLiteral("\\d{0,3}(\\.\\d{0,3}){0,3}"));
// Goes with the {0,3} in the pattern: a longer group would not be cut by the padding and would
// shift the columns after it.
constexpr int kAddressGroupChars = 3;
// The constructor and FollowAddressChoice both walk this list. An address edit added to Table but
// not here would get no validator and would not be greyed.
const char *const kAddressEdits[] = {"MaskEditIP", "MaskEditSubnet", "MaskEditGateway", "MaskEditDNS1",
                                     "MaskEditDNS2"};
const QString kMacValue = QStringLiteral("LabelMACAddrCaption");
// The table's radio buttons are found under this name followed by the item number, until the
// constructor renames them.
const QString kAddressChoice = QStringLiteral("RadioIPChoice");

// An address in the window's fixed columns ("192.168.  1.254") from an
// edit's text ("192.168.1.254").
QString FixedColumnAddress(const QString &Text) {
  QStringList groups = Text.split(QLatin1Char('.'));
  while (groups.size() < 4) groups << QString();
  // Trimming comes first so that blanks already in a group do not count towards its width.
  for (QString &group : groups) group = group.trimmed().rightJustified(kAddressGroupChars, QLatin1Char(' '));
  return groups.join(QLatin1Char('.'));
}

// The groups of a fixed-column address without their blanks, as the edit shows them.
QString EditAddress(const QString &Address) {
  // A blank address in fixed columns comes out as "...", which the edit's pattern accepts and
  // FixedColumnAddress turns back into the same blanks.
  QStringList groups = Address.split(QLatin1Char('.'));
  for (QString &group : groups) group = group.trimmed();
  return groups.join(QLatin1Char('.'));
}

TPageField AddressEdit(const char *Caption, const char *Name, QString NM::*Field) {
  TPageField field{TFieldKind::Edit, QString::fromLatin1(Caption), QString::fromLatin1(Name)};
  // The plain accessors read and write the member itself; the field wraps them so that the
  // conversion happens on the way in and out.
  const TFieldAccess plain = PlaceAccess<W>([Field](W &w) -> QString & { return w.NetModule.*Field; });
  // The accessors are copied into the functions because plain ends with this call. Where is passed
  // on unchanged, so it still points at the record's member and not at a converted text.
  field.Access = {[get = plain.Get](const TUIFrameOwner &Window) { return EditAddress(get(Window)); },
                  [set = plain.Set](TUIFrameOwner &Window, const QString &Text) { set(Window, FixedColumnAddress(Text)); },
                  plain.Where};
  return field;
}

// The two radio buttons of MNet_AutoIP: item 0 automatic, 1 manual.
TPageField AddressChoice() {
  TPageField field{TFieldKind::Radio, QString(), kAddressChoice};
  field.ItemTexts = {QStringLiteral("Obtain IP settings automatically"), QStringLiteral("Use the following IP settings")};
  field.Access = {[](const TUIFrameOwner &Window) {
                    // The item number runs against the flag: any non-zero flag shows item 0, and
                    // zero shows item 1.
                    return QString::number(FamilyWindow<W>(Window).NetModule.MNet_AutoIP ? 0 : 1);
                  },
                  [](TUIFrameOwner &Window, const QString &Text) {
                    // The flag word as read stays while the choice it shows does.
                    int &autoIP = FamilyWindow<W>(Window).NetModule.MNet_AutoIP;
                    const bool automatic = Text.trimmed() == QLatin1String("0");
                    // A flag read as 5 shows item 0, and storing item 0 again leaves it at 5.
                    // Changing to item 1 writes 0, and going back from there writes 1.
                    if (automatic != (autoIP != 0)) autoIP = automatic ? 1 : 0;
                  },
                  [](const TUIFrameOwner &Window) -> const void * { return &FamilyWindow<W>(Window).NetModule.MNet_AutoIP; }};
  return field;
}

// Five characters are enough for the highest port number, 65535. The record keeps the port as
// text.
TPageField PortEdit(const char *Caption, const char *Name, QString NM::*Field, const char *Hint) {
  return Edit<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                 [Field](W &w) -> QString & { return w.NetModule.*Field; })
      .MaxLength(5)
      .Hint(QString::fromLatin1(Hint));
}

// Asked of the window at each call rather than remembered, so every load decides by the facts of
// that moment.
bool ShowsMac(const W &w) {
  const TKelvroVQFacts facts = w.Facts();
  return facts.Network && KelvroVQFirmwareAtLeast(facts.FirmwareVersion, QStringLiteral("2.01"));
}

} // namespace

TFrameYQ_NetModuleSettings::TFrameYQ_NetModuleSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The buttons are used without a null test, so Table must have created both items under these
  // names.
  findChild<QRadioButton *>(kAddressChoice + QStringLiteral("0"))->setObjectName(QStringLiteral("RadioAutoIP"));
  findChild<QRadioButton *>(kAddressChoice + QStringLiteral("1"))->setObjectName(QStringLiteral("RadioManualIP"));
  for (const char *name : kAddressEdits) {
    auto *edit = ControlAs<QLineEdit>(QString::fromLatin1(name));
    // The edit is the validator's parent and deletes it. Short input such as "192.168." passes the
    // pattern; FixedColumnAddress then fills the missing groups with blanks.
    edit->setValidator(new QRegularExpressionValidator(kAddressPattern, edit));
    edit->setMaxLength(kKelvroVQAddressWidth);
  }
  // The names run against their roles: the value is "LabelMACAddrCaption" and its caption becomes
  // "LabelMACAddr".
  if (QLabel *caption = CaptionLabel(kMacValue)) caption->setObjectName(QStringLiteral("LabelMACAddr"));
  // Must follow the renaming, as it looks for the new name. One button is enough because toggled
  // is emitted both when it is checked and when it is unchecked.
  connect(findChild<QRadioButton *>(QStringLiteral("RadioAutoIP")), &QRadioButton::toggled, this,
          [this] { FollowAddressChoice(); });
  // The page's own steps (the MAC address, the choice's edits) on what the table loaded.
  LoadFromData();
}

// The base class fills the controls first, since FollowAddressChoice reads the radio button. That
// call is made here explicitly because toggled is not emitted when loading leaves the button as it
// was.
void TFrameYQ_NetModuleSettings::LoadFromData() {
  TTablePage::LoadFromData();
  ShowReadouts();
  const bool mac = ShowsMac(WindowAs<W>());
  Control(kMacValue)->setVisible(mac);
  if (QLabel *caption = CaptionLabel(kMacValue)) caption->setVisible(mac);
  FollowAddressChoice();
}

void TFrameYQ_NetModuleSettings::FollowAddressChoice() {
  const auto *automatic = findChild<QRadioButton *>(QStringLiteral("RadioAutoIP"));
  // Before the renaming there is no button of this name, and the call changes nothing. The
  // constructor's own LoadFromData sets the edits afterwards.
  if (!automatic) return; // still being built
  for (const char *name : kAddressEdits) {
    QWidget *edit = Control(QString::fromLatin1(name));
    // A disabled edit keeps its text, so going back to the manual choice shows the same addresses
    // again.
    edit->setEnabled(!automatic->isChecked());
    if (QLabel *caption = CaptionLabel(QString::fromLatin1(name))) caption->setEnabled(!automatic->isChecked());
  }
}

// The button's function gets the page as an argument and captures nothing, so one static table can
// serve all instances.
const TPageTable &TFrameYQ_NetModuleSettings::Table() {
  static const TPageTable table{
      .Groups = {{QStringLiteral("ZEM-Net"),
                  QStringLiteral("GroupBox8"),
                  {AddressChoice(),
                   PortEdit("Modbus Port:", "EditModbusPort", &NM::MNet_ModbusPort, "Default modbus port: 502"),
                   PortEdit("Web Port (HTTP):", "EditWebPort", &NM::MNet_WebPort, "Default http port: 80"),
                   ReadoutText<W>(QStringLiteral("MAC Address:"), kMacValue,
                                  [](const W &w) { return w.MacAddressText; })}},
                 {QString(),
                  QStringLiteral("GroupBox39"),
                  {AddressEdit("IP Address:", "MaskEditIP", &NM::MNet_IPAddr),
                   AddressEdit("Subnet Mask:", "MaskEditSubnet", &NM::MNet_SubnetMask),
                   AddressEdit("Default Gateway:", "MaskEditGateway", &NM::MNet_Gateway),
                   AddressEdit("Preferred DNS Server:", "MaskEditDNS1", &NM::MNet_DNS1),
                   AddressEdit("Alternate DNS Server:", "MaskEditDNS2", &NM::MNet_DNS2)}}},
      .Buttons = {{QStringLiteral("ButtonSetNetModuleSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>([](W &w, const TWritePermit &Permit) { w.WriteNetModuleSection(Permit); }); }}}};
  return table;
}

namespace {

// The most characters Key's registers hold in Table.
int TextChars(const TSettingsTable<N2> &Table, const char *Key) {
  // A register holds two characters, so a row of 6 words gives 12. Key must be in this very table:
  // a key not found stops a debug build at the assertion and gives 0 in a release build.
  for (const TSettingRow<N2> &row : Table.Rows)
    if (row.Key == QLatin1String(Key)) return 2 * row.Words;
  Q_ASSERT(false);
  return 0;
}

// Sets no length limit. The mail interval uses it directly, while the texts go through ModuleText.
TPageField ModuleEdit(const char *Caption, const char *Name, QString N2::*Field) {
  return Edit<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                 [Field](W &w) -> QString & { return w.NetModule2.*Field; });
}

// An edit of text Key of Table, taking no more characters than its registers hold.
TPageField ModuleText(const char *Caption, const char *Name, QString N2::*Field, const TSettingsTable<N2> &Table,
                      const char *Key) {
  // Key repeats the member's name because a pointer to member carries none. The two must name the
  // same setting, or the edit takes the limit of another one.
  return ModuleEdit(Caption, Name, Field).MaxLength(TextChars(Table, Key));
}

// Bound straight to the flag in the record, so a box that is hidden still has its flag behind it.
TPageField MailCheck(const char *Caption, const char *Name, bool N2::*Field) {
  return Check<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                  [Field](W &w) -> bool & { return w.NetModule2.*Field; });
}

// Only the hint's wording: the limit in force comes from TextChars, so a change in the register
// count has to be repeated here by hand.
const QString kPasswordHint = QStringLiteral("At most 12 chars (ASCII)");

} // namespace

TFrameYQ_NetModuleSettings2::TFrameYQ_NetModuleSettings2(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // Password echo changes what is drawn, not the edit's text, so loading and saving work as for
  // the other edits.
  for (const QString &name : {QStringLiteral("EditWebPassword"), QStringLiteral("EditSMTPUserPassword")})
    ControlAs<QLineEdit>(name)->setEchoMode(QLineEdit::Password);
  // Not offered on this page; the flags still travel with the others.
  HideField(QStringLiteral("CheckTOUCurrMonth"));
  HideField(QStringLiteral("CheckTOUBillEvent"));
}

const TPageTable &TFrameYQ_NetModuleSettings2::Table() {
  // Each text must be looked up in the table that holds its row. The mail subject is in the server
  // table, not with the mail addresses.
  const auto &device = KelvroVQNetDeviceSettings();
  const auto &password = KelvroVQNetPasswordSettings();
  const auto &mail = KelvroVQNetMailSettings();
  const auto &server = KelvroVQNetServerSettings();
  static const TPageTable table{
      .Groups = {{QStringLiteral("ZEM-Net"),
                  QStringLiteral("GroupBox1"),
                  {ModuleText("Device Description:", "EditDeviceDescription", &N2::MNet2_DeviceDescription, device,
                              "MNet2_DeviceDescription"),
                   ComboIndex<W>(QStringLiteral("Language:"), QStringLiteral("ComboLanguage"),
                                 [](W &w) -> int & { return w.NetModule2.MNet2_Language; },
                                 {QStringLiteral("English"), QStringLiteral("Chinese (Simplified)")}),
                   ModuleText("Password:", "EditWebPassword", &N2::MNet2_Password, password, "MNet2_Password")
                       .Hint(kPasswordHint)}},
                 {QStringLiteral("Mail Settings"),
                  QStringLiteral("GroupBox3"),
                  {ModuleText("Mail From:", "EditMailFrom", &N2::MNet2_MailFrom, mail, "MNet2_MailFrom"),
                   ModuleText("Mail To #1:", "EditMailTo1", &N2::MNet2_MailTo1, mail, "MNet2_MailTo1"),
                   ModuleText("Mail To #2:", "EditMailTo2", &N2::MNet2_MailTo2, mail, "MNet2_MailTo2"),
                   ModuleText("Mail To #3:", "EditMailTo3", &N2::MNet2_MailTo3, mail, "MNet2_MailTo3"),
                   ModuleText("Mail Subject:", "EditMailSubject", &N2::MNet2_MailSubject, server, "MNet2_MailSubject"),
                   ModuleEdit("Mail Sending Interval:", "EditMailInterval", &N2::MNet2_MailInterval)
                       .Unit(QStringLiteral("Minutes"))
                       .Hint(QStringLiteral("Range: 5~1440, 0 for disable")),
                   ModuleText("Mail Server:", "EditMailServer", &N2::MNet2_MailServer, server, "MNet2_MailServer"),
                   ModuleText("SMTP User Name:", "EditSMTPUserName", &N2::MNet2_SMTPUserName, server,
                              "MNet2_SMTPUserName"),
                   ModuleText("SMTP User Password:", "EditSMTPUserPassword", &N2::MNet2_SMTPUserPassword, server,
                              "MNet2_SMTPUserPassword")
                       .Hint(kPasswordHint)}},
                 {QStringLiteral("Select mail contents  for  time interval type"),
                  QStringLiteral("GroupBox4"),
                  {MailCheck("Meter Parameter", "CheckRealTimeMetering", &N2::MNet2_Mail_RealTimeMetering),
                   MailCheck("Energy", "CheckEnergy", &N2::MNet2_Mail_Energy),
                   MailCheck("Harmonics", "CheckHarmonics", &N2::MNet2_Mail_Harmonics),
                   MailCheck("Sequence", "CheckSequence", &N2::MNet2_Mail_Sequence),
                   MailCheck("Max and Min", "CheckMaxandMin", &N2::MNet2_Mail_MaxandMin),
                   MailCheck("Alarm Record", "CheckAlarmRecord", &N2::MNet2_Mail_AlarmRecord),
                   MailCheck("SOE Record", "CheckSOERecord", &N2::MNet2_Mail_SOERecord),
                   MailCheck("TOU Current Month", "CheckTOUCurrMonth", &N2::MNet2_Mail_TOUCurrMonth),
                   MailCheck("Alarm Event", "CheckAlarmEvent", &N2::MNet2_Mail_AlarmEvent),
                   MailCheck("SOE Event", "CheckSOEEvent", &N2::MNet2_Mail_SOEEvent),
                   MailCheck("TOU Billing Event", "CheckTOUBillEvent", &N2::MNet2_Mail_TOUBillEvent)},
                  2}},
      .Buttons = {{QStringLiteral("ButtonSetNetModuleSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>([](W &w, const TWritePermit &Permit) { w.WriteNetModule2Section(Permit); }); }}},
      .WritesEnabled = [](const TTablePage &Page, bool Polling) {
        // Polling is tested first, so the window's flag matters only while polling runs.
        return Polling && Page.WindowAs<W>().NetModule2UpdateEnabled;
      }};
  return table;
}
