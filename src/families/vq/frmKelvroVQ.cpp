#include "families/vq/frmKelvroVQ.h"

#include "families/tou/TouFaultReport.h"
#include "families/tou/TouTables.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmYQ_Base.h"
#include "families/vq/frmYQ_PhaseAngle.h"
#include "framework/OverLimitReport.h"
#include "framework/PageFrame.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

using B = TKelvroVQBlock;
namespace P = KelvroVQPage;
const QString kFirmwareNetModule2 = QStringLiteral("2.01");


QTreeWidgetItem *FindNode(QTreeWidget *Tree, const QString &Text) {
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    if ((*it)->text(0) == Text) return *it;
  return nullptr;
}

} // namespace

// The frame's block effects; the pages' routes are the page rows of the
// declaration. (A data-log header sets the list target as the window decodes it.)
const std::vector<TFormKelvroVQ::TBlockEffect> &TFormKelvroVQ::BlockEffects() {
  static const std::vector<TBlockEffect> effects{
      {B::Identity, kAllModels, &TFormKelvroVQ::IdentityShown},
      {B::General, kAllModels, &TFormKelvroVQ::ApplyWiringMode},
      {B::TouParameters, OnlyModel(vqVQT), &TFormKelvroVQ::TouParametersShown},
      {B::Status, kAllModels, &TFormKelvroVQ::EnableModuleGroups},
  };
  return effects;
}

TFormKelvroVQ::TFormKelvroVQ(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}

void TFormKelvroVQ::BuildTrees() {
  TFamilyUI::BuildTrees();
  FollowNetModule2Firmware();
}

void TFormKelvroVQ::PageActivated() {
  TFamilyUI::PageActivated();
  ApplyWiringMode();
  EnableModuleGroups();
}

void TFormKelvroVQ::ShowException(uint8_t FuncCode, int ExceptionCode) {
  ReportOverLimit(&Window(), FuncCode, ExceptionCode);
}

void TFormKelvroVQ::ApplyWiringMode() {
  if (!CurrentPage) return;
  const bool lineLine = Window().LineLineWiring;
  if (PageIndex() == P::Base) {
    for (const QString &name : TFrameYQ_Base::LineNeutralValues())
      if (auto *value = CurrentPage->findChild<QWidget *>(name)) value->setEnabled(!lineLine);
  } else if (PageIndex() == P::PhaseAngle) {
    if (auto *ln = CurrentPage->findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLN"))) ln->setVisible(!lineLine);
    if (auto *ll = CurrentPage->findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLL"))) ll->setVisible(lineLine);
    // The diagram draws the phasors of the wiring too.
    if (auto *angles = qobject_cast<TFrameYQ_PhaseAngle *>(CurrentPage)) angles->ShowAngles();
  }
}

void TFormKelvroVQ::FollowNetModule2Firmware() {
  const QString &firmware = Window().FirmwareVersion;
  if (firmware.isEmpty()) return;
  QTreeWidgetItem *netModule2 = FindNode(TreeViewSettings, SKelvroVQSectionNetModule2);
  if (firmware < kFirmwareNetModule2) {
    delete netModule2;
    return;
  }
  QTreeWidgetItem *netModule = FindNode(TreeViewSettings, SKelvroVQSectionNetModule);
  if (netModule2 || !netModule) return;
  QTreeWidgetItem *parent = netModule->parent();
  const int at = parent ? parent->indexOfChild(netModule) : TreeViewSettings->indexOfTopLevelItem(netModule);
  InsertNode(TreeViewSettings, parent, at + 1, SKelvroVQSectionNetModule2, P::NetModuleSettings2);
}

void TFormKelvroVQ::BlockShown(TKelvroVQBlock Which) {
  for (const TBlockEffect &effect : BlockEffects())
    if (effect.Block == Which && HasModel(effect.Models, Window().ModelIndex)) (this->*effect.Effect)();
}

void TFormKelvroVQ::IdentityShown() {
  FollowNetModule2Firmware();
  if (auto *base = qobject_cast<TFrameYQ_Base *>(CurrentPage)) base->ShowFirmwareRows();
  Window().ReactivatePage();
}

void TFormKelvroVQ::TouParametersShown() {
  const QVector<uint16_t> &words = Window().Block(B::TouParameters);
  if (CurrentPage && PageIndex() == P::TOUSettings && words.size() > kTouFaultWord)
    ReportTouFault(&Window(), words[kTouFaultWord]);
}
