#include "framework/UIFrameLifecycle.h"

#include "framework/PageFrame.h"
#include "framework/UIFrameDeferral.h"

#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>

TUIFrameLifecycle::TUIFrameLifecycle(QWidget &Window, THooks Hooks)
    : QObject(&Window), window_(Window), hooks_(std::move(Hooks)) {
  if (!window_.layout()) {
    auto *layout = new QVBoxLayout(&window_);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  EditFocus = new QLineEdit(&window_);
  EditFocus->setFrame(false);
  EditFocus->setReadOnly(true);
  EditFocus->setBackgroundRole(QPalette::Window);
  EditFocus->move(0, 0);
  EditFocus->installEventFilter(this);
  EditFocus->hide();
  window_.installEventFilter(this);
}

void TUIFrameLifecycle::Start() {
  if (TUIFrameDeferral::Active())
    EditFocus->show();
  else
    CreateUIFrame();
}

void TUIFrameLifecycle::CreateUIFrame() {
  if (hooks_.Current()) return;
  const bool focusShown = !EditFocus->isHidden();
  EditFocus->hide();
  QWidget *frame = nullptr;
  try {
    frame = hooks_.Build();
  } catch (...) {
    // The window must stay restorable when its frame could not be built.
    EditFocus->show();
    throw;
  }
  if (frame)
    window_.layout()->addWidget(frame);
  else
    EditFocus->setVisible(focusShown);
}

void TUIFrameLifecycle::FreeUIFrame() {
  if (!hooks_.Current()) return;
  hooks_.Free();
  EditFocus->show();
}

bool TUIFrameLifecycle::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == EditFocus && Event->type() == QEvent::FocusIn) RunGuarded([this] { CreateUIFrame(); });
  if (Watched == &window_ && Event->type() == QEvent::ParentChange) WatchSubWindow();
  return QObject::eventFilter(Watched, Event);
}

// An MDI child learns that it became active from its sub-window's state. The
// call is queued so the MDI area has finished its own bookkeeping (and told
// the main window which child is active) before the port object asks.
void TUIFrameLifecycle::WatchSubWindow() {
  auto *subWindow = qobject_cast<QMdiSubWindow *>(window_.parentWidget());
  if (subWindow == watchedSubWindow_) return;
  if (watchedSubWindow_) disconnect(watchedSubWindow_, nullptr, this, nullptr);
  watchedSubWindow_ = subWindow;
  if (!subWindow) return;
  connect(
      subWindow, &QMdiSubWindow::windowStateChanged, this,
      [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
        FollowWindowState();
        if ((newState & Qt::WindowActive) && !(oldState & Qt::WindowActive) && hooks_.Activated) hooks_.Activated();
      },
      Qt::QueuedConnection);
}

// The window has a UI frame exactly while it is not minimised: a restored
// window builds a new frame, whose start-up queues the connect reads again.
// The state is read when the queued call runs, so a quick minimise and
// restore ends in the state the window is in.
void TUIFrameLifecycle::FollowWindowState() {
  const QWidget *subWindow = window_.parentWidget();
  if (!subWindow) return;
  if (subWindow->isMinimized())
    FreeUIFrame();
  else
    RunGuarded([this] { CreateUIFrame(); });
}
