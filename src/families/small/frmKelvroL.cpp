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

constexpr int kAnyModel = -1;

// Where a register block goes: the page class that shows it, by start
// address, exact word count and, where it differs, the model.
struct TBlockRoute {
  uint16_t Start;
  int Words;
  int Model;
  const QMetaObject *Page;
};

const std::array<TBlockRoute, 18> &Routes() {
  static const std::array<TBlockRoute, 18> routes{{
      {0x0100, 13, kAnyModel, &TFrameYL_BaseSettings::staticMetaObject},
      {0x0130, 37, kAnyModel, &TFrameYL_Base::staticMetaObject},
      {0x0156, 10, kAnyModel, &TFrameYL_EnergyTHD::staticMetaObject},
      {0x0400, 6, kAnyModel, &TFrameYL_EnergyTHD::staticMetaObject},
      {0x0406, 73, kmKelvroPY, &TFrameYL_THD_V::staticMetaObject},
      {0x0406, 43, kmKelvroPJ, &TFrameYL_THD_V::staticMetaObject},
      {0x0430, 42, kAnyModel, &TFrameYL_THD_I::staticMetaObject},
      {0x044E, 72, kAnyModel, &TFrameYL_THD_I::staticMetaObject},
      {0x0460, 25, kAnyModel, &TFrameYL_MaxMin::staticMetaObject},
      {0x1000, 96, kAnyModel, &TFrameYLP_MaxMin::staticMetaObject},
      {0x0180, 4, kAnyModel, &TFrameYL_MeterInfo::staticMetaObject},
      {0x047C, 2, kAnyModel, &TFrameYL_MeterInfo::staticMetaObject},
      {0x0184, 6, kAnyModel, &TFrameYL_MeterInfo::staticMetaObject},
      {0xF000, 9, kmKelvroPY, &TFrameYL_MeterInfo::staticMetaObject},
      {0xF000, 10, kmKelvroPJ, &TFrameYL_MeterInfo::staticMetaObject},
      {0xF040, 16, kAnyModel, &TFrameYL_MeterInfo::staticMetaObject},
      {0xF100, 3, kAnyModel, &TFrameYL_MeterInfo::staticMetaObject},
      {0x03C0, 14, kAnyModel, &TFrameYL_OutputSettings::staticMetaObject},
  }};
  return routes;
}

template <class TPage> TPage *PageAs(TPageFrame *Page) { return qobject_cast<TPage *>(Page); }

} // namespace

TFormKelvroL::TFormKelvroL(TFormDeviceLogic *AOwner) : TFormDeviceUI(AOwner) {}

TFormKelvroLForm &TFormKelvroL::Window() const { return static_cast<TFormKelvroLForm &>(*Owner()); }

void TFormKelvroL::BuildTrees() {
  const bool py = Window().ModelIndex == kmKelvroPY;
  AddNode(TreeViewData, nullptr, SNodeRealTime, kpRealTime);
  AddNode(TreeViewData, nullptr, SNodeEnergyThd, kpEnergyThd);
  AddNode(TreeViewData, nullptr, SNodeVoltageSpectrum, kpVoltageSpectrum);
  AddNode(TreeViewData, nullptr, SNodeCurrentSpectrum, kpCurrentSpectrum);
  AddNode(TreeViewData, nullptr, py ? SNodeMaxMin : SNodeMaxMinPeak, kpMaxMin);
  AddNode(TreeViewData, nullptr, SNodeDeviceInformation, kpDeviceInformation);
  AddNode(TreeViewSettings, nullptr, SSectionGeneral, kpGeneral);
  AddNode(TreeViewSettings, nullptr, SSectionDigitalIO, kpDigitalIO);
  // Only a Kelvro-PY has digital outputs.
  if (!py) DeleteTreeNodes(TreeViewSettings, SSectionDigitalIO, false);
}

int TFormKelvroL::ReadingsPageOf(const QString &Text) {
  const std::array<std::pair<const QString *, int>, 7> pages{{{&SNodeRealTime, kpRealTime},
                                                              {&SNodeEnergyThd, kpEnergyThd},
                                                              {&SNodeVoltageSpectrum, kpVoltageSpectrum},
                                                              {&SNodeCurrentSpectrum, kpCurrentSpectrum},
                                                              {&SNodeMaxMinPeak, kpMaxMin},
                                                              {&SNodeMaxMin, kpMaxMin},
                                                              {&SNodeDeviceInformation, kpDeviceInformation}}};
  for (const auto &[text, page] : pages)
    if (Text == *text) return page;
  return -1;
}

int TFormKelvroL::SettingsPageOf(const QString &Text) {
  if (Text == SSectionGeneral) return kpGeneral;
  if (Text == SSectionDigitalIO) return kpDigitalIO;
  return -1;
}

void TFormKelvroL::TreeViewDataChange(QTreeWidgetItem *Node) {
  if (!Node) return;
  const int page = ReadingsPageOf(Node->text(0));
  if (page < 0) return;
  ShowPage(page);
  ShowNodePath(Node);
  Window().QueuePageReads();
}

void TFormKelvroL::TreeViewSettingsChange(QTreeWidgetItem *Node) {
  if (!Node) return;
  const int page = SettingsPageOf(Node->text(0));
  if (page < 0) return;
  ShowPage(page);
  ShowNodePath(Node);
  // A page opened after a failed write shows the values that failed, not the meter's.
  if (!Selecting) Window().QueuePageReads();
}

TPageFrame *TFormKelvroL::CreatePage(int Index) {
  switch (Index) {
  case kpRealTime: return new TFrameYL_Base(this);
  case kpEnergyThd: return new TFrameYL_EnergyTHD(this);
  case kpVoltageSpectrum: return new TFrameYL_THD_V(this);
  case kpCurrentSpectrum: return new TFrameYL_THD_I(this);
  case kpMaxMin:
    if (Window().ModelIndex == kmKelvroPY) return new TFrameYLP_MaxMin(this);
    return new TFrameYL_MaxMin(this);
  case kpDeviceInformation: return new TFrameYL_MeterInfo(this);
  case kpGeneral: return new TFrameYL_BaseSettings(this);
  case kpDigitalIO: return new TFrameYL_OutputSettings(this);
  default: return nullptr;
  }
}

void TFormKelvroL::AfterFirstShow() {
  TFormDeviceUI::AfterFirstShow();
  if (Polling()) Window().QueueConnectReads();
}

void TFormKelvroL::PageActivated() {
  TFormDeviceUI::PageActivated();
  ApplyWiringMode();
  if (auto *general = PageAs<TFrameYL_BaseSettings>(CurrentPage); general && Window().Port)
    general->ShowPasswordControls();
}

void TFormKelvroL::ShowDiscreteInputs(uint16_t, const QVector<bool> &Values) {
  if (auto *realTime = PageAs<TFrameYL_Base>(CurrentPage)) realTime->ShowDiscreteInputs(Values);
}

void TFormKelvroL::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const int model = Window().ModelIndex;
  for (const TBlockRoute &route : Routes()) {
    if (route.Start != StartAddr || route.Words != Values.size()) continue;
    if (route.Model != kAnyModel && route.Model != model) continue;
    const bool onShow = CurrentPage && route.Page->cast(CurrentPage);
    if (StartAddr == kKelvroLSettingsStart) {
      if (onShow) CurrentPage->LoadFromData();
      // The wiring may have changed: the real-time page follows at once.
      ApplyWiringMode();
    } else if (onShow) {
      CurrentPage->ShowRegisters(StartAddr, Values);
    }
    return;
  }
}

void TFormKelvroL::ApplyWiringMode() {
  auto *realTime = PageAs<TFrameYL_Base>(CurrentPage);
  if (!realTime) return;
  const bool lineLine = Window().LineLineWiring;
  for (const QString &name : TFrameYL_Base::PhaseToNeutralValues())
    if (QWidget *value = realTime->Control(name)) value->setEnabled(!lineLine);
}
