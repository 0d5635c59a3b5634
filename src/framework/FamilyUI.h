#pragma once
// The UI frame of a family declared as a TFamilyDescriptor: the Readings and
// Settings trees of the window's model and the page of each node come from
// the page rows, and a register block the window named goes to the page on
// show when that page's row routes it there, with the row's action, and so
// does a coil or input reply (a BitRoute): the driver's rows (FrameRows),
// as the -X frame takes them. The family's frame adds only what no row can
// say (RouteBlock, BlockShown, its page adjustments).
#include "framework/FamilyDescriptor.h"
#include "framework/FamilyDriver.h"
#include "framework/FrameEffects.h"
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

template <class W> class TFamilyUI : public TFormDeviceUI {
public:
  using TBlock = typename W::TBlockType;

  explicit TFamilyUI(TFormDeviceLogic *AOwner) : TFormDeviceUI(AOwner) {}

  W &Window() const { return static_cast<W &>(*Owner()); }

  // The trees, pages, reply and bit routes and page-open effects come from
  // the driver's rows, as for every frame that answers FrameRows(); the
  // window builds its frame once it holds its driver.
  const TFrameRows *FrameRows() const override { return &Window().Driver(); }

  // The trees of the model, then the nodes that follow the window's firmware.
  void BuildTrees() override {
    TFormDeviceUI::BuildTrees();
    FollowFirmwareNodes<W>(*this);
  }

  // A page's password edit follows the connection only while there is one.
  bool PasswordControlsFollowPort() const override { return Window().Port != nullptr; }

  // The hooks of the rows' reply route (TFrameRows::ShowReply) in the family's block type.
  void RouteFamilyReply(int Block, const QVector<uint16_t> &Values) final { RouteBlock(TBlock(Block), Values); }
  void ReplyBlockShown(int Block) final { BlockShown(TBlock(Block)); }

protected:
  // A block whose route says TRouteAction::Family, for the page on show.
  virtual void RouteBlock([[maybe_unused]] TBlock Which, [[maybe_unused]] const QVector<uint16_t> &Values) {}
  // After every block the window named, whichever page shows.
  virtual void BlockShown([[maybe_unused]] TBlock Which) {}

};
