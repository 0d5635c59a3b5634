#include "framework/OverLimitReport.h"

#include "framework/RegisterWords.h"
#include "framework/ReplyMessage.h"

bool IsOverLimitRefusal(uint8_t FuncCode, int ExceptionCode) {
  return FuncCode == kWriteMultipleRegisters && ExceptionCode == kExceptionServerDeviceFailure;
}

bool ReportOverLimit(QObject *Window, uint8_t FuncCode, int ExceptionCode) {
  if (!Window || !IsOverLimitRefusal(FuncCode, ExceptionCode)) return false;
  ShowAfterReply(Window, SParametersOverLimit, SCaptionConfirm, TMsgIcon::Warning);
  return true;
}
