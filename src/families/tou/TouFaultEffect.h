#pragma once
// The frame effect of a family's time-of-use parameters block (a row of its
// declaration's FrameEffects): while the time-of-use page shows, the first
// fault of the block's status word is reported (ReportTouFault).
//   {B::TouParameters, kVQT, TouFaultEffect<TFormKelvroVQForm>(B::TouParameters, P::TOUSettings)},
#include "families/tou/TouFaultReport.h"
#include "families/tou/TouTables.h"
#include "framework/frmDeviceUI.h"

#include <functional>

template <class W>
std::function<void(TFormDeviceUI &)> TouFaultEffect(typename W::TBlockType Block, int TouPage) {
  return [Block, TouPage](TFormDeviceUI &Frame) {
    const QVector<uint16_t> &words = static_cast<const W &>(*Frame.Owner()).Block(Block);
    if (Frame.CurrentPage && Frame.PageIndex() == TouPage && words.size() > kTouFaultWord)
      ReportTouFault(Frame.Owner(), words[kTouFaultWord]);
  };
}
