#pragma once
// While one exists, device windows are built without a UI frame. The main
// window restores the windows beyond its visible limit minimised, and a frame
// built for them would be freed at once; such a window builds its frame when
// it is restored (TUIFrameLifecycle).
class TUIFrameDeferral {
public:
  TUIFrameDeferral() { ++depth_; }
  ~TUIFrameDeferral() { --depth_; }
  TUIFrameDeferral(const TUIFrameDeferral &) = delete;
  TUIFrameDeferral &operator=(const TUIFrameDeferral &) = delete;
  static bool Active() { return depth_ > 0; }

private:
  static inline int depth_ = 0;
};
