#pragma once
// The splash window shown while the program starts: the splash picture under
// a raised bevel, borderless, on top of everything, centred on the desktop.
#include <QWidget>

class QLabel;

class TFormLogo : public QWidget {
  Q_OBJECT
public:
  TFormLogo();

  // How long the splash stays before the program goes on.
  static constexpr int SplashDelayMs = 2000;

  QLabel *Image1 = nullptr;

  // Shows the window, centred, and paints it at once.
  void ShowAndPaint();

protected:
  void paintEvent(QPaintEvent *event) override;
};
