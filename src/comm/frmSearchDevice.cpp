/*
 * Dialog that finds devices on the local network: it sends one UDP query and lists who answers.
 * Showing the dialog starts a delay timer that runs the same handler as the Find button; this
 * sends the query and starts a tick timer that rearms itself. Replies are read both on the
 * socket's readyRead signal and on each tick, then parsed, checked for duplicates and added as
 * rows. ReceiveCount ties the parts together: it counts the ticks, and stopping or closing
 * overwrites it.
 */
#include "comm/frmSearchDevice.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QVBoxLayout>

TFormSearchDevice::TFormSearchDevice(QWidget *parent, const TSearchSettings &Settings)
    : QDialog(parent), settings_(Settings), udp_(new QUdpSocket(this)) {
  setWindowTitle(QStringLiteral("Find Device(s) (in LAN)"));
  ListViewDevice = new QTreeWidget(this);
  ListViewDevice->setHeaderLabels(
      {QStringLiteral("No."), QStringLiteral("Device"), QStringLiteral("IP Address"), QStringLiteral("MAC Address")});
  ListViewDevice->setRootIsDecorated(false);
  ListViewDevice->setUniformRowHeights(true);
  ListViewDevice->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewDevice->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewDevice->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewDevice->header()->setSectionsClickable(false);
  ListViewDevice->setColumnWidth(colNo, 40);
  ListViewDevice->setColumnWidth(colDevice, 160);
  ListViewDevice->setColumnWidth(colIP, 120);
  ListViewDevice->setMinimumSize(470, 220);

  ButtonSearch = new QPushButton(QStringLiteral("Find"), this);
  ButtonStop = new QPushButton(QStringLiteral("Stop"), this);
  ButtonCopyIP = new QPushButton(QStringLiteral("Copy IP Address"), this);
  ButtonClose = new QPushButton(QStringLiteral("Close"), this);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(ButtonSearch);
  buttons->addWidget(ButtonStop);
  buttons->addWidget(ButtonCopyIP);
  buttons->addStretch();
  buttons->addWidget(ButtonClose);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(ListViewDevice);
  layout->addLayout(buttons);

  TimerSearch = new QTimer(this);
  // Both timers are single-shot: the first starts one search per showing, the second runs on only
  // because its handler starts it again.
  TimerSearch->setSingleShot(true);
  TimerSearch->setInterval(kStartDelayMs);
  TimerSearchTest = new QTimer(this);
  TimerSearchTest->setSingleShot(true);
  TimerSearchTest->setInterval(kAttemptMs);

  connect(ButtonSearch, &QPushButton::clicked, this, &TFormSearchDevice::ButtonSearchClick);
  connect(ButtonStop, &QPushButton::clicked, this, &TFormSearchDevice::ButtonStopClick);
  connect(ButtonCopyIP, &QPushButton::clicked, this, &TFormSearchDevice::ButtonCopyIPClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListViewDevice, &QTreeWidget::itemSelectionChanged, this, &TFormSearchDevice::ListViewDeviceClick);
  connect(TimerSearch, &QTimer::timeout, this, &TFormSearchDevice::ButtonSearchClick);
  connect(TimerSearchTest, &QTimer::timeout, this, &TFormSearchDevice::TimerSearchTestTimer);
  connect(udp_, &QUdpSocket::readyRead, this, [this] {
    if (Searching()) ReceiveDatagrams();
  });
}

void TFormSearchDevice::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as a restore after minimizing, and
  // must not start another search.
  if (!event->spontaneous()) FormShow();
}

void TFormSearchDevice::FormShow() {
  ButtonStop->setEnabled(false);
  ButtonCopyIP->setEnabled(false);
  TimerSearch->start();
}

void TFormSearchDevice::ButtonSearchClick() {
  // Port 0 lets the system choose a free port. The socket stays bound between searches, so a later
  // one skips the bind and keeps its port.
  if (udp_->state() != QAbstractSocket::BoundState) udp_->bind(QHostAddress(QHostAddress::AnyIPv4), 0);
  // Without a network the send fails; the search then finds nothing.
  udp_->writeDatagram(SSearchQuery, settings_.Address, settings_.Port);
  ButtonSearch->setEnabled(false);
  ButtonStop->setEnabled(true);
  ReceiveCount = 0;
  TimerSearchTest->start();
}

// If kAttempts were 3, ticks 1 to 3 would read and rearm the timer, and tick 4 would end the
// search without reading.
void TFormSearchDevice::TimerSearchTestTimer() {
  TimerSearchTest->stop();
  ++ReceiveCount;
  if (ReceiveCount > kAttempts) {
    EndSearch();
    return;
  }
  ReceiveDatagrams();
  TimerSearchTest->start();
}

void TFormSearchDevice::ReceiveDatagrams() {
  // Drains the whole queue, because Qt does not signal readyRead for new datagrams while an
  // earlier one is unread.
  while (udp_->hasPendingDatagrams()) {
    // pendingDatagramSize gives -1 when nothing is pending, which must not become a buffer size.
    QByteArray datagram(qMax<qint64>(udp_->pendingDatagramSize(), 0), '\0');
    const qint64 size = udp_->readDatagram(datagram.data(), datagram.size());
    if (size >= 0) HandleDatagram(datagram.left(size));
  }
}

// Rows from earlier searches stay in the list, so a device that answers again is dropped here and
// numbering continues.
void TFormSearchDevice::HandleDatagram(const QByteArray &Datagram) {
  const std::optional<TDiscoveredDevice> device = ParseSearchReply(Datagram);
  if (!device) return;
  for (int row = 0; row < ListViewDevice->topLevelItemCount(); ++row) {
    const QTreeWidgetItem *item = ListViewDevice->topLevelItem(row);
    // Devices that name no MAC address are told apart by their IP address alone.
    if (item->text(colIP) == device->IP || (!device->MAC.isEmpty() && item->text(colMAC) == device->MAC)) return;
  }
  const int number = ListViewDevice->topLevelItemCount() + 1;
  auto *item = new QTreeWidgetItem(ListViewDevice, {QString::number(number), device->Name, device->IP, device->MAC});
  // Only the first row is selected automatically, so later replies leave the user's selection
  // alone.
  if (number == 1) {
    ListViewDevice->setCurrentItem(item);
    ButtonCopyIP->setEnabled(true);
  }
}

// The buttons are not switched here; that is left to EndSearch.
void TFormSearchDevice::ButtonStopClick() { ReceiveCount = kStopped; }

void TFormSearchDevice::EndSearch() {
  ButtonSearch->setEnabled(true);
  ButtonStop->setEnabled(false);
}

void TFormSearchDevice::ListViewDeviceClick() {
  if (!ListViewDevice->selectedItems().isEmpty()) ButtonCopyIP->setEnabled(true);
}

void TFormSearchDevice::ButtonCopyIPClick() {
  const QList<QTreeWidgetItem *> selected = ListViewDevice->selectedItems();
  if (!selected.isEmpty()) QGuiApplication::clipboard()->setText(selected.first()->text(colIP));
}

// Stopping the start timer as well keeps a dialog closed during the delay from sending a query
// afterwards.
void TFormSearchDevice::done(int Result) {
  ReceiveCount = kStopped;
  TimerSearch->stop();
  TimerSearchTest->stop();
  EndSearch();
  QDialog::done(Result);
}
