#pragma once
// The UI frame of a family declared as a TFamilyDescriptor: the Readings and
// Settings trees of the window's model and the page of each node come from
// the page rows, and a register block the window named goes to the page on
// show when that page's row routes it there, with the row's action. The
// family's frame adds only what no row can say (RouteBlock, BlockShown, its
// coil and input read-outs, its page adjustments).
#include "framework/FamilyDescriptor.h"
#include "framework/PageFrame.h"
#include "framework/TablePage.h"
#include "framework/frmDeviceUI.h"

#include <QStringList>
#include <QTreeWidget>

// What a block routed to Page does there: the page's ShowRegisters, its
// read-outs or its settings shown anew. False for TRouteAction::Family,
// which the family's frame does itself.
inline bool ShowRoutedBlock(TPageFrame *Page, TRouteAction Action, uint16_t StartAddr,
                            const QVector<uint16_t> &Values) {
  switch (Action) {
  case TRouteAction::ShowRegisters: Page->ShowRegisters(StartAddr, Values); return true;
  case TRouteAction::ShowReadouts:
    if (auto *table = qobject_cast<TTablePage *>(Page)) table->ShowReadouts();
    return true;
  case TRouteAction::LoadFromData: Page->LoadFromData(); return true;
  case TRouteAction::Family: return false;
  }
  return false;
}

template <class W> class TFamilyUI : public TFormDeviceUI {
public:
  using TBlock = typename W::TBlockType;

  explicit TFamilyUI(TFormDeviceLogic *AOwner) : TFormDeviceUI(AOwner) {}

  W &Window() const { return static_cast<W &>(*Owner()); }

  void BuildTrees() override {
    for (const TFamilyPage<TBlock> &row : W::Family().Pages) {
      if (!HasModel(row.Models, Window().ModelIndex)) continue;
      QTreeWidget *tree = row.Tree == TPageTree::Readings ? TreeViewData : TreeViewSettings;
      const QStringList path = row.Path.split(QStringLiteral(" > "));
      QTreeWidgetItem *parent = nullptr;
      for (qsizetype i = 0; i + 1 < path.size(); ++i) parent = ParentNode(tree, parent, path[i]);
      AddNode(tree, parent, path.last(), row.Page);
    }
  }

  TPageFrame *CreatePage(int Index) override {
    const TFamilyPage<TBlock> *row = W::Family().PageOf(Index, Window().ModelIndex);
    return row ? row->Class(this) : nullptr;
  }

  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override {
    const auto block = Window().ReplyBlock(StartAddr, Values);
    if (!block) return;
    const TFamilyPage<TBlock> *row = CurrentPage ? W::Family().PageOf(PageIndex(), Window().ModelIndex) : nullptr;
    for (const TBlockRoute<TBlock> &route : row ? row->Routes : QVector<TBlockRoute<TBlock>>())
      if (route.Block == *block) {
        if (!ShowRoutedBlock(CurrentPage, route.Action, StartAddr, Values)) RouteBlock(*block, Values);
        break;
      }
    BlockShown(*block);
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
