#pragma once
// The device window as its UI frame and pages see it: the window as the
// frame's parent, whether its connection polls, the two read requests the
// frame's tree handlers and first show queue, the password gate a section
// write passes, and the gated writers a page that knows no window class
// runs. Both kinds of device window (TFormDeviceLogic and
// the -X family's own window) implement it, so one frame base and one page
// machinery (PageFrame.h, PageTable.h, TablePage.h) serve both; a page
// reaches its family's own fields through FamilyWindow<W>.
#include "framework/PasswordGate.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;
class TFormPModbus;

class TUIFrameOwner {
public:
  virtual ~TUIFrameOwner() = default;
  // The frame's parent widget.
  virtual QWidget *FrameParent() = 0;
  // The window's connection, or none.
  virtual const TFormPModbus *ConnectionPort() const = 0;
  // The window has a connection and it is polling.
  virtual bool ConnectionPolling() const = 0;
  virtual bool QueuePageReads() = 0;
  virtual bool QueueConnectReads() = 0;
  // The window's password gate with a write's own question, in the
  // question's order (PasswordGate.h); true when the write may proceed. The
  // driver's writers ask it themselves; a page asks it only through
  // ConfirmSettingsWrite (TablePage.h).
  virtual bool AskWriteGate(const TWriteQuestion &Question) = 0;
  // Why the settings page of PageIndex has nothing to send: a section it
  // shows was neither read from the meter nor loaded from a file (the
  // message says which); empty when it may send.
  virtual QString SettingsNotHeld([[maybe_unused]] int PageIndex) { return {}; }
  // The preset of energy counter Counter of page Page's preset row through
  // the window's driver: the password gate, then AskValue (the page's own
  // dialog: the new value in the register's units, none when cancelled),
  // then the write; false when nothing was queued or the window has no
  // such counter.
  virtual bool AskPagePreset([[maybe_unused]] int Page, [[maybe_unused]] int Counter,
                             [[maybe_unused]] const std::function<std::optional<qint64>()> &AskValue) {
    return false;
  }
  // The block of the window's family a function-03 reply is (the match made
  // when the window decoded it), as its number; none for a reply of no block.
  virtual std::optional<int> ReplyBlockOf([[maybe_unused]] uint16_t StartAddr,
                                          [[maybe_unused]] const QVector<uint16_t> &Values) const {
    return std::nullopt;
  }
  // Command row Command of the window's family run through its driver (the
  // password gate, the row's question, its request and read-backs); false
  // when not queued.
  virtual bool RunFamilyCommand([[maybe_unused]] int Command) { return false; }
};
