#pragma once
// A click on a label (a QLabel has no click signal): the value labels that
// preset an energy counter or run a command. A disabled label takes no
// clicks.
#include <functional>

class QLabel;

// A left click on Label runs Action, for as long as the label lives; the
// label shows a pointing hand.
void OnLabelClick(QLabel *Label, std::function<void()> Action);
