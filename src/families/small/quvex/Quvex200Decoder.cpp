// The Quvex family's decoding of a block the base named and kept: into the
// settings mirror and, while a logging cycle is pending, the logging arrays;
// the base then hands it on to the UI frame.
#include "families/small/quvex/Quvex200Settings.h"
#include "families/small/quvex/frmQuvex200Form.h"


void TFormQuvex200Form::DecodeBlock(TQuvex200Block Which, const QVector<uint16_t> &Values) {
  switch (Which) {
  case TQuvex200Block::General: DecodeGeneral(Values); break;
  case TQuvex200Block::VoltageSensor: WordsToSettings(Quvex220VoltageSensorSettings(), Values, *this); break;
  case TQuvex200Block::AnalogOutput: DecodeAnalogOutput(Values); break;
  case TQuvex200Block::Readings: LogReadings(Values); break;
  case TQuvex200Block::Energy220:
  case TQuvex200Block::Energy240:
    // The 220's one counter is slot 0; its other slots stay 0.
    LogCategory(liEnergy, lcEnergy, int(Values.size() / 2), [&](int i) {
      return Quvex200LoggedValue(Quvex200Format::FormatEnergyReg(Values, 2 * i));
    });
    break;
  case TQuvex200Block::Identity: CheckIdentity(Values); break;
  default: break;
  }
}

void TFormQuvex200Form::DecodeGeneral(const QVector<uint16_t> &Values) {
  WordsToSettings(Quvex200GeneralSettings(ModelIndex), Values, *this);
  KeepDevicePassword(General.Password);
}

void TFormQuvex200Form::DecodeAnalogOutput(const QVector<uint16_t> &Values) {
  AOTypeCode = Values[kQuvex200AOTypeWord];
  SensorCode = Values[Quvex200SensorCodeWord(ModelIndex)];
}

void TFormQuvex200Form::LogReadings(const QVector<uint16_t> &Values) {
  if (!Logs(liRealTime)) return;
  using namespace Quvex200Format;
  const TQuvex200ReadingWords &words = Quvex200ReadingWords(ModelIndex);
  // The shown texts parsed back: a log keeps the precision of the page, and
  // a NaN reading stays NaN (an empty field).
  QVector<double> &log = LogValues[lcRealTime];
  log[0] = Quvex200LoggedValue(ReadingText(TQuantityKind::Voltage, Values, words.Voltage));
  log[1] = Quvex200LoggedValue(ReadingText(TQuantityKind::Current, Values, words.Current));
  log[2] = Quvex200LoggedValue(ReadingText(TQuantityKind::ActivePower, Values, words.Power));
  CategoryReceived[lcRealTime] = true;
}

void TFormQuvex200Form::CheckIdentity(const QVector<uint16_t> &Values) {
  const QString identity = Quvex200IdentityText(Values);
  IdentityVerdict(Quvex200ModelAccepts(ModelIndex, identity), identity.left(4));
}
