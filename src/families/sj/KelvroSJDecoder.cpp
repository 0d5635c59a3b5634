// The SJ family's decoding of a block the base named and kept (only at its
// start with the exact count of the window's model): the settings mirror of
// the General and Digital I/O blocks with the ratios, the meter's password
// and the wiring; the identity check; the digital inputs' log channels
// named or unnamed by their types; and, while a logging cycle is pending,
// the logging arrays, each value the display text read back; the
// time-of-use, holiday-year and rule blocks into the time-of-use struct. The base then
// hands the block on to the UI frame, also when decoding raised.
#include "families/sj/KelvroSJSettings.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/tou/TouTables.h"

#include "comm/frmPModbus.h"
#include "framework/RegisterWords.h"
#include "platform/SysUtils.h"

#include <limits>

namespace {
// The meter's own password as the password gate compares it: four digits.
constexpr int kDevicePasswordDigits = 4;
// The kinds of the five energies of a block: Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es.
constexpr TQuantityKind kSJEnergyKinds[kKelvroSJEnergies]{TQuantityKind::ActiveEnergy, TQuantityKind::ActiveEnergy,
                                                          TQuantityKind::ReactiveEnergy, TQuantityKind::ReactiveEnergy,
                                                          TQuantityKind::ApparentEnergy};
} // namespace

void TFormKelvroSJForm::DecodeBlock(TKelvroSJBlock Which, const QVector<uint16_t> &Values) {
  using B = TKelvroSJBlock;
  // The time-of-use blocks through the shared tables.
  if (DecodeTouBlockOf(kKelvroSJTou, Which, Values, Tou, TouFaultWord, HolidayRulesEnabled)) return;
  switch (Which) {
  case B::General: DecodeGeneral(Values); break;
  case B::DigitalOutputs: WordsToSettings(KelvroSJOutputSettings(), Values, *this); break;
  case B::ModuleCommunication: WordsToSettings(KelvroSJModuleSettings(), Values, *this); break;
  case B::DigitalInputConfig: DecodeInputConfig(Values); break;
  case B::Identity: CheckIdentity(Values); break;
  case B::RealTime: LogRealTime(Values); break;
  case B::EnergyTotals:
  case B::EnergyPhases: LogEnergy(Which, Values); break;
  case B::TouEnergy: LogTouEnergy(Values); break;
  case B::PulseCounters: LogCounters(Values); break;
  default: break;
  }
}

void TFormKelvroSJForm::DecodeGeneral(const QVector<uint16_t> &Values) {
  namespace W = KelvroSJGeneralWord;
  LineLineWiring = Values[W::VoltageWiring] == kKelvroSJVoltageWiring2LL;
  // A secondary of 0 keeps the ratio.
  SetRatios(Values, kKelvroSJRatioWords);
  WordsToSettings(KelvroSJGeneralSettingsOf(ModelIndex), Values, *this);
  DevicePassword = QStringLiteral("%1").arg(Values[W::Password], kDevicePasswordDigits, 10, QLatin1Char('0'));
  // A network connection asks for the password instead of showing or saving it.
  if (Port && Port->IsNetwork) General.Password.clear();
}

void TFormKelvroSJForm::DecodeInputConfig(const QVector<uint16_t> &Values) {
  WordsToSettings(KelvroSJInputSettings(), Values, *this);
  // An input that reads states logs nothing: its channel has no name.
  for (int k = 0; k < kKelvroSJDigitalInputs; ++k)
    PulseChannels[k].Name = DigitalIO.DIType(k) != 0 ? PulseInputs[size_t(k)].Name : QString();
}

void TFormKelvroSJForm::CheckIdentity(const QVector<uint16_t> &Values) {
  const QString identity = KelvroSJIdentityText(Values);
  IdentityVerdict(KelvroSJModelAccepts(ModelIndex, identity), PrintableText(identity.left(kKelvroSJTypeCodeLength)));
}

// ---- Logging arrays ----------------------------------------------------------------

void TFormKelvroSJForm::LogRealTime(const QVector<uint16_t> &Values) {
  const auto word = [&](int Word) { return LoggedValue(KelvroSJRealTimeWord::Kinds[size_t(Word)], Values[Word]); };
  if (Logs(liRealTime)) {
    // The SG logs only the readings its page shows; the others stay 0.
    const bool sg = ModelIndex == sjKelvroSG;
    const int first = sg ? kKelvroSJFirstSGRealTimeLogValue : 0;
    const int last = sg ? kKelvroSJLastSGRealTimeLogValue : int(kKelvroSJRealTimeLogWords.size()) - 1;
    for (int i = first; i <= last; ++i) LogValues[lcRealTime][i] = word(kKelvroSJRealTimeLogWords[size_t(i)]);
    CategoryReceived[lcRealTime] = true;
  }
  LogCategory(liDemand, lcDemand, int(kKelvroSJDemandLogWords.size()),
              [&](int i) { return word(kKelvroSJDemandLogWords[size_t(i)]); });
}

void TFormKelvroSJForm::LogEnergy(TKelvroSJBlock Which, const QVector<uint16_t> &Values) {
  if (!Logs(liEnergy)) return;
  // The totals are values 0 to 4; the phases 5 to 19, each energy for A, B, C in turn.
  const bool totals = Which == TKelvroSJBlock::EnergyTotals;
  const int first = totals ? 0 : kKelvroSJEnergies;
  for (int i = 0; i < int(Values.size()) / 2; ++i)
    LogValues[lcEnergy][first + i] = LoggedValue(kSJEnergyKinds[totals ? i : i / kKelvroSJPhases], DWordAt(Values, 2 * i));
  if (totals) {
    EnergyTotalsReceived = true;
    // The SG reads no per-phase energies: its totals complete the category.
    if (ModelIndex == sjKelvroSG) EnergyPhasesReceived = true;
  } else {
    EnergyPhasesReceived = true;
  }
  if (EnergyTotalsReceived && EnergyPhasesReceived) CategoryReceived[lcEnergy] = true;
}

void TFormKelvroSJForm::LogTouEnergy(const QVector<uint16_t> &Values) {
  // Value 5 t + q: energy q of tariff t (Sharp, Peak, Valley, Normal, Total).
  LogCategory(liEnergyTou, lcEnergyTou, kKelvroSJTouLogValues,
              [&](int i) { return LoggedValue(kSJEnergyKinds[i % kKelvroSJEnergies], DWordAt(Values, 2 * i)); });
}

void TFormKelvroSJForm::LogCounters(const QVector<uint16_t> &Values) {
  // Each counter a signed 32-bit count; a pulse value the count times its
  // channel's ratio, none (an empty field) under a column headed "Unused"
  // or no longer named for what it counts.
  LogCategory(liCounter, lcCounter, kKelvroSJDigitalInputs, [&](int k) { return double(Int32At(Values, 2 * k)); });
  LogCategory(liPulseInput, lcPulseInput, kKelvroSJDigitalInputs, [&](int k) {
    if (!PulseValueLogged(k)) return std::numeric_limits<double>::quiet_NaN();
    return Int32At(Values, 2 * k) * TextToFloat(PulseChannels[k].Ratio);
  });
}
