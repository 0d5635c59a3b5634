/*
 * Turns a stored value into one checked button and back. SelectRadio and RadioKeepsValue both take
 * the index from RadioIndexOf, so they clamp alike.
 */
#include "framework/RadioRule.h"

#include <QAbstractButton>

#include <algorithm>

int RadioIndexOf(int Value, int Count) {
  if (Value < 0 || Count <= 0) return -1;
  return std::min(Value, Count - 1);
}

void SelectRadio(const QList<QAbstractButton *> &Buttons, int Value) {
  const int index = RadioIndexOf(Value, int(Buttons.size()));
  if (index < 0) return;
  // Checking comes before clearing: Qt ignores setChecked(false) on the checked button of an
  // exclusive group.
  Buttons[index]->setChecked(true);
  // Buttons of one parent or one exclusive group clear themselves; buttons
  // placed apart do not.
  for (int i = 0; i < Buttons.size(); ++i)
    if (i != index && Buttons[i]->isChecked()) Buttons[i]->setChecked(false);
}

int ReadRadio(const QList<QAbstractButton *> &Buttons) {
  const auto checked = std::find_if(Buttons.cbegin(), Buttons.cend(),
                                    [](const QAbstractButton *button) { return button->isChecked(); });
  return checked == Buttons.cend() ? -1 : int(checked - Buttons.cbegin());
}

bool RadioKeepsValue(const QList<QAbstractButton *> &Buttons, int Value) {
  // With two buttons, 5 is kept while the second is checked (1 == 1); 1 is never kept.
  return Value >= int(Buttons.size()) && ReadRadio(Buttons) == RadioIndexOf(Value, int(Buttons.size()));
}
