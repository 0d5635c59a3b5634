#include "logging/SumValues.h"

#include <cmath>

namespace {

// Families by device type index.
bool IsVQ(int Type) { return Type >= 8 && Type <= 11; }
bool IsClassic(int Type) { return Type == 12 || Type == 13; }
bool IsQuvex(int Type) { return Type == 14 || Type == 15; }

// The Energy element that holds the total, from 0; -1 where the total is
// the sum of import and export (-L and SJ families).
int TotalEnergyIndex(int Type) {
  if (IsVQ(Type)) return 5;
  if (IsClassic(Type)) return 4;
  if (IsQuvex(Type)) return 2;
  return -1;
}

} // namespace

QString SumQuantity(int Quantity) {
  static const std::array<QString, kSumQuantityCount> texts = {QStringLiteral("EP_IMP"), QStringLiteral("EP_EXP"),
                                                               QStringLiteral("EP_TOTAL"), QStringLiteral("DMD_P")};
  return Quantity >= 0 && Quantity < kSumQuantityCount ? texts[Quantity] : QString();
}

int SumQuantityCategory(int Quantity) { return Quantity == sqDmdP ? lcDemand : lcEnergy; }

TSumEntry SumEntryOf(int DevTypeIndex, int Quantity, const TLogItems &Items, const TLogValues &Values,
                     const TCategoryReceived &Received) {
  const int category = SumQuantityCategory(Quantity);
  const bool logs = Quantity == sqDmdP ? Items[liDemand] : Items[liEnergy];
  if (!logs || (Quantity == sqDmdP && IsQuvex(DevTypeIndex))) return {TSumEntry::Zero, 0};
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
  case sqDmdP:
    if (!at(0, value)) return {};
    break;
  case sqEpExp:
    if (!at(1, value)) return {};
    break;
  default: {
    const int total = TotalEnergyIndex(DevTypeIndex);
    double imp = 0, exp = 0;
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
