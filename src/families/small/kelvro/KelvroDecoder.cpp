// The classic family's decoding of a block the base named and kept: into
// the settings mirror, the ratios and, while a logging cycle is pending, the
// logging arrays; the base then hands it on to the UI frame, also when
// decoding raised.
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/frmKelvroForm.h"

#include "comm/frmPModbus.h"
#include "framework/IdentityReport.h"
#include "framework/RegisterWords.h"

using K = TKelvroKind;

void TFormKelvroForm::DecodeBlock(TKelvroBlock Which, const QVector<uint16_t> &Values) {
  switch (Which) {
  case TKelvroBlock::General: DecodeGeneral(Values); break;
  case TKelvroBlock::DemandWindow: WordsToSettings(KelvroDemandWindowSettings(), Values, *this); break;
  case TKelvroBlock::RealTime: LogRealTime(Values); break;
  case TKelvroBlock::Energy: LogEnergy(Values); break;
  case TKelvroBlock::Thd: LogThd(Values); break;
  case TKelvroBlock::VoltageHarmonics: LogVoltageHarmonics(Values); break;
  case TKelvroBlock::CurrentHarmonics: LogCurrentHarmonics(Values); break;
  case TKelvroBlock::AlarmSettings: DecodeAlarmSettings(Values); break;
  case TKelvroBlock::Identity: CheckIdentity(Values); break;
  default: break;
  }
}

void TFormKelvroForm::DecodeGeneral(const QVector<uint16_t> &Values) {
  namespace W = KelvroGeneralWord;
  LineLineWiring = Values[W::VoltageWiring] == kKelvroVoltageWiring2LL;
  // A secondary of 0 would divide by zero: the ratio keeps its value.
  PtSecondary = Values[W::PT2];
  if (PtSecondary != 0) PtRatio = DWordAt(Values, W::PT1High) / PtSecondary;
  UpdateCtRatio();

  WordsToSettings(KelvroGeneralSettings(), Values, *this);
  DevicePassword = Password;
  // A network connection asks for the password instead of showing or saving it.
  if (Port && Port->IsNetwork) Password.clear();
}

void TFormKelvroForm::UpdateCtRatio() {
  // CT1 of the last general block over the rating the identity gave; before
  // either is known, or with a rating of 0, the ratio keeps its value.
  const QVector<uint16_t> &general = Block(TKelvroBlock::General);
  if (CtSecondary != 0 && !general.isEmpty()) CtRatio = general[KelvroGeneralWord::CT1] / CtSecondary;
}

void TFormKelvroForm::DecodeAlarmSettings(const QVector<uint16_t> &Values) {
  AlarmDelay = Values[KelvroAlarmWord::AlarmDelay];
  WordsToSettings(KelvroAlarmRuleSettings(), Values, *this);
}

// ---- Logging arrays -------------------------------------------------------------

bool TFormKelvroForm::Logs(int Item) const { return LoggingCyclePending && LogItems[Item]; }

double TFormKelvroForm::LogValue(TKelvroKind Kind, uint32_t Raw) const {
  // The display text parsed back: a log keeps the precision of the page.
  return KelvroLoggedValue(Kind, Raw, Ratios());
}

void TFormKelvroForm::LogRealTime(const QVector<uint16_t> &Values) {
  const auto fill = [&](int Category, const auto &Words) {
    for (size_t i = 0; i < Words.size(); ++i) {
      const int word = Words[i];
      LogValues[Category][qsizetype(i)] = LogValue(KelvroRealTimeKinds[size_t(word)], Values[word]);
    }
    CategoryReceived[Category] = true;
  };
  if (Logs(liRealTime)) fill(lcRealTime, KelvroRealTimeLogWords);
  if (Logs(liDemand)) fill(lcDemand, KelvroDemandLogWords);
}

void TFormKelvroForm::LogEnergy(const QVector<uint16_t> &Values) {
  if (!Logs(liEnergy)) return;
  for (int i = 0; i < kKelvroEnergyCounters; ++i)
    LogValues[lcEnergy][i] = LogValue(KelvroEnergyKinds[size_t(i)], DWordAt(Values, 2 * i));
  CategoryReceived[lcEnergy] = true;
}

void TFormKelvroForm::LogThd(const QVector<uint16_t> &Values) {
  if (!Logs(liTHD)) return;
  for (int i = 0; i < kKelvroThdValues; ++i) LogValues[lcTHD][i] = LogValue(K::HarmonicPercent, Values[i]);
  CategoryReceived[lcTHD] = true;
}

namespace {
// The 30 ratios of each phase group into a spectrum array, as raw / 100.
void FillSpectrum(QVector<double> &Array, const QVector<uint16_t> &Values, int GroupWords) {
  for (int phase = 0; phase < kKelvroPhases; ++phase)
    for (int k = 0; k < kKelvroHarmonicOrders; ++k)
      Array[phase * kKelvroHarmonicOrders + k] = KelvroHarmonicRatio(Values[phase * GroupWords + k]);
}
} // namespace

void TFormKelvroForm::LogVoltageHarmonics(const QVector<uint16_t> &Values) {
  namespace W = KelvroVoltageHarmonicWord;
  if (Logs(liSpectrum)) {
    FillSpectrum(LogValues[lcVHS], Values, W::GroupWords);
    CategoryReceived[lcVHS] = true;
  }
  if (!Logs(liTHD)) return;
  // THD 8-19: odd, even, THFF and crest factor of each voltage phase.
  for (int phase = 0; phase < kKelvroPhases; ++phase) {
    const int g = W::GroupWords * phase, at = kKelvroThdValues + 4 * phase;
    LogValues[lcTHD][at] = LogValue(K::HarmonicPercent, Values[g + W::OddThd]);
    LogValues[lcTHD][at + 1] = LogValue(K::HarmonicPercent, Values[g + W::EvenThd]);
    LogValues[lcTHD][at + 2] = LogValue(K::HarmonicPercent, Values[g + W::Thff]);
    LogValues[lcTHD][at + 3] = LogValue(K::CrestFactor, Values[g + W::CrestFactor]);
  }
}

void TFormKelvroForm::LogCurrentHarmonics(const QVector<uint16_t> &Values) {
  namespace W = KelvroCurrentHarmonicWord;
  if (Logs(liSpectrum)) {
    FillSpectrum(LogValues[lcIHS], Values, W::GroupWords);
    CategoryReceived[lcIHS] = true;
  }
  if (!Logs(liTHD)) return;
  // THD 20-28: odd, even and K factor of each current phase.
  for (int phase = 0; phase < kKelvroPhases; ++phase) {
    const int g = W::GroupWords * phase, at = kKelvroThdValues + 4 * kKelvroPhases + 3 * phase;
    LogValues[lcTHD][at] = LogValue(K::HarmonicPercent, Values[g + W::OddThd]);
    LogValues[lcTHD][at + 1] = LogValue(K::HarmonicPercent, Values[g + W::EvenThd]);
    LogValues[lcTHD][at + 2] = LogValue(K::KFactor, Values[g + W::KFactor]);
  }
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
  // A window minimised without its frame is marked without the message.
  ApplyIdentityVerdict(*this, ModelMismatch, KelvroModelAccepts(ModelIndex, identity), code, UIFrame != nullptr);
}
