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
  case TKelvroLBlock::RealTime: LogRealTime(Values); break;
  case TKelvroLBlock::Energy: LogEnergy(Values); break;
  case TKelvroLBlock::Thd: LogThd(Values); break;
  case TKelvroLBlock::VoltageHarmonics: LogSpectrum(lcVHS, Values); break;
  case TKelvroLBlock::CurrentHarmonics: LogSpectrum(lcIHS, Values); break;
  case TKelvroLBlock::Identity: CheckIdentity(Values); break;
  default: break;
  }
}

void TFormKelvroLForm::DecodeSettings(const QVector<uint16_t> &Values) {
  namespace W = KelvroLSettingsWord;
  LineLineWiring = Values[W::VoltageWiring] == kVoltageWiring2LL;
  SetPtRatio(DWordAt(Values, W::PT1High) / 10.0, Values[W::PT2] / 10.0);
  SetCtRatio(Values[W::CT1], Values[W::CT2]);
  WordsToSettings(KelvroLGeneralSettings(), Values, *this);
  KeepDevicePassword(General.Password);
}

void TFormKelvroLForm::DecodeDigitalIO(const QVector<uint16_t> &Values) {
  WordsToSettings(KelvroLDigitalIOSettings(), Values, *this);
}

double TFormKelvroLForm::LogValue(TKelvroLKind Kind, uint32_t Raw) const {
  // The display text parsed back: a log keeps the precision of the page.
  return TextToFloat(KelvroLValueText(Kind, Raw, Ratios()));
}

void TFormKelvroLForm::LogRealTime(const QVector<uint16_t> &Values) {
  const auto fill = [&](int Category, const auto &Words) {
    for (size_t i = 0; i < Words.size(); ++i) {
      const int word = Words[i];
      LogValues[Category][qsizetype(i)] = LogValue(*KelvroLRealTimeKinds[size_t(word)], Values[word]);
    }
    CategoryReceived[Category] = true;
  };
  if (Logs(liRealTime)) fill(lcRealTime, KelvroLRealTimeLogWords);
  if (Logs(liDemand)) fill(lcDemand, KelvroLDemandLogWords);
}

void TFormKelvroLForm::LogEnergy(const QVector<uint16_t> &Values) {
  if (!Logs(liEnergy)) return;
  for (int i = 0; i < kKelvroLEnergyCounters; ++i)
    LogValues[lcEnergy][i] = LogValue(KelvroLEnergyKinds[size_t(i)], DWordAt(Values, 2 * i));
  CategoryReceived[lcEnergy] = true;
}

void TFormKelvroLForm::LogThd(const QVector<uint16_t> &Values) {
  if (!Logs(liTHD)) return;
  for (int i = 0; i < kKelvroLThdValues; ++i) LogValues[lcTHD][i] = LogValue(TKelvroLKind::Thd, Values[i]);
  CategoryReceived[lcTHD] = true;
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
