#pragma once
// The test family with a UI frame as a real family has one: both trees and
// pages declared as tables on the shared page machinery.
//   Readings: "Real-Time Metering" (TFrameTT_Readings, page 0, cyclic 0x0100)
//             "Device Information" (TFrameTT_Info, page 2, reads 0x0000 once)
//   Settings: "Power Meter" > "General" (TFrameTT_General, page 3, reads 0x0210 once)
// The meter's settings block, 0x0210, 4 registers: CT1 (A), demand period
// (min), voltage wiring (item index), PT2 in tenths of a volt. The parameter
// file keeps them in section [TestMeter].
#include "framework/TablePage.h"
#include "framework/frmDeviceUI.h"
#include "shell/frmDevice.h"
#include "support/TestFamily.h"

class TTestPagesForm : public TTestFamilyForm {
  Q_OBJECT
public:
  TTestPagesForm(QWidget *owner, int modelIndex);
  TTestPagesForm(QWidget *owner, int modelIndex, TUIFrameClass uiFrameClass);

  static constexpr int kInfoPage = 2;
  static constexpr int kGeneralPage = 3;
  static constexpr uint16_t kSettingsStart = 0x0210;
  static constexpr int kSettingsWords = 4;
  static inline const QString kSettingsRead = QStringLiteral("01,03,02,10,00,04");
  static inline const QString kSection = QStringLiteral("TestMeter");

  // The settings mirror, named after the parameter file's keys.
  int CT1 = 5;
  int DemandPeriod = 15;
  int VoltageWiring = 0;
  double PT2 = 100.0;

  // The General block and its read-back; every value is converted before
  // anything is queued.
  void WriteSettings();

  void GetPollRequest(QString &Request) override;
  bool QueuePageReads() override;
  void DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  // False when the file has no [TestMeter] section.
  using TTestFamilyForm::LoadParameterFile;
  bool LoadParameterFile(const QString &FileName, const TParameterReading &Reading) override;
  QStringList SaveParameterFile(const QString &FileName, bool AsExport) override;
};

class TTestPagesUI : public TFormDeviceUI {
  Q_OBJECT
public:
  explicit TTestPagesUI(TFormDeviceLogic *owner) : TFormDeviceUI(owner) {}

  // Times the first-show timer has run on this frame.
  int FirstShows = 0;

  void BuildTrees() override;
  void AfterFirstShow() override;
  TPageFrame *CreatePage(int Index) override;
  // The block a reply is goes to the page that shows it: the readings and
  // the identity as read-outs, the settings block into the editors.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};

class TFrameTT_Readings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameTT_Readings(TFormDeviceUI *owner) : TTablePage(owner, Table()) {}
  static const TPageTable &Table();
};

class TFrameTT_Info : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameTT_Info(TFormDeviceUI *owner) : TTablePage(owner, Table()) {}
  static const TPageTable &Table();
};

class TFrameTT_General : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameTT_General(TFormDeviceUI *owner) : TTablePage(owner, Table()) {}
  static const TPageTable &Table();
};

// The device type whose family the tests stand the test family in for ("Kelvro-PJ").
inline constexpr int kTestDeviceType = 4;

// Builds TTestPagesForm windows, as a family's row of the type table does.
TDeviceWindowClass TestPagesWindowClass();

// Stands the test family in for kTestDeviceType for its lifetime.
class ScopedTestFamily {
public:
  ScopedTestFamily() { SetDeviceWindowClassForTests(kTestDeviceType, TestPagesWindowClass()); }
  ~ScopedTestFamily() { SetDeviceWindowClassForTests(kTestDeviceType, {}); }
  ScopedTestFamily(const ScopedTestFamily &) = delete;
  ScopedTestFamily &operator=(const ScopedTestFamily &) = delete;
};
