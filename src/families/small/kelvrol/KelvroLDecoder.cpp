// The -L family's decoding of a block the base named and kept: into the
// settings mirror, the ratios and, while a logging cycle is pending, the
// logging arrays; the base then hands it on to the UI frame.
#include "families/small/kelvrol/KelvroLSettings.h"
#include "families/small/kelvrol/cstKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"

#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <QMetaObject>

void TFormKelvroLForm::DecodeBlock(TKelvroLBlock Which, const QVector<uint16_t> &Values) {
  switch (Which) {
  case TKelvroLBlock::Settings: DecodeSettings(Values); break;
  case TKelvroLBlock::DigitalIO: DecodeDigitalIO(Values); break;
  case TKelvroLBlock::RealTime:
  case TKelvroLBlock::Energy:
  case TKelvroLBlock::Thd: LogBlock(Which, Values); break;
  case TKelvroLBlock::VoltageHarmonics: LogSpectrum(lcVHS, Values); break;
  case TKelvroLBlock::CurrentHarmonics: LogSpectrum(lcIHS, Values); break;
  case TKelvroLBlock::Identity: CheckIdentity(Values); break;
  default: break;
  }
}

void TFormKelvroLForm::DecodeSettings(const QVector<uint16_t> &Values) {
  namespace W = KelvroLSettingsWord;
  LineLineWiring = Values[W::VoltageWiring] == kVoltageWiring2LL;
  SetRatios(Values, kKelvroLRatioWords);
  WordsToSettings(KelvroLGeneralSettings(), Values, *this);
  KeepDevicePassword(General.Password);
}

void TFormKelvroLForm::DecodeDigitalIO(const QVector<uint16_t> &Values) {
  WordsToSettings(KelvroLDigitalIOSettings(), Values, *this);
}

void TFormKelvroLForm::LogBlock(TKelvroLBlock Which, const QVector<uint16_t> &Values) {
  const auto words = [&](const auto &Words) {
    return [&](int i) { return LoggedValue(*KelvroLRealTimeKinds[size_t(Words[size_t(i)])], Values[Words[size_t(i)]]); };
  };
  switch (Which) {
  case TKelvroLBlock::RealTime:
    LogCategory(liRealTime, lcRealTime, int(KelvroLRealTimeLogWords.size()), words(KelvroLRealTimeLogWords));
    LogCategory(liDemand, lcDemand, int(KelvroLDemandLogWords.size()), words(KelvroLDemandLogWords));
    break;
  case TKelvroLBlock::Energy:
    LogCategory(liEnergy, lcEnergy, kKelvroLEnergyCounters,
                [&](int i) { return LoggedValue(KelvroLEnergyKinds[size_t(i)], DWordAt(Values, 2 * i)); });
    break;
  default:
    LogCategory(liTHD, lcTHD, kKelvroLThdValues, [&](int i) { return LoggedValue(TQuantityKind::HarmonicPercent, Values[i]); });
    break;
  }
}

void TFormKelvroLForm::LogSpectrum(int Category, const QVector<uint16_t> &Values) {
  if (!Logs(liSpectrum)) return;
  // The arrays hold orders 2 to 25 a phase; a Kelvro-PJ reads 2 to 15 and
  // leaves the rest of each phase at 0.
  const int orders = KelvroLHarmonicOrders(ModelIndex);
  for (int phase = 0; phase < kKelvroLPhases; ++phase)
    for (int k = 0; k < orders; ++k)
      LogValues[Category][phase * kKelvroLLogOrders + k] = Values[phase * orders + k] / 100.0;
  CategoryReceived[Category] = true;
}

void TFormKelvroLForm::CheckIdentity(const QVector<uint16_t> &Values) {
  const QString code = RegisterCharacters(Values, 0, kKelvroLTypeCodeLength);
  IdentityVerdict(code.startsWith(KelvroLTypeCodePrefix(ModelIndex)), code);
}
