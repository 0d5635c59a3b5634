/*
 * Makes a label clickable through an event filter that runs the action on a left-button press, not
 * on the release, and only while the label is enabled.
 */
#include "framework/LabelClick.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
// The label's child, so it goes with the label.
class TLabelClickFilter final : public QObject {
public:
  TLabelClickFilter(QLabel *Label, std::function<void()> Action) : QObject(Label), action_(std::move(Action)) {
    Label->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton &&
        static_cast<QWidget *>(Watched)->isEnabled())
      action_();
    // The base filter returns false, so the label still gets the event.
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> action_;
};
} // namespace

void OnLabelClick(QLabel *Label, std::function<void()> Action) {
  Label->setCursor(Qt::PointingHandCursor);
  new TLabelClickFilter(Label, std::move(Action));
}
