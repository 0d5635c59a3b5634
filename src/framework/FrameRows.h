#pragma once
// The page rows of a family's declaration as a UI frame takes them, whichever
// kind of device window holds the driver (TFamilyDriver implements it): the
// trees, the page of an index and whether it is a Settings page, a reply
// routed to the page on show and then the frame effects of its block, the
// coil and input routes, the page's command controls and the effects run
// when a page opens. A frame that answers TFormDeviceUI::FrameRows() gets
// all of these from the base.
#include "framework/RegisterWords.h"

#include <QVector>

#include <cstdint>

class TFormDeviceUI;
class TPageFrame;
class TUIFrameOwner;

class TFrameRows {
public:
  // Both trees of the window's model.
  virtual void BuildTrees(TFormDeviceUI &Frame) const = 0;
  // The page of Index; nullptr for an index without a page (or a page not built yet).
  virtual TPageFrame *CreatePage(TFormDeviceUI &Frame, int Index) const = 0;
  // The row of Index puts its page in the Settings tree.
  virtual bool IsSettingsPage(int Index) const = 0;
  // A function-03 reply: to the page on show when its row routes the
  // reply's block there, then the block's frame effects whatever page shows.
  virtual void ShowReply(TFormDeviceUI &Frame, uint16_t StartAddr, const QVector<uint16_t> &Values) const = 0;
  // A coil or discrete-input reply to the page on show, when its row routes it there.
  virtual bool RouteBits(TPageFrame *Page, int PageIndex, TReadFunction Function, uint16_t StartAddr,
                         const QVector<bool> &Values) const = 0;
  // The command controls of the page on show by its row.
  virtual void EnableControls(TPageFrame *Page, int PageIndex, bool Polling, const TUIFrameOwner &Window) const = 0;
  // The frame effects a row runs when a page opens.
  virtual void PageOpened(TFormDeviceUI &Frame) const = 0;

protected:
  ~TFrameRows() = default;
};
