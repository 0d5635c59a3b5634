#pragma once
// Geometry of the trend frame's form, in pixels, shared by the code that
// builds the controls and the drawing that places labels and the image.
#include <QRect>
#include <QSize>

namespace trendlayout {

inline constexpr int kFrameWidth = 502;
inline constexpr int kFrameHeight = 325;
inline constexpr QRect kSpeedButtonUBounds(2, 1, 24, 126);
inline constexpr QRect kSpeedButtonIBounds(2, 128, 24, 126);
inline constexpr QRect kScrollBoxBounds(27, 1, 444, 290);
inline constexpr int kImageTop = 2; // in the scroll box
inline constexpr int kImageHeight = 270;
inline constexpr int kTimeLabelTop = 256; // in the scroll box
inline constexpr int kAxisLabelLeft = 475;
inline constexpr int kToolBarTop = 293;
inline constexpr QSize kToolButtonSize(79, 30);
inline constexpr QSize kImageListSize(25, 10);
inline constexpr QSize kSwatchSize(40, 20);
// The layout fits a text about 13 pixels high.
inline constexpr int kFontPointSize = 8;

// The image.
inline constexpr int kMaxImageWidth = 6000; // longer spans are cut at the left
inline constexpr int kPlotHeight = 240;     // both panes together
inline constexpr int kSecondPaneTop = 128;
inline constexpr int kGridStep = 30;

} // namespace trendlayout
