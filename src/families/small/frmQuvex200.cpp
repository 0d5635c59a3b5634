/*
 * Builds the pages of the Quvex 220 and 240 and refreshes the open one when a block for it
 * arrives. A constant table maps each block to a kind of page, and the kind becomes a class once
 * the model is known, because the two models have different General pages. Coils and discrete
 * inputs go directly to the real-time page, and exception replies to the shared over-limit report.
 */
#include "families/small/frmQuvex200.h"

#include "families/small/cstQuvex200.h"
#include "families/small/frmQX2_DeviceInfo.h"
#include "families/small/frmQX2_GeneralSettings.h"
#include "families/small/frmQX2_RTMetering.h"
#include "families/small/frmQuvex200Form.h"
#include "framework/OverLimitReport.h"
#include "framework/TablePage.h"

#include <algorithm>
#include <array>

namespace {

using B = TQuvex200Block;

// The page that shows each register block; the General block and the 220's
// voltage-sensor pair go to the General page of the window's model.
enum class TQuvex200PageKind { RealTime, DeviceInformation, General };
// Holds kinds and not classes, since the General rows have no single class. A block without a row
// is ignored by ShowRegisters.
constexpr std::array<std::pair<B, TQuvex200PageKind>, 9> kBlockPages{{
    {B::General, TQuvex200PageKind::General},
    {B::VoltageSensor, TQuvex200PageKind::General},
    {B::Readings, TQuvex200PageKind::RealTime},
    {B::Energy220, TQuvex200PageKind::RealTime},
    {B::Energy240, TQuvex200PageKind::RealTime},
    {B::RunTimes, TQuvex200PageKind::DeviceInformation},
    {B::Identity, TQuvex200PageKind::DeviceInformation},
    {B::SerialNumber, TQuvex200PageKind::DeviceInformation},
    {B::AnalogOutput, TQuvex200PageKind::DeviceInformation},
}};

// Must make the same choice as CreatePage: if the two disagreed, the class test in ShowRegisters
// would fail and the General page would stop loading its blocks.
const QMetaObject &PageClass(TQuvex200PageKind Kind, int Model) {
  switch (Kind) {
  case TQuvex200PageKind::RealTime: return TFrameQX2_RTMetering::staticMetaObject;
  case TQuvex200PageKind::DeviceInformation: return TFrameQX2_DeviceInfo::staticMetaObject;
  case TQuvex200PageKind::General: break;
  }
  // Any model other than kmQuvex240 gets the 220's page, here as in CreatePage.
  return Model == kmQuvex240 ? TFrameQX24_GeneralSettings::staticMetaObject
                             : TFrameQX22_GeneralSettings::staticMetaObject;
}

} // namespace

TFormQuvex200::TFormQuvex200(TFormDeviceLogic *AOwner) : TFormDeviceUI(AOwner) {}

// Unchecked cast: the owner has to be a TFormQuvex200Form.
TFormQuvex200Form &TFormQuvex200::Window() const { return static_cast<TFormQuvex200Form &>(*Owner()); }

void TFormQuvex200::BuildTrees() {
  AddNode(TreeViewData, nullptr, SQuvex200NodeRealTime, Quvex200Page::RealTime);
  AddNode(TreeViewData, nullptr, SQuvex200NodeDeviceInformation, Quvex200Page::DeviceInformation);
  AddNode(TreeViewSettings, nullptr, SQuvex200SectionGeneral, Quvex200Page::General);
}

TPageFrame *TFormQuvex200::CreatePage(int Index) {
  switch (Index) {
  case Quvex200Page::RealTime: return new TFrameQX2_RTMetering(this);
  case Quvex200Page::DeviceInformation: return new TFrameQX2_DeviceInfo(this);
  case Quvex200Page::General:
    // The index is the same for both models, so the trees need no model test and the difference is
    // settled here.
    if (Window().ModelIndex == kmQuvex240) return new TFrameQX24_GeneralSettings(this);
    return new TFrameQX22_GeneralSettings(this);
  default: return nullptr;
  }
}

void TFormQuvex200::PageActivated() {
  TFormDeviceUI::PageActivated();
  // The cast is to TFrameQX2_GeneralSettings, not to a model's own class, so one test serves both
  // General pages. Without a port the controls are not shown.
  if (auto *general = qobject_cast<TFrameQX2_GeneralSettings *>(CurrentPage); general && Window().Port)
    general->ShowPasswordControls();
}

void TFormQuvex200::ShowException(uint8_t FuncCode, int ExceptionCode) {
  ReportOverLimit(&Window(), FuncCode, ExceptionCode);
}

void TFormQuvex200::ShowCoils(uint16_t, const QVector<bool> &Values) {
  // With another page open the cast gives null and the relay states are dropped.
  if (auto *realTime = qobject_cast<TFrameQX2_RTMetering *>(CurrentPage)) realTime->ShowRelays(Values);
}

void TFormQuvex200::ShowDiscreteInputs(uint16_t, const QVector<bool> &Values) {
  if (auto *realTime = qobject_cast<TFrameQX2_RTMetering *>(CurrentPage)) realTime->ShowDiscreteInputs(Values);
}

void TFormQuvex200::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const int model = Window().ModelIndex;
  // The model is needed to identify the block, so it is read once and used again for the page
  // class.
  const auto block = Quvex200BlockOf(StartAddr, Values, model);
  if (!block || !CurrentPage) return;
  const auto route = std::find_if(kBlockPages.begin(), kBlockPages.end(),
                                  [&](const auto &entry) { return entry.first == *block; });
  // An Energy240 reply, for example, maps to RealTime and is dropped while the General page is
  // open.
  if (route == kBlockPages.end() || !PageClass(route->second, model).cast(CurrentPage)) return;
  // Neither branch hands Values to the page. The static cast below holds because the kinds left
  // are table pages; a new kind whose page is not a TTablePage needs a branch of its own.
  if (route->second == TQuvex200PageKind::General)
    CurrentPage->LoadFromData();
  else
    static_cast<TTablePage *>(CurrentPage)->ShowReadouts();
}
