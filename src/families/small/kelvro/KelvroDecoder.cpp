// The classic family's decoding of a block the base named and kept: into
// the settings mirror, the ratios and, while a logging cycle is pending, the
// logging arrays; the base then hands it on to the UI frame, also when
// decoding raised.
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/frmKelvroForm.h"

#include "framework/RegisterWords.h"

using K = TQuantityKind;

void TFormKelvroForm::DecodeBlock(TKelvroBlock Which, const QVector<uint16_t> &Values) {
  using B = TKelvroBlock;
  switch (Which) {
  case B::General: DecodeGeneral(Values); break;
  case B::DemandWindow: WordsToSettings(KelvroDemandWindowSettings(), Values, *this); break;
  case B::RealTime:
  case B::Energy:
  case B::Thd: LogBlock(Which, Values); break;
  case B::VoltageHarmonics:
    LogHarmonics(lcVHS, Values, KelvroVoltageHarmonicWord::GroupWords, KelvroVoltageThdValues, kKelvroThdValues);
    break;
  case B::CurrentHarmonics:
    LogHarmonics(lcIHS, Values, KelvroCurrentHarmonicWord::GroupWords, KelvroCurrentThdValues,
                 kKelvroThdValues + int(KelvroVoltageThdValues.size()) * kKelvroPhases);
    break;
  case B::AlarmSettings:
    Alarm.Delay = Values[KelvroAlarmWord::AlarmDelay];
    WordsToSettings(KelvroAlarmRuleSettings(), Values, *this);
    break;
  case B::Identity: CheckIdentity(Values); break;
  default: break;
  }
}

void TFormKelvroForm::DecodeGeneral(const QVector<uint16_t> &Values) {
  namespace W = KelvroGeneralWord;
  LineLineWiring = Values[W::VoltageWiring] == kKelvroVoltageWiring2LL;
  SetRatios(Values, kKelvroRatioWords);
  WordsToSettings(KelvroGeneralSettings(), Values, *this);
  KeepDevicePassword(General.Password);
}

void TFormKelvroForm::UpdateCtRatio() {
  // CT1 of the last general block over the rating the identity gave; before
  // either is known, or with a rating of 0, the ratio keeps its value.
  const QVector<uint16_t> &general = Block(TKelvroBlock::General);
  if (!general.isEmpty()) SetCtRatio(general[KelvroGeneralWord::CT1], CtSecondary);
}

// ---- Logging arrays -------------------------------------------------------------

void TFormKelvroForm::LogBlock(TKelvroBlock Which, const QVector<uint16_t> &Values) {
  const auto words = [&](const auto &Words) {
    return [&](int i) { return LoggedValue(KelvroRealTimeKinds[size_t(Words[size_t(i)])], Values[Words[size_t(i)]]); };
  };
  switch (Which) {
  case TKelvroBlock::RealTime:
    LogCategory(liRealTime, lcRealTime, int(KelvroRealTimeLogWords.size()), words(KelvroRealTimeLogWords));
    LogCategory(liDemand, lcDemand, int(KelvroDemandLogWords.size()), words(KelvroDemandLogWords));
    break;
  case TKelvroBlock::Energy:
    LogCategory(liEnergy, lcEnergy, kKelvroEnergyCounters,
                [&](int i) { return LoggedValue(KelvroEnergyKinds[size_t(i)], DWordAt(Values, 2 * i)); });
    break;
  default:
    LogCategory(liTHD, lcTHD, kKelvroThdValues, [&](int i) { return LoggedValue(K::HarmonicPercent, Values[i]); });
    break;
  }
}

template <std::size_t N>
void TFormKelvroForm::LogHarmonics(int Category, const QVector<uint16_t> &Values, int GroupWords,
                                   const std::array<TKelvroGroupValue, N> &ThdValues, int ThdAt) {
  if (Logs(liSpectrum)) {
    // The 30 ratios of each phase group, as raw / 100.
    for (int phase = 0; phase < kKelvroPhases; ++phase)
      for (int k = 0; k < kKelvroHarmonicOrders; ++k)
        LogValues[Category][phase * kKelvroHarmonicOrders + k] = QuantityValue(K::HarmonicPercent, Values[phase * GroupWords + k], {});
    CategoryReceived[Category] = true;
  }
  if (!Logs(liTHD)) return;
  for (int phase = 0; phase < kKelvroPhases; ++phase)
    for (std::size_t i = 0; i < N; ++i)
      LogValues[lcTHD][ThdAt + int(N) * phase + int(i)] =
          LoggedValue(ThdValues[i].Kind, Values[GroupWords * phase + ThdValues[i].Word]);
}

// ---- Identity -----------------------------------------------------------------------

void TFormKelvroForm::CheckIdentity(const QVector<uint16_t> &Values) {
  const QString identity = KelvroIdentityText(Values);
  const double rating = KelvroCtSecondary(identity);
  if (rating != CtSecondary) {
    CtSecondary = rating;
    // A late identity scales by the general block already read.
    UpdateCtRatio();
  }
  // Characters 5 to 8, printable ones only, name the meter in the report.
  QString code;
  for (const QChar c : identity.mid(4, 4))
    if (c >= QLatin1Char(' ') && c <= QLatin1Char('~')) code += c;
  IdentityVerdict(KelvroModelAccepts(ModelIndex, identity), code);
}
