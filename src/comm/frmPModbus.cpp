#include "comm/frmPModbus.h"

#include "comm/PortHost.h"
#include "comm/VxModbusFrame.h"

#include <algorithm>

QList<TFormPModbus *> Ports;

namespace {
// Bytes of a frame shown in a traffic panel before "..." (a TCP frame carries
// its 6-byte MBAP header in front).
constexpr int kTrafficBytesSerial = 8;
constexpr int kTrafficBytesNetwork = 14;
// Least wait per request the load check assumes, before its 100 ms margin.
constexpr int kLeastCostSerialMs = 500;
constexpr int kLeastCostNetworkMs = 750;
constexpr int kCostMarginMs = 100;
// The load check's start value of the shortest logging interval: one day.
constexpr int kLongestIntervalSeconds = 86400;
// The VQ family's meters answer identification reads at this address.
constexpr uint8_t kVqIdentificationAddress = 254;
// Function codes from 0x80 up belong to the old vendor set.
constexpr int kFirstOldFunction = 0x80;

const QString kTxdPrefix = QStringLiteral("TXD:  ");
const QString kRxdPrefix = QStringLiteral("RXD:  ");
const QString kCutMark = QStringLiteral("...");

// Each byte as two upper-case hex digits and a blank, as the status bar shows traffic.
QString TrafficText(const QByteArray &data, int limit) {
  QString text;
  for (const char byte : data.left(limit)) text += QStringLiteral("%1 ").arg(uint(uint8_t(byte)), 2, 16, QChar('0')).toUpper();
  if (data.size() > limit) text += kCutMark;
  return text;
}

bool IsNullQuery(const QString &text) { return text.isEmpty() || text == QString(QChar(NullChar)); }

// The function code of a request text (its second byte); 0 when it is none.
int FunctionCodeOf(const QString &text) {
  bool ok = false;
  const int code = text.mid(3, 2).toInt(&ok, 16);
  return ok ? code : 0;
}
} // namespace

TFormPModbus::TFormPModbus(QObject *parent, TComm *comm, TcpClientSocket *client, TEngineTimerFactory timers)
    : QObject(parent), ModbusRtu(nullptr, comm, timers), ModbusTcp(nullptr, client, timers) {
  ModbusRtu.QueryInterval = 500;
  ModbusRtu.QueryTimeout = 3000;
  ModbusRtu.FrameInterval = 0;
  ModbusRtu.SetPortNum(4);
  ModbusRtu.SetBaudrate(19200);
  ModbusRtu.SetDataBits(8);
  ModbusRtu.SetParity(TParity::None);
  ModbusRtu.SetStopBits(TStopBits::_1);
  ModbusRtu.SetRtsCtsFlow(false);
  ModbusRtu.IgnoreNullQuery = true;
  ModbusRtu.Mode = TTransmissionMode::tmRtu;
  ModbusRtu.EndCheck = true;
  ModbusRtu.AsciiOutput = TAsciiMode::amUpperCase;
  ModbusRtu.SetProtocolVersion(TProtocolVersion::pvGB19582_2008);

  ModbusTcp.QueryInterval = 500;
  ModbusTcp.QueryTimeout = 5000;
  ModbusTcp.FrameInterval = 0;
  ModbusTcp.SetHost(QStringLiteral("127.0.0.1"));
  ModbusTcp.SetPort(502);
  ModbusTcp.SetConnectTimeout(30000);
  ModbusTcp.AutoConnect = true;
  ModbusTcp.IgnoreNullQuery = true;
  ModbusTcp.AutoMsgId = true;
  ModbusTcp.ProtocolVersion = TProtocolVersion::pvGB19582_2008;

  const auto wire = [this](TVxPollingBase &master, TVxModbusEvents &events) {
    events.OnQueryData = [this](QObject *s, QByteArray &text) { ModbusRtuQueryData(s, text); };
    master.OnRecvData = [this](QObject *s, const QByteArray &data) { ModbusRtuRecvData(s, data); };
    // Received bytes are shown only on the status bar of the active device.
    master.RecvDataWanted = [this] { return ShowsTraffic(); };
    master.OnSendData = [this](QObject *s, const QByteArray &data) { ModbusRtuSendData(s, data); };
    events.OnResponseError = [this](QObject *s) { ModbusRtuResponseError(s); };
    events.OnF01Response = [this](QObject *, uint8_t slave, uint16_t start, const QVector<bool> &values) {
      ModbusRtuF01Response(slave, start, values);
    };
    events.OnF02Response = [this](QObject *, uint8_t slave, uint16_t start, const QVector<bool> &values) {
      ModbusRtuF02Response(slave, start, values);
    };
    events.OnF03Response = [this](QObject *, uint8_t slave, uint16_t start, const QVector<uint16_t> &values) {
      ModbusRtuF03Response(slave, start, values);
    };
    events.OnF10Response = [this](QObject *, uint8_t slave, uint16_t start, uint16_t count) {
      ModbusRtuF10Response(slave, start, count);
    };
    events.OnFExResponse = [this](QObject *, uint8_t slave, uint8_t fc, int code) {
      ModbusRtuFExResponse(slave, fc, code);
    };
    events.OnAfterResponse = [this](QObject *s) { ModbusRtuAfterResponse(s); };
    master.OnQueryFinish = [this](QObject *s) { ModbusRtuQueryFinish(s); };
  };
  wire(ModbusRtu, ModbusRtu);
  wire(ModbusTcp, ModbusTcp);
  ModbusTcp.OnReconnect = [this](QObject *) { NotifyConnectionReopened(); };
}

TFormPModbus::~TFormPModbus() {
  ModbusRtu.Halt();
  ModbusTcp.Halt();
  RemoveAllDevices();
  Ports.removeAll(this);
}

TVxPollingBase &TFormPModbus::Master() {
  if (IsNetwork) return ModbusTcp;
  return ModbusRtu;
}

bool TFormPModbus::PortOpen() { return Master().Opened(); }

bool TFormPModbus::IsReady() { return PortOpen() && HasDevices(); }

bool TFormPModbus::HasDevices() const {
  return std::any_of(Devices.cbegin(), Devices.cend(), [](const TDeviceRef &w) { return bool(w); });
}

bool TFormPModbus::IsLogging() {
  if (!IsActive()) return false;
  return std::any_of(Devices.cbegin(), Devices.cend(), [](const TDeviceRef &w) { return w && w->GetMonEnabled(); });
}

bool TFormPModbus::StartPolling() {
  if (!IsReady() || Started) return false;
  Stopping = false;
  Started = true;
  NotifyPollingStarted();
  Master().Start(true);
  return true;
}

bool TFormPModbus::StopPolling() {
  if (!IsReady() || !Started) return false;
  EndPolling();
  NotifyPollingStopped();
  return true;
}

void TFormPModbus::EndPolling() {
  Stopping = true;
  bool polling = false;
  for (TVxPollingBase *master : {static_cast<TVxPollingBase *>(&ModbusRtu), static_cast<TVxPollingBase *>(&ModbusTcp)}) {
    if (!master->Polling()) continue;
    master->StopLoop();
    polling = true;
  }
  if (!polling) ModbusRtuQueryFinish(this);
}

void TFormPModbus::NotifyPollingStarted() {
  RoundRobinIndex = -1;
  CurrentDevice = {};
  for (const TDeviceRef &w : Devices) {
    if (!w) continue;
    w->PollingStateChanged();
    w->QueueConnectReads();
  }
}

void TFormPModbus::NotifyPollingStopped() {
  for (const TDeviceRef &w : Devices) {
    if (!w) continue;
    w->PollingStateChanged();
    w->ResetRequests();
  }
}

void TFormPModbus::NotifyConnectionReopened() {
  for (const TDeviceRef &w : Devices)
    if (w) w->ConnectionReopened();
}

void TFormPModbus::HoldNextExchange(int ms) { Master().HoldNextQuery(ms); }

void TFormPModbus::AddDevice(TDeviceWindow *Window) {
  if (!Window || Window->GetPort() == this) return;
  // A window hangs on one connection only.
  if (TFormPModbus *other = Window->GetPort()) other->RemoveDevice(Window);
  Devices.append(Window);
  ActiveDevice = Window;
  Window->SetPort(this);
  Window->OnActivate = [this] { DeviceActivate(); };
  Window->SetCaption(Window->BuildCaption(Window->Caption()));
}

void TFormPModbus::RemoveDevice(TDeviceWindow *Window) {
  const auto at = std::find_if(Devices.begin(), Devices.end(), [Window](const TDeviceRef &w) { return w == Window; });
  if (at == Devices.end()) return;
  const int index = int(at - Devices.begin());
  Window->SetPort(nullptr);
  Window->OnActivate = nullptr;
  Window->SetCaption(Window->BuildCaption(Window->Caption()));
  Devices.removeAt(index);
  // The reply to a request of the window in flight now reaches no window,
  // and the next turn writes no caption back to it.
  if (CurrentDevice == Window) CurrentDevice = {};
  // The window after it stays the next one asked.
  if (index <= RoundRobinIndex) --RoundRobinIndex;
  if (ActiveDevice == Window)
    ActiveDevice = Devices.isEmpty() ? TDeviceRef() : Devices[std::min(index, int(Devices.size()) - 1)];
}

void TFormPModbus::RemoveAllDevices() {
  while (!Devices.isEmpty()) {
    if (TDeviceWindow *w = Devices.first().get()) RemoveDevice(w);
    else Devices.removeFirst();
  }
  ActiveDevice = {};
  CurrentDevice = {};
}

void TFormPModbus::DeviceActivate() {
  TDeviceWindow *active = PortHost().ActiveMdiChild();
  if (!active) return;
  for (const TDeviceRef &w : Devices)
    if (w == active) {
      ActiveDevice = w;
      return;
    }
}

void TFormPModbus::RefreshCaptions() {
  for (const TDeviceRef &w : Devices) {
    if (!w) continue;
    w->SetCaption(w->BuildCaption(w->Caption()));
    // The caption kept for the window in service must not bring the old name back.
    if (w.get() == CurrentDevice.get()) CurrentCaption = w->Caption();
  }
}

bool TFormPModbus::AddressesUnique() const {
  for (int i = 0; i < Devices.size(); ++i)
    for (int j = i + 1; j < Devices.size(); ++j)
      if (Devices[i] && Devices[j] && Devices[i]->GetDevAddr() == Devices[j]->GetDevAddr()) return false;
  return true;
}

bool TFormPModbus::AddressFree(uint8_t Address, const TDeviceWindow *ExceptWindow) const {
  return std::none_of(Devices.cbegin(), Devices.cend(), [&](const TDeviceRef &w) {
    return w && w.get() != ExceptWindow && w->GetDevAddr() == Address;
  });
}

int TFormPModbus::PollCostMs() {
  return std::max(Master().QueryInterval, IsNetwork ? kLeastCostNetworkMs : kLeastCostSerialMs) + kCostMarginMs;
}

qint64 TFormPModbus::LogRecordLineMs() {
  const qint64 cost = PollCostMs();
  qint64 busyMs = 0;
  for (const TDeviceRef &w : Devices)
    if (w && w->GetMonEnabled()) busyMs += cost * w->LoggingRequestCount();
  return busyMs;
}

bool TFormPModbus::PollLoadFeasible() {
  int shortestSeconds = kLongestIntervalSeconds;
  for (const TDeviceRef &w : Devices) {
    if (!w || !w->GetMonEnabled()) continue;
    // A window that cannot be logged at the interval its user chose (one
    // second is logged every two) is refused like one whose reads do not
    // fit: accepting it would log at another interval than the one chosen.
    if (w->ChosenLogIntervalSeconds() < w->LogIntervalSeconds()) return false;
    shortestSeconds = std::min(shortestSeconds, w->LogIntervalSeconds());
  }
  return qint64(shortestSeconds) * 1000 >= LogRecordLineMs();
}

void TFormPModbus::AdvanceRoundRobin() {
  ++RoundRobinIndex;
  if (RoundRobinIndex >= Devices.size() || RoundRobinIndex < 0) RoundRobinIndex = 0;
  CurrentDevice = Devices[RoundRobinIndex];
}

void TFormPModbus::ModbusRtuQueryData(QObject *, QByteArray &Text) {
  const TDeviceRef previous = CurrentDevice;
  QString request;
  // Once stopping was asked no request is taken from any window, also when
  // the master starts one more query after the stop.
  if (!Stopping) {
    const int n = int(Devices.size());
    bool logging = false;
    for (int i = 0; i < n && !logging; ++i) {
      AdvanceRoundRobin();
      if (CurrentDevice) logging = CurrentDevice->NextLoggingRequest(request);
    }
    if (!logging) {
      const bool everyWindow = PortHost().MultiwindowRefresh();
      for (int i = 0; i < n; ++i) {
        AdvanceRoundRobin();
        if (CurrentDevice && (everyWindow || CurrentDevice.get() == ActiveDevice.get())) {
          CurrentDevice->NextRequest(request);
          break;
        }
      }
    }
  }
  nullTurn_ = IsNullQuery(request);
  if (nullTurn_) {
    request = QString(QChar(NullChar));
    if (ShowsTraffic()) ClearTraffic();
  }
  if (!IsNetwork) {
    ModbusRtu.SetProtocolVersion(FunctionCodeOf(request) < kFirstOldFunction ? TProtocolVersion::pvGB19582_2008
                                                                             : TProtocolVersion::pvOldFormat);
  }
  if (CurrentDevice.get() != previous.get()) {
    if (previous) previous->SetCaption(CurrentCaption);
    if (CurrentDevice) CurrentCaption = CurrentDevice->Caption();
  }
  if (CurrentDevice) CurrentDevice->SetCaption(CurrentCaption);
  Text = request.toLatin1();
}

void TFormPModbus::ModbusRtuF01Response(uint8_t Slave, uint16_t StartAddr, const QVector<bool> &Values) {
  if (CurrentDevice && Slave == CurrentDevice->GetDevAddr()) CurrentDevice->OnCoilsResponse(StartAddr, Values);
}

void TFormPModbus::ModbusRtuF02Response(uint8_t Slave, uint16_t StartAddr, const QVector<bool> &Values) {
  if (CurrentDevice && Slave == CurrentDevice->GetDevAddr()) CurrentDevice->OnInputsResponse(StartAddr, Values);
}

void TFormPModbus::ModbusRtuF03Response(uint8_t Slave, uint16_t StartAddr, const QVector<uint16_t> &Values) {
  if (!CurrentDevice) return;
  if (Slave == CurrentDevice->GetDevAddr() ||
      (Slave == kVqIdentificationAddress && CurrentDevice->TakesReplyFrom254()))
    CurrentDevice->DecodeRegisters(StartAddr, Values);
}

void TFormPModbus::ModbusRtuF10Response(uint8_t Slave, uint16_t StartAddr, uint16_t DataCount) {
  if (CurrentDevice && Slave == CurrentDevice->GetDevAddr()) CurrentDevice->OnWriteDone(StartAddr, DataCount);
}

void TFormPModbus::ModbusRtuFExResponse(uint8_t Slave, uint8_t FuncCode, int ExceptionCode) {
  if (CurrentDevice && Slave == CurrentDevice->GetDevAddr())
    CurrentDevice->OnExceptionResponse(FuncCode, ExceptionCode);
}

void TFormPModbus::ModbusRtuResponseError(QObject *) {
  if (!CurrentDevice) return;
  const uint8_t result = IsNetwork ? ModbusTcp.ResultCode() : ModbusRtu.ResultCode();
  CurrentDevice->OnResponseError(result == mrNoReply);
}

void TFormPModbus::ModbusRtuAfterResponse(QObject *) {
  TDeviceWindow *window = CurrentDevice.get();
  if (!window) {
    // With no window left there is nothing to poll for. A window detached
    // while its request was in flight leaves the others polling.
    if (!HasDevices() && !Stopping) EndPolling();
    return;
  }
  if (window->GetCaptionRefreshPending()) CurrentCaption = window->BuildCaption(CurrentCaption);
  if (nullTurn_) {
    // Nothing was exchanged: the window's status and retry count stay as
    // they were (a dead meter must not turn Normal because a turn was empty).
    if (window->GetCaptionRefreshPending()) {
      window->SetCaption(CurrentCaption);
      window->SetCaptionRefreshPending(false);
    }
  } else {
    window->AfterResponse();
  }
  // Only the served window's part of the totals can have changed.
  if (TDeviceWindow *served = CurrentDevice.get()) PortHost().RecountFailureTotals(*served);
  else PortHost().RecountFailureTotals();
}

void TFormPModbus::ModbusRtuQueryFinish(QObject *) {
  if (Stopping) {
    if (CurrentDevice) CurrentDevice->SetCaption(CurrentCaption);
    Started = false;
    CurrentDevice = {};
    // The exchange that was in flight at the stop may have put its request
    // back into a queue; nothing of this session may go out at the next start.
    for (const TDeviceRef &w : Devices)
      if (w) w->ResetRequests();
  }
  for (const TDeviceRef &w : Devices) {
    if (!w) continue;
    w->SetCommStatus(csUnknown);
    w->SetLostAtLastLog(0);
  }
  const bool anyStarted = std::any_of(Ports.cbegin(), Ports.cend(), [](const TFormPModbus *p) { return p->Started; });
  if (ShowsTraffic() || !anyStarted) ClearTraffic();
  PortHost().RecountFailureTotals();
}

bool TFormPModbus::ShowsTraffic() const {
  return ActiveDevice && PortHost().ActiveMdiChild() == ActiveDevice.get();
}

void TFormPModbus::ClearTraffic() {
  PortHost().SetTrafficPanel(TPortHost::TxdPanel, QString());
  PortHost().SetTrafficPanel(TPortHost::RxdPanel, QString());
}

void TFormPModbus::ModbusRtuSendData(QObject *, const QByteArray &Data) {
  if (!ShowsTraffic()) return;
  const int limit = IsNetwork ? kTrafficBytesNetwork : kTrafficBytesSerial;
  PortHost().SetTrafficPanel(TPortHost::TxdPanel, kTxdPrefix + TrafficText(Data, limit));
  PortHost().SetTrafficPanel(TPortHost::RxdPanel, kRxdPrefix);
}

void TFormPModbus::ModbusRtuRecvData(QObject *, const QByteArray &Data) {
  if (!ShowsTraffic()) return;
  const QString shown = PortHost().TrafficPanel(TPortHost::RxdPanel);
  if (shown.contains(kCutMark)) return;
  const int limit = IsNetwork ? kTrafficBytesNetwork : kTrafficBytesSerial;
  PortHost().SetTrafficPanel(TPortHost::RxdPanel, shown + TrafficText(Data, limit));
}
