#pragma once
// What a window of a three-phase family keeps from its General block (the
// PT and CT ratios that scale every voltage, current and power, the
// secondaries they come from, a "2LL" voltage wiring), and the display
// texts of the family's value kinds and alarm items at those ratios. The
// texts are the shared quantity table's (families/common/QuantityKind.h) in
// the family's unit style, its alarm items named as template arguments:
//   class TFormKelvroForm : public TFamilyLogic<…>,
//                           public TMeterValueTexts<TQuantityUnit::Unit,
//                                                   KelvroAlarmItemToText, KelvroParseAlarmItem>
#include "families/common/MeterConversions.h"
#include "families/common/QuantityKind.h"

#include <QString>

#include <cstdint>

struct TMeterWiring {
  // PT1 / PT2: multiplies every voltage and power; 1.0 until first read, so
  // values shown before then are unscaled.
  double PtRatio = 1.0;
  // CT1 / the secondary: multiplies every current and power.
  double CtRatio = 1.0;
  // The secondaries the ratios were taken with, as last read (0 before).
  double PtSecondary = 0;
  double CtSecondary = 0;
  // The voltage wiring last read is "2LL": the phase-to-neutral values mean nothing.
  bool LineLineWiring = false;

  TMeterRatios Ratios() const { return {PtRatio, CtRatio}; }

  // A secondary of 0 would divide by zero: the ratio keeps its value.
  void SetPtRatio(double Primary, double Secondary) {
    PtSecondary = Secondary;
    if (Secondary != 0) PtRatio = Primary / Secondary;
  }
  void SetCtRatio(double Primary, double Secondary) {
    CtSecondary = Secondary;
    if (Secondary != 0) CtRatio = Primary / Secondary;
  }
};

template <TQuantityUnit Style, QString (*ItemText)(int, uint16_t, const TMeterRatios &),
          uint16_t (*ParseItem)(int, const QString &, const TMeterRatios &)>
struct TMeterValueTexts : TMeterWiring {
  using TKind = TQuantityKind;
  // The display text of a register value (a dword for the energies), with unit.
  QString ValueText(TKind Kind, uint32_t Raw) const { return QuantityText(Kind, Raw, Ratios(), Style); }
  // The value a log keeps: the display text read back.
  double LoggedValue(TKind Kind, uint32_t Raw) const { return QuantityLoggedValue(Kind, Raw, Ratios(), Style); }

  // An alarm item's setpoint text without unit ("" for an item the family
  // lacks), and the register value of a setpoint text (raises on a bad text).
  QString AlarmItemToText(int Item, uint16_t Raw) const { return ItemText(Item, Raw, Ratios()); }
  uint16_t ParseAlarmItem(int Item, const QString &Text) const { return ParseItem(Item, Text, Ratios()); }
};
