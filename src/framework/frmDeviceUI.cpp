/*
 * Shows a tree of readings pages and a tree of settings pages beside an area that holds one page
 * at a time. Selecting a node runs through TreeChanged to ShowPage, which retires the old page,
 * creates the new one and activates it; then the path label is set and the owner is asked to queue
 * the page's reads. What the trees and pages contain comes from FrameRows, which may be null.
 * Initialize must follow construction: it builds the trees and starts the timer that selects the
 * first pages.
 */
#include "framework/frmDeviceUI.h"

#include "comm/frmPModbus.h"
#include "framework/BlockMap.h"
#include "framework/PageFrame.h"
#include "framework/TablePage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <utility>

namespace {
const QString STabReadings = QStringLiteral("Readings");
const QString STabSettings = QStringLiteral("Settings");
const QString SUnknownTab = QStringLiteral("??");
const QString SPathSeparator = QStringLiteral(" > ");
// The path label's design height; it grows with the frame's font.
constexpr int kPathLabelHeight = 17;
constexpr int kPageAreaMinimum = 50;
// Item data role for a node's page index. Nodes that open no page carry no such data, and
// NodePageIndex reports them as -1.
constexpr int kPageIndexRole = Qt::UserRole;

// Creates the tree as the only content of the tab, without margins; the tab owns both the layout
// and the tree.
QTreeWidget *MakeTree(QWidget *Tab) {
  auto *layout = new QVBoxLayout(Tab);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *tree = new QTreeWidget(Tab);
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->setFrameShape(QFrame::NoFrame);
  tree->setIndentation(TFormDeviceUI::kTreeIndent);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // The selected node stays marked while the page has the focus.
  QPalette palette = tree->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  tree->setPalette(palette);
  layout->addWidget(tree);
  return tree;
}

// Clears the flag however the scope is left.
class TFlagScope {
public:
  // The end of the scope sets the flag to false and does not restore an earlier value, so scopes
  // on the same flag must not be nested.
  explicit TFlagScope(bool &Flag) : flag_(Flag) { flag_ = true; }
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope &) = delete;
  TFlagScope &operator=(const TFlagScope &) = delete;

private:
  bool &flag_;
};
} // namespace

// logic_ is null when the owner is not a TFormDeviceLogic, while owner_ serves every kind of
// owner. Only the empty widgets are made here; the trees wait for Initialize.
TFormDeviceUI::TFormDeviceUI(TUIFrameOwner *AOwner) : QWidget(AOwner->FrameParent()), owner_(AOwner), logic_(dynamic_cast<TFormDeviceLogic *>(AOwner)) { BuildComponents(); }

TFormDeviceUI::~TFormDeviceUI() {
  // The pages go first, while the frame they may reach is still whole: the
  // one on show and those retired but not yet deleted.
  CurrentPage = nullptr;
  // Direct children only: a page frame nested inside another is deleted by its parent, and listing
  // it here too would delete it twice. Deleting a page that still awaits deleteLater is fine, as
  // Qt drops the pending event.
  qDeleteAll(PageHost->findChildren<TPageFrame *>(Qt::FindDirectChildrenOnly));
}

void TFormDeviceUI::BuildComponents() {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
  outer->addWidget(Panel1);
  auto *panelLayout = new QHBoxLayout(Panel1);
  panelLayout->setContentsMargins(1, 1, 1, 1);

  Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(kSplitterWidth);
  Splitter1->setChildrenCollapsible(false);
  panelLayout->addWidget(Splitter1);

  PageControlIndex = new QTabWidget(Splitter1);
  PageControlIndex->setObjectName(QStringLiteral("PageControlIndex"));
  // Made without a parent, because addTab takes ownership.
  TabSheetDataView = new QWidget;
  TabSheetDataView->setObjectName(QStringLiteral("TabSheetDataView"));
  TreeViewData = MakeTree(TabSheetDataView);
  TreeViewData->setObjectName(QStringLiteral("TreeViewData"));
  PageControlIndex->addTab(TabSheetDataView, STabReadings);
  TabSheetParaSet = new QWidget;
  TabSheetParaSet->setObjectName(QStringLiteral("TabSheetParaSet"));
  TreeViewSettings = MakeTree(TabSheetParaSet);
  TreeViewSettings->setObjectName(QStringLiteral("TreeViewSettings"));
  PageControlIndex->addTab(TabSheetParaSet, STabSettings);

  Panel56 = new QWidget(Splitter1);
  Panel56->setObjectName(QStringLiteral("Panel56"));
  auto *pageLayout = new QVBoxLayout(Panel56);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);
  LabelSheetPath = new QLabel(Panel56);
  LabelSheetPath->setObjectName(QStringLiteral("LabelSheetPath"));
  LabelSheetPath->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  LabelSheetPath->setFixedHeight(std::max(kPathLabelHeight, LabelSheetPath->fontMetrics().height() + 4));
  pageLayout->addWidget(LabelSheetPath);
  PageControlData = new QTabWidget(Panel56);
  PageControlData->setObjectName(QStringLiteral("PageControlData"));
  // The page area has a single tab, so its tab bar never shows.
  PageControlData->setTabBarAutoHide(true);
  PageControlData->setMinimumSize(kPageAreaMinimum, kPageAreaMinimum);
  pageLayout->addWidget(PageControlData, 1);
  PageScroller = new QScrollArea;
  PageScroller->setObjectName(QStringLiteral("PageScroller"));
  PageScroller->setWidgetResizable(true);
  PageScroller->setFrameShape(QFrame::NoFrame);
  PageHost = new QWidget;
  PageHost->setObjectName(QStringLiteral("PageHost"));
  // The layout is set before the widget goes into the scroll area, which Qt requires for the
  // contents to be sized and shown properly.
  auto *hostLayout = new QVBoxLayout(PageHost);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  PageScroller->setWidget(PageHost);
  PageControlData->addTab(PageScroller, QStringLiteral("PageHost"));

  // Extra width from resizing goes to the page side, and the explorer bar keeps its own.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({kExplorerBarWidth, kExplorerBarWidth});

  TimerOnShow = new QTimer(this);
  TimerOnShow->setObjectName(QStringLiteral("TimerOnShow"));
  TimerOnShow->setSingleShot(true);
  TimerOnShow->setInterval(kFirstShowDelayMs);
  connect(TimerOnShow, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerOnShowTimer(); }); });

  connect(TreeViewData, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *Node) { TreeChanged(TreeViewData, Node); });
  connect(TreeViewSettings, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *Node) { TreeChanged(TreeViewSettings, Node); });
  // Connected after both tabs are in place: adding the first tab already emits currentChanged, and
  // the handler needs both trees.
  connect(PageControlIndex, &QTabWidget::currentChanged, this,
          [this] { RunGuarded([this] { PageControlIndexChange(); }); });
}

void TFormDeviceUI::Initialize() {
  BuildTrees();
  // Nothing is selected yet; the first pages come when the timer fires.
  TimerOnShow->start();
}

bool TFormDeviceUI::Polling() const { return owner_->ConnectionPolling(); }

void TFormDeviceUI::BuildTrees() {
  if (const TFrameRows *rows = FrameRows()) rows->BuildTrees(*this);
}

void TFormDeviceUI::AfterFirstShow() {
  FitExplorerBar();
  // Both trees share the one page area, so the order matters: the readings node is selected last
  // and its page is the one left on show.
  if (SelectsFirstSettingsPage) SelectFirstNodeAtLevel(TreeViewSettings, -1);
  SelectFirstNodeAtLevel(TreeViewData, -1);
  // A window shown while its connection polls has missed the start of
  // polling, where the connect reads are queued.
  if (Polling()) owner_->QueueConnectReads();
}

TPageFrame *TFormDeviceUI::CreatePage(int Index) {
  const TFrameRows *rows = FrameRows();
  return rows ? rows->CreatePage(*this, Index) : nullptr;
}

void TFormDeviceUI::PageActivated() {
  UpdatePageControls();
  const TFrameRows *rows = FrameRows();
  // Without rows the page still got its control update above, but has no opening step.
  if (!rows) return;
  // The connection may have changed between serial and network since the page was built.
  if (auto *page = qobject_cast<TTablePage *>(CurrentPage);
      page && PasswordControlsFollowPort() && page->Control(QStringLiteral("EditPassword")))
    page->ShowPasswordControls();
  rows->PageOpened(*this);
}

void TFormDeviceUI::UpdatePageControls() {
  if (const TFrameRows *rows = FrameRows()) rows->EnableControls(CurrentPage, PageIndex(), Polling(), *owner_);
  // A page's own rule for its write controls comes last: it may ask more than polling.
  if (CurrentPage) CurrentPage->UpdatePageControls(Polling());
}

void TFormDeviceUI::ShowCoils(uint16_t StartAddr, const QVector<bool> &Values) {
  if (const TFrameRows *rows = FrameRows()) rows->RouteBits(CurrentPage, PageIndex(), kReadCoils, StartAddr, Values);
}

void TFormDeviceUI::ShowDiscreteInputs(uint16_t StartAddr, const QVector<bool> &Values) {
  if (const TFrameRows *rows = FrameRows())
    rows->RouteBits(CurrentPage, PageIndex(), kReadDiscreteInputs, StartAddr, Values);
}

// With rows, they decide where the values go; without them the current page gets the block
// directly. Coils and discrete inputs have no such fallback and are dropped when there are no
// rows.
void TFormDeviceUI::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  if (const TFrameRows *rows = FrameRows())
    rows->ShowReply(*this, StartAddr, Values);
  else if (CurrentPage)
    CurrentPage->ShowRegisters(StartAddr, Values);
}

void TFormDeviceUI::ShowWriteDone(uint16_t, uint16_t) {}

// With rows, only a settings page exchanges values with the parameters; without rows any current
// page does. With no page on show the answer is false.
bool TFormDeviceUI::TakesParameters() const {
  const TFrameRows *rows = FrameRows();
  return CurrentPage && (!rows || rows->IsSettingsPage(PageIndex()));
}

void TFormDeviceUI::ParametersToPage() {
  // Takes the focus from the editor being typed in, so its text is final.
  PageControlIndex->setFocus();
  if (TakesParameters()) CurrentPage->LoadFromData();
}

void TFormDeviceUI::PageToParameters() {
  PageControlIndex->setFocus();
  if (TakesParameters()) CurrentPage->SaveToData();
}

void TFormDeviceUI::GotoSettingsPage(const QString &Path) {
  // The path is the node texts from the top down, joined by " > ", without the tab name that the
  // label puts in front. An unknown path changes nothing, not even the tab.
  QTreeWidgetItem *node = FindNodeByPath(TreeViewSettings, Path);
  if (!node) return;
  // While this is set, TreeViewSettingsChange shows the page but queues no reads for it.
  const TFlagScope selecting(Selecting);
  {
    // A tab switched by the program shows no page of its own.
    const QSignalBlocker blocker(PageControlIndex);
    PageControlIndex->setCurrentWidget(TabSheetParaSet);
  }
  // Selected anew, so its page is shown even when the node was selected
  // while the Readings tab was in front.
  TreeViewSettings->setCurrentItem(nullptr);
  TreeViewSettings->setCurrentItem(node);
}

void TFormDeviceUI::TreeChanged(QTreeWidget *Tree, QTreeWidgetItem *Node) {
  // Both trees' signals enter here, so whatever a page raises while being built or opened is
  // handled by RunGuarded and does not escape into Qt's signal delivery.
  RunGuarded([&] {
    if (Tree == TreeViewData)
      TreeViewDataChange(Node);
    else
      TreeViewSettingsChange(Node);
  });
}

void TFormDeviceUI::TreeViewDataChange(QTreeWidgetItem *Node) {
  const int index = NodePageIndex(Node);
  // Covers a cleared selection (null node) as well as nodes without a page: the page on show, the
  // path label and the request queue all stay as they are.
  if (index < 0) return;
  ShowPage(index);
  ShowNodePath(Node);
  // Queued last, after ShowPage has set the current page and its index for the new node.
  owner_->QueuePageReads();
}

void TFormDeviceUI::TreeViewSettingsChange(QTreeWidgetItem *Node) {
  const int index = NodePageIndex(Node);
  if (index < 0) return;
  ShowPage(index);
  ShowNodePath(Node);
  if (!Selecting) owner_->QueuePageReads();
}

void TFormDeviceUI::TimerOnShowTimer() {
  TimerOnShow->stop();
  // Expanding can leave a tree scrolled away from its start, so each is put back to its first node
  // before the selections are made.
  for (QTreeWidget *tree : {TreeViewSettings, TreeViewData}) {
    tree->expandAll();
    if (QTreeWidgetItem *first = tree->topLevelItem(0)) tree->scrollToItem(first, QAbstractItemView::PositionAtTop);
  }
  AfterFirstShow();
}

void TFormDeviceUI::ShowPage(int Index) {
  // The old page is hidden now and taken apart in a later pass: deleting a
  // large page in the pass that builds the next one doubles the pass.
  if (TPageFrame *old = std::exchange(CurrentPage, nullptr)) {
    old->hide();
    PageHost->layout()->removeWidget(old);
    old->deleteLater();
  }
  // CurrentPage is null while the new page is built, and stays null if none is created; the page
  // index then keeps its earlier value.
  TPageFrame *page = CreatePage(Index);
  if (!page) return;
  // Page and index are both set before PageActivated, which works on them.
  CurrentPage = page;
  SetPageIndex(Index);
  PageHost->layout()->addWidget(page);
  page->show();
  PageActivated();
}

void TFormDeviceUI::ShowNodePath(QTreeWidgetItem *Node) {
  if (!Node) return;
  const QTreeWidget *tree = Node->treeWidget();
  const QString tab = tree == TreeViewData ? STabReadings : tree == TreeViewSettings ? STabSettings : SUnknownTab;
  // For a node B under the top node A of the settings tree the label reads "Settings > A > B".
  LabelSheetPath->setText(tab + SPathSeparator + GetNodePath(Node));
}

void TFormDeviceUI::ShowFirstReadingsPage() {
  {
    // The first leaf is selected below, whichever node the tab change would select again.
    const QSignalBlocker quiet(PageControlIndex);
    PageControlIndex->setCurrentWidget(TabSheetDataView);
  }
  // The tree's own signals are not blocked. Clearing the current item first makes the selection
  // below count as a change even when the first leaf was already current, so its page is built
  // again.
  TreeViewData->setCurrentItem(nullptr);
  TreeViewData->clearSelection();
  SelectFirstNodeAtLevel(TreeViewData, -1);
}

void TFormDeviceUI::PageControlIndexChange() {
  QTreeWidget *tree = PageControlIndex->currentWidget() == TabSheetParaSet ? TreeViewSettings : TreeViewData;
  // Remembered before the clearing below. Setting the same item again would emit nothing, and the
  // page of the other tab would stay on show.
  QTreeWidgetItem *node = tree->currentItem();
  tree->setCurrentItem(nullptr);
  tree->clearSelection();
  // A tree visited for the first time has no current node, so its first leaf is opened.
  if (node)
    tree->setCurrentItem(node);
  else
    SelectFirstNodeAtLevel(tree, -1);
}

void TFormDeviceUI::SetExplorerBarVisible(bool Visible) {
  PageControlIndex->setVisible(Visible);
  if (!Visible) return;
  const int total = Splitter1->width() - Splitter1->handleWidth();
  // Goes back to the design width, with at least 1 pixel left for the page; FitExplorerBar then
  // starts from these sizes and widens the bar if the texts need it.
  Splitter1->setSizes({kExplorerBarWidth, std::max(1, total - kExplorerBarWidth)});
  FitExplorerBar();
}

void TFormDeviceUI::FitExplorerBar() {
  // The design width can leave the longest node texts cut off with the
  // fonts here: the bar grows to show them whole, and never shrinks.
  int widest = 0;
  for (QTreeWidget *tree : {TreeViewData, TreeViewSettings}) {
    // The text, the indentation of its depth, and the item's margins.
    const int margins = 2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 4;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      // A top-level node counts as depth 1, since its text is already indented once; a grandchild
      // is at depth 3 and adds three indentations to its text width.
      int depth = 1;
      for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent()) ++depth;
      widest = std::max(widest, tree->fontMetrics().horizontalAdvance((*it)->text(0)) + depth * tree->indentation() + margins);
    }
  }
  // The part of the bar that node texts cannot use, such as frames and a visible scroll bar. It is
  // measured on the readings tree and applied to both.
  const int chrome = PageControlIndex->width() - TreeViewData->viewport()->width();
  // The bar never gets narrower than its two tabs: a window first shown small
  // would otherwise keep a squeezed bar with a cut "Settings" tab when it grows.
  const int tabs = PageControlIndex->tabBar()->sizeHint().width() + 2 * PageControlIndex->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  PageControlIndex->setMinimumWidth(tabs);
  const QList<int> sizes = Splitter1->sizes();
  const int needed = std::max(widest + chrome, tabs);
  // The sum of both sizes is kept: with 200 and 600 and a need of 260, the result is 260 and 540.
  // A need of 180 leaves everything as it is.
  if (sizes.size() != 2 || needed <= sizes[0]) return;
  Splitter1->setSizes({needed, std::max(1, sizes[0] + sizes[1] - needed)});
}

QTreeWidgetItem *TFormDeviceUI::AddNode(QTreeWidget *Tree, QTreeWidgetItem *Parent, const QString &Text,
                                        int PageIndex) {
  return InsertNode(Tree, Parent, -1, Text, PageIndex);
}

QTreeWidgetItem *TFormDeviceUI::InsertNode(QTreeWidget *Tree, QTreeWidgetItem *Parent, int Position,
                                           const QString &Text, int PageIndex) {
  auto *node = new QTreeWidgetItem;
  node->setText(0, Text);
  // A negative index leaves the role unset, which marks a node that only groups others; 0 is a
  // valid page.
  if (PageIndex >= 0) node->setData(0, kPageIndexRole, PageIndex);
  const int count = Parent ? Parent->childCount() : Tree->topLevelItemCount();
  // With three siblings, position 1 inserts before the second, while -1 or 5 appends at 3.
  const int at = Position < 0 || Position > count ? count : Position;
  if (Parent)
    Parent->insertChild(at, node);
  else
    Tree->insertTopLevelItem(at, node);
  return node;
}

int TFormDeviceUI::NodePageIndex(const QTreeWidgetItem *Node) {
  if (!Node) return -1;
  bool ok = false;
  // A node without the data yields an invalid QVariant, for which toInt clears ok; the flag is
  // what tells "no page" from page 0.
  const int index = Node->data(0, kPageIndexRole).toInt(&ok);
  return ok ? index : -1;
}

QString TFormDeviceUI::GetNodePath(const QTreeWidgetItem *Node) {
  QStringList texts;
  // Walks from the node up to its root and prepends each text, so the root comes first.
  for (const QTreeWidgetItem *n = Node; n; n = n->parent()) texts.prepend(n->text(0));
  return texts.join(SPathSeparator);
}

QTreeWidgetItem *TFormDeviceUI::FindNodeByPath(QTreeWidget *Tree, const QString &Path) {
  // Visits nodes from the top down, parents before children, so of two nodes with the same path
  // the upper one is found.
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    if (GetNodePath(*it) == Path) return *it;
  return nullptr;
}

void TFormDeviceUI::SelectFirstNodeAtLevel(QTreeWidget *Tree, int Level) {
  QTreeWidgetItem *node = Tree->topLevelItem(0);
  if (!node) return;
  // Level 0 is the first top node and level 1 its first child. With -1 the counter never matches,
  // so the walk ends at the first leaf; a branch shallower than Level also ends at its leaf.
  for (int level = 0; level != Level && node->childCount() > 0; ++level) node = node->child(0);
  // Opens the page through the tree's change signal, which stays silent if the node is already
  // current; callers that need the page anew clear the current item first.
  Tree->setCurrentItem(node);
}
