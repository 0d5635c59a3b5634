#include "families/tou/TouWriters.h"

#include "families/tou/cstTou.h"
#include "framework/SettingValues.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <limits>

namespace {

using TouWriteK = TTouBlockKind;
namespace N = TouWrittenWords;
// Ten blocks hold ten years.
constexpr int kTouMostYears = kTouHolidayYears;

} // namespace

const QVector<TTouWrite> &TouProgrammeWrites() {
  static const QVector<TTouWrite> writes = [] {
    QVector<TTouWrite> all{{{TouWriteK::Parameters}, N::Parameters}, {{TouWriteK::Seasons}, N::Seasons}};
    for (int d = 0; d < kTouDaySchedules; ++d) all.push_back({{TouWriteK::DaySchedule, d}, N::DaySchedule});
    all.push_back({{TouWriteK::Holidays1}, N::Holidays});
    all.push_back({{TouWriteK::Holidays2}, N::Holidays});
    all.push_back({{TouWriteK::DaylightSaving}, N::DaylightSaving});
    return all;
  }();
  return writes;
}

const QVector<TTouReadBack> &TouProgrammeReadBacks() {
  static const QVector<TTouReadBack> reads = [] {
    QVector<TTouReadBack> all;
    for (const TTouWrite &write : TouProgrammeWrites())
      if (write.Block.Kind != TouWriteK::DaylightSaving) all.push_back(write.Block);
    // The extra read comes before daylight saving's, which is read last.
    all.push_back(std::nullopt);
    all.push_back(TTouBlock{TouWriteK::DaylightSaving});
    return all;
  }();
  return reads;
}

const QVector<TTouWrite> &TouHolidayWrites() {
  static const QVector<TTouWrite> writes = [] {
    QVector<TTouWrite> all{{{TouWriteK::TenYearHolidays}, N::Span}};
    for (int k = 0; k < kTouHolidayYears; ++k) all.push_back({{TouWriteK::HolidayYear, k}, N::Year});
    all.push_back({{TouWriteK::RuleDates}, 2 * kTouHolidayRules, kWriteRegisters6A});
    all.push_back({{TouWriteK::RuleSchedules}, kTouHolidayRules, kWriteRegisters6A});
    return all;
  }();
  return writes;
}

const QVector<TTouBlock> &TouHolidayReadBacks() {
  static const QVector<TTouBlock> reads = [] {
    QVector<TTouBlock> all;
    for (const TTouWrite &write : TouHolidayWrites()) all.push_back(write.Block);
    return all;
  }();
  return reads;
}


namespace {
// The first rule whose code is no byte, or the rules' end.
auto TouRuleCodeOutsideByte(const TTouSettings &Tou) {
  return std::find_if(Tou.HolidayRules.begin(), Tou.HolidayRules.end(),
                      [](const TTouHolidayRule &Rule) { return Rule.HolidayCode < 0 || Rule.HolidayCode > 0xFF; });
}
// The parameter keys of the span's years and of a rule's code (TouTables.cpp).
const QString kTouHolidayStartYearKey = QStringLiteral("HolidayStartYear");
const QString kTouHolidayEndYearKey = QStringLiteral("HolidayEndYear");
QString TouRuleCodeKey(qsizetype Rule) { return QStringLiteral("HolidayCode%1").arg(Rule + 1); }
} // namespace

bool TouHolidaySpanFits(const TTouSettings &Tou) {
  constexpr int kWordMax = std::numeric_limits<uint16_t>::max();
  const int start = KeyedConversion(kTouHolidayStartYearKey, [&] {
    return SettingInteger(STouCaptionStartYear, Tou.HolidayStartYear, 0, kWordMax);
  });
  const int end = KeyedConversion(kTouHolidayEndYearKey, [&] {
    return SettingInteger(STouCaptionEndYear, Tou.HolidayEndYear, 0, kWordMax);
  });
  return end - start + 1 <= kTouMostYears;
}

bool TouHolidayCodesFit(const TTouSettings &Tou) { return TouRuleCodeOutsideByte(Tou) == Tou.HolidayRules.end(); }

void CheckTouHolidaySpan(const TTouSettings &Tou) {
  KeyedConversion(kTouHolidayEndYearKey, [&] {
    if (!TouHolidaySpanFits(Tou)) throw ERangeError(STouHolidaySpanTooLong);
  });
}

void CheckTouHolidayCodes(const TTouSettings &Tou) {
  const auto rule = TouRuleCodeOutsideByte(Tou);
  if (rule != Tou.HolidayRules.end())
    KeyedConversion(TouRuleCodeKey(rule - Tou.HolidayRules.begin()), [] { throw ERangeError(STouHolidayCodeMissing); });
}

QVector<uint16_t> TouWriteWords(const TTouWrite &Write, const TTouSettings &Tou) {
  if (Write.Block.Kind == TouWriteK::TenYearHolidays) CheckTouHolidaySpan(Tou);
  if (Write.Block.Kind == TouWriteK::RuleDates) CheckTouHolidayCodes(Tou);
  return SettingsToWords(TouTable(Write.Block), Tou).mid(0, Write.Words);
}

TSettingRefusals::TRefusal TouHolidayCodeRefusal(const TTouSettings &Tou) {
  const auto rule = TouRuleCodeOutsideByte(Tou);
  if (rule == Tou.HolidayRules.end()) return {};
  return {TouRuleCodeKey(rule - Tou.HolidayRules.begin()), STouHolidayCodeMissing};
}

bool TouHolidayWriteAccepted(const TTouSettings &Tou) {
  const QString refusal = !TouHolidaySpanFits(Tou)   ? STouHolidaySpanTooLong
                          : !TouHolidayCodesFit(Tou) ? STouHolidayCodeMissing
                                                     : QString();
  if (refusal.isEmpty()) return true;
  Dialogs().MessageBox(refusal, SCaptionConfirm, TMsgButtons::OK, TMsgIcon::None);
  return false;
}
