#pragma once
// Base of the device windows of the framework families (-L, SJ, VQ, classic,
// Quvex). A device window is one meter: its identity, the two request queues
// its port object pulls from, the retry rule and communication counters, the
// caption, the logging-cycle contract, and the UI frame it owns (freed while
// the window is minimised). The request turns, the requeue after an
// exchange, the logging cycle's bookkeeping and the frame's life are the
// half both kinds of window share (TDeviceWindowBase). A family's window
// derives from TFamilyLogic (FamilyLogic.h) and states its reads and writes
// in its declaration: the window's driver makes the request texts, and no
// family operation hands one out.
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
  ~TFormDeviceLogic() override;
  // The frame is built by the derived window (see the constructors).
  enum TFrameAfterDriver { FrameAfterDriver };

  // A meter that has taken a new address is left alone this long.
  static constexpr int kAddressChangeHoldMs = ::kAddressChangeHoldMs;

  int ModelIndex = 0;
  TUIFrameClass UIFrameClass;
  QString FirmwareVersion;
  TFormDeviceUI *UIFrame = nullptr;
  QString DevicePassword;

  // The virtual operations of the families, in slot order.
  void DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  using TDeviceWindowBase::LoadParameterFile;
  bool LoadParameterFile(const QString &FileName, const TParameterReading &Reading) override;
  QStringList SaveParameterFile(const QString &FileName, bool AsExport) override;
  // Sends nothing: a family without settings writers. The base operation
  // also opens the settings page of CurrentSection (after a section's write
  // was refused).
  TSettingsSend CheckAllSettings() override { return {}; }
  TSettingsSend SendAllSettings() override;
  // No logging reads here: the family's cycle queues them.
  int LoggingRequestCount() const override;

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

  // Only a window that holds its family's driver is built on this one
  // (TDriverWindow, under TFamilyLogic): a window of its own making would
  // hand out request texts of its own (the request turns' reads are the
  // driver's alone). Tests build their stand-in families through the
  // tests' accessor, named a friend only where the tests' support folder is
  // on the include path.
  template <class W, class Base, class TDriver> friend class TDriverWindow;
#if __has_include(<support/RequestQueueAccess.h>)
  friend class TTestFamilyForm;
  friend struct TRequestQueueAccess;
#endif
  // Builds the UI frame at once.
  TFormDeviceLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass);
  // A window whose frame takes its rows from the driver the derived window
  // holds (TFrameAfterDriver): the derived window builds the frame
  // (StartUIFrame) once it has it.
  TFormDeviceLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass, TFrameAfterDriver);

protected:
  // The family's decoding of a register block. DecodeRegisters calls it,
  // then hands the block to the UI frame, also when the decoding raised.
  virtual void DecodeReply([[maybe_unused]] uint16_t StartAddr, [[maybe_unused]] const QVector<uint16_t> &Values) {}

  // A settings section the write-all sends: its tree path and its writer.
  using TSettingsSection = ::TSettingsSection;
  // The shared write-all on this window is the base's (PlanSettingsSections):
  // a section refused opens its page.
};

extern template class TDeviceWindowBase<TFormDeviceLogic>;
