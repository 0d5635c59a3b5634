#pragma once
// What a window of a three-phase family keeps from its General block (the
// PT and CT ratios that scale every voltage, current and power, the
// secondaries they come from, a "2LL" voltage wiring), the ratios a write
// of new PT and CT settings gives the meter (WrittenRatios), and the
// display texts of the family's value kinds at those ratios, and the rows
// of its alarm setpoints, converted at the ratios a conversion is given
// (those they are sent with, TSettingRow::Setpoint). The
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
#include <functional>
#include <utility>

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

  // The ratios the meter holds.
  TMeterRatios Ratios() const { return {PtRatio, CtRatio}; }

  // A secondary of 0 would divide by zero: the ratio keeps its value.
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
  const QVector<uint16_t> words =
      SettingsToWords(RowsAt(Table, {Words.PT1High, Words.PT2, Words.CT1, Words.CT2}), Settings, Held);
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

  // The row of an alarm setpoint of W (a window of the family) whose item
  // Item gives: its text without unit ("" for an item the family lacks)
  // and its register value (a bad text raises) for that item, at the
  // ratios the row is given (TSettingRow::Setpoint).
  template <class W>
  static TSettingRow<W> AlarmSetpointRow(int Word, QString Key, TSettingField<W, QString> Field, QString Caption,
                                         std::function<int(const W &)> Item) {
    return TSettingRow<W>::Setpoint(
        Word, std::move(Key), std::move(Field), std::move(Caption),
        [Item](const W &Window, const QString &Text, const TMeterRatios &At) { return ParseItem(Item(Window), Text, At); },
        [Item](const W &Window, uint16_t Raw, const TMeterRatios &At) { return ItemText(Item(Window), Raw, At); });
  }
};
