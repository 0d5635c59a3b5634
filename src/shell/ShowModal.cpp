/*
 * Hands a dialog to the runner that SetModalRunner last installed, or to its own exec() when none
 * is.
 */
#include "shell/ShowModal.h"

namespace {
TModalRunner &InstalledRunner() {
  static TModalRunner runner;
  return runner;
}
} // namespace

int ShowModal(QDialog &Form) {
  if (const TModalRunner &runner = InstalledRunner()) return runner(Form);
  return Form.exec();
}

void SetModalRunner(TModalRunner Runner) { InstalledRunner() = std::move(Runner); }
