#pragma once
// The UI frame's life in its device window, shared by both kinds of window:
// the frame exists exactly while the window is not minimised (the window
// limit minimises windows and their frames are freed); meanwhile the
// borderless EditFocus stands in, and its focus (the window was restored)
// builds the frame again. The lifecycle also follows the window's MDI
// sub-window and raises the window's OnActivate when it becomes the active
// child, so its connection serves the window the user looks at. Windows
// built while a TUIFrameDeferral exists start without a frame.
#include "comm/DeviceWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;
class QWidget;

class TUIFrameLifecycle : public QObject {
  Q_OBJECT
public:
  struct THooks {
    // The window's frame, or nullptr.
    std::function<QWidget *()> Current;
    // Builds the frame, stores it in the window and answers it (nullptr when
    // the window has no frame class); may raise.
    std::function<QWidget *()> Build;
    // Frees the window's frame and forgets it.
    std::function<void()> Free;
    // The window became the active MDI child.
    std::function<void()> Activated;
  };

  // Window: the device window (a plain QWidget whose layout takes the frame).
  TUIFrameLifecycle(QWidget &Window, THooks Hooks);

  // The lifecycle of Device's frame held in Frame and built by Build (which
  // may answer nullptr); activation raises Device.OnActivate.
  template <class TFrame>
  static TUIFrameLifecycle *For(QWidget &Window, TDeviceWindow &Device, TFrame *&Frame,
                                std::function<TFrame *()> Build) {
    TFrame **frame = &Frame;
    TDeviceWindow *device = &Device;
    return new TUIFrameLifecycle(Window, {.Current = [frame]() -> QWidget * { return *frame; },
                                          .Build = [frame, Build]() -> QWidget * {
                                            *frame = Build();
                                            return *frame;
                                          },
                                          .Free =
                                              [frame] {
                                                delete *frame;
                                                *frame = nullptr;
                                              },
                                          .Activated =
                                              [device] {
                                                if (device->OnActivate) device->OnActivate();
                                              }});
  }

  // Shown only while the UI frame is freed.
  QLineEdit *EditFocus = nullptr;

  // Builds the frame unless a TUIFrameDeferral exists (then EditFocus shows).
  void Start();
  void CreateUIFrame();
  void FreeUIFrame();

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void WatchSubWindow();
  void FollowWindowState();

  QWidget &window_;
  THooks hooks_;
  QPointer<QObject> watchedSubWindow_;
};
