/*
 * Describes the voltage eligibility pages as data: each page lists its periods, and PeriodGroup
 * turns a period into a panel of times and ratios read from two blocks. A prior period adds a
 * third block with the moment it ended. The tables are built once per page class, and the lambdas
 * in them format the words whenever a block is shown.
 */
#include "families/x/frmYX_VEligibility.h"

#include "families/x/KelVroXScaling.h"
#include "platform/SysUtils.h"

#include <optional>

namespace {

using B = TKelVroXBlock;

// The tables below fill this by position, so the order of the fields matters. Fields left out keep
// their defaults: no day mode and no end.
struct TEligibilityPeriod {
  const char *Caption; // "Current Day"
  const char *Period;  // the label names' period: "Day", "YesterDay", ...
  B Times;
  B Ratios;
  bool DayMode = false;
  // A prior period: the block of its end and the caption before it.
  std::optional<B> End;
  // Used only when End is set.
  const char *EndCaption = "";
};

// The panel of a period; Suffix ends every label name ("_frz" on the frozen
// page).
TXReadoutGroup PeriodGroup(const TEligibilityPeriod &P, const QString &Suffix = {}) {
  // Names are put together from parts: period "Day", part "VaETime" and suffix "_frz" give
  // LabelDayVaETime_frz.
  const QString label = QStringLiteral("Label") + QLatin1String(P.Period);
  const auto time = [&](const QString &Caption, const char *Part, int Pair) {
    // Copied out because the lambda is kept in a static table, while P lives only as long as the
    // list it came from.
    const bool dayMode = P.DayMode;
    return XReadout(Caption, label + QLatin1String(Part) + Suffix, P.Times,
                    [Pair, dayMode](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                      // Each duration starts two words after the one before: the run time at word
                      // 0, the first voltage at word 2, the three-phase time at word 8.
                      return KelVroX::FormatDuration(Words, 2 * Pair, dayMode);
                    });
  };
  // The ratio block has no entry for the run time, so a ratio's pair number is one less than that
  // of its time: the three-phase time is pair 4, its ratio pair 3 at word 6.
  const auto ratio = [&](const QString &Caption, const char *Part, int Pair) {
    return XReadout(Caption, label + QLatin1String(Part) + Suffix, P.Ratios,
                    [Pair](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                      return KelVroX::FormatEligibilityRatio(Words, 2 * Pair);
                    });
  };
  // Times and ratios alternate although they come from different blocks, so each voltage's two
  // values stand next to each other.
  TXReadoutGroup group{QString::fromLatin1(P.Caption),
                       QStringLiteral("Panel") + QLatin1String(P.Period) + Suffix,
                       {time(QLatin1String(P.Caption) + QStringLiteral(": Run-Time"), "VRunTime", 0),
                        time(QStringLiteral("Volts AN/AB Elig. Time"), "VaETime", 1),
                        ratio(QStringLiteral("Volts AN/AB Elig. Ratio"), "VaERatio", 0),
                        time(QStringLiteral("Volts BN/BC Elig. Time"), "VbETime", 2),
                        ratio(QStringLiteral("Volts BN/BC Elig. Ratio"), "VbERatio", 1),
                        time(QStringLiteral("Volts CN/CA Elig. Time"), "VcETime", 3),
                        ratio(QStringLiteral("Volts CN/CA Elig. Ratio"), "VcERatio", 2),
                        time(QStringLiteral("Three-Phase V Elig. Time"), "VETime", 4),
                        ratio(QStringLiteral("Three-Phase V Elig. Ratio"), "VERatio", 3)}};
  // Current periods and the accumulation have no end block and get no such row.
  if (P.End)
    group.Readouts.push_back(XReadout(QString::fromLatin1(P.EndCaption), label + QStringLiteral("VERecTime") + Suffix,
                                      *P.End, [](const TFormKelVroXForm &, const QVector<uint16_t> &W) {
                                        return FormatDeviceDateTime(W[0], W[1], W[2], W[3], W[4], W[5]);
                                      }));
  return group;
}

// Panels follow the order of the list, and one suffix applies to the whole page.
TXReadoutTable PeriodsTable(std::initializer_list<TEligibilityPeriod> Periods, const QString &Suffix = {}) {
  std::vector<TXReadoutGroup> groups;
  for (const TEligibilityPeriod &period : Periods)
    groups.push_back(PeriodGroup(period, Suffix));
  return XReadoutTable(std::move(groups), 2);
}

} // namespace

TFrameYX_DayVEligibility::TFrameYX_DayVEligibility(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_DayVEligibility")) {}
// The prior day takes its times and ratios from blocks 4 and 5, while block 3 holds its end; the
// month and year pages are laid out the same way.
const TXReadoutTable &TFrameYX_DayVEligibility::Table() {
  static const TXReadoutTable table =
      PeriodsTable({{"Current Day", "Day", B::EligibilityDaily1, B::EligibilityDaily2, true},
                    {"Prior Day", "YesterDay", B::EligibilityDaily4, B::EligibilityDaily5, true, B::EligibilityDaily3,
                     "Prior Day ended at"}});
  return table;
}

TFrameYX_MonthVEligibility::TFrameYX_MonthVEligibility(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_MonthVEligibility")) {}
const TXReadoutTable &TFrameYX_MonthVEligibility::Table() {
  // The prior month spells out false only because the end block follows it by position.
  static const TXReadoutTable table =
      PeriodsTable({{"Current Month", "Month", B::EligibilityMonthly1, B::EligibilityMonthly2},
                    {"Prior Month", "Ultimo", B::EligibilityMonthly4, B::EligibilityMonthly5, false,
                     B::EligibilityMonthly3, "Prior Month ended at"}});
  return table;
}

TFrameYX_YearVEligibility::TFrameYX_YearVEligibility(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_YearVEligibility")) {}
const TXReadoutTable &TFrameYX_YearVEligibility::Table() {
  static const TXReadoutTable table =
      PeriodsTable({{"Current Year", "Year", B::EligibilityYearly1, B::EligibilityYearly2},
                    {"Prior Year", "LastYear", B::EligibilityYearly4, B::EligibilityYearly5, false,
                     B::EligibilityYearly3, "Prior Year ended at"}});
  return table;
}

TFrameYX_SumVEligibility::TFrameYX_SumVEligibility(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SumVEligibility")) {}
// The accumulation is a single running period, so it has neither a prior panel nor an end.
const TXReadoutTable &TFrameYX_SumVEligibility::Table() {
  static const TXReadoutTable table =
      PeriodsTable({{"Accumulation", "Sum", B::EligibilityCumulative1, B::EligibilityCumulative2}});
  return table;
}

TFrameYX_VEligibilityFreeze::TFrameYX_VEligibilityFreeze(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_VEligibilityFreeze")) {}
// The frozen blocks come in pairs, times in the odd one and ratios in the even one. The suffix
// keeps these labels apart from those of the other pages, which use the same period names; only
// the day uses day mode, as on its own page.
const TXReadoutTable &TFrameYX_VEligibilityFreeze::Table() {
  static const TXReadoutTable table =
      PeriodsTable({{"Current Day", "Day", B::EligibilityFrozen1, B::EligibilityFrozen2, true},
                    {"Current Month", "Month", B::EligibilityFrozen3, B::EligibilityFrozen4},
                    {"Current Year", "Year", B::EligibilityFrozen5, B::EligibilityFrozen6},
                    {"Accumulation", "Sum", B::EligibilityFrozen7, B::EligibilityFrozen8}},
                   QStringLiteral("_frz"));
  return table;
}
