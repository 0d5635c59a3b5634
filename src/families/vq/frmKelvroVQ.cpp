#include "families/vq/frmKelvroVQ.h"

#include "families/tou/TouFaultReport.h"
#include "families/tou/TouTables.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmYQ_Base.h"
#include "framework/OverLimitReport.h"
#include "framework/PageFrame.h"

#include <QTreeWidget>

namespace {

using B = TKelvroVQBlock;
namespace P = KelvroVQPage;
const QString kFirmwareNetModule2 = QStringLiteral("2.01");

// The path of a section's node in the Settings tree.
QString MeterSectionPath(const QString &Section) { return SKelvroVQNodePowerMeter + QStringLiteral(" > ") + Section; }

} // namespace

TFormKelvroVQ::TFormKelvroVQ(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}

void TFormKelvroVQ::BuildTrees() {
  TFamilyUI::BuildTrees();
  FollowNetModule2Firmware();
}

void TFormKelvroVQ::ShowException(uint8_t FuncCode, int ExceptionCode) {
  ReportOverLimit(&Window(), FuncCode, ExceptionCode);
}

void TFormKelvroVQ::FollowNetModule2Firmware() {
  const QString &firmware = Window().FirmwareVersion;
  if (firmware.isEmpty()) return;
  QTreeWidgetItem *netModule2 = FindNodeByPath(TreeViewSettings, MeterSectionPath(SKelvroVQSectionNetModule2));
  if (firmware < kFirmwareNetModule2) {
    delete netModule2;
    return;
  }
  QTreeWidgetItem *netModule = FindNodeByPath(TreeViewSettings, MeterSectionPath(SKelvroVQSectionNetModule));
  if (netModule2 || !netModule) return;
  QTreeWidgetItem *parent = netModule->parent();
  const int at = parent ? parent->indexOfChild(netModule) : TreeViewSettings->indexOfTopLevelItem(netModule);
  InsertNode(TreeViewSettings, parent, at + 1, SKelvroVQSectionNetModule2, P::NetModuleSettings2);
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
