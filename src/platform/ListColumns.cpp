/*
 * Keeps the columns of a tree list as wide as their contents, through a child object of the list
 * that listens to its events and model signals. A change only queues a fit; the queued call or the
 * list's next Show, whichever comes first, carries it out and clears the request. The functions
 * after the fitter measure the widths it has set and widen a window by what is missing.
 */
#include "platform/ListColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

const char kFitterName[] = "ColumnFitter";

// Watches one list; owned by it.
class TColumnFitter : public QObject {
public:
  explicit TColumnFitter(QTreeWidget *List) : QObject(List), list_(List) {
    setObjectName(QString::fromLatin1(kFitterName));
    List->installEventFilter(this);
    // The header is a widget with a font of its own, and its captions count towards the column
    // widths.
    List->header()->installEventFilter(this);
    QAbstractItemModel *model = List->model();
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { Schedule(false); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { Schedule(false); });
    connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { Schedule(false); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { Schedule(true); });
    Fit(true);
  }

  bool eventFilter(QObject *Watched, QEvent *Event) override {
    switch (Event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
      // The filter runs before the widget has handled the event, so the fit waits for the event
      // loop, when the new font or style has taken effect.
      Schedule(true);
      break;
    case QEvent::Show:
      // A list shown for the first time, or after its texts changed while
      // hidden, is right at once.
      if (Watched == list_ && pending_) Fit(refit_);
      break;
    default:
      break;
    }
    return QObject::eventFilter(Watched, Event);
  }

  void Fit(bool Refit) {
    pending_ = false;
    refit_ = false;
    for (int column = 0; column < list_->columnCount(); ++column) {
      if (list_->isColumnHidden(column)) continue;
      const int before = list_->columnWidth(column);
      list_->resizeColumnToContents(column);
      // A column 120 wide whose text now needs 90 goes back to 120; one that needs 150 keeps 150.
      if (!Refit && list_->columnWidth(column) < before) list_->setColumnWidth(column, before);
    }
  }

private:
  // Requests made before the queued fit runs merge into one, and one full request among them makes
  // the fit full: three changed cells and a font change give a single Fit(true).
  void Schedule(bool Refit) {
    refit_ = refit_ || Refit;
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
      // A Show or a direct call may have done the fit already; the flag is then down and nothing
      // is left to do.
      if (pending_) Fit(refit_);
    });
  }

  QTreeWidget *list_;
  bool pending_ = false;
  bool refit_ = false;
};

} // namespace

void FitColumnsToContents(QTreeWidget *List) {
  // The fitter has no meta-object of its own: it is found by its name.
  if (QObject *fitter = List->findChild<QObject *>(QString::fromLatin1(kFitterName), Qt::FindDirectChildrenOnly)) {
    // The cast holds only as long as no other direct child of the list bears this name.
    static_cast<TColumnFitter *>(fitter)->Fit(true);
    return;
  }
  // A stretched last column would take up the spare width, and ListContentsWidth would count that
  // as needed.
  List->header()->setStretchLastSection(false);
  new TColumnFitter(List);
}

int ListContentsWidth(const QTreeWidget *List) {
  int width = 2 * List->frameWidth();
  for (int column = 0; column < List->columnCount(); ++column)
    if (!List->isColumnHidden(column)) width += List->columnWidth(column);
  if (List->verticalScrollBar()->isVisible()) width += List->verticalScrollBar()->sizeHint().width();
  return width;
}

void WidenToShowColumns(QWidget *Window, const QTreeWidget *List) {
  const int missing = ListContentsWidth(List) - List->width();
  if (missing <= 0) return;
  int limit = Window->screen() ? Window->screen()->availableGeometry().width() : Window->width() + missing;
  if (const QWidget *owner = Window->parentWidget()) limit = std::max(limit, owner->window()->width());
  // With a window of 400, 300 missing and a limit of 600 the width becomes 600 and the window
  // moves left by 100. The outer maximum keeps a window already wider than the limit from
  // shrinking.
  const int width = std::max(Window->width(), std::min(Window->width() + missing, limit));
  // Wider about its centre, so a dialog centred on its owner stays centred.
  Window->move(Window->x() - (width - Window->width()) / 2, Window->y());
  // Resized last, because the shift is worked out from the old width.
  Window->resize(width, Window->height());
}
