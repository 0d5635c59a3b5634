#pragma once
// Drives the device windows as a user does, one step to a pass with a pause
// after each (long enough for the window to build what it shows and for its
// reads to be answered): bringing every device window to the front, as the
// Window menu's list does (QMdiArea::setActiveSubWindow, which shows the
// window maximised like the window before it), and opening every page of a
// window, as clicks on the Readings and Settings tabs and on each node of
// their trees do. It knows the program only by Qt classes and object names
// (the explorer bar "PageControlIndex", its trees "TreeViewData" and
// "TreeViewSettings", a page node holding its page in Qt::UserRole). Used by
// the benchmarks and by the probe loaded into the real program, so both
// drive alike. Create it on the window thread.
#include <QElapsedTimer>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <deque>
#include <functional>
#include <utility>

class TWindowWalk : public QObject {
public:
  struct TStep {
    QString Label;
    std::function<void()> Run;
  };

  explicit TWindowWalk(int PauseMs) : pauseMs_(PauseMs) {}

  // Sub brought to the front, as the Window menu's entry of it does.
  void Activate(QMdiArea &Area, QMdiSubWindow *Sub) {
    steps_.push_back({Sub->windowTitle(), [this, area = QPointer<QMdiArea>(&Area), sub = QPointer<QMdiSubWindow>(Sub)] {
                        if (!area || !sub) return;
                        area->setActiveSubWindow(sub);
                        ++windowsActivated_;
                      }});
  }

  // Sub brought to the front, then every page of its window opened: each
  // tab of its explorer bar, then each page node of that tab's tree.
  void OpenEveryPage(QMdiArea &Area, QMdiSubWindow *Sub) {
    Activate(Area, Sub);
    // The trees are those of the frame the window has once it is shown.
    steps_.push_back({Sub->windowTitle() + QStringLiteral(": pages"), [this, sub = QPointer<QMdiSubWindow>(Sub)] {
      if (!sub || !sub->widget()) return;
      auto *tabs = sub->widget()->findChild<QTabWidget *>(QStringLiteral("PageControlIndex"));
      if (!tabs) return;
      std::deque<TStep> pages;
      for (const char *name : {"TreeViewData", "TreeViewSettings"}) {
        auto *tree = tabs->findChild<QTreeWidget *>(QLatin1String(name));
        if (!tree) continue;
        const QPointer<QTabWidget> guardedTabs(tabs);
        const QPointer<QTreeWidget> guardedTree(tree);
        const QString window = sub->windowTitle();
        // The tab shows its tree's selected page (or its first).
        pages.push_back({window + QStringLiteral(": tab ") + QLatin1String(name), [guardedTabs, guardedTree, this] {
          if (!guardedTabs || !guardedTree) return;
          for (int tab = 0; tab < guardedTabs->count(); ++tab)
            if (guardedTabs->widget(tab)->isAncestorOf(guardedTree) && tab != guardedTabs->currentIndex()) {
              guardedTabs->setCurrentIndex(tab);
              ++pagesOpened_;
            }
        }});
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
          if (!(*it)->data(0, Qt::UserRole).isValid()) continue;
          // The node is found again by its path: the tree may have been rebuilt meanwhile.
          const QStringList path = PathOf(*it);
          pages.push_back({window + QStringLiteral(": ") + path.join(QStringLiteral(" > ")),
                           [guardedTree, path, this] {
                             if (!guardedTree) return;
                             QTreeWidgetItem *node = Find(guardedTree, path);
                             if (node && node != guardedTree->currentItem()) {
                               guardedTree->setCurrentItem(node);
                               ++pagesOpened_;
                             }
                           }});
        }
      }
      steps_.insert(steps_.begin(), pages.begin(), pages.end());
    }});
  }

  // Called after each step's pause with the step's label, before the next step runs.
  std::function<void(const QString &Label)> StepDone;

  // Runs the steps, each in a pass of its own after the pause; Done after the last one's pause.
  void Start(std::function<void()> Done) {
    done_ = std::move(Done);
    QTimer::singleShot(pauseMs_, this, [this] { RunNext(); });
  }

  bool Finished() const { return finished_; }
  int PagesOpened() const { return pagesOpened_; }
  int WindowsActivated() const { return windowsActivated_; }
  // How long the last step took itself (the pass that ran it), in ms.
  double LastStepMs() const { return lastStepMs_; }

private:
  void RunNext() {
    if (!lastLabel_.isNull() && StepDone) StepDone(lastLabel_);
    if (steps_.empty()) {
      finished_ = true;
      if (done_) done_();
      return;
    }
    TStep step = std::move(steps_.front());
    steps_.pop_front();
    lastLabel_ = step.Label;
    QElapsedTimer ran;
    ran.start();
    step.Run();
    lastStepMs_ = ran.nsecsElapsed() / 1e6;
    QTimer::singleShot(pauseMs_, this, [this] { RunNext(); });
  }

  static QStringList PathOf(const QTreeWidgetItem *Node) {
    QStringList path;
    for (; Node; Node = Node->parent()) path.prepend(Node->text(0));
    return path;
  }

  static QTreeWidgetItem *Find(QTreeWidget *Tree, const QStringList &Path) {
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
      if (PathOf(*it) == Path) return *it;
    return nullptr;
  }

  int pauseMs_;
  std::deque<TStep> steps_;
  std::function<void()> done_;
  QString lastLabel_;
  double lastStepMs_ = 0;
  bool finished_ = false;
  int pagesOpened_ = 0, windowsActivated_ = 0;
};
