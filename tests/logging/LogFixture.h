#pragma once
// Test family windows on a connection that is never opened, a scheduler
// whose tick counter and wall clock the test sets, and a host that stands in
// for the main window. The port object's part is played by Serve(): it hands
// a window's logging reads to the meter's answer, so each cycle is stepped
// by hand; the record message still comes through the event loop.
#include "support/LogPrinters.h"
#include "comm/frmPModbus.h"
#include "logging/LogScheduler.h"
#include "shell/glbMain.h"
#include "support/LogHost.h"
#include "support/LogTemplates.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class FakeLogHost : public TLogSchedulerHost {
public:
  QList<TDeviceWindow *> Windows;
  TLogSettings Settings;
  QList<bool> ActiveChanges;
  QList<bool> StartingChanges;
  int Refreshes = 0;
  int ReadingsShown = 0;
  // A page for every window, shown one at a time: how many were, and how
  // many of them while some window's set was already open.
  int PagesLeft = 0;
  int PagesShown = 0;
  int PagesAfterASet = 0;

  QList<TDeviceWindow *> DeviceWindows() const override { return Windows; }
  TLogSettings LogSettings() const override { return Settings; }
  void ShowReadingsPages() override {
    ++ReadingsShown;
    PagesLeft = int(Windows.size());
  }
  bool ShowNextReadingsPage() override {
    if (PagesLeft == 0) return false;
    --PagesLeft;
    ++PagesShown;
    for (TDeviceWindow *w : std::as_const(Windows))
      if (w->LogDevice() && w->LogDevice()->GetCurrentRow() > 0) ++PagesAfterASet;
    return PagesLeft > 0;
  }
  void LoggingStarting(bool Starting) override { StartingChanges << Starting; }
  void LoggingActiveChanged(bool Active) override { ActiveChanges << Active; }
  void RefreshLogTimes() override { ++Refreshes; }
};

class LogFixture : public testing::Test {
protected:
  static constexpr int kIntervalSeconds = 2;

  void SetUp() override {
    ASSERT_TRUE(InstallTestTemplates());
    savedMaxSheetRow = MaxSheetRow;
    port = std::make_unique<TFormPModbus>();
    port->ConnectionName = QStringLiteral("COM4");
    port->Master().QueryInterval = 30;
    Ports << port.get();
    scheduler = std::make_unique<TLogScheduler>(host);
    scheduler->Clock = {[this] { return tick; }, [this] { return now; }};
  }

  void TearDown() override {
    scheduler.reset();
    windows.clear();
    port.reset();
    MaxSheetRow = savedMaxSheetRow;
  }

  QString Folder() const { return TestDir() + QStringLiteral("/MonData"); }

  // A logging test family window: Real-Time and Energy every 2 seconds, as Text.
  TTestFamilyForm &Add(uint8_t address, const QString &name) {
    windows.push_back(std::make_unique<TTestFamilyForm>(address, name));
    TTestFamilyForm &w = *windows.back();
    w.MonEnabled = true;
    w.LogItems[liRealTime] = w.LogItems[liEnergy] = true;
    w.MonIntervalMin = kIntervalSeconds;
    w.MonUnitIsSec = true;
    w.LogFilePath = Folder();
    w.LogFileName = name;
    port->AddDevice(&w);
    host.Windows << &w;
    return w;
  }

  // The set file of a window's category, opened today (or with Suffix, a kept set).
  QString SetFile(const TTestFamilyForm &w, int category, const QString &suffix = {}) const {
    return QDir(Folder()).filePath(w.LogFileName + "." + w.FileDate + suffix + "." + LogCategory(category) +
                                   (w.LogFileFormat == lfCsv ? ".csv" : ".txt"));
  }

  bool Start() {
    dialogs.Answer(TMsgResult::Yes);
    return scheduler->OperateStartMonitorExecute() && LoggingStarted(*scheduler);
  }

  void TickAfter(int ms) {
    tick += quint32(ms);
    scheduler->MonitoringTimerTimer();
  }

  // Answers `reads` of the window's logging reads (all by default) with the
  // words base, base + 1, ...; when the queue runs empty the window posts its
  // record message, which is waited for.
  void Serve(TTestFamilyForm &w, int reads = -1, quint16 base = 2300) {
    QString request;
    for (int served = 0; (reads < 0 || served < reads) && w.NextLoggingRequest(request); ++served) {
      QVector<uint16_t> words;
      for (int i = 0; i < TTestFamilyForm::kLoggingWords; ++i) words << quint16(base + i);
      w.DecodeRegisters(TTestFamilyForm::kLoggingStart, words);
    }
    if (reads < 0) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.RecordWritten; }, 5000));
    }
  }

  ScriptedDialogs dialogs;
  FakeLogHost host;
  std::unique_ptr<TFormPModbus> port;
  std::vector<std::unique_ptr<TTestFamilyForm>> windows;
  std::unique_ptr<TLogScheduler> scheduler;
  quint32 tick = 1000;
  QDateTime now = QDateTime::currentDateTime();
  int savedMaxSheetRow = 0;
};
