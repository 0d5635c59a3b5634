#pragma once
// A large plant in the program, for the benchmarks that watch the window
// thread: the real main window started from a generated "Pelora.ini" with
// 128 meters, eight to a Modbus TCP connection (16 connections to one
// pelora-sim on 127.0.0.1), at most 20 open windows with their pages, every
// logging item chosen, logs every 15 minutes in the format asked for. Meter
// i is model i % models (slave address i % models + 1): eight models fill
// every connection alike, sixteen alternate between two sets of eight.
// Connect() starts the main window and its polling as a user does.
#include "comm/frmPModbus.h"
#include "shell/ProgramStart.h"
#include "shell/frmMain.h"
#include "shell/frmPortManager.h"
#include "shell/glbMain.h"
#include "support/LogTemplates.h"
#include "support/ScriptedForms.h"
#include "support/TestEnv.h"
#include "support/TestShell.h"
#include "SimProcess.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

struct TBenchMeterType {
  int Type;
  const char *Name;
  const char *Profile;
};

// Eight models of the six families.
inline const std::vector<TBenchMeterType> kEightModels = {
    {3, "Kelvro-HZ", "kelvro-hz"},  {5, "Kelvro-PY", "kelvro-py"},   {6, "Kelvro-SJ", "kelvro-sj"},
    {8, "Kelvro VQ", "kelvro-vq"},  {10, "Kelvro VQT", "kelvro-vqt"}, {12, "Kelvro", "kelvro"},
    {13, "Kelvro+", "kelvro-plus"}, {14, "Quvex 220", "quvex-220"}};
// Every model the program offers, one of each type.
inline const std::vector<TBenchMeterType> kSixteenModels = {
    {0, "Kelvro-HU", "kelvro-hu"},   {1, "Kelvro-HV", "kelvro-hv"},  {2, "Kelvro-HW", "kelvro-hw"},
    {3, "Kelvro-HZ", "kelvro-hz"},   {4, "Kelvro-PJ", "kelvro-pj"},  {5, "Kelvro-PY", "kelvro-py"},
    {6, "Kelvro-SJ", "kelvro-sj"},   {7, "Kelvro-SG", "kelvro-sg"},  {8, "Kelvro VQ", "kelvro-vq"},
    {9, "Kelvro VQD", "kelvro-vqd"}, {10, "Kelvro VQT", "kelvro-vqt"}, {11, "Kelvro VQF", "kelvro-vqf"},
    {12, "Kelvro", "kelvro"},        {13, "Kelvro+", "kelvro-plus"}, {14, "Quvex 220", "quvex-220"},
    {15, "Quvex 240", "quvex-240"}};

inline void RunFor(int Ms) {
  QEventLoop loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until Done or Ms have passed; false on time-out.
template <class F> bool RunUntil(F Done, int Ms) {
  QElapsedTimer waited;
  waited.start();
  while (!Done()) {
    if (waited.elapsed() > Ms) return false;
    RunFor(5);
  }
  return true;
}

class TBenchPlant {
public:
  static constexpr int kConnections = 16;
  static constexpr int kPerConnection = 8;
  static constexpr int kDevices = kConnections * kPerConnection;
  static constexpr int kVisibleWindows = 20;
  static constexpr int kQueryIntervalMs = 500;
  static constexpr int kLogIntervalMin = 15;
  static constexpr int kConnectSeconds = 3;

  // Error() says why when the plant cannot run.
  TBenchPlant(const std::vector<TBenchMeterType> &Models, int LogFileFormat) : models_(Models) {
    SetTestDir(folder_.path());
    SetAppDirForTests(folder_.path());
    if (!InstallProgramTemplates({"Mon_Kelvro-X", "Mon_Kelvro-L", "Mon_Kelvro-SJ", "Mon_KelvroVQ", "Mon_Kelvro",
                                  "Mon_Quvex200"}))
      error_ = "the log templates could not be installed";
    QStringList profiles;
    for (const TBenchMeterType &type : Models) profiles << QLatin1String(type.Profile);
    sim_ = std::make_unique<SimProcess>(profiles);
    if (error_.empty() && !sim_->Serving()) error_ = "pelora-sim does not serve";
    WritePlant(LogFileFormat);
    slots_ = std::make_unique<TInstanceSlots>(TestInstanceStore(folder_.path()));
  }
  ~TBenchPlant() {
    main_.reset();
    SetAppDirForTests(QString());
  }
  TBenchPlant(const TBenchPlant &) = delete;
  TBenchPlant &operator=(const TBenchPlant &) = delete;

  const std::string &Error() const { return error_; }
  QString LogFolder() const { return folder_.filePath(QStringLiteral("Logs")); }
  TFormPelora *Main() const { return main_.get(); }

  // The main window started with every device window, its ports tested and
  // connected, polling for kConnectSeconds; false (and Error) when not.
  bool Connect() {
    main_ = StartInstance(*slots_);
    if (!main_) return Fail("the main window did not start");
    main_->show();
    main_->TimerShowDialog->stop();
    if (!RunUntil([&] { return main_->DeviceWindows().size() == kDevices; }, 60000))
      return Fail("the device windows were not all created");
    RunFor(2000);
    for (int row = 0; row < main_->PortManager->RowCount(); ++row) main_->PortManager->TestPort(row);
    {
      ScriptedForms noDialog;
      main_->OperateStartCommExecute();
    }
    RunFor(kConnectSeconds * 1000);
    return true;
  }

  // Disconnects and closes the main window.
  void Close() {
    if (!main_) return;
    main_->OperateStopCommExecute();
    RunFor(1000);
    main_.reset();
  }

private:
  bool Fail(const char *Why) {
    error_ = Why;
    return false;
  }

  void WritePlant(int LogFileFormat) {
    QStringList lines = {"[Comm]", QStringLiteral("ComCount=%1").arg(kConnections),
                         QStringLiteral("MaxMDIChildCount=%1").arg(kVisibleWindows)};
    for (int i = 0; i < kConnections; ++i)
      lines << QStringLiteral("[Port_%1]").arg(i) << QStringLiteral("Name=Line %1").arg(i) << "Type=1"
            << "Host=127.0.0.1" << QStringLiteral("Port=%1").arg(sim_->Port())
            << QStringLiteral("QueryInterval=%1").arg(kQueryIntervalMs);
    lines << "[Monitoring]" << QStringLiteral("MonCount=%1").arg(kDevices);
    for (int i = 0; i < kDevices; ++i) {
      const int model = i % int(models_.size());
      const TBenchMeterType &meter = models_[size_t(model)];
      // Every item: a type takes the tokens of the items it offers.
      lines << QStringLiteral("[Meter_%1]").arg(i) << QStringLiteral("PortID=Line %1").arg(i / kPerConnection)
            << QStringLiteral("DevTypeIndex=%1").arg(meter.Type) << QStringLiteral("DevTypeName=%1").arg(meter.Name)
            << QStringLiteral("DevAddr=%1").arg(model + 1) << QStringLiteral("DevMemo=Meter %1").arg(i)
            << "MonEnabled=1" << "MonItems=1,1,1,1,1,1,1,1,1,1,1" << "MonUnitIsSec=0"
            << QStringLiteral("MonIntervalMin=%1").arg(kLogIntervalMin)
            << QStringLiteral("LogFileFormat=%1").arg(LogFileFormat) << QStringLiteral("LogFileName=Meter%1").arg(i)
            << QStringLiteral("LogFilePath=%1").arg(LogFolder());
    }
    WritePeloraIni(lines);
  }

  std::vector<TBenchMeterType> models_;
  QTemporaryDir folder_;
  std::unique_ptr<SimProcess> sim_;
  std::unique_ptr<TInstanceSlots> slots_;
  std::unique_ptr<TFormPelora> main_;
  std::string error_;
};
