/*
 * Text that is no number in range is held in shown_, which overrides the number until typing or
 * stepping clears it.
 */
#include "framework/TextSpin.h"

#include <QLineEdit>

TTextSpin::TTextSpin(QWidget *Parent) : QSpinBox(Parent) {
  // setText does not emit textEdited, so SetText's own write leaves shown_ in place.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { shown_.reset(); });
}

void TTextSpin::SetText(const QString &Text) {
  bool isNumber = false;
  const int number = Text.trimmed().toInt(&isNumber);
  if (isNumber && number >= minimum() && number <= maximum()) {
    shown_.reset();
    setValue(number);
    lineEdit()->setText(textFromValue(number));
    return;
  }
  // With a range of 0 to 10, "12" is kept while value() becomes 0.
  shown_ = Text;
  // Arrows pressed next start from the range.
  setValue(minimum());
  lineEdit()->setText(Text);
  lineEdit()->setCursorPosition(0);
}

QString TTextSpin::Text() const { return shown_ ? *shown_ : QString::number(value()); }

void TTextSpin::stepBy(int Steps) {
  // Cleared first, or textFromValue would still return the kept text after the step.
  shown_.reset();
  QSpinBox::stepBy(Steps);
}

QString TTextSpin::textFromValue(int Value) const { return shown_ ? *shown_ : QSpinBox::textFromValue(Value); }
