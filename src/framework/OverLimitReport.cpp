#include "framework/OverLimitReport.h"

#include "framework/RegisterWords.h"
#include "platform/Dialogs.h"

bool IsOverLimitRefusal(uint8_t FuncCode, int ExceptionCode) {
  return FuncCode == kWriteMultipleRegisters && ExceptionCode == kExceptionServerDeviceFailure;
}

bool ReportOverLimit(QObject *Window, uint8_t FuncCode, int ExceptionCode) {
  if (!Window || !IsOverLimitRefusal(FuncCode, ExceptionCode)) return false;
  QMetaObject::invokeMethod(
      Window, [] { Dialogs().MessageBox(SParametersOverLimit, SCaptionConfirm, TMsgButtons::OK, TMsgIcon::Warning); },
      Qt::QueuedConnection);
  return true;
}
