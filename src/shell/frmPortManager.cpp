/*
 * Keeps the list of connections, loads and saves it through the ini file, and creates, changes,
 * tests and deletes the matching connection objects. The tree widget is itself the store for the
 * row data, partly in hidden columns, while the live objects sit in the global Ports list. A row
 * and its object are linked by connection name alone, so a rename has to look up the object under
 * its old name. New and Edit run the CommPara dialog first, then bring the object in line with the
 * row and test it by opening the port.
 */
#include "shell/frmPortManager.h"

#include "comm/frmPModbus.h"
#include "framework/DeviceWindowShell.h"
#include "platform/Dialogs.h"
#include "platform/ShowModal.h"
#include "platform/TMemIniFile.h"
#include "shell/AnyPort.h"
#include "shell/ConnectionDefaults.h"
#include "shell/frmCommPara.h"
#include "shell/glbMain.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString SPortManagerCaption = QStringLiteral("Connection Manager");
const QString SConfirmDelete = QStringLiteral("Are you sure you want to delete the connection?");
const QString SCannotConnect = QStringLiteral("Cannot connect the host '%1' at %2");
const QString SCannotOpen = QStringLiteral("Cannot open the serial port '%1'");
const QString STypeSerial = QStringLiteral("Serial");
// More than a label: Row() compares the type column with this text to rebuild the Network flag, so
// SetRow must write the same constant.
const QString STypeNetwork = QStringLiteral("Network");

const QString kSectionComm = QStringLiteral("Comm");
const QString kPortSection = QStringLiteral("Port_%1");


// The parity text of the list: "None 1" and "None 2" are no parity with one
// or two stop bits; "Odd" is odd parity; any other text even parity.
void ApplyParity(TVxModbus &Master, const QString &Parity) {
  const qsizetype blank = Parity.indexOf(QLatin1Char(' '));
  // Any blank selects no parity, whatever word stands before it. For "None 2" the blank is at 4,
  // the character at 5 is "2", and two stop bits are set.
  if (blank >= 0) {
    Master.SetParity(TParity::None);
    Master.SetStopBits(Parity.mid(blank + 1, 1) == QLatin1String("1") ? TStopBits::_1 : TStopBits::_2);
    return;
  }
  Master.SetParity(Parity == QLatin1String("Odd") ? TParity::Odd : TParity::Even);
  Master.SetStopBits(TStopBits::_1);
}
} // namespace

// The layout must exist before ReadRows, because the rows are stored in the tree. Loading only
// fills the list; connection objects come from CreatePort.
TFormPortManager::TFormPortManager(QWidget *parent, TFormCommPara &CommPara, const TMemIniFile &Ini)
    : QDialog(parent), CommPara(CommPara) {
  CommPara.PortManager = this;
  BuildLayout();
  ReadRows(Ini);
  SelectRow(0);
  UpdateButtons();
}

void TFormPortManager::BuildLayout() {
  setWindowTitle(SPortManagerCaption);
  ListViewPorts = new QTreeWidget(this);
  ListViewPorts->setColumnCount(kColumnCount);
  ListViewPorts->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Status"),
                                  QStringLiteral("Com Port / IP Address"), QStringLiteral("Baud Rate / Modbus Port"),
                                  QStringLiteral("Scan Interval"), QStringLiteral("Parity")});
  // The hidden columns hold address, speed, interval and parity. Row() reads them back, so they
  // are needed although the user does not see them.
  for (int column = colAddress; column < kColumnCount; ++column) ListViewPorts->setColumnHidden(column, true);
  ListViewPorts->setRootIsDecorated(false);
  ListViewPorts->setUniformRowHeights(true);
  ListViewPorts->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewPorts->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewPorts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewPorts->header()->setSectionsClickable(false);
  ListViewPorts->header()->setStretchLastSection(false);
  ListViewPorts->header()->setSectionResizeMode(colName, QHeaderView::Stretch);
  const int charWidth = fontMetrics().averageCharWidth();
  ListViewPorts->setColumnWidth(colType, charWidth * 12);
  ListViewPorts->setColumnWidth(colStatus, charWidth * 16);

  ButtonNew = new QPushButton(QStringLiteral("New..."), this);
  ButtonEdit = new QPushButton(QStringLiteral("Edit..."), this);
  ButtonDelete = new QPushButton(QStringLiteral("Delete"), this);
  ButtonClose = new QPushButton(QStringLiteral("Close"), this);

  auto *buttons = new QVBoxLayout;
  buttons->addWidget(ButtonNew);
  buttons->addWidget(ButtonEdit);
  buttons->addWidget(ButtonDelete);
  buttons->addStretch();
  buttons->addWidget(ButtonClose);
  auto *layout = new QHBoxLayout(this);
  layout->addWidget(ListViewPorts, 1);
  layout->addLayout(buttons);
  resize(charWidth * 76, fontMetrics().height() * 18);

  connect(ButtonNew, &QPushButton::clicked, this, &TFormPortManager::ButtonNewClick);
  connect(ButtonEdit, &QPushButton::clicked, this, &TFormPortManager::ButtonEditClick);
  connect(ButtonDelete, &QPushButton::clicked, this, &TFormPortManager::ButtonDeleteClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  // Connected after the buttons exist, since ReadRows already changes the selection while it
  // appends rows and so triggers UpdateButtons.
  connect(ListViewPorts, &QTreeWidget::itemSelectionChanged, this, &TFormPortManager::UpdateButtons);
}

void TFormPortManager::ReadRows(const TMemIniFile &Ini) {
  // Caps the count at MaxPorts; zero or a negative count leaves the list empty.
  const int count = std::min(Ini.ReadInteger(kSectionComm, QStringLiteral("ComCount"), 0), MaxPorts);
  for (int n = 0; n < count; ++n) {
    const QString section = kPortSection.arg(n);
    // A missing section is skipped and later rows move up: with only Port_0 and Port_2 present,
    // they become rows 0 and 1, and WriteRows numbers them that way.
    if (!Ini.SectionExists(section)) continue;
    TPortRow row;
    row.Name = CleanConnectionName(Ini.ReadString(section, QStringLiteral("Name"), QString()));
    row.Network = Ini.ReadInteger(section, QStringLiteral("Type"), 0) != 0;
    const int interval = Ini.ReadInteger(section, QStringLiteral("QueryInterval"), kDefaultIntervalMs);
    // Forces a hand-edited interval into 0 to kMaxIntervalMs, so a negative one becomes 0.
    row.ScanInterval = QString::number(std::clamp(interval, 0, kMaxIntervalMs));
    if (row.Network) {
      row.Address = CleanHostName(Ini.ReadString(section, QStringLiteral("Host"), QStringLiteral("127.0.0.1")));
      int port = Ini.ReadInteger(section, QStringLiteral("Port"), kDefaultModbusPort);
      // A hand-edited port that TCP cannot address falls back to the Modbus default.
      if (port < 1 || port > kMaxModbusPort) port = kDefaultModbusPort;
      row.Speed = QString::number(port);
    } else {
      const int number = Ini.ReadInteger(section, QStringLiteral("PortNum"), kDefaultComPort);
      row.Address = QString::number(std::clamp(number, 1, MaxPorts));
      const int baud = Ini.ReadInteger(section, QStringLiteral("Baudrate"), kDefaultBaudrate);
      // Zero or a negative rate falls back to the default; other rates are kept unchecked against
      // any list.
      row.Speed = QString::number(baud > 0 ? baud : kDefaultBaudrate);
      row.Parity = Ini.ReadString(section, QStringLiteral("Parity"), QStringLiteral("None 1"));
    }
    SetRow(AppendRow(), row);
  }
}

// Sections are numbered by row position, and each type writes just the keys ReadRows looks for.
// Neither the status nor ComCount is written here.
void TFormPortManager::WriteRows(TMemIniFile &Ini) const {
  for (int n = 0; n < RowCount(); ++n) {
    const TPortRow row = Row(n);
    const QString section = kPortSection.arg(n);
    Ini.WriteString(section, QStringLiteral("Name"), row.Name);
    Ini.WriteInteger(section, QStringLiteral("Type"), row.Network ? 1 : 0);
    if (row.Network) {
      Ini.WriteString(section, QStringLiteral("Host"), row.Address);
      Ini.WriteString(section, QStringLiteral("Port"), row.Speed);
      Ini.WriteString(section, QStringLiteral("QueryInterval"), row.ScanInterval);
    } else {
      Ini.WriteString(section, QStringLiteral("PortNum"), row.Address);
      Ini.WriteString(section, QStringLiteral("Baudrate"), row.Speed);
      Ini.WriteString(section, QStringLiteral("QueryInterval"), row.ScanInterval);
      Ini.WriteString(section, QStringLiteral("Parity"), row.Parity);
    }
  }
}

int TFormPortManager::RowCount() const { return ListViewPorts->topLevelItemCount(); }

// Returns -1 when nothing is selected; callers test for it or pass it to methods that ignore a
// missing row.
int TFormPortManager::SelectedIndex() const {
  const QList<QTreeWidgetItem *> selected = ListViewPorts->selectedItems();
  return selected.isEmpty() ? -1 : ListViewPorts->indexOfTopLevelItem(selected.first());
}

void TFormPortManager::SelectRow(int Index) {
  QTreeWidgetItem *item = ListViewPorts->topLevelItem(Index);
  // An index outside the list, such as -1 after the last row was deleted, leaves the selection
  // alone.
  if (!item) return;
  ListViewPorts->setCurrentItem(item);
  item->setSelected(true);
}

TPortRow TFormPortManager::Row(int Index) const {
  const QTreeWidgetItem *item = ListViewPorts->topLevelItem(Index);
  if (!item) return {};
  // Positional, so the order must match the fields of TPortRow. An index without a row gives an
  // empty TPortRow.
  return {item->text(colName),    item->text(colType) == STypeNetwork, item->text(colStatus),
          item->text(colAddress), item->text(colSpeed),                item->text(colScanInterval),
          item->text(colParity)};
}

void TFormPortManager::SetRow(int Index, const TPortRow &Row) {
  QTreeWidgetItem *item = ListViewPorts->topLevelItem(Index);
  if (!item) return;
  item->setText(colName, Row.Name);
  item->setText(colType, Row.Network ? STypeNetwork : STypeSerial);
  // The status is replaced with the rest, so a caller that starts from a fresh TPortRow clears it.
  item->setText(colStatus, Row.Status);
  item->setText(colAddress, Row.Address);
  item->setText(colSpeed, Row.Speed);
  item->setText(colScanInterval, Row.ScanInterval);
  item->setText(colParity, Row.Parity);
}

// Making the new item current also selects it, which is how ButtonNewClick can find a row added
// during the dialog.
int TFormPortManager::AppendRow() {
  auto *item = new QTreeWidgetItem(ListViewPorts);
  ListViewPorts->setCurrentItem(item);
  ListViewPorts->scrollToItem(item);
  return ListViewPorts->indexOfTopLevelItem(item);
}

void TFormPortManager::SetStatus(int Index, const QString &Status) {
  if (QTreeWidgetItem *item = ListViewPorts->topLevelItem(Index)) item->setText(colStatus, Status);
}

// Exact, case-sensitive comparison; with duplicate names the first in Ports wins, so names need to
// be unique.
TFormPModbus *TFormPortManager::FindPort(const QString &Name) {
  const auto at = std::find_if(Ports.cbegin(), Ports.cend(), [&Name](const TFormPModbus *port) {
    return port->ConnectionName == Name;
  });
  return at == Ports.cend() ? nullptr : *at;
}

void TFormPortManager::CreatePort(int Index) {
  if (Index < 0 || Index >= RowCount()) return;
  auto *port = new TFormPModbus(this);
  Ports.append(port);
  // The name has to be set and the port listed in Ports first, because ApplyPortSettings searches
  // for it by name.
  port->ConnectionName = Row(Index).Name;
  ApplyPortSettings(Index, port->ConnectionName);
}

// Copies a row into its connection. OldName is the name before the edit: after renaming "A" to "B"
// the row says "B" while the object in Ports still answers to "A".
void TFormPortManager::ApplyPortSettings(int Index, const QString &OldName) {
  TFormPModbus *port = FindPort(OldName);
  if (!port) return;
  const TPortRow row = Row(Index);
  port->ConnectionName = row.Name;
  port->RefreshCaptions();
  if (row.Network) {
    // On a change of type the transport used until now is closed before the flag flips, so it does
    // not stay open unused.
    if (!port->IsNetwork) {
      port->ModbusRtu.Close();
      port->IsNetwork = true;
    }
    port->ModbusTcp.SetHost(row.Address);
    port->ModbusTcp.SetPort(row.Speed.toInt());
    port->ModbusTcp.QueryInterval = row.ScanInterval.toInt();
  } else {
    if (port->IsNetwork) {
      port->ModbusTcp.Close();
      port->IsNetwork = false;
    }
    TVxModbus &rtu = port->ModbusRtu;
    // The old line settings are kept to tell, after the setters have run, whether any of them
    // really changed.
    const int baud = rtu.Baudrate();
    const TParity parity = rtu.Parity();
    const TStopBits stopBits = rtu.StopBits();
    rtu.SetPortNum(row.Address.toInt());
    rtu.SetBaudrate(row.Speed.toInt());
    rtu.QueryInterval = row.ScanInterval.toInt();
    ApplyParity(rtu, row.Parity);
    // The serial port takes its line settings when it opens: a port left open
    // by an earlier test is closed, so the test that follows opens it anew.
    if (!port->Started && (rtu.Baudrate() != baud || rtu.Parity() != parity || rtu.StopBits() != stopBits))
      rtu.Close();
  }
  for (const TDeviceRef &window : port->Devices)
    if (TDeviceWindowShell *shell = window ? window->Shell() : nullptr) shell->ReactivatePage();
}

// Opens the connection to see whether it works and shows the result in the status column. A
// started connection is in use and is left out.
void TFormPortManager::TestPort(int Index) {
  const QPointer<TFormPModbus> port = FindPort(Row(Index).Name);
  if (!port || port->Started) return;
  SetStatus(Index, SStatusTesting);
  // With the testing status set, this disables Edit and Delete for the row while the connect
  // waits.
  UpdateButtons();
  const QPointer<TFormPortManager> self(this);
  // A network connect waits in a local event loop: the list may change meanwhile.
  const bool opened = port->IsNetwork ? port->ModbusTcp.Open() : port->ModbusRtu.Open();
  // The manager or the port may have been destroyed during the wait; the guarded pointers are then
  // null and no member may be touched.
  if (!self || !port) return;
  // The row is looked up again by name since Index may be stale: if row 1 went away while row 3
  // was tested, the port is now at row 2. If the row is gone, SetStatus ignores the -1.
  const auto rows = ListViewPorts->findItems(port->ConnectionName, Qt::MatchExactly, colName);
  const int row = rows.isEmpty() ? -1 : ListViewPorts->indexOfTopLevelItem(rows.first());
  SetStatus(row, opened ? SStatusAvailable : SStatusNotAvailable);
  UpdateButtons();
  if (opened) return;
  if (port->IsNetwork)
    ShowError(SCannotConnect.arg(port->ModbusTcp.Host()).arg(port->ModbusTcp.Port()));
  else
    ShowError(SCannotOpen.arg(QStringLiteral("COM%1").arg(port->ModbusRtu.PortNum())));
}

// Finds the object through the row's name, so the row must still be in the list. Both transports
// are closed and the devices removed before the object is destroyed.
void TFormPortManager::DeletePort(int Index) {
  TFormPModbus *port = FindPort(Row(Index).Name);
  if (!port) return;
  port->ModbusRtu.Close();
  port->ModbusTcp.Close();
  port->RemoveAllDevices();
  delete port;
}

// New and Delete change the list and are barred while any port is started; Edit stays possible
// then. New also stops at MaxPorts rows. Only the selected row's own test blocks Edit and Delete.
void TFormPortManager::UpdateButtons() {
  const bool started = AnyPortStarted();
  const int selected = SelectedIndex();
  const bool testing = selected >= 0 && Row(selected).Status == SStatusTesting;
  ButtonNew->setEnabled(!started && RowCount() < MaxPorts);
  ButtonDelete->setEnabled(!started && selected >= 0 && !testing);
  ButtonEdit->setEnabled(selected >= 0 && !testing);
}

void TFormPortManager::showEvent(QShowEvent *event) {
  UpdateButtons();
  QDialog::showEvent(event);
}

void TFormPortManager::ButtonNewClick() {
  CommPara.IsNew = true;
  if (ShowModal(CommPara) == QDialog::Accepted) {
    // Read after the dialog, when the selection is expected to be on the new row.
    const int selected = SelectedIndex();
    CreatePort(selected);
    TestPort(selected);
  }
  UpdateButtons();
}

void TFormPortManager::ButtonEditClick() {
  const int selected = SelectedIndex();
  if (selected < 0) return;
  // Kept before the dialog opens, as the row may carry a new name afterwards and ApplyPortSettings
  // needs the old one.
  const QString name = Row(selected).Name;
  CommPara.IsNew = false;
  if (ShowModal(CommPara) == QDialog::Accepted) {
    ApplyPortSettings(selected, name);
    TestPort(selected);
  }
  UpdateButtons();
}

void TFormPortManager::ButtonDeleteClick() {
  const int selected = SelectedIndex();
  if (selected < 0 || !ConfirmYesNo(SConfirmDelete)) return;
  // The connection goes first because DeletePort reads the name from the row. takeTopLevelItem
  // only detaches the item, so it is deleted here.
  DeletePort(selected);
  delete ListViewPorts->takeTopLevelItem(selected);
  // Selects the row that moved up, or the new last one: after deleting row 2 of three, min(2, 1)
  // gives row 1. For an emptied list the result is -1 and nothing is selected.
  SelectRow(std::min(selected, RowCount() - 1));
  UpdateButtons();
}
