#pragma once
// A spin box that never changes a value it cannot show: no value, or one
// outside its range (a word a meter or a file held), is shown as it is and
// read back as it is until the user types or steps, so a load and save
// leaves such a value alone.
#include <QSpinBox>

#include <optional>

// It declares no Q_OBJECT: pages and their listings know it as a QSpinBox.
class TTextSpin final : public QSpinBox {
public:
  explicit TTextSpin(QWidget *Parent = nullptr);

  void SetText(const QString &Text);
  // The value shown: a kept text as it came, else the spin box's number.
  QString Text() const;

  void stepBy(int Steps) override;

protected:
  QString textFromValue(int Value) const override;

private:
  std::optional<QString> shown_;
};
