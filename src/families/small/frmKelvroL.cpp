/*
 * Sets up the trees and pages of the -L models and passes each identified register block to the
 * page on show. Routing goes by page class, not page index: a table pairs every block it knows
 * with one class, and the open page takes the block if it is of that class. The settings block is
 * treated apart, since it also decides whether the phase-to-neutral values are enabled. Discrete
 * inputs bypass the table and go to the real-time page.
 */
#include "families/small/frmKelvroL.h"

#include "families/small/cstKelvroL.h"
#include "families/small/frmKelvroLForm.h"
#include "families/small/frmYL_Base.h"
#include "families/small/frmYL_BaseSettings.h"
#include "families/small/frmYL_MaxMin.h"
#include "families/small/frmYL_MeterInfo.h"
#include "families/small/frmYL_THD.h"

#include <QTreeWidget>

#include <algorithm>
#include <array>

namespace {

// The page class that shows each block a page reads.
const std::array<std::pair<TKelvroLBlock, const QMetaObject *>, 15> &BlockPages() {
  // One block has one row, as the search stops at the first match, while a page class may appear
  // in several: Energy and Thd both lead to TFrameYL_EnergyTHD. The size has to be kept equal to
  // the number of rows.
  static const std::array<std::pair<TKelvroLBlock, const QMetaObject *>, 15> pages{{
      {TKelvroLBlock::Settings, &TFrameYL_BaseSettings::staticMetaObject},
      {TKelvroLBlock::RealTime, &TFrameYL_Base::staticMetaObject},
      {TKelvroLBlock::Energy, &TFrameYL_EnergyTHD::staticMetaObject},
      {TKelvroLBlock::Thd, &TFrameYL_EnergyTHD::staticMetaObject},
      {TKelvroLBlock::VoltageHarmonics, &TFrameYL_THD_V::staticMetaObject},
      {TKelvroLBlock::CurrentHarmonics, &TFrameYL_THD_I::staticMetaObject},
      {TKelvroLBlock::MaxMinPeak, &TFrameYL_MaxMin::staticMetaObject},
      {TKelvroLBlock::MaxMinStamps, &TFrameYLP_MaxMin::staticMetaObject},
      {TKelvroLBlock::RunTimes, &TFrameYL_MeterInfo::staticMetaObject},
      {TKelvroLBlock::DeviceRunTime, &TFrameYL_MeterInfo::staticMetaObject},
      {TKelvroLBlock::Clock, &TFrameYL_MeterInfo::staticMetaObject},
      {TKelvroLBlock::Identity, &TFrameYL_MeterInfo::staticMetaObject},
      {TKelvroLBlock::SerialNumber, &TFrameYL_MeterInfo::staticMetaObject},
      {TKelvroLBlock::DefaultFrequency, &TFrameYL_MeterInfo::staticMetaObject},
      {TKelvroLBlock::DigitalIO, &TFrameYL_OutputSettings::staticMetaObject},
  }};
  return pages;
}

// Gives null both for a page of another class and for no page at all, so callers need a single
// test.
template <class TPage> TPage *PageAs(TPageFrame *Page) { return qobject_cast<TPage *>(Page); }

} // namespace

TFormKelvroL::TFormKelvroL(TFormDeviceLogic *AOwner) : TFormDeviceUI(AOwner) {}

// Unchecked cast: the owner has to be a TFormKelvroLForm.
TFormKelvroLForm &TFormKelvroL::Window() const { return static_cast<TFormKelvroLForm &>(*Owner()); }

void TFormKelvroL::BuildTrees() {
  const bool py = Window().ModelIndex == kmKelvroPY;
  AddNode(TreeViewData, nullptr, SNodeRealTime, kpRealTime);
  AddNode(TreeViewData, nullptr, SNodeEnergyThd, kpEnergyThd);
  AddNode(TreeViewData, nullptr, SNodeVoltageSpectrum, kpVoltageSpectrum);
  AddNode(TreeViewData, nullptr, SNodeCurrentSpectrum, kpCurrentSpectrum);
  // The title depends on the model but the index does not; CreatePage picks the matching page
  // class for kpMaxMin.
  AddNode(TreeViewData, nullptr, py ? SNodeMaxMin : SNodeMaxMinPeak, kpMaxMin);
  AddNode(TreeViewData, nullptr, SNodeDeviceInformation, kpDeviceInformation);
  AddNode(TreeViewSettings, nullptr, SSectionGeneral, kpGeneral);
  AddNode(TreeViewSettings, nullptr, SSectionDigitalIO, kpDigitalIO);
  // Only a Kelvro-PY has digital outputs.
  if (!py) DeleteTreeNodes(TreeViewSettings, SSectionDigitalIO, false);
}

TPageFrame *TFormKelvroL::CreatePage(int Index) {
  switch (Index) {
  case kpRealTime: return new TFrameYL_Base(this);
  case kpEnergyThd: return new TFrameYL_EnergyTHD(this);
  case kpVoltageSpectrum: return new TFrameYL_THD_V(this);
  case kpCurrentSpectrum: return new TFrameYL_THD_I(this);
  case kpMaxMin:
    // This choice has to agree with BlockPages, where MaxMinStamps is routed to TFrameYLP_MaxMin:
    // a page of an unrelated class would not receive that block.
    if (Window().ModelIndex == kmKelvroPY) return new TFrameYLP_MaxMin(this);
    return new TFrameYL_MaxMin(this);
  case kpDeviceInformation: return new TFrameYL_MeterInfo(this);
  case kpGeneral: return new TFrameYL_BaseSettings(this);
  case kpDigitalIO: return new TFrameYL_OutputSettings(this);
  default: return nullptr;
  }
}

void TFormKelvroL::PageActivated() {
  TFormDeviceUI::PageActivated();
  // Follows the base call and uses the flag the window already holds, so a newly opened real-time
  // page is right before the next settings block.
  ApplyWiringMode();
  // The password controls are shown when the general page is open and the window has a port.
  if (auto *general = PageAs<TFrameYL_BaseSettings>(CurrentPage); general && Window().Port)
    general->ShowPasswordControls();
}

// The start address is not used; the page receives the values as they came.
void TFormKelvroL::ShowDiscreteInputs(uint16_t, const QVector<bool> &Values) {
  if (auto *realTime = PageAs<TFrameYL_Base>(CurrentPage)) realTime->ShowDiscreteInputs(Values);
}

void TFormKelvroL::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const auto block = KelvroLBlockOf(StartAddr, Values, Window().ModelIndex);
  if (!block) return;
  const auto route = std::find_if(BlockPages().begin(), BlockPages().end(),
                                  [&](const auto &entry) { return entry.first == *block; });
  if (route == BlockPages().end()) return;
  // The cast succeeds for the listed class and for classes derived from it. CurrentPage is tested
  // first, as there may be no page open.
  const bool onShow = CurrentPage && route->second->cast(CurrentPage);
  if (*block == TKelvroLBlock::Settings) {
    // The page loads from the window's fields, not from Values, so the window must have decoded
    // them first.
    if (onShow) CurrentPage->LoadFromData();
    // The wiring may have changed: the real-time page follows at once.
    ApplyWiringMode();
  } else if (onShow) {
    // With the real-time page open, a Clock reply fails the class test above and is dropped, while
    // a RealTime reply arrives here.
    CurrentPage->ShowRegisters(StartAddr, Values);
  }
}

void TFormKelvroL::ApplyWiringMode() {
  auto *realTime = PageAs<TFrameYL_Base>(CurrentPage);
  // The other pages have no values that depend on the wiring, so callers may call this whatever
  // page is open.
  if (!realTime) return;
  const bool lineLine = Window().LineLineWiring;
  // Enables as well as disables, so leaving "2LL" brings the values back; a name without a control
  // is passed over.
  for (const QString &name : TFrameYL_Base::PhaseToNeutralValues())
    if (QWidget *value = realTime->Control(name)) value->setEnabled(!lineLine);
}
