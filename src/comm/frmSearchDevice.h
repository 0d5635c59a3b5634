#pragma once
// "Find Device(s) (in LAN)": broadcasts the LAN search query once and lists
// every meter that answers with its name, IP address and MAC address, so the
// user can copy an address into a network connection. The search listens for
// replies in 100 attempts of 100 ms, driven by a timer so the dialog stays
// responsive; "Stop" or closing ends it early. A device already listed by IP
// or MAC address is listed once.
#include "comm/SearchReply.h"

#include <QDialog>
#include <QTimer>

class QPushButton;
class QTimer;
class QTreeWidget;
class QUdpSocket;

class TFormSearchDevice : public QDialog {
  Q_OBJECT
public:
  TFormSearchDevice(QWidget *parent, const TSearchSettings &Settings);

  static constexpr int kStartDelayMs = 100;
  static constexpr int kAttemptMs = 100;
  static constexpr int kAttempts = 100;
  // ReceiveCount of a search told to stop.
  static constexpr int kStopped = 999;

  enum TColumn { colNo, colDevice, colIP, colMAC };

  QTreeWidget *ListViewDevice = nullptr;
  QPushButton *ButtonSearch = nullptr;
  QPushButton *ButtonStop = nullptr;
  QPushButton *ButtonCopyIP = nullptr;
  QPushButton *ButtonClose = nullptr;
  // Starts the first search once the dialog is on show.
  QTimer *TimerSearch = nullptr;
  // One receive attempt per tick.
  QTimer *TimerSearchTest = nullptr;
  // Receive attempts of the current search.
  int ReceiveCount = 0;

  void FormShow();
  void ButtonSearchClick();
  void ButtonStopClick();
  void ButtonCopyIPClick();
  void ListViewDeviceClick();
  void TimerSearchTestTimer();
  // Lists the device a reply introduces, unless a row has its IP address or
  // (when it names one) its MAC address.
  void HandleDatagram(const QByteArray &Datagram);

  void done(int Result) override;

protected:
  void showEvent(QShowEvent *event) override;

private:
  bool Searching() const { return ReceiveCount <= kAttempts && TimerSearchTest->isActive(); }
  void ReceiveDatagrams();
  void EndSearch();

  TSearchSettings settings_;
  QUdpSocket *udp_ = nullptr;
};
