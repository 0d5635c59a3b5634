#include "shell/ProgramStart.h"

#include "shell/InstanceSlots.h"
#include "shell/frmLogo.h"
#include "shell/frmMain.h"
#include "shell/glbMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

std::unique_ptr<TFormPelora> StartInstance(TInstanceSlots &Slots) {
  if (!Slots.MayRun(AppDir())) return nullptr;
  return std::make_unique<TFormPelora>(Slots);
}

int PeloraMain(TInstanceSlots &Slots, int SplashMs) {
  auto logo = std::make_unique<TFormLogo>();
  logo->ShowAndPaint();
  // The splash stays for its time while the event loop runs, so it keeps painting.
  QEventLoop splashWait;
  QTimer::singleShot(SplashMs, &splashWait, &QEventLoop::quit);
  splashWait.exec();

  const std::unique_ptr<TFormPelora> main = StartInstance(Slots);
  if (!main) return 0;
  main->show();
  logo.reset();
  return QApplication::exec();
}
