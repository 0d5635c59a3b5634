#pragma once
// Base of the device UI frames of the framework families. A UI
// frame fills its device window: the Readings and Settings trees on two tabs
// at the left (the explorer bar), the path of the selected node over the page
// area, and the one page on show. It keeps no meter data: its pages read and
// write the fields of the device window that owns it. The window frees the
// frame while it is minimised and builds a new one when it is shown again;
// a new frame starts again from the first pages.
//
// A frame is built in two steps because BuildTrees is virtual: the
// constructor lays out the components, Initialize fills the trees and starts
// the first-show timer. UIFrameClassOf<T>() gives the device window a
// factory that does both.
#include "framework/FrameRows.h"
#include "framework/UIFrameOwner.h"
#include "framework/frmDeviceLogic.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <cstdint>

class QFrame;
class QLabel;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TPageFrame;

class TFormDeviceUI : public QWidget {
  Q_OBJECT
public:
  // Lays out the components; the trees stay empty until Initialize.
  explicit TFormDeviceUI(TUIFrameOwner *AOwner);
  ~TFormDeviceUI() override;

  // The second construction step: BuildTrees, then the first-show timer.
  void Initialize();

  // Width of the explorer bar (the tree tabs) when shown.
  static constexpr int kExplorerBarWidth = 184;
  // The first-show timer: the trees are expanded and the first pages opened
  // once the window has been laid out.
  static constexpr int kFirstShowDelayMs = 100;
  static constexpr int kSplitterWidth = 3;
  static constexpr int kTreeIndent = 19;

  QFrame *Panel1 = nullptr;
  QSplitter *Splitter1 = nullptr;
  QTabWidget *PageControlIndex = nullptr;
  QWidget *TabSheetDataView = nullptr;
  QTreeWidget *TreeViewData = nullptr;
  QWidget *TabSheetParaSet = nullptr;
  QTreeWidget *TreeViewSettings = nullptr;
  QWidget *Panel56 = nullptr;
  QLabel *LabelSheetPath = nullptr;
  QTabWidget *PageControlData = nullptr;
  // Parent of the page on show; scrolls when the page is larger than the area.
  QScrollArea *PageScroller = nullptr;
  QWidget *PageHost = nullptr;
  QTimer *TimerOnShow = nullptr;

  // The page on show, owned; nullptr when none.
  TPageFrame *CurrentPage = nullptr;
  // GotoSettingsPage is selecting a settings node: the tree handlers queue
  // no page reads meanwhile.
  bool Selecting = false;

  // The family's index of the page on show (0 at creation), read by the
  // window's cyclic reads.
  int PageIndex() const { return pageIndex_; }
  // The device window that owns the frame, when it is a framework window
  // (nullptr under the -X family's window).
  TFormDeviceLogic *Owner() const { return logic_; }
  // The device window that owns the frame, of either kind.
  TUIFrameOwner *FrameOwner() const { return owner_; }
  // The window's connection is polling: write controls are enabled only then.
  bool Polling() const;
  // The family's page rows when the frame takes its trees, pages, routes,
  // command controls and frame effects from them (the driver its window
  // holds); none by default. With rows the base builds the trees and pages
  // from them, routes replies and coil and input states to the page on show
  // and runs the frame effects, enables the page row's command controls
  // before the page's own write controls, shows a General page's password
  // controls for the window's connection when the page opens, and hands a
  // parameter file's values to the Settings pages only.
  virtual const TFrameRows *FrameRows() const { return nullptr; }
  // With page rows: a page's password controls follow the window's
  // connection when it opens (a frame may ask for a connection first).
  virtual bool PasswordControlsFollowPort() const { return true; }
  // With page rows: a reply whose route says the family routes it itself
  // (Block is the family's block), and every block routed, after its page.
  virtual void RouteFamilyReply([[maybe_unused]] int Block, [[maybe_unused]] const QVector<uint16_t> &Values) {}
  virtual void ReplyBlockShown([[maybe_unused]] int Block) {}

  // The virtual operations, in slot order.
  // 1. Fills both trees with the family's nodes (AddNode).
  virtual void BuildTrees();
  // 2. After the first show: selects the first leaf of the Settings tree,
  //    then of the Readings tree. Families call it first, then queue the
  //    window's connect reads when its connection is polling.
  virtual void AfterFirstShow();
  // 3. A new page for a family page index, or nullptr for an index the
  //    family does not have.
  virtual TPageFrame *CreatePage(int Index);
  // 4. A page was shown; families add their adjustments after calling it.
  //    (With page rows: the password controls, then the opening effects.)
  virtual void PageActivated();
  // 5. The write controls of the page on show follow the polling state.
  virtual void UpdatePageControls();
  // 6-9. Replies that reached the device window. The base hands a register
  //    block to the page on show (with page rows: by its row's routes, then
  //    the frame effects) and with page rows coil and input states by
  //    their routes; the others do nothing. (A write the meter refused is
  //    the window's to report, frame or none: TDeviceWindowBase::OnExceptionResponse.)
  virtual void ShowCoils(uint16_t StartAddr, const QVector<bool> &Values);
  virtual void ShowDiscreteInputs(uint16_t StartAddr, const QVector<bool> &Values);
  virtual void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values);
  virtual void ShowWriteDone(uint16_t StartAddr, uint16_t Count);
  // 10. A parameter file was loaded: the page on show shows the window's fields.
  virtual void ParametersToPage();
  // 11. A parameter file is about to be saved from the page: its controls go
  //     into the window's fields.
  virtual void PageToParameters();
  // 12. Shows the settings page whose tree path is Path, without page reads.
  virtual void GotoSettingsPage(const QString &Path);

  // The change handlers of the two trees. The base opens the page of the
  // node (AddNode's page index), shows its path and queues the page's reads
  // (in the Settings tree not while Selecting); a node without a page does
  // nothing. Families replace them only for behaviour a page index cannot say.
  virtual void TreeViewDataChange(QTreeWidgetItem *Node);
  virtual void TreeViewSettingsChange(QTreeWidgetItem *Node);

  void TimerOnShowTimer();
  // Frees the page on show, then shows the page CreatePage builds for Index.
  // When no page is built the area stays empty and PageIndex keeps its value.
  void ShowPage(int Index);
  // The path label: the node's tab caption, " > ", the node's path.
  void ShowNodePath(QTreeWidgetItem *Node);
  // The tree on the active tab is shown anew: its selected node is selected
  // again (its page rebuilt, its reads queued), or its first leaf. The main
  // window also calls it to rebuild the page after a change of text size.
  void PageControlIndexChange();
  // Start Data Logging: the Readings tab with the first leaf of its tree
  // selected (its page shown, its reads queued), whichever node was selected.
  void ShowFirstReadingsPage();
  // Shows or hides the explorer bar; shown again, it takes its design width
  // or the width its node texts need.
  void SetExplorerBarVisible(bool Visible);
  // Widens the explorer bar so that every node text shows whole.
  void FitExplorerBar();

  // Tree helpers every family uses.
  // A node under Parent (a root when nullptr) that opens page PageIndex (-1: none).
  static QTreeWidgetItem *AddNode(QTreeWidget *Tree, QTreeWidgetItem *Parent, const QString &Text,
                                  int PageIndex = -1);
  // The same node inserted as child Position (from 0) of Parent, or of the
  // roots; a position past the last child, or -1, appends it.
  static QTreeWidgetItem *InsertNode(QTreeWidget *Tree, QTreeWidgetItem *Parent, int Position, const QString &Text,
                                     int PageIndex = -1);
  static int NodePageIndex(const QTreeWidgetItem *Node);
  // The texts from the root down to Node joined by " > "; empty for nullptr.
  static QString GetNodePath(const QTreeWidgetItem *Node);
  // The first node, in the tree's order, whose path is Path.
  static QTreeWidgetItem *FindNodeByPath(QTreeWidget *Tree, const QString &Path);
  // Descends from the first root through first children to Level (root 0),
  // or to a node without children, and selects it; -1 selects the first leaf.
  static void SelectFirstNodeAtLevel(QTreeWidget *Tree, int Level);

protected:
  void SetPageIndex(int Index) { pageIndex_ = Index; }
  // AfterFirstShow selects the first Settings leaf before the first Readings
  // leaf; a family whose Settings tree stays unselected until opened clears it.
  bool SelectsFirstSettingsPage = true;

private:
  void BuildComponents();
  // The page on show takes a parameter file's values: any page, or with
  // page rows a Settings page only.
  bool TakesParameters() const;
  void TreeChanged(QTreeWidget *Tree, QTreeWidgetItem *Node);

  TUIFrameOwner *owner_;
  TFormDeviceLogic *logic_;
  int pageIndex_ = 0;
};

// The frame factory of a device window whose frames are TFrame, for either
// kind of window (the frame's constructor takes its window's class):
//   new TFormKelvroLForm(owner, model, UIFrameClassOf<TFormKelvroL>())
template <class TFrame> auto UIFrameClassOf() {
  return [](auto *Owner) -> TFormDeviceUI * {
    auto *frame = new TFrame(Owner);
    try {
      frame->Initialize();
    } catch (...) {
      delete frame;
      throw;
    }
    return frame;
  };
}
