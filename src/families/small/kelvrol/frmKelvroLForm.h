#pragma once
// The device window of the -L family: Kelvro-PJ (model 0) and Kelvro-PY
// (model 1). It fills in the family's side of the polling contract: the
// cyclic reads of the page on show, the reads when a page opens or polling
// starts, the decoding of every reply block into the settings mirror, the
// last blocks the pages show and the logging arrays, the identity check,
// the daily clock write, the reads of a logging cycle and the writers, from
// its declaration (KelvroLFamily.cpp); the decoder is in KelvroLDecoder.cpp.
// The PT and CT ratios, the wiring and the value texts are TMeterValueTexts'.
#include "families/common/MeterWiring.h"
#include "families/small/kelvrol/KelvroLRegisters.h"
#include "families/small/kelvrol/KelvroLScaling.h"
#include "families/small/kelvrol/KelvroLSections.h"
#include "framework/FamilyLogic.h"

#include <QString>
#include <QVector>

#include <cstdint>

class TFormKelvroLForm : public TFamilyLogic<TFormKelvroLForm, TKelvroLBlock, 2>,
                         public TMeterValueTexts<TQuantityUnit::Unit, ::AlarmItemToText, ::ParseAlarmItem> {
  Q_OBJECT
public:
  using TFamilyLogic::TFamilyLogic;

  // The family's declaration (KelvroLFamily.cpp).
  static const TFamily &Family();

  // The settings mirror, a struct per settings section (KelvroLSettings.cpp).
  TKelvroLGeneral General;
  TKelvroLDigitalIO DigitalIO;

  // Digital inputs DI1 to DI4 as last read (Kelvro-PY).
  QVector<bool> DigitalInputs;

  // Texts of the last blocks read; "" before the block's first reply.
  QString RealTimeText(int Word) const;  // word 0 to 36 of the real-time block, by its kind
  QString EnergyText(int Counter) const; // Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es
  QString ThdText(int Index) const;      // Volts AN/AB, BN/CA, CN/BC, I A, I B, I C
  // Characters 1 to 4 of the identity block, as the meter sent them.
  QString TypeCode() const;

  void OnInputsResponse(uint16_t StartAddr, const QVector<bool> &Values) override;

protected:
  // KelvroLDecoder.cpp
  void DecodeBlock(TKelvroLBlock Which, const QVector<uint16_t> &Values) override;

private:
  QString BlockText(TKelvroLBlock Which, int Index, TQuantityKind Kind, bool DWord) const;

  void DecodeSettings(const QVector<uint16_t> &Values);
  void DecodeDigitalIO(const QVector<uint16_t> &Values);
  // The real-time (with demand), energy and THD blocks into their logging arrays.
  void LogBlock(TKelvroLBlock Which, const QVector<uint16_t> &Values);
  void LogSpectrum(int Category, const QVector<uint16_t> &Values);
  void CheckIdentity(const QVector<uint16_t> &Values);
};
