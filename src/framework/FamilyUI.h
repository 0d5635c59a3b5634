#pragma once
// The UI frame of a family declared as a TFamilyDescriptor: the Readings and
// Settings trees of the window's model and the page of each node come from
// the page rows, and a register block the window named goes to the page on
// show when that page's row routes it there, with the row's action, and so
// does a coil or input reply (a BitRoute). The family's frame adds only what
// no row can say (RouteBlock, BlockShown, its page adjustments).
#include "framework/FamilyDescriptor.h"
#include "framework/FamilyDriver.h"
#include "framework/FrameEffects.h"
#include "framework/OverLimitReport.h"
#include "framework/PageFrame.h"
#include "framework/TablePage.h"
#include "framework/frmDeviceUI.h"

#include <QStringList>
#include <QTreeWidget>

// The frame effect of a family's wiring block: the page on show follows the
// window's voltage wiring (TPageFrame::ShowWiring).
template <class W> void ShowWiringLayout(TFormDeviceUI &Frame) {
  if (Frame.CurrentPage) Frame.CurrentPage->ShowWiring(static_cast<const W &>(*Frame.Owner()).LineLineWiring);
}

// A frame effect done by a member of the family's frame F.
template <class F> std::function<void(TFormDeviceUI &)> FrameEffect(void (F::*Effect)()) {
  return [Effect](TFormDeviceUI &Frame) { (static_cast<F &>(Frame).*Effect)(); };
}

template <class W> class TFamilyUI : public TFormDeviceUI {
public:
  using TBlock = typename W::TBlockType;

  explicit TFamilyUI(TFormDeviceLogic *AOwner) : TFormDeviceUI(AOwner) {}

  W &Window() const { return static_cast<W &>(*Owner()); }

  // The frame is built while the window's base is, before the window holds
  // its driver: the trees come from the declaration and the model alone.
  void BuildTrees() override {
    for (const TFamilyPage<TBlock> &row : W::Family().Pages) {
      if (!HasModel(row.Models, Window().ModelIndex)) continue;
      QTreeWidget *tree = row.Tree == TPageTree::Readings ? TreeViewData : TreeViewSettings;
      const QStringList path = row.Path.split(QStringLiteral(" > "));
      QTreeWidgetItem *parent = nullptr;
      for (qsizetype i = 0; i + 1 < path.size(); ++i) parent = ParentNode(tree, parent, path[i]);
      AddNode(tree, parent, path.last(), row.Page);
    }
    FollowFirmwareNodes<W>(*this);
  }

  // A function-10 write refused as over limit, where the declaration says so.
  void ShowException(uint8_t FuncCode, int ExceptionCode) override {
    if (W::Family().ReportsOverLimit) ReportOverLimit(&Window(), FuncCode, ExceptionCode);
  }

  // A page opened on a network connection hides its password edit (the General pages).
  void PageActivated() override {
    TFormDeviceUI::PageActivated();
    if (auto *page = qobject_cast<TTablePage *>(CurrentPage);
        page && Window().Port && page->Control(QStringLiteral("EditPassword")))
      page->ShowPasswordControls();
    RunFrameEffects(W::Family().FrameEffects, *this, Window().ModelIndex, std::optional<TBlock>());
  }

  TPageFrame *CreatePage(int Index) override { return Window().Driver().CreatePage(*this, Index); }

  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override {
    const auto block = Window().Driver().Route(CurrentPage, PageIndex(), StartAddr, Values,
                                               [&](TBlock Which) { RouteBlock(Which, Values); });
    if (!block) return;
    BlockShown(*block);
    RunFrameEffects(W::Family().FrameEffects, *this, Window().ModelIndex, block);
  }

  // Coil and input replies to the page on show, when its row routes their block there.
  void ShowCoils(uint16_t StartAddr, const QVector<bool> &Values) override {
    Window().Driver().RouteBits(CurrentPage, PageIndex(), kReadCoils, StartAddr, Values);
  }
  void ShowDiscreteInputs(uint16_t StartAddr, const QVector<bool> &Values) override {
    Window().Driver().RouteBits(CurrentPage, PageIndex(), kReadDiscreteInputs, StartAddr, Values);
  }

protected:
  // A block whose route says TRouteAction::Family, for the page on show.
  virtual void RouteBlock([[maybe_unused]] TBlock Which, [[maybe_unused]] const QVector<uint16_t> &Values) {}
  // After every block the window named, whichever page shows.
  virtual void BlockShown([[maybe_unused]] TBlock Which) {}

private:
  // The child of Parent (or root) with Text, made without a page when missing.
  QTreeWidgetItem *ParentNode(QTreeWidget *Tree, QTreeWidgetItem *Parent, const QString &Text) {
    const int count = Parent ? Parent->childCount() : Tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
      QTreeWidgetItem *node = Parent ? Parent->child(i) : Tree->topLevelItem(i);
      if (node->text(0) == Text) return node;
    }
    return AddNode(Tree, Parent, Text);
  }
};
