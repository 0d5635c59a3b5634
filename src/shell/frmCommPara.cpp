/*
 * Edits one connection, over a serial port or a network, as a row of the manager PortManager
 * points to. The constructor fills the fields with defaults, and showing the dialog loads the
 * selected row over them. OK checks the entries first and then writes the row back. LastPortName
 * and LastHost carry the automatic naming from one event to the next. IsNew has to be set before
 * the dialog is shown and PortManager before OK is pressed, because those steps read them.
 */
#include "shell/frmCommPara.h"

#include "platform/Dialogs.h"
#include "platform/SerialPortMap.h"
#include "platform/TMemIniFile.h"
#include "shell/AnyPort.h"
#include "shell/ConnectionDefaults.h"
#include "shell/frmMain.h"
#include "shell/frmPortManager.h"
#include "shell/glbMain.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSerialPort>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString SCaptionNew = QStringLiteral("New Connection");
const QString SCaptionEdit = QStringLiteral("Connection Settings");
const QString SInvalidName = QStringLiteral("Invalid name");
const QString SNameInUse = QStringLiteral("Name already in use");
const QString SInvalidTcpPort = QStringLiteral("Invalid Modbus port. Range: 1~65535");
const QString SInvalidScanInterval = QStringLiteral("Invalid scan interval. Range: 0~60000 ms");

// Characters a connection name cannot hold; typing one only beeps.
const QString kForbiddenNameChars = QStringLiteral("\"()*+,/:;<=>?[\\]|");

const QStringList kBaudRates = {QStringLiteral("600"),  QStringLiteral("1200"),  QStringLiteral("2400"),
                                QStringLiteral("4800"), QStringLiteral("9600"),  QStringLiteral("19200"),
                                QStringLiteral("38400")};
// These texts are stored in the row as they stand and looked up again by FormShow, so a changed
// text no longer matches rows that hold the old one. The same goes for the baud rates.
const QStringList kParities = {QStringLiteral("None 1"), QStringLiteral("None 2"), QStringLiteral("Odd"),
                               QStringLiteral("Even")};

const QString kDefaultHost = QStringLiteral("127.0.0.1");
constexpr int kMaxNameLength = 40;
constexpr int kMaxHostLength = 32;
constexpr int kMaxTcpPortLength = 5;
const QString kComPrefix = QStringLiteral("COM");

QString ComPortText(int Number) { return kComPrefix + QString::number(Number); }

// A port that another program (or one of our own connections) holds cannot be opened exclusively.
bool CanOpenNow(int Number) {
  // The port is opened just as a probe and closed at once, so that a connection can open it later.
  QSerialPort port;
  port.setPortName(SerialPortMap::DeviceFor(Number));
  if (!port.open(QIODevice::ReadWrite)) return false;
  port.close();
  return true;
}
} // namespace

TFormCommPara::TFormCommPara(QWidget *parent, const TMemIniFile &Ini) : QDialog(parent) {
  // Must be read before FillPortList, which leaves ports out according to this flag.
  OnlyIdlePort = Ini.ReadBool(QStringLiteral("Comm"), QStringLiteral("OnlyIdlePort"), false);
  BuildLayout();
  FillPortList();
  // findData gives -1 when the default port is not listed, which OnlyIdlePort can cause; the first
  // entry is then taken. In an empty list index 0 selects nothing.
  ComboPortName->setCurrentIndex(std::max(ComboPortName->findData(ComPortText(kDefaultComPort)), 0));
  ComboBaudrate->setCurrentText(QString::number(kDefaultBaudrate));
  ComboParity->setCurrentIndex(0);
  EditHost->setText(kDefaultHost);
  EditTcpPort->setText(QString::number(kDefaultModbusPort));
  EditQueryInterval->setText(QString::number(kDefaultIntervalMs));
  RadioSerial->setChecked(true);
  EditConnName->setText(PortText());
  // With both texts remembered, FollowName sees that the name is still the automatic one and may
  // replace it.
  LastPortName = PortText();
  LastHost = EditHost->text();
}

void TFormCommPara::BuildLayout() {
  setWindowTitle(SCaptionNew);
  EditConnName = new QLineEdit(this);
  EditConnName->setMaxLength(kMaxNameLength);
  EditConnName->installEventFilter(this);
  RadioSerial = new QRadioButton(QStringLiteral("Serial Port"), this);
  RadioNet = new QRadioButton(QStringLiteral("Network"), this);
  ComboPortName = new QComboBox(this);
  ComboBaudrate = new QComboBox(this);
  ComboBaudrate->addItems(kBaudRates);
  ComboParity = new QComboBox(this);
  ComboParity->addItems(kParities);
  EditHost = new QLineEdit(this);
  EditHost->setMaxLength(kMaxHostLength);
  EditTcpPort = new QLineEdit(this);
  EditTcpPort->setMaxLength(kMaxTcpPortLength);
  // The pattern lets empty text through, which OK takes as the default port. It also lets 99999
  // through, so OK still has to check the range.
  EditTcpPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), EditTcpPort));
  EditTcpPort->setToolTip(QStringLiteral("Default modbus port: 502"));
  EditQueryInterval = new QLineEdit(this);
  EditQueryInterval->setToolTip(QStringLiteral("Range: 0~60000(Recommended: 500)"));
  ButtonOk = new QPushButton(QStringLiteral("OK"), this);
  ButtonOk->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);

  // One column of equal fields, the interval's unit beside it.
  const int fieldWidth = fontMetrics().averageCharWidth() * 28;
  for (QWidget *field : {static_cast<QWidget *>(EditConnName), static_cast<QWidget *>(ComboPortName),
                         static_cast<QWidget *>(ComboBaudrate), static_cast<QWidget *>(ComboParity),
                         static_cast<QWidget *>(EditHost), static_cast<QWidget *>(EditTcpPort),
                         static_cast<QWidget *>(EditQueryInterval)})
    field->setFixedWidth(fieldWidth);

  auto *typeRow = new QHBoxLayout;
  typeRow->addWidget(RadioSerial);
  typeRow->addWidget(RadioNet);
  typeRow->addStretch();
  auto *intervalRow = new QHBoxLayout;
  intervalRow->addWidget(EditQueryInterval);
  intervalRow->addWidget(new QLabel(QStringLiteral("ms"), this));
  intervalRow->addStretch();

  // Kept as a member because UpdateFieldVisibility hides whole rows, label included, through this
  // layout.
  form_ = new QFormLayout;
  form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form_->addRow(QStringLiteral("Name:"), EditConnName);
  form_->addRow(QStringLiteral("Type:"), typeRow);
  form_->addRow(QStringLiteral("Com Port:"), ComboPortName);
  form_->addRow(QStringLiteral("Baud Rate:"), ComboBaudrate);
  form_->addRow(QStringLiteral("Parity:"), ComboParity);
  form_->addRow(QStringLiteral("IP Address:"), EditHost);
  form_->addRow(QStringLiteral("Modbus Port:"), EditTcpPort);
  form_->addRow(QStringLiteral("Scan Interval:"), intervalRow);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form_);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  // The dialog follows its size hint, so it shrinks and grows as rows are hidden and shown.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ButtonOk, &QPushButton::clicked, this, &TFormCommPara::ButtonOkClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // clicked comes from the user's action and not from setChecked, so loading a row in FormShow
  // does not rename the connection. The signals activated and textEdited below are chosen to the
  // same effect.
  connect(RadioSerial, &QRadioButton::clicked, this, [this] {
    UpdateFieldVisibility();
    FollowName();
  });
  connect(RadioNet, &QRadioButton::clicked, this, [this] {
    UpdateFieldVisibility();
    FollowName();
  });
  connect(ComboPortName, &QComboBox::activated, this, [this] { FollowName(); });
  connect(EditHost, &QLineEdit::textEdited, this, [this] { FollowName(); });
}

// The visible text carries the device name, while the item data keeps the bare "COM4" that
// PortText and SelectPort work with. Changing the display leaves the lookups intact.
void TFormCommPara::FillPortList() {
  ComboPortName->clear();
  for (int number = 1; number <= kMaxComPort; ++number) {
    if (OnlyIdlePort && !CanOpenNow(number)) continue;
    // The device beside the number tells which Linux device "COM n" opens.
    ComboPortName->addItem(QStringLiteral("%1  (%2)").arg(ComPortText(number), SerialPortMap::DeviceFor(number)),
                           ComPortText(number));
  }
}

QString TFormCommPara::PortText() const { return ComboPortName->currentData().toString(); }

// Selects the port given as "COM" and a number, adding it to the list if need be. An added entry
// stays for later shows, because the list is filled just once, in the constructor.
void TFormCommPara::SelectPort(const QString &Text) {
  int index = ComboPortName->findData(Text);
  if (index < 0) {
    // toInt gives 0 for text that is no number, so the range check refuses it too and the
    // selection stays as it was.
    const int number = Text.mid(kComPrefix.size()).toInt();
    if (number < 1 || number > kMaxComPort) return;
    // The connection's own port stays choosable when the list of idle ports
    // left it out (its connection may hold it open).
    index = 0;
    // Stops at the first entry whose number is not below the wanted one, which keeps the list in
    // order: COM7 among COM3, COM5 and COM9 goes in at index 2, before COM9.
    while (index < ComboPortName->count() &&
           ComboPortName->itemData(index).toString().mid(kComPrefix.size()).toInt() < number)
      ++index;
    ComboPortName->insertItem(index, QStringLiteral("%1  (%2)").arg(Text, SerialPortMap::DeviceFor(number)), Text);
  }
  ComboPortName->setCurrentIndex(index);
}

// The dialog is reused, so showing it loads the selected row afresh.
void TFormCommPara::showEvent(QShowEvent *event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFormCommPara::FormShow() {
  setWindowTitle(IsNew ? SCaptionNew : SCaptionEdit);
  // The selected row is loaded for a new connection too, as its starting values. Its name must
  // then be changed, since OK compares it with the existing rows. With no manager or no selection
  // the fields keep what they held.
  const int selected = PortManager ? PortManager->SelectedIndex() : -1;
  if (selected >= 0) {
    const TPortRow row = PortManager->Row(selected);
    EditQueryInterval->setText(row.ScanInterval);
    // Address and Speed have two meanings: host and TCP port for a network row, COM number without
    // its prefix and baud rate for a serial one. ButtonOkClick writes them the same way.
    if (row.Network) {
      EditHost->setText(row.Address);
      EditTcpPort->setText(row.Speed);
      RadioNet->setChecked(true);
    } else {
      SelectPort(kComPrefix + row.Address);
      // findText gives -1 for a speed that is not offered, and the first entry, "600", is shown
      // instead.
      const int baud = ComboBaudrate->findText(row.Speed);
      ComboBaudrate->setCurrentIndex(std::max(baud, 0));
      ComboParity->setCurrentText(row.Parity);
      RadioSerial->setChecked(true);
    }
    EditConnName->setText(row.Name);
  }
  // Taken after the row is loaded, so a stored name equal to its port or host counts as automatic
  // and goes on following.
  LastPortName = PortText();
  LastHost = EditHost->text();
  UpdateFieldVisibility();
  (RadioNet->isChecked() ? RadioNet : RadioSerial)->setFocus();
}

// With the name "COM4" and COM4 remembered, choosing COM6 renames the connection to "COM6", and
// switching to the network renames it to the host. A name such as "Boiler" matches neither
// remembered text and stays.
void TFormCommPara::FollowName() {
  const QString name = EditConnName->text();
  if (name == LastPortName || name == LastHost) EditConnName->setText(RadioSerial->isChecked() ? PortText() : EditHost->text());
  // Updated after the comparison, which needs the previous port and host.
  LastPortName = PortText();
  LastHost = EditHost->text();
}

void TFormCommPara::UpdateFieldVisibility() {
  const bool serial = RadioSerial->isChecked();
  for (QWidget *field : {static_cast<QWidget *>(ComboPortName), static_cast<QWidget *>(ComboBaudrate),
                         static_cast<QWidget *>(ComboParity)})
    form_->setRowVisible(field, serial);
  for (QWidget *field : {EditHost, EditTcpPort}) form_->setRowVisible(field, !serial);
  // A serial connection needs a listed port, so an empty list keeps OK disabled until Network is
  // chosen.
  ButtonOk->setEnabled(!serial || ComboPortName->count() > 0);

  // While a port is started, the name, the type and the line settings are frozen. The scan
  // interval has its own rule below and can still be changed unless logging is active.
  const bool locked = AnyPortStarted();
  for (QWidget *field : {static_cast<QWidget *>(EditConnName), static_cast<QWidget *>(ComboPortName),
                         static_cast<QWidget *>(ComboBaudrate), static_cast<QWidget *>(ComboParity),
                         static_cast<QWidget *>(EditHost), static_cast<QWidget *>(EditTcpPort)})
    field->setEnabled(!locked);
  // The chosen type stays enabled under the lock and the other one does not, so the choice remains
  // readable but cannot be switched.
  RadioSerial->setEnabled(!locked || serial);
  RadioNet->setEnabled(!locked || !serial);
  EditQueryInterval->setEnabled(!(FormPelora && FormPelora->LoggingActive));
}

bool TFormCommPara::eventFilter(QObject *watched, QEvent *event) {
  if (watched == EditConnName && event->type() == QEvent::KeyPress) {
    // Keys such as Shift or the arrows carry no text and pass through. Pasted text is not checked
    // here; the name goes through CleanConnectionName at OK.
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    if (!typed.isEmpty() && std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return kForbiddenNameChars.contains(c); })) {
      QApplication::beep();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormCommPara::RefuseEntry(const QString &Message, QWidget *Field) {
  ShowPrompt(Message, TMsgIcon::Information);
  Field->setFocus();
}

// The checks come before the first write, so a refused entry leaves the rows untouched and the
// dialog open.
void TFormCommPara::ButtonOkClick() {
  const QString name = CleanConnectionName(EditConnName->text());
  if (name.isEmpty()) return RefuseEntry(SInvalidName, EditConnName);
  // For a new connection -1 matches no row, so the name is compared with every row; an edited row
  // is left out of its own comparison. The comparison is exact, so "Line" and "line" are different
  // names.
  const int edited = IsNew ? -1 : PortManager->SelectedIndex();
  for (int i = 0; i < PortManager->RowCount(); ++i)
    if (i != edited && PortManager->Row(i).Name == name) return RefuseEntry(SNameInUse, EditConnName);

  const bool serial = RadioSerial->isChecked();
  int tcpPort = kDefaultModbusPort;
  if (!serial && !EditTcpPort->text().isEmpty()) {
    bool ok = false;
    tcpPort = EditTcpPort->text().toInt(&ok);
    // A port number outside what TCP can address would never connect.
    if (!ok || tcpPort < 1 || tcpPort > kMaxModbusPort) return RefuseEntry(SInvalidTcpPort, EditTcpPort);
  }
  int interval = kDefaultIntervalMs;
  // Empty text takes the default interval, while a typed 0 is accepted as it is.
  if (const QString typed = EditQueryInterval->text().trimmed(); !typed.isEmpty()) {
    bool numeric = false;
    interval = typed.toInt(&numeric);
    // A negative interval would poll flat out; nothing is changed behind the user's back.
    if (!numeric || interval < 0 || interval > kMaxIntervalMs) return RefuseEntry(SInvalidScanInterval, EditQueryInterval);
  }

  // The row is appended once the checks have passed, so a refusal leaves no empty row behind.
  const int index = IsNew ? PortManager->AppendRow() : edited;
  // Starts from the row as it is, so the fields that are not set below keep their values.
  TPortRow row = PortManager->Row(index);
  row.Name = name;
  row.Network = !serial;
  row.ScanInterval = QString::number(interval);
  if (serial) {
    // "COM4" is stored as "4"; FormShow puts the prefix back.
    row.Address = PortText().mid(kComPrefix.size());
    row.Speed = ComboBaudrate->currentText();
    row.Parity = ComboParity->currentText();
  } else {
    row.Address = CleanHostName(EditHost->text());
    row.Speed = QString::number(tcpPort);
    row.Parity.clear();
  }
  PortManager->SetRow(index, row);
  accept();
}
