#pragma once
// The -X family's "Digital I/O" page: the states of the four digital inputs
// and the two relays ("ON" in red, "OFF" in lime, set by the window's coil
// and input routes while the page shows), and a "Control" button beside
// each relay that switches it (bound with the readings-page commands).
#include "framework/PageFrame.h"

#include <array>

class QLabel;
class QToolButton;

class TFrameYX_DIDO : public TPageFrame {
  Q_OBJECT
public:
  explicit TFrameYX_DIDO(TFormDeviceUI *AOwner);

  std::array<QLabel *, 4> LabelDI{};
  std::array<QLabel *, 2> LabelDO{};
  QToolButton *SpeedDO1 = nullptr;
  QToolButton *SpeedDO2 = nullptr;
};
