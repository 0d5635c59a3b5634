/*
 * Turns the chosen logging items into categories and a category into its text, both by position in
 * TLogCategory order.
 */
#include "logging/LogCategories.h"

namespace {
// Reordering these would give categories each other's file and sheet names.
const std::array<QString, kLogCategoryCount> kCategoryTexts = {
    QStringLiteral("Real-Time"),  QStringLiteral("Demand"),      QStringLiteral("Energy"),
    QStringLiteral("Energy(TOU)"), QStringLiteral("PulseInput"), QStringLiteral("Counter"),
    QStringLiteral("AnalogInput"), QStringLiteral("THD"),        QStringLiteral("VHS"),
    QStringLiteral("IHS"),         QStringLiteral("VHS32"),      QStringLiteral("IHS32"),
    QStringLiteral("PhaseAngle")};
} // namespace

QString LogCategory(int Category) {
  // An index of -1 or 13 gives an empty text.
  return Category >= 0 && Category < kLogCategoryCount ? kCategoryTexts[Category] : QString();
}

TLogCategorySet EnabledCategories(const TLogItems &Items) {
  // liSpectrum alone sets entries 8 and 9, both items set 8 to 11, and liSpectrum32 alone sets
  // none.
  const bool spectrum32 = Items[liSpectrum] && Items[liSpectrum32];
  return {Items[liRealTime],  Items[liDemand],    Items[liEnergy],     Items[liEnergyTou], Items[liPulseInput],
          Items[liCounter],   Items[liAnalogInput], Items[liTHD],      Items[liSpectrum],  Items[liSpectrum],
          spectrum32,         spectrum32,         Items[liPhaseAngle]};
}
