#pragma once
// How a value stored as a radio group's index meets the group's buttons, the
// same in every family: 0 checks the first button and a value past the last
// button checks the last one (the meters' pages say "1 or more checks the
// second" of two), while a negative value leaves the group as it is; read
// back, the first checked button's index, or -1 when none is checked.
#include <QList>

class QAbstractButton;

// The index Value selects among Count buttons; -1 for a negative value or
// an empty group.
int RadioIndexOf(int Value, int Count);
// Checks the button Value selects and clears the others.
void SelectRadio(const QList<QAbstractButton *> &Buttons, int Value);
// The index of the first checked button; -1 when none is.
int ReadRadio(const QList<QAbstractButton *> &Buttons);
// Value is a code past the buttons (read from a meter or a file) and the
// group still shows the button it selected: the code is kept, not read back.
bool RadioKeepsValue(const QList<QAbstractButton *> &Buttons, int Value);
