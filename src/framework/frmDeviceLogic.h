#pragma once
// Base of the device windows of the framework families (-L, SJ, VQ, classic,
// Quvex). A device window is one meter: its identity, the two request queues
// its port object pulls from, the retry rule and communication counters, the
// caption, the logging-cycle contract, and the UI frame it owns (freed while
// the window is minimised). The request turns, the requeue after an
// exchange, the logging cycle's bookkeeping and the frame's life are the
// half both kinds of window share (TDeviceWindowBase). Families override the
// virtual operations with their register maps.
#include "comm/DeviceWindow.h"
#include "framework/AddressAdoption.h"
#include "framework/DeviceRequestRules.h"
#include "framework/DeviceWindowBase.h"
#include "framework/SettingsSections.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class TFormDeviceUI;
struct TDeviceTypeRow;
class TFormDeviceLogic;

// Constructs a family's UI frame for its window (the frame's parent).
using TUIFrameClass = std::function<TFormDeviceUI *(TFormDeviceLogic *owner)>;

class TFormDeviceLogic : public QWidget, public TDeviceWindowBase<TFormDeviceLogic> {
  Q_OBJECT
public:
  // Builds the UI frame at once.
  TFormDeviceLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass);
  ~TFormDeviceLogic() override;

  // A meter that has taken a new address is left alone this long.
  static constexpr int kAddressChangeHoldMs = ::kAddressChangeHoldMs;

  int ModelIndex = 0;
  TUIFrameClass UIFrameClass;
  QString FirmwareVersion;
  TFormDeviceUI *UIFrame = nullptr;
  QString DevicePassword;

  // The virtual operations of the families, in slot order.
  // The cyclic read of the page on show at PollStep ("" here).
  virtual void GetPollRequest(QString &Request);
  void DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  bool LoadParameterFile(const QString &FileName) override;
  QStringList SaveParameterFile(const QString &FileName, bool AsExport) override;
  // Sends nothing: a family without settings writers. The base operation
  // also opens the settings page of CurrentSection (after a section's write
  // was refused).
  TSettingsSend CheckAllSettings() override { return {}; }
  TSettingsSend SendAllSettings() override;
  // No logging reads here: the family's cycle queues them.
  int LoggingRequestCount() const override;

  // The family's identification and settings reads (address "01"), which
  // hold the blocks its values are scaled by (ratios, wiring); read when
  // polling starts, and again before any other request of the window when it
  // comes back from Failure or its connection was opened again, so no value
  // is shown or logged with the scaling of a meter that has since changed.
  virtual QStringList ConnectReads() const { return {}; }

  // A family whose meters have a clock in their register map answers true;
  // the daily clock setting writes to no other meter.
  bool HasDeviceClock() const override { return false; }

  bool TakesReplyFrom254() const override;
  // Where the meters keep their own address (the type's row); OnWriteDone
  // moves the window with an acknowledged write there.
  virtual std::optional<TAddressRegister> AddressRegister() const;

private:
  // The framework's password gate (PasswordGate.h), asked only by the one
  // gate of every write (TDeviceWindowBase::AskWriteGate).
  friend class TDeviceWindowBase<TFormDeviceLogic>;
  bool CheckPassword();

protected:
  // A window whose frame takes its rows from the driver the derived window
  // holds: the derived window builds the frame (StartUIFrame) once it has it.
  enum TFrameAfterDriver { FrameAfterDriver };
  TFormDeviceLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass, TFrameAfterDriver);

  // The family's decoding of a register block. DecodeRegisters calls it,
  // then hands the block to the UI frame, also when the decoding raised.
  virtual void DecodeReply([[maybe_unused]] uint16_t StartAddr, [[maybe_unused]] const QVector<uint16_t> &Values) {}

  // A settings section the write-all sends: its tree path and its writer.
  using TSettingsSection = ::TSettingsSection;
  // The shared write-all on this window is the base's (CheckSettingsSections,
  // WriteSettingsSections): a section refused opens its page.
};

extern template class TDeviceWindowBase<TFormDeviceLogic>;
