#pragma once
// A tiny meter family for tests, so the device framework and the port object
// are exercised before any real family exists. Its meter has:
//   0x0000, 2 registers: identification (model code, firmware)
//   0x0100, 4 registers: readings, the cyclic read of page 0
//   0x0200, 1 register:  the General block, holding the slave address; the
//            window moves with an acknowledged write there
//   0x0300, 8 registers: the logging block, one read per logging request:
//            Real-Time (2 values, tenths), Energy (2), PulseInput (2 channels),
//            AnalogInput (2 channels, hundredths)
//   coil 4: a relay
// Page 1 is a settings page without cyclic reads. TestFamilyPages.h gives the
// family a full UI frame with trees and table-declared pages.
// Unlike a program family it states no declaration: it is built straight on
// TFormDeviceLogic, whose constructors the program keeps for the driver's
// window and names this class a friend of only in the test targets, and
// hands out its cyclic and connect reads by hand.
#include "framework/frmDeviceLogic.h"
#include "framework/frmDeviceUI.h"

#include <QStringList>

#include <array>

class TTestFamilyUI : public TFormDeviceUI {
  Q_OBJECT
public:
  explicit TTestFamilyUI(TFormDeviceLogic *owner) : TFormDeviceUI(owner) {}

  static constexpr int kReadingsPage = 0;
  static constexpr int kSettingsPage = 1;

  // Pages 0 and 1: blank pages, so ShowPage switches the page index.
  TPageFrame *CreatePage(int Index) override;

  // What reached the frame, one line per call, e.g. "registers 0100 x4".
  QStringList Shown;
  int PageControlUpdates = 0;

  void UpdatePageControls() override { ++PageControlUpdates; }
  void ShowCoils(uint16_t StartAddr, const QVector<bool> &Values) override;
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  void ShowWriteDone(uint16_t StartAddr, uint16_t Count) override;
};

class TTestFamilyForm : public TFormDeviceLogic {
  Q_OBJECT
public:
  explicit TTestFamilyForm(uint8_t address = 1, const QString &memo = QStringLiteral("Meter"),
                           QWidget *owner = nullptr);
  // As the device-window factory builds a family's window (see TestFamilyPages.h).
  TTestFamilyForm(QWidget *owner, int modelIndex, TUIFrameClass uiFrameClass);

  static constexpr uint16_t kIdentStart = 0x0000;
  static constexpr uint16_t kReadingsStart = 0x0100;
  static constexpr uint16_t kGeneralStart = 0x0200;
  static constexpr uint16_t kLoggingStart = 0x0300;
  static constexpr uint16_t kModelCode = 0x0A01;
  static inline const QString kIdentRead = QStringLiteral("01,03,00,00,00,02");
  static inline const QString kCyclicRead = QStringLiteral("01,03,01,00,00,04");
  static inline const QString kLoggingRead = QStringLiteral("01,03,03,00,00,08");
  static constexpr int kLoggingWords = 8;
  static inline const QString kTemplateName = QStringLiteral("Mon_TestMeter");

  // The identification read is the connect read.
  bool IdentifyOnConnect = false;
  // Take function 03 replies from address 254 (as the VQ family does).
  bool AnswersFrom254 = false;
  // Logging reads per cycle.
  int LoggingReads = 1;
  // The meter has a clock the daily clock setting may write.
  bool HasClock = true;

  std::array<uint16_t, 4> Readings{};
  int ReadingsDecoded = 0;
  uint16_t ModelCode = 0;

  TTestFamilyUI *UI() const;

  // Writers: the General block with a new slave address; the relay coil.
  void WriteGeneral(uint8_t address);
  void WriteRelay(bool on);

  void GetPollRequest(QString &Request) override;
  QStringList ConnectReads() const override;
  void DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  bool StartLoggingCycle() override;
  int LoggingRequestCount() const override { return LoggingReads; }
  bool HasDeviceClock() const override { return HasClock; }
  bool TakesReplyFrom254() const override { return AnswersFrom254; }
  std::optional<TAddressRegister> AddressRegister() const override { return TAddressRegister{kGeneralStart, 0}; }
};
