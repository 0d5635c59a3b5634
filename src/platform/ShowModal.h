#pragma once
// The one way the program runs its own modal forms (Connection Manager,
// connection settings, Options, About, ...). The default runs the form's
// event loop; tests install a runner that shows the form, plays the user's
// part on its controls and returns at once, so no form ever blocks a test.
#include <QDialog>

#include <functional>

// Shows Form modally; answers its result (QDialog::Accepted or Rejected).
int ShowModal(QDialog &Form);

using TModalRunner = std::function<int(QDialog &Form)>;
// Installs Runner and answers the runner it replaces; an empty function
// restores the form's own event loop.
TModalRunner SetModalRunner(TModalRunner Runner);
