/*
 * Lists which blocks the programme and holiday writers send and read back, and turns settings into
 * the words of one write. The read-back lists are derived from the write lists, so a block added
 * to a writer is read back too. Each list is built on its first call and kept in a function-local
 * static, so the returned references stay valid. The span and code checks come in two forms: one
 * that raises or notes a refusal during conversion, and one that answers or shows a box before a
 * writer runs.
 */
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
    // Daylight saving is held back so that the extra read can go in front of it: 18 blocks in
    // write order, the empty entry, then daylight saving make 20.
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
    // The dates table holds a date and a code for each rule, so 50 rules take 100 words.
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
  // Finds -1 and 256 but passes 0 and 255. The iterator points into Tou's own list, so it is good
  // only while that list is unchanged.
  return std::find_if(Tou.HolidayRules.begin(), Tou.HolidayRules.end(),
                      [](const TTouHolidayRule &Rule) { return Rule.HolidayCode < 0 || Rule.HolidayCode > 0xFF; });
}
// The parameter keys of the span's years and of a rule's code (TouTables.cpp).
const QString kTouHolidayStartYearKey = QStringLiteral("HolidayStartYear");
const QString kTouHolidayEndYearKey = QStringLiteral("HolidayEndYear");
// Rule counts from 0 and the keys from 1: rule 0 gives "HolidayCode1".
QString TouRuleCodeKey(qsizetype Rule) { return QStringLiteral("HolidayCode%1").arg(Rule + 1); }
} // namespace

bool TouHolidaySpanFits(const TTouSettings &Tou) {
  constexpr int kWordMax = std::numeric_limits<uint16_t>::max();
  const int start = KeyedRaise(kTouHolidayStartYearKey, [&] {
    return SettingInteger(STouCaptionStartYear, Tou.HolidayStartYear, 0, kWordMax);
  });
  const int end = KeyedRaise(kTouHolidayEndYearKey, [&] {
    return SettingInteger(STouCaptionEndYear, Tou.HolidayEndYear, 0, kWordMax);
  });
  // Both years count: 2020 to 2029 gives 10 and fits, 2020 to 2030 gives 11 and does not. An end
  // before the start gives 0 or less and fits.
  return end - start + 1 <= kTouMostYears;
}

bool TouHolidayCodesFit(const TTouSettings &Tou) { return TouRuleCodeOutsideByte(Tou) == Tou.HolidayRules.end(); }

bool CheckTouHolidaySpan(const TTouSettings &Tou, TSettingRefusals *Refusals) {
  // The years are converted inside the lambda, so a year text that does not convert also goes
  // through KeyedConversion.
  return KeyedConversion(Refusals, kTouHolidayEndYearKey, [&] {
    if (!TouHolidaySpanFits(Tou)) throw ERangeError(STouHolidaySpanTooLong);
  });
}

bool CheckTouHolidayCodes(const TTouSettings &Tou, TSettingRefusals *Refusals) {
  const auto rule = TouRuleCodeOutsideByte(Tou);
  if (rule == Tou.HolidayRules.end()) return true;
  return KeyedConversion(Refusals, TouRuleCodeKey(rule - Tou.HolidayRules.begin()),
                         [] { throw ERangeError(STouHolidayCodeMissing); });
}

std::optional<QVector<uint16_t>> ConvertTouWriteWords(const TTouWrite &Write, const TTouSettings &Tou,
                                                      TSettingRefusals *Refusals) {
  bool accepted = true;
  if (Write.Block.Kind == TouWriteK::TenYearHolidays) accepted = CheckTouHolidaySpan(Tou, Refusals);
  if (Write.Block.Kind == TouWriteK::RuleDates) accepted = CheckTouHolidayCodes(Tou, Refusals);
  // Runs even after a failed check, so a checking run gathers the table's refusals as well.
  const std::optional<QVector<uint16_t>> words = ConvertSettingsWords(TouTable(Write.Block), Tou, {}, {}, Refusals);
  // The words can convert while the span or a code was refused, so both results are tested.
  if (!accepted || !words) return std::nullopt;
  return words->mid(0, Write.Words);
}

QVector<uint16_t> TouWriteWords(const TTouWrite &Write, const TTouSettings &Tou) {
  // Without Refusals a refusal raises, so the optional holds words here; passing a Refusals would
  // break that.
  return *ConvertTouWriteWords(Write, Tou, nullptr);
}

TSettingRefusals::TRefusal TouHolidayCodeRefusal(const TTouSettings &Tou) {
  const auto rule = TouRuleCodeOutsideByte(Tou);
  if (rule == Tou.HolidayRules.end()) return {};
  return {TouRuleCodeKey(rule - Tou.HolidayRules.begin()), STouHolidayCodeMissing};
}

bool TouHolidayWriteAccepted(const TTouSettings &Tou) {
  // The span is tested first, so when both are wrong only the span is shown. A year that is no
  // integer raises here, before the box.
  const QString refusal = !TouHolidaySpanFits(Tou)   ? STouHolidaySpanTooLong
                          : !TouHolidayCodesFit(Tou) ? STouHolidayCodeMissing
                                                     : QString();
  if (refusal.isEmpty()) return true;
  Dialogs().MessageBox(refusal, SCaptionConfirm, TMsgButtons::OK, TMsgIcon::None);
  return false;
}
