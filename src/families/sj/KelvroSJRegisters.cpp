#include "families/sj/KelvroSJRegisters.h"

#include "families/sj/KelvroSJScaling.h"
#include "families/tou/TouBlocks.h"

namespace {

constexpr uint8_t F02 = kReadDiscreteInputs;
constexpr uint8_t F03 = kReadHoldingRegisters;

using B = TKelvroSJBlock;
using TMap = TKelvroSJMap;

TMap::TRow Both(B Block, uint16_t Start, uint16_t Count) { return TMap::Same(Block, F03, Start, Count); }
// A block of the Kelvro-SJ only.
TMap::TRow OnlySJ(B Block, uint16_t Start, uint16_t Count, uint8_t Function = F03) {
  return {Block, {TRegisterRead{Function, Start, Count}, kNoRead}};
}
// A time-of-use block where the SJ's bases put it.
TMap::TRow Tou(B Block, TTouBlockKind Kind, int Index = 0) {
  const TTouRead read = TouRead(kTouBasesSJ, {Kind, Index});
  return OnlySJ(Block, read.Start, read.Count);
}
TMap::TRow DaySchedule(int k) { return Tou(B(int(B::DaySchedule1) + k), TTouBlockKind::DaySchedule, k); }
TMap::TRow HolidayYear(int k) { return Tou(B(int(B::HolidayYear1) + k), TTouBlockKind::HolidayYear, k); }

} // namespace

const TKelvroSJMap &KelvroSJMap() {
  namespace G = KelvroSJGeneralWord;
  static const TMap map{
      {B::General, {TRegisterRead{F03, kKelvroSJGeneralStart, G::Count}, TRegisterRead{F03, kKelvroSJGeneralStart, G::CountSG}}},
      Both(B::RealTime, 0x0130, 37),
      Both(B::EnergyTotals, 0x0156, 10),
      OnlySJ(B::EnergyPhases, 0x0160, 30),
      Both(B::RunTimes, 0x0180, 4),
      OnlySJ(B::Clock, 0x0184, 7),
      OnlySJ(B::TouEnergy, 0x0200, 50),
      OnlySJ(B::TouLastMonthEnergy, 0x0232, 50),
      OnlySJ(B::SOELog1, 0x0300, 51),
      OnlySJ(B::SOELog2, 0x0332, 50),
      OnlySJ(B::SOEPointer, 0x0385, 1),
      OnlySJ(B::PulseCounters, 0x03A0, 8),
      OnlySJ(B::DigitalOutputs, 0x03C0, KelvroSJOutputWord::Count),
      OnlySJ(B::ModuleCommunication, 0x03CD, KelvroSJModuleWord::Count),
      OnlySJ(B::DigitalInputConfig, 0x03D0, KelvroSJInputWord::Count),
      OnlySJ(B::TouDemands, 0x0500, 120),
      Tou(B::DaylightSaving, TTouBlockKind::DaylightSaving),
      Tou(B::TouParameters, TTouBlockKind::Parameters),
      Tou(B::Seasons, TTouBlockKind::Seasons),
      DaySchedule(0), DaySchedule(1), DaySchedule(2), DaySchedule(3), DaySchedule(4), DaySchedule(5),
      DaySchedule(6), DaySchedule(7), DaySchedule(8), DaySchedule(9), DaySchedule(10), DaySchedule(11),
      DaySchedule(12), DaySchedule(13),
      Tou(B::Holidays1, TTouBlockKind::Holidays1),
      Tou(B::Holidays2, TTouBlockKind::Holidays2),
      Tou(B::TenYearHolidays, TTouBlockKind::TenYearHolidays),
      HolidayYear(0), HolidayYear(1), HolidayYear(2), HolidayYear(3), HolidayYear(4),
      HolidayYear(5), HolidayYear(6), HolidayYear(7), HolidayYear(8), HolidayYear(9),
      Tou(B::HolidayRuleDates, TTouBlockKind::RuleDates),
      Tou(B::HolidayRuleSchedules, TTouBlockKind::RuleSchedules),
      OnlySJ(B::MaxMin, 0x1000, 96),
      Both(B::Identity, 0xF000, 9),
      Both(B::MeterInfo, 0xF040, 16),
      Both(B::SystemFrequency, 0xF100, 3),
      OnlySJ(B::DigitalInputs, 0x0000, kKelvroSJDigitalInputs, F02),
  };
  return map;
}

std::optional<TRegisterRead> KelvroSJRead(TKelvroSJBlock Block, int Model) { return KelvroSJMap().Read(Block, Model); }

const QVector<TKelvroSJMap::TLoggingRead> &KelvroSJLoggingReads() {
  static const QVector<TMap::TLoggingRead> reads{
      {B::RealTime, {liRealTime, liDemand}},
      {B::EnergyTotals, {liEnergy}},
      {B::EnergyPhases, {liEnergy}},
      {B::TouEnergy, {liEnergyTou}},
      {B::PulseCounters, {liPulseInput, liCounter}},
  };
  return reads;
}

QString KelvroSJIdentityText(const QVector<uint16_t> &Values) {
  return RegisterCharacters(Values, 0, kKelvroSJIdentityCharacters);
}

bool KelvroSJModelAccepts(int Model, const QString &Identity) {
  const QString code = Identity.left(kKelvroSJModelCodeLength);
  if (Model == sjKelvroSJ) return code == QLatin1String("FE");
  return Model == sjKelvroSG && (code == QLatin1String("FL") || code == QLatin1String("FE"));
}

QString KelvroSJClockWrite(const QDateTime &Time) {
  const TRegisterRead clock = *KelvroSJRead(B::Clock, sjKelvroSJ);
  return WriteRegistersHead(clock.Start, clock.Count) + DatePickerToHexWords(Time.date()) +
         TimePickerToHexWords(Time.time()) + WeekdayToHexWord(Time.date());
}
