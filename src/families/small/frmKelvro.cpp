/*
 * Builds the two navigation trees and their pages, and carries the window's replies to the page on
 * show. A register reply is first identified as a block, then looked up in a routing table that
 * gives the pages taking it and the way they take it; coils and discrete inputs go straight to the
 * digital I/O page. A reply meant for another page changes no controls. The wiring mode is held by
 * the window, and is applied again when a page is activated and after a general block arrives.
 */
#include "families/small/frmKelvro.h"

#include "families/small/cstKelvro.h"
#include "families/small/frmKelvroForm.h"
#include "families/small/frmYB_AlarmSettings.h"
#include "families/small/frmYB_Base.h"
#include "families/small/frmYB_BaseSettings.h"
#include "families/small/frmYB_MaxMin.h"
#include "families/small/frmYB_MeterInfo.h"
#include "families/small/frmYB_THD.h"
#include "framework/PageControls.h"
#include "framework/PageFrame.h"
#include "framework/RegisterWords.h"

#include <QTreeWidget>

#include <algorithm>
#include <array>

namespace {

using B = TKelvroBlock;

// What the page on show does with a block it takes.
enum class TRouteAction {
  Show,         // the page fills its controls from the block
  LoadSettings, // a settings page shows the window's fields, decoded from the block
  PhaseAngles,  // the angles go into the window, then the page redraws
};

// The pages that take each block (no page: -1), and how.
struct TBlockRoute {
  B Block;
  std::array<int, 2> Pages;
  // The default lets a plain row leave the action out; a row names one where the page needs more
  // than its own ShowRegisters.
  TRouteAction Action = TRouteAction::Show;
};

// ShowRegisters takes the first row whose Block matches, so a block belongs here once, with its
// second page in Pages. A voltage-harmonics reply finds {VoltageSpectrum, Thd} and is shown on
// whichever of the two is open. A block without a row is ignored.
const std::array<TBlockRoute, 15> &BlockRoutes() {
  using namespace KelvroPage;
  // The array size must equal the number of rows: an extra row does not compile, but a missing one
  // leaves a zero-filled entry at the end that the search still visits.
  static const std::array<TBlockRoute, 15> routes{{
      {B::General, {General, -1}, TRouteAction::LoadSettings},
      {B::DemandWindow, {General, -1}, TRouteAction::LoadSettings},
      {B::RealTime, {RealTime, -1}},
      {B::Energy, {Energy, -1}},
      {B::Thd, {Thd, -1}},
      {B::VoltageHarmonics, {VoltageSpectrum, Thd}},
      {B::CurrentHarmonics, {CurrentSpectrum, Thd}},
      {B::Maxima, {MaxMin, -1}},
      {B::Minima, {MaxMin, -1}},
      {B::Clock, {DeviceInformation, -1}},
      {B::AlarmSettings, {Alarm, -1}, TRouteAction::LoadSettings},
      {B::AlarmLog, {AlarmLog, -1}},
      {B::PhaseAngles, {PhaseAngles, -1}, TRouteAction::PhaseAngles},
      {B::Identity, {DeviceInformation, -1}},
      {B::DefaultFrequency, {DeviceInformation, -1}},
  }};
  return routes;
}

// The real-time values that mean nothing on a "2LL" wiring.
const QStringList &PhaseToNeutralValues() {
  // Each text must equal the object name of a control on the real-time page, because
  // ApplyWiringMode looks the controls up by name and passes over a name it does not find.
  static const QStringList names{
      QStringLiteral("LabelVa"),  QStringLiteral("LabelVb"),  QStringLiteral("LabelVc"),  QStringLiteral("LabelVnavg"),
      QStringLiteral("LabelPa"),  QStringLiteral("LabelPb"),  QStringLiteral("LabelPc"),  QStringLiteral("LabelQa"),
      QStringLiteral("LabelQb"),  QStringLiteral("LabelQc"),  QStringLiteral("LabelSa"),  QStringLiteral("LabelSb"),
      QStringLiteral("LabelSc"),  QStringLiteral("LabelPFa"), QStringLiteral("LabelPFb"), QStringLiteral("LabelPFc"),
      QStringLiteral("LabelIn")};
  return names;
}

} // namespace

TFormKelvro::TFormKelvro(TFormDeviceLogic *AOwner) : TFormDeviceUI(AOwner) {}

// The cast is unchecked, so this frame must be owned by a TFormKelvroForm although the constructor
// accepts the base type.
TFormKelvroForm &TFormKelvro::Window() const { return static_cast<TFormKelvroForm &>(*Owner()); }

// Hands out the very list ApplyWiringMode walks, so the two cannot drift apart; the reference
// stays valid because the list is a function-local static.
const QStringList &TFormKelvro::LineLineDisabledValues() { return PhaseToNeutralValues(); }

void TFormKelvro::BuildTrees() {
  using namespace KelvroPage;
  AddNode(TreeViewData, nullptr, SKelvroNodeRealTime, RealTime);
  AddNode(TreeViewData, nullptr, SKelvroNodeDigitalIO, DigitalIO);
  AddNode(TreeViewData, nullptr, SKelvroNodeEnergy, Energy);
  // "Harmonics" only groups its children: selecting it opens no page.
  QTreeWidgetItem *harmonics = AddNode(TreeViewData, nullptr, SKelvroNodeHarmonics);
  AddNode(TreeViewData, harmonics, SKelvroNodeThd, Thd);
  AddNode(TreeViewData, harmonics, SKelvroNodeVoltageSpectrum, VoltageSpectrum);
  AddNode(TreeViewData, harmonics, SKelvroNodeCurrentSpectrum, CurrentSpectrum);
  AddNode(TreeViewData, nullptr, SKelvroNodePhaseAngles, PhaseAngles);
  AddNode(TreeViewData, nullptr, SKelvroNodeMaxMin, MaxMin);
  AddNode(TreeViewData, nullptr, SKelvroNodeAlarmLog, AlarmLog);
  AddNode(TreeViewData, nullptr, SKelvroNodeDeviceInformation, DeviceInformation);
  AddNode(TreeViewSettings, nullptr, SKelvroSectionGeneral, General);
  AddNode(TreeViewSettings, nullptr, SKelvroSectionAlarm, Alarm);
  // Both trees are built in full and then cut back, so a node that just the Kelvro+ has needs a
  // removal below as well as its AddNode above.
  if (Window().ModelIndex == kmKelvroPlus) return;
  // A Kelvro has no spectra, max/min or alarm records.
  DeleteTreeNodes(TreeViewData, SKelvroNodesSpectrum, false);
  DeleteTreeNodes(TreeViewData, SKelvroNodeMaxMin, false);
  DeleteTreeNodes(TreeViewData, SKelvroNodeAlarmLog, false);
  DeleteTreeNodes(TreeViewSettings, SKelvroSectionAlarm, false);
}

// The indexes are those BuildTrees gives to the nodes: a new node needs a case here, and a row in
// BlockRoutes if it shows registers. An unknown index gives null.
TPageFrame *TFormKelvro::CreatePage(int Index) {
  switch (Index) {
  case KelvroPage::RealTime: return new TFrameYB_Base(this);
  case KelvroPage::DigitalIO: return new TFrameYB_DIDO(this);
  case KelvroPage::Energy: return new TFrameYB_RTEnergy(this);
  case KelvroPage::Thd: return new TFrameYB_THD_total(this);
  case KelvroPage::VoltageSpectrum: return new TFrameYB_THD_V(this);
  case KelvroPage::CurrentSpectrum: return new TFrameYB_THD_I(this);
  case KelvroPage::PhaseAngles: return new TFrameYB_PhaseAngle(this);
  case KelvroPage::MaxMin: return new TFrameYB_MaxMin(this);
  case KelvroPage::AlarmLog: return new TFrameYB_Alarm(this);
  case KelvroPage::DeviceInformation: return new TFrameYB_MeterInfo(this);
  case KelvroPage::General: return new TFrameYB_BaseSettings(this);
  case KelvroPage::Alarm: return new TFrameYB_AlarmSettings(this);
  default: return nullptr;
  }
}

void TFormKelvro::PageActivated() {
  TFormDeviceUI::PageActivated();
  // A page that has just opened does not know the wiring yet, and the next general block may be a
  // long way off, so the mode is applied from the window's stored flag.
  ApplyWiringMode();
  if (auto *general = qobject_cast<TFrameYB_BaseSettings *>(CurrentPage); general && Window().Port)
    general->ShowPasswordControls();
}

// The start address is ignored and the values go on unshifted, so the first value belongs to the
// first label. The index test comes first because the labels sit on the digital I/O page.
void TFormKelvro::ShowCoils(uint16_t, const QVector<bool> &Values) {
  if (PageIndex() != KelvroPage::DigitalIO) return;
  ShowOnOffLabels(CurrentPage, QStringLiteral("LabelDO%1"), 2, Values);
}

void TFormKelvro::ShowDiscreteInputs(uint16_t, const QVector<bool> &Values) {
  if (PageIndex() != KelvroPage::DigitalIO) return;
  ShowOnOffLabels(CurrentPage, QStringLiteral("LabelDI%1"), 4, Values);
}

void TFormKelvro::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  TFormKelvroForm &window = Window();
  // The model takes part in identifying the block, along with the address and the values; a reply
  // that matches none is left alone.
  const auto block = KelvroBlockOf(StartAddr, Values, window.ModelIndex);
  if (!block) return;
  const auto route = std::find_if(BlockRoutes().begin(), BlockRoutes().end(),
                                  [&](const TBlockRoute &entry) { return entry.Block == *block; });
  if (route == BlockRoutes().end()) return;
  // One page exists at a time: the page of the index on show is of its class.
  const bool onShow =
      CurrentPage && std::find(route->Pages.begin(), route->Pages.end(), PageIndex()) != route->Pages.end();
  if (onShow) {
    switch (route->Action) {
    // No values are passed: the page reads the window's fields, so the window must have decoded
    // the block before this call.
    case TRouteAction::LoadSettings: CurrentPage->LoadFromData(); break;
    case TRouteAction::PhaseAngles:
      // The diagram draws from the window's angles: they are in place before it repaints.
      for (int i = 0; i < kKelvroPhaseAngles; ++i) window.PhaseAngles[size_t(i)] = SignedWord(Values[i]);
      window.PhaseAnglesValid = true;
      CurrentPage->ShowRegisters(StartAddr, Values);
      break;
    case TRouteAction::Show: CurrentPage->ShowRegisters(StartAddr, Values); break;
    }
  }
  // The wiring may have changed: the page on show follows at once.
  if (*block == B::General) ApplyWiringMode();
}

// Sets both states outright instead of toggling, so it can run any number of times, and a change
// back from "2LL" enables the values again.
void TFormKelvro::ApplyWiringMode() {
  if (!CurrentPage) return;
  const bool lineLine = Window().LineLineWiring;
  if (PageIndex() == KelvroPage::RealTime) {
    for (const QString &name : PhaseToNeutralValues())
      if (auto *value = CurrentPage->findChild<QWidget *>(name)) value->setEnabled(!lineLine);
  } else if (auto *angles = qobject_cast<TFrameYB_PhaseAngle *>(CurrentPage)) {
    // The two panels take opposite states: with LineLineWiring true the LN panel is hidden and the
    // LL panel shown, otherwise the reverse.
    if (auto *ln = angles->findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLN"))) ln->setVisible(!lineLine);
    if (auto *ll = angles->findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLL"))) ll->setVisible(lineLine);
    // The diagram draws the phasors of the wiring.
    angles->ShowAngles();
  }
}
