// The VQ family's metering blocks into the logging arrays, whichever request
// brought them, while a logging cycle is pending and the block's item is
// chosen. A logged value is the page's text parsed back, so a log keeps the
// display's scaling and precision; the spectra and analog inputs are
// computed directly. A float that is no finite number is logged as NaN (an
// empty field) and the rest of its block is still taken: a meter reports NaN
// for a power factor at no load, which must not cost the whole record.
#include "families/vq/frmKelvroVQForm.h"

#include "platform/SysUtils.h"

#include <limits>

namespace {

using namespace KelvroVQ;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kHarmonicOrders = 30; // the 2nd to the 31st
constexpr int kPhases = 3;

// A shown text as logged: the number without its unit, NaN for the empty
// text of a float that is no finite number.
double Logged(const QString &Text) { return Text.isEmpty() ? kNaN : TextToFloat(Text); }

// The quantity kinds of the real-time block's floats.
using QK = TQuantityKind;

struct TFloatSource {
  int Float; // Fk: words 2k and 2k + 1
  TQuantityKind Kind;
};

// The Real-Time array in index order.
constexpr std::array<TFloatSource, 32> kRealTime{{
    {1, QK::Voltage},        {2, QK::Voltage},        {3, QK::Voltage},        {4, QK::Voltage},
    {5, QK::Voltage},        {6, QK::Voltage},        {7, QK::Voltage},        {8, QK::Voltage},
    {9, QK::Current},        {10, QK::Current},       {11, QK::Current},       {12, QK::Current},
    {14, QK::ActivePower},   {15, QK::ActivePower},   {16, QK::ActivePower},   {17, QK::ActivePower},
    {18, QK::ReactivePower}, {19, QK::ReactivePower}, {20, QK::ReactivePower}, {21, QK::ReactivePower},
    {22, QK::ApparentPower}, {23, QK::ApparentPower}, {24, QK::ApparentPower}, {25, QK::ApparentPower},
    {26, QK::PowerFactor},   {27, QK::PowerFactor},   {28, QK::PowerFactor},   {29, QK::PowerFactor},
    {0, QK::Frequency},      {13, QK::Current},       {30, QK::Unbalance},     {31, QK::Unbalance},
}};
// The demand powers of the Demand array, indexes 0 to 2.
constexpr std::array<TFloatSource, 3> kDemandPowers{
    {{33, QK::ActivePower}, {34, QK::ReactivePower}, {35, QK::ApparentPower}}};

// An energy array's kinds and 32-bit registers (Dk: words 2k and 2k + 1).
struct TEnergySource {
  int DWord;
  TEnergyKind Kind;
};
constexpr std::array<TEnergySource, 9> kEnergy{{{0, TEnergyKind::Active},
                                                {1, TEnergyKind::Active},
                                                {2, TEnergyKind::Reactive},
                                                {3, TEnergyKind::Reactive},
                                                {8, TEnergyKind::Apparent},
                                                {4, TEnergyKind::Active},
                                                {5, TEnergyKind::Active},
                                                {6, TEnergyKind::Reactive},
                                                {7, TEnergyKind::Reactive}}};
// One tariff's five energies, from its first register on.
constexpr std::array<TEnergyKind, 5> kTariffEnergy{TEnergyKind::Active, TEnergyKind::Active, TEnergyKind::Reactive,
                                                   TEnergyKind::Reactive, TEnergyKind::Apparent};
constexpr int kTariffs = 5;

// Fk as its page shows it: as read when the readings are primary, else times the ratios.
double LoggedFloat(TQuantityKind Kind, const QVector<uint16_t> &Values, int Float, bool Primary,
                   const TKelvroVQContext &Context) {
  return Logged(FormatFloatQuantity(Kind, Values[2 * Float], Values[2 * Float + 1], Primary ? nullptr : &Context));
}

// Fills Log from Sources in index order.
template <size_t N>
void LogFloats(QVector<double> &Log, const std::array<TFloatSource, N> &Sources, const QVector<uint16_t> &Values,
               bool Primary, const TKelvroVQContext &Context) {
  for (size_t i = 0; i < N; ++i)
    Log[qsizetype(i)] = LoggedFloat(Sources[i].Kind, Values, Sources[i].Float, Primary, Context);
}

// Dk by the energy formatters of the meter's reading type.
double LoggedEnergy(TEnergyKind Kind, const QVector<uint16_t> &Values, int DWord, const TKelvroVQContext &Context) {
  return Logged(FormatMeterEnergy(Kind, Values[2 * DWord], Values[2 * DWord + 1], Context));
}

// The 2nd to the 31st harmonic of each phase, percent; a phase's words start PhaseWords apart.
void LogSpectrum(QVector<double> &Log, const QVector<uint16_t> &Values, int PhaseWords) {
  for (int b = 0; b < kPhases; ++b)
    for (int k = 0; k < kHarmonicOrders; ++k) Log[kHarmonicOrders * b + k] = Values[PhaseWords * b + k] / 100.0;
}

} // namespace

bool TFormKelvroVQForm::LoggingItem(TLogItem Item) const { return LoggingCyclePending && LogItems[Item]; }

void TFormKelvroVQForm::LogRealTime(const QVector<uint16_t> &Values) {
  if (LoggingItem(liRealTime)) {
    LogFloats(LogValues[lcRealTime], kRealTime, Values, ReadingsArePrimary, Context());
    CategoryReceived[lcRealTime] = true;
  }
  if (LoggingItem(liDemand)) {
    LogFloats(LogValues[lcDemand], kDemandPowers, Values, ReadingsArePrimary, Context());
    RealTimeBlockReceived = true;
    // Below "1.40" the meter has no demand currents: this block completes Demand.
    if (!KelvroVQFirmwareAtLeast(FirmwareVersion, kKelvroVQFirmware140)) DemandCurrentBlockReceived = true;
    if (DemandCurrentBlockReceived) CategoryReceived[lcDemand] = true;
  }
}

void TFormKelvroVQForm::LogDemandCurrents(const QVector<uint16_t> &Values) {
  if (!LoggingItem(liDemand)) return;
  // The meter keeps demand currents as secondary values whatever 0x101D says.
  const TKelvroVQContext context = Context();
  for (int k = 0; k < 3; ++k)
    LogValues[lcDemand][3 + k] = Logged(FormatFloatCurrentScaled(Values[2 * k], Values[2 * k + 1], context));
  DemandCurrentBlockReceived = true;
  if (RealTimeBlockReceived) CategoryReceived[lcDemand] = true;
}

void TFormKelvroVQForm::LogEnergy(const QVector<uint16_t> &Values) {
  if (!LoggingItem(liEnergy)) return;
  for (size_t i = 0; i < kEnergy.size(); ++i)
    LogValues[lcEnergy][qsizetype(i)] = LoggedEnergy(kEnergy[i].Kind, Values, kEnergy[i].DWord, Context());
  CategoryReceived[lcEnergy] = true;
}

void TFormKelvroVQForm::LogTouEnergy(const QVector<uint16_t> &Values) {
  if (!LoggingItem(liEnergyTou)) return;
  for (int t = 0; t < kTariffs; ++t)
    for (int k = 0; k < int(kTariffEnergy.size()); ++k)
      LogValues[lcEnergyTou][5 * t + k] = LoggedEnergy(kTariffEnergy[size_t(k)], Values, 5 * t + k, Context());
  CategoryReceived[lcEnergyTou] = true;
}

void TFormKelvroVQForm::LogPulseCounters(const QVector<uint16_t> &Values) {
  if (LoggingItem(liCounter)) {
    for (int k = 0; k < kKelvroVQPulseInputs; ++k)
      LogValues[lcCounter][k] = Logged(FormatCounter(Values[2 * k], Values[2 * k + 1]));
    CategoryReceived[lcCounter] = true;
  }
  if (LoggingItem(liPulseInput)) {
    // A state input (no name) keeps its value; its column reads "Unused".
    for (int k = 0; k < kKelvroVQPulseInputs; ++k)
      if (!PulseChannels[k].Name.isEmpty())
        LogValues[lcPulseInput][k] =
            Logged(FormatCounter(Values[2 * k], Values[2 * k + 1])) * TextToFloat(PulseChannels[k].Ratio);
    CategoryReceived[lcPulseInput] = true;
  }
}

void TFormKelvroVQForm::LogAnalogInputs(const QVector<uint16_t> &Values) {
  if (!LoggingItem(liAnalogInput)) return;
  constexpr int kFirstInputWord = 4;
  for (int c = 0; c < kKelvroVQAnalogInputs; ++c)
    LogValues[lcAnalogInput][c] = TextToFloat(AnalogChannels[c].Ratio) * Values[kFirstInputWord + c] -
                                  TextToFloat(AnalogChannels[c].Offset);
  CategoryReceived[lcAnalogInput] = true;
}

void TFormKelvroVQForm::LogThd(const QVector<uint16_t> &Values) {
  if (!LoggingItem(liTHD)) return;
  for (int i = 0; i < 8; ++i) LogValues[lcTHD][i] = Logged(FormatHarmonicPercent(Values[i]));
  CategoryReceived[lcTHD] = true;
}

void TFormKelvroVQForm::LogVoltageHarmonics(const QVector<uint16_t> &Values) {
  // Per phase 34 words: the 2nd to the 31st harmonic, odd THD, even THD, crest factor, THFF.
  constexpr int kPhaseWords = 34;
  if (LoggingItem(liSpectrum)) {
    LogSpectrum(LogValues[lcVHS], Values, kPhaseWords);
    CategoryReceived[lcVHS] = true;
  }
  if (LoggingItem(liTHD)) {
    QVector<double> &log = LogValues[lcTHD];
    for (int b = 0; b < kPhases; ++b) {
      const int w = kPhaseWords * b + kHarmonicOrders;
      log[8 + 4 * b] = Logged(FormatHarmonicPercent(Values[w]));
      log[9 + 4 * b] = Logged(FormatHarmonicPercent(Values[w + 1]));
      log[10 + 4 * b] = Logged(FormatHarmonicPercent(Values[w + 3]));
      log[11 + 4 * b] = Logged(FormatCrestFactor(Values[w + 2]));
    }
  }
}

void TFormKelvroVQForm::LogCurrentHarmonics(const QVector<uint16_t> &Values) {
  // Per phase 33 words: the 2nd to the 31st harmonic, odd THD, even THD, K factor.
  constexpr int kPhaseWords = 33;
  if (LoggingItem(liSpectrum)) {
    LogSpectrum(LogValues[lcIHS], Values, kPhaseWords);
    CategoryReceived[lcIHS] = true;
  }
  if (LoggingItem(liTHD)) {
    QVector<double> &log = LogValues[lcTHD];
    for (int b = 0; b < kPhases; ++b) {
      const int w = kPhaseWords * b + kHarmonicOrders;
      log[20 + 3 * b] = Logged(FormatHarmonicPercent(Values[w]));
      log[21 + 3 * b] = Logged(FormatHarmonicPercent(Values[w + 1]));
      log[22 + 3 * b] = Logged(FormatKFactor(Values[w + 2]));
    }
  }
}

void TFormKelvroVQForm::LogSecondHarmonics(TLogCategory Category, const QVector<uint16_t> &Values) {
  // Read with VHS+IHS: the VHS32+IHS32 item plays no part in this family.
  if (!LoggingItem(liSpectrum)) return;
  for (int i = 0; i < Values.size(); ++i) LogValues[Category][i] = Values[i] / 100.0;
  CategoryReceived[Category] = true;
}

void TFormKelvroVQForm::DecodePhaseAngles(const QVector<uint16_t> &Values) {
  for (size_t i = 0; i < PhaseAngles.size(); ++i) PhaseAngles[i] = int16_t(Values[qsizetype(i)]);
  PhaseAnglesValid = true;
  if (!LoggingItem(liPhaseAngle)) return;
  // The reference phases of the line-to-neutral and the line-to-line diagram read 0.
  QVector<double> &log = LogValues[lcPhaseAngle];
  log[0] = Logged(FormatAngle(0));
  for (int i = 0; i < 5; ++i) log[1 + i] = Logged(FormatAngle(PhaseAngles[size_t(i)]));
  log[6] = Logged(FormatAngle(0));
  for (int i = 5; i < 9; ++i) log[2 + i] = Logged(FormatAngle(PhaseAngles[size_t(i)]));
  CategoryReceived[lcPhaseAngle] = true;
}
