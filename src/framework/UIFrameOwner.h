#pragma once
// What a device UI frame needs of the device window that owns it: the
// window as its parent, whether its connection polls, and the two read
// requests the frame's tree handlers and first show queue. Both kinds of
// device window (TFormDeviceLogic and the -X family's own window) are owners,
// so one frame base serves both.
class QWidget;

class TUIFrameOwner {
public:
  virtual ~TUIFrameOwner() = default;
  // The frame's parent widget.
  virtual QWidget *FrameParent() = 0;
  // The window has a connection and it is polling.
  virtual bool ConnectionPolling() const = 0;
  virtual bool QueuePageReads() = 0;
  virtual bool QueueConnectReads() = 0;
};
