// The Quvex family's writers beyond its declaration's rows
// (Quvex200Family.cpp): the setpoint and limit words of the general blocks.
// A value is converted and
// checked before anything is queued.
#include "families/small/quvex/Quvex200Settings.h"
#include "families/small/quvex/cstQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"

#include "framework/SettingValues.h"

namespace {

void PutPair(QVector<uint16_t> &Words, int Index, const TWordPair &Pair) {
  Words[Index] = Pair[0];
  Words[Index + 1] = Pair[1];
}

} // namespace

void Quvex220GeneralWords(const TFormQuvex200Form &Window, QVector<uint16_t> &Words) {
  namespace W = Quvex220GeneralWord;
  PutPair(Words, W::AlarmSetpoint,
          Quvex200SetpointWords(SQuvexCaptionAlarmSetpoint, Window.General.AlarmItems, Window.General.AlarmSetpoint));
  PutPair(Words, W::LowLimit, Quvex200LimitWords(SQuvexCaptionLowLimit, Window.General.AOObject, Window.General.LowLimit));
  PutPair(Words, W::HighLimit, Quvex200LimitWords(SQuvexCaptionHighLimit, Window.General.AOObject, Window.General.HighLimit));
}

void Quvex240GeneralWords(const TFormQuvex200Form &Window, QVector<uint16_t> &Words) {
  namespace W = Quvex240GeneralWord;
  PutPair(Words, W::RO1AlarmSetpoint,
          Quvex200SetpointWords(SQuvexCaptionRO1AlarmSetpoint, Window.General.RO1AlarmVar, Window.General.RO1AlarmSetpoint));
  PutPair(Words, W::RO2AlarmSetpoint,
          Quvex200SetpointWords(SQuvexCaptionRO2AlarmSetpoint, Window.General.RO2AlarmVar, Window.General.RO2AlarmSetpoint));
}
