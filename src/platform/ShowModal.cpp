/*
 * Hands a dialog to the installed runner, or to its own exec while the runner kept here is empty.
 */
#include "platform/ShowModal.h"

#include <utility>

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

TModalRunner SetModalRunner(TModalRunner Runner) { return std::exchange(InstalledRunner(), std::move(Runner)); }
