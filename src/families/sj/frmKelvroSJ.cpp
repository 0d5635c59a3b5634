#include "families/sj/frmKelvroSJ.h"

#include "families/common/LineNeutralLabels.h"
#include "families/tou/TouFaultReport.h"
#include "families/tou/TouTables.h"
#include "framework/OverLimitReport.h"
#include "framework/PageControls.h"
#include "framework/PageFrame.h"

TFormKelvroSJ::TFormKelvroSJ(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}

void TFormKelvroSJ::PageActivated() {
  TFamilyUI::PageActivated();
  ApplyWiringMode();
}

void TFormKelvroSJ::ShowException(uint8_t FuncCode, int ExceptionCode) {
  ReportOverLimit(&Window(), FuncCode, ExceptionCode);
}

void TFormKelvroSJ::ShowDiscreteInputs(uint16_t, const QVector<bool> &Values) {
  if (!CurrentPage || PageIndex() != KelvroSJPage::DigitalIO) return;
  ShowOnOffLabels(CurrentPage, QStringLiteral("LabelDI%1"), kKelvroSJDigitalInputs, Values);
}

void TFormKelvroSJ::ApplyWiringMode() {
  if (!CurrentPage || PageIndex() != KelvroSJPage::Base) return;
  // The SJ page has every one of them, the SG page its per-phase powers.
  const bool lineLine = Window().LineLineWiring;
  for (const QString &name : LineNeutralLabels())
    if (auto *value = CurrentPage->findChild<QWidget *>(name)) value->setEnabled(!lineLine);
}

void TFormKelvroSJ::BlockShown(TKelvroSJBlock Which) {
  if (Which == TKelvroSJBlock::General) ApplyWiringMode();
}

void TFormKelvroSJ::TouParametersShown() {
  const QVector<uint16_t> &words = Window().Block(TKelvroSJBlock::TouParameters);
  if (CurrentPage && PageIndex() == KelvroSJPage::TOUSettings && words.size() > kTouFaultWord)
    ReportTouFault(&Window(), words[kTouFaultWord]);
}
