/*
 * Works out what one device contributes to a sum for a given quantity: a zero, a value, or a
 * default entry when the reading is missing. The quantity selects the category, whose received
 * flag and buffer then supply the number.
 */
#include "logging/SumValues.h"

#include <cmath>

QString SumQuantity(int Quantity) {
  // Indexed by Quantity, so the order must follow the sq constants.
  static const std::array<QString, kSumQuantityCount> texts = {QStringLiteral("EP_IMP"), QStringLiteral("EP_EXP"),
                                                               QStringLiteral("EP_TOTAL"), QStringLiteral("DMD_P")};
  return Quantity >= 0 && Quantity < kSumQuantityCount ? texts[Quantity] : QString();
}

int SumQuantityCategory(int Quantity) { return Quantity == sqDmdP ? lcDemand : lcEnergy; }

TSumEntry SumEntryOf(const TLogFacts &Facts, int Quantity, const TLogItems &Items, const TLogValues &Values,
                     const TCategoryReceived &Received) {
  const int category = SumQuantityCategory(Quantity);
  const bool logs = Quantity == sqDmdP ? Items[liDemand] : Items[liEnergy];
  // Tested before Received, so a device that does not log the quantity counts as zero rather than
  // as a missing reading.
  if (!logs || (Quantity == sqDmdP && !Facts.SumsDemand)) return {TSumEntry::Zero, 0};
  if (!Received[category]) return {};
  const QVector<double> &v = Values[category];
  const auto at = [&v](int i, double &out) {
    if (i < 0 || i >= v.size()) return false;
    out = v[i];
    return true;
  };
  double value = 0;
  switch (Quantity) {
  case sqEpImp:
    if (!at(0, value)) return {};
    break;
  case sqDmdP:
    for (int i = 0; i < Facts.DemandElements.Count; ++i) {
      double element = 0;
      // One missing element drops the whole sum, so a partial demand is never reported.
      if (!at(Facts.DemandElements.First + i, element)) return {};
      value += element;
    }
    break;
  case sqEpExp:
    if (!at(1, value)) return {};
    break;
  default: {
    const int total = Facts.TotalEnergyIndex;
    double imp = 0, exp = 0;
    // A negative index means the total is built from elements 0 and 1: 120 and 30 give 150.
    if (total >= 0) {
      if (!at(total, value)) return {};
    } else {
      if (!at(0, imp) || !at(1, exp)) return {};
      value = imp + exp;
    }
  }
  }
  // A reading that is not a finite number is no reading.
  if (!std::isfinite(value)) return {};
  return {TSumEntry::Value, value};
}
