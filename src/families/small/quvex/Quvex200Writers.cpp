// The Quvex family's writers and commands. Everything goes out as a request
// appended to the window's one-shot queue. Every value is converted and
// checked against its register before anything is queued, so a writer
// either queues all of its requests or none.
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

bool TFormQuvex200Form::WriteGeneralSection220() {
  namespace W = Quvex220GeneralWord;
  const int address = TextToInt(Address);
  if (address < kFirstDeviceAddress || address > kLastDeviceAddress) {
    ShowPrompt(SQuvex200InvalidDeviceAddress, TMsgIcon::Information);
    return false;
  }
  // On a network connection the page shows no password: the meter's own goes back.
  const QString &password = Port && Port->IsNetwork ? DevicePassword : Password;
  QVector<uint16_t> words = SettingsToWords(Quvex220GeneralSettings(), *this, {{&TFormQuvex200Form::Password, password}});
  PutPair(words, W::AlarmSetpoint, Quvex200SetpointWords(SQuvexCaptionAlarmSetpoint, AlarmItems, AlarmSetpoint));
  PutPair(words, W::LowLimit, Quvex200LimitWords(SQuvexCaptionLowLimit, AOObject, LowLimit));
  PutPair(words, W::HighLimit, Quvex200LimitWords(SQuvexCaptionHighLimit, AOObject, HighLimit));
  const QVector<uint16_t> sensor = SettingsToWords(Quvex220VoltageSensorSettings(), *this);
  // The address and baud rate go first: the window moves when the meter acknowledges them.
  RequestQueue << WriteRegistersText(kQuvex200GeneralStart, words.mid(0, W::FirstWriteWords))
               << WriteRegistersText(kQuvex200GeneralStart + W::FirstWriteWords,
                                     words.mid(W::FirstWriteWords, W::SecondWriteWords))
               << ReadText(TQuvex200Block::General)
               << WriteRegistersText(Quvex220VoltageSensorRegister(), sensor)
               << ReadText(TQuvex200Block::VoltageSensor);
  return true;
}

bool TFormQuvex200Form::WriteGeneralSection240() {
  namespace W = Quvex240GeneralWord;
  const int address = TextToInt(Address);
  if (address < kFirstDeviceAddress || address > kLastDeviceAddress) {
    ShowPrompt(SQuvex200InvalidDeviceAddress, TMsgIcon::Information);
    return false;
  }
  const QString &password = Port && Port->IsNetwork ? DevicePassword : Password;
  QVector<uint16_t> words = SettingsToWords(Quvex240GeneralSettings(), *this, {{&TFormQuvex200Form::Password, password}});
  PutPair(words, W::RO1AlarmSetpoint,
          Quvex200SetpointWords(SQuvexCaptionRO1AlarmSetpoint, RO1AlarmVar, RO1AlarmSetpoint));
  PutPair(words, W::RO2AlarmSetpoint,
          Quvex200SetpointWords(SQuvexCaptionRO2AlarmSetpoint, RO2AlarmVar, RO2AlarmSetpoint));
  RequestQueue << WriteRegistersText(kQuvex200GeneralStart, words.mid(0, W::FirstWriteWords))
               << WriteRegistersText(kQuvex200GeneralStart + W::FirstWriteWords,
                                     words.mid(W::FirstWriteWords, W::SecondWriteWords))
               << ReadText(TQuvex200Block::General);
  return true;
}

QString TFormQuvex200Form::CommandRequest(TQuvex200Command Command) const {
  const auto clear = [](uint16_t Register) { return WriteRegistersText(Register, {kQuvex240ClearValue}); };
  switch (Command) {
  case TQuvex200Command::Relay1On: return WriteCoilText(0, true);
  case TQuvex200Command::Relay1Off: return WriteCoilText(0, false);
  case TQuvex200Command::Relay2On: return WriteCoilText(1, true);
  case TQuvex200Command::Relay2Off: return WriteCoilText(1, false);
  case TQuvex200Command::ClearEnergy:
    // The 220 clears its one counter by writing 0 to it.
    return ModelIndex == kmQuvex240 ? clear(kQuvex240ClearEnergyRegister)
                                    : WriteRegistersText(Quvex220EnergyRegister(), {0, 0});
  case TQuvex200Command::ClearDeviceRunTime:
    return ModelIndex == kmQuvex240 ? clear(kQuvex240ClearDeviceRunTimeRegister) : QString();
  case TQuvex200Command::ClearLoadRunTime:
    return ModelIndex == kmQuvex240 ? clear(kQuvex240ClearLoadRunTimeRegister) : QString();
  }
  return QString();
}

void TFormQuvex200Form::RunCommand(TQuvex200Command Command) {
  const QString request = CommandRequest(Command);
  if (!request.isEmpty()) RequestQueue << request;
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
                                                                          &TFormQuvex200Form::Password, NewPassword))
               << ReadText(TQuvex200Block::General);
  // The next write on a network connection asks for the new password.
  PasswordEntered = false;
}
