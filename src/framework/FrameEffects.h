#pragma once
// Frame-effect rows a family's declaration names (TFrameEffect,
// FamilyDescriptor.h) beside ShowWiringLayout (FamilyUI.h):
// a member of the page on show, the page on show activated again, and the
// tree nodes of pages a firmware lists (TFamilyPage::MinFirmware).
//   {B::Status, kAllModels, PageEffect(&TFrameYQ_IOModules::EnableModuleGroups), true},
//   {B::Identity, kAllModels, FollowFirmwareNodes<TFormKelvroVQForm>},
#include "framework/FamilyDescriptor.h"
#include "framework/PageFrame.h"
#include "framework/frmDeviceUI.h"

#include <QTreeWidget>

#include <functional>

// A member of the page on show, when the page is of class TPage.
template <class TPage> std::function<void(TFormDeviceUI &)> PageEffect(void (TPage::*Effect)()) {
  return [Effect](TFormDeviceUI &Frame) {
    if (auto *page = dynamic_cast<TPage *>(Frame.CurrentPage)) (page->*Effect)();
  };
}

// The page on show is activated again (its adjustments and opening effects
// follow what the block changed).
inline void ActivatePageAgain(TFormDeviceUI &Frame) { Frame.PageActivated(); }

// The tree nodes of the page rows of framework window W that a firmware
// lists (MinFirmware) follow the window's firmware: while it is unknown
// (before the identity) every node stays; below a row's firmware its node
// goes; at or above it, a node that went comes back right after the node
// of the row before it in the same tree (none: it stays out).
template <class W> void FollowFirmwareNodes(TFormDeviceUI &Frame) {
  const W &window = static_cast<const W &>(*Frame.Owner());
  const QString &firmware = window.FirmwareVersion;
  if (firmware.isEmpty()) return;
  const auto &pages = W::Family().Pages;
  const auto treeOf = [&Frame](TPageTree Tree) {
    return Tree == TPageTree::Readings ? Frame.TreeViewData : Frame.TreeViewSettings;
  };
  for (size_t i = 0; i < pages.size(); ++i) {
    const auto &row = pages[i];
    if (row.MinFirmware.isEmpty() || !HasModel(row.Models, window.ModelIndex)) continue;
    QTreeWidget *tree = treeOf(row.Tree);
    QTreeWidgetItem *node = TFormDeviceUI::FindNodeByPath(tree, row.Path);
    if (firmware < row.MinFirmware) {
      delete node;
      continue;
    }
    if (node) continue;
    size_t before = i;
    while (before > 0 && (pages[before - 1].Tree != row.Tree || !HasModel(pages[before - 1].Models, window.ModelIndex)))
      --before;
    QTreeWidgetItem *previous = before > 0 ? TFormDeviceUI::FindNodeByPath(tree, pages[before - 1].Path) : nullptr;
    if (!previous) continue;
    QTreeWidgetItem *parent = previous->parent();
    const int at = parent ? parent->indexOfChild(previous) : tree->indexOfTopLevelItem(previous);
    TFormDeviceUI::InsertNode(tree, parent, at + 1, row.Path.split(QStringLiteral(" > ")).last(), row.Page);
  }
}
