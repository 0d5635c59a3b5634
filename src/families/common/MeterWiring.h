#pragma once
// What a window of a three-phase family keeps from its General block (the
// PT and CT ratios that scale every voltage, current and power, the
// secondaries they come from, a "2LL" voltage wiring), the ratios a write
// of new PT and CT settings gives the meter while it is converted, and the
// display texts of the family's value kinds and alarm items at those
// ratios (an alarm setpoint's at the ratios it is sent with). The
// texts are the shared quantity table's (families/common/QuantityKind.h) in
// the family's unit style, its alarm items named as template arguments:
//   class TFormKelvroForm : public TFamilyLogic<…>,
//                           public TMeterValueTexts<TQuantityUnit::Unit,
//                                                   KelvroAlarmItemToText, KelvroParseAlarmItem>
#include "families/common/MeterConversions.h"
#include "families/common/QuantityKind.h"
#include "framework/SettingsTable.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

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

  // While a write that sends PT and CT settings is converted: the ratios
  // they give the meter (ScaleByRatios).
  std::optional<TMeterRatios> RatiosSent;

  TMeterRatios Ratios() const { return {PtRatio, CtRatio}; }
  // The ratios a setting the meter holds in its own scaling (an alarm
  // setpoint) converts by: those sent with it, else those held.
  TMeterRatios SettingRatios() const { return RatiosSent.value_or(Ratios()); }

  // A secondary of 0 would divide by zero: the ratio keeps its value.
  void SetPtRatio(double Primary, double Secondary) {
    PtSecondary = Secondary;
    if (Secondary != 0) PtRatio = Primary / Secondary;
  }
  void SetCtRatio(double Primary, double Secondary) {
    CtSecondary = Secondary;
    if (Secondary != 0) CtRatio = Primary / Secondary;
  }
  // The ratios and secondaries of a General block laid out as Words say.
  void SetRatios(const QVector<uint16_t> &General, const TRatioWords &Words) {
    const TMeterRatios ratios = RatiosOf(General, Words, CtSecondary, Ratios());
    PtRatio = ratios.PtRatio;
    CtRatio = ratios.CtRatio;
    PtSecondary = General[Words.PT2] / Words.PtUnits;
    if (Words.CT2 >= 0) CtSecondary = General[Words.CT2];
  }
};

// The ratios a meter takes from a write of the ratio rows of Table (at
// Words) from Settings, converted as the writer converts them, as RatiosOf
// reads them from what the meter held (CtSecondary, Held); raises as the
// writer does.
template <class S>
TMeterRatios WrittenRatios(const TSettingsTable<S> &Table, const S &Settings, const TRatioWords &Words,
                        double CtSecondary, const TMeterRatios &Held) {
  const QVector<uint16_t> words = SettingsToWords(RowsAt(Table, {Words.PT1High, Words.PT2, Words.CT1, Words.CT2}), Settings);
  return RatiosOf(words, Words, CtSecondary, Held);
}
// The same for a meter whose wiring is Held.
template <class S>
TMeterRatios WrittenRatios(const TSettingsTable<S> &Table, const S &Settings, const TRatioWords &Words,
                        const TMeterWiring &Held) {
  return WrittenRatios(Table, Settings, Words, Held.CtSecondary, Held.Ratios());
}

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
  QString AlarmItemToText(int Item, uint16_t Raw) const { return ItemText(Item, Raw, SettingRatios()); }
  uint16_t ParseAlarmItem(int Item, const QString &Text) const { return ParseItem(Item, Text, SettingRatios()); }
};
