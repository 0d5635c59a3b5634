// Pelora: sets up, reads and logs panel power meters over Modbus.
#include "shell/InstanceSlots.h"
#include "shell/ProgramStart.h"
#include "shell/frmLogo.h"

#include <QApplication>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  TInstanceSlots instanceSlots(TInstanceStore::UserStore());
  return PeloraMain(instanceSlots, TFormLogo::SplashDelayMs);
}
