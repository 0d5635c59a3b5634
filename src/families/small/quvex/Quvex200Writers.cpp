// The Quvex family's writers beyond its section and command rows
// (Quvex200Family.cpp): the setpoint and limit words of the general blocks,
// the energy presets and the password. Everything goes out as a request
// appended to the window's one-shot queue; a value is converted and checked
// before anything is queued.
#include "families/small/quvex/Quvex200Settings.h"
#include "families/small/quvex/cstQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"

#include "comm/frmPModbus.h"
#include "framework/SettingValues.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <limits>

namespace {

// An energy preset counts hundredths of a kWh.
constexpr double kEnergyScale = 100.0;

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

void TFormQuvex200Form::PresetEnergy(int Counter, const QString &Text) {
  QueuePreset(Counter, Quvex200PresetHundredths(SQuvexCaptionEnergy, Text));
}

void TFormQuvex200Form::QueuePreset(int Counter, qint64 Hundredths) {
  const bool quvex240 = ModelIndex == kmQuvex240;
  if (Counter < 0 || Counter >= (quvex240 ? kQuvex240EnergyCounters : 1)) return;
  const uint16_t start = quvex240 ? Quvex240EnergyRegister(Counter) : Quvex220EnergyRegister();
  RequestQueue << WriteRegistersHead(start, 2) + LongToHexText(Hundredths);
}

bool TFormQuvex200Form::AskPresetEnergy(int Counter, const QString &ShownText) {
  const QFont windowFont = font();
  // Negative values are valid: the counters are signed hundredths.
  const auto energy = AskScaledValue({SQuvex200EnergyPresetCaption,
                                      SQuvex200EnergyPresetPrompt,
                                      SQuvexCaptionEnergy,
                                      kEnergyScale,
                                      {double(std::numeric_limits<qint32>::min()) / kEnergyScale,
                                       double(std::numeric_limits<qint32>::max()) / kEnergyScale}},
                                     ShownText, &windowFont);
  if (!energy) return false;
  QueuePreset(Counter, *energy);
  return true;
}

void TFormQuvex200Form::ChangePassword(const QString &NewPassword) {
  // The write carries no address: the window stays where it is.
  RequestQueue << WriteRegistersText(kQuvex200GeneralStart, SettingWordsOf(Quvex200GeneralSettings(ModelIndex),
                                                                          Quvex200Field::General(&TQuvex200General::Password), NewPassword))
               << ReadText(TQuvex200Block::General);
  // The next write on a network connection asks for the new password.
  PasswordEntered = false;
}
