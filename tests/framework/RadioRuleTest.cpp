// The radio rule every family's pages share: a value past the last button
// checks the last, a negative value changes nothing, and none checked reads
// as -1; a code past the buttons is kept while the button it checked stays checked.
#include "framework/RadioRule.h"

#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(RadioRule, IndexOfAValue) {
  struct Case {
    int Value;
    int Count;
    int Index;
  };
  const Case cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 1}, {65535, 2, 1}, {1, 3, 1}, {5, 3, 2},
                        {-1, 2, -1}, {0, 0, -1}, {3, 0, -1}};
  for (const Case &c : cases) EXPECT_EQ(RadioIndexOf(c.Value, c.Count), c.Index) << c.Value << " of " << c.Count;
}

// Buttons of one parent clear each other; buttons placed apart must be cleared by the rule.
TEST(RadioRule, SelectsAndReadsButtonsTogetherOrApart) {
  for (const bool apart : {false, true}) {
    QWidget first, second;
    auto *a = new QRadioButton(&first);
    auto *b = new QRadioButton(apart ? &second : &first);
    const QList<QAbstractButton *> buttons{a, b};
    EXPECT_EQ(ReadRadio(buttons), -1);
    SelectRadio(buttons, 2);
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(ReadRadio(buttons), 1);
    SelectRadio(buttons, -1);
    EXPECT_EQ(ReadRadio(buttons), 1) << "a negative value changes nothing";
    SelectRadio(buttons, 0);
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(b->isChecked()) << (apart ? "apart" : "together");
    EXPECT_EQ(ReadRadio(buttons), 0);
  }
}

TEST(RadioRule, ACodePastTheButtonsIsKeptWhileItsButtonStaysChecked) {
  QWidget parent;
  auto *a = new QRadioButton(&parent);
  auto *b = new QRadioButton(&parent);
  const QList<QAbstractButton *> buttons{a, b};
  SelectRadio(buttons, 2);
  EXPECT_TRUE(RadioKeepsValue(buttons, 2));
  EXPECT_FALSE(RadioKeepsValue(buttons, 1)) << "a code the buttons hold is read back";
  EXPECT_FALSE(RadioKeepsValue(buttons, -1));
  a->setChecked(true);
  EXPECT_FALSE(RadioKeepsValue(buttons, 2)) << "the user chose another";
}

} // namespace
