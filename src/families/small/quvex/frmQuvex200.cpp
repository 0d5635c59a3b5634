#include "families/small/quvex/frmQuvex200.h"

#include "families/small/quvex/frmQX2_RTMetering.h"
#include "framework/OverLimitReport.h"

TFormQuvex200::TFormQuvex200(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}

void TFormQuvex200::ShowException(uint8_t FuncCode, int ExceptionCode) {
  ReportOverLimit(&Window(), FuncCode, ExceptionCode);
}
