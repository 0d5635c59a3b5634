#pragma once
// The device window of the -L family: Kelvro-PJ (model 0) and Kelvro-PY
// (model 1). It fills in the family's side of the polling contract: the
// cyclic reads of the page on show, the reads when a page opens or polling
// starts, the decoding of every reply block into the settings mirror, the
// last blocks the pages show and the logging arrays, the identity check,
// the daily clock write and the reads of a logging cycle. Its writers,
// commands and parameter file encode the settings mirror (KelvroLWriters.cpp,
// KelvroLParameters.cpp); the decoder is in KelvroLDecoder.cpp.
#include "families/small/kelvrol/KelvroLRegisters.h"
#include "families/small/kelvrol/KelvroLScaling.h"
#include "framework/FamilyLogic.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

// The settings mirror of the -L family: a plain struct per settings
// section, one field per key of the parameter file, in its key order. Texts
// hold what an edit box shows, integers the item index of a combo box or
// radio group. The decoder fills them, the settings pages edit them, the
// parameter file and the writers read them (through the settings tables).
struct TKelvroLGeneral {
  QString Password;
  QString Address;
  QString Baudrate;
  int VoltageWiring = 0;
  int CurrentWiring = 0;
  QString PT1;
  QString PT2;
  QString CT1;
  QString CT2;
  int PowerQCalculationMethod = 0;
  QString BacklightTime;
  QString DemandWndInterval;
};

struct TKelvroLDigitalIO {
  int DO1Type = 0;
  int DO2Type = 0;
  int DO1Output = 0;
  int DO2Output = 0;
  QString DOPulseWidth;
  QString DOPulseConst;
  int DO1AlarmItems = 0;
  int DO1AlarmOperator = 0;
  QString DO1AlarmSetpoint;
  int DO2AlarmItems = 0;
  int DO2AlarmOperator = 0;
  QString DO2AlarmSetpoint;
  QString DOAlarmDelay;
  QString Baudrate2;
};

class TFormKelvroLForm : public TFamilyLogic<TFormKelvroLForm, TKelvroLBlock, 2> {
  Q_OBJECT
public:
  using TFamilyLogic::TFamilyLogic;

  // The family's declaration (KelvroLFamily.cpp).
  static const TFamily &Family();

  // PT1 / PT2: multiplies every voltage and power. 1.0 until the settings
  // block is first read, so values shown before then are unscaled.
  double PtRatio = 1.0;
  // CT1 / CT2: multiplies every current and power.
  double CtRatio = 1.0;
  // PT2 in volts and CT2 in amperes as last read.
  double PtSecondary = 0;
  double CtSecondary = 0;
  // The voltage wiring last read is "2LL": the phase-to-neutral values mean nothing.
  bool LineLineWiring = false;

  // The settings mirror, a struct per settings section (KelvroLSettings.cpp).
  TKelvroLGeneral General;
  TKelvroLDigitalIO DigitalIO;

  // Digital inputs DI1 to DI4 as last read (Kelvro-PY).
  QVector<bool> DigitalInputs;

  TKelvroLRatios Ratios() const { return {PtRatio, CtRatio}; }
  // The display texts of a register value (of a dword for the energies), with unit.
  QString FormatVoltage(uint16_t Raw) const;
  QString FormatCurrent(uint16_t Raw) const;
  QString FormatActivePower(uint16_t Raw) const;
  QString FormatReactivePower(uint16_t Raw) const;
  QString FormatApparentPower(uint16_t Raw) const;
  QString FormatPowerFactor(uint16_t Raw) const;
  QString FormatFrequency(uint16_t Raw) const;
  QString FormatUnbalance(uint16_t Raw) const;
  QString FormatHarmonicPercent(uint16_t Raw) const;
  QString FormatActiveEnergy(uint32_t Raw) const;
  QString FormatReactiveEnergy(uint32_t Raw) const;
  QString FormatApparentEnergy(uint32_t Raw) const;
  QString FormatLoadType(uint16_t Raw) const;
  QString AlarmItemToText(int Item, uint16_t Raw) const;
  uint16_t ParseAlarmItem(int Item, const QString &Text) const;

  // Texts of the last blocks read; "" before the block's first reply.
  QString RealTimeText(int Word) const;  // word 0 to 36 of the real-time block, by its kind
  QString EnergyText(int Counter) const; // Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es
  QString ThdText(int Index) const;      // Volts AN/AB, BN/CA, CN/BC, I A, I B, I C
  // Characters 1 to 4 of the identity block, as the meter sent them.
  QString TypeCode() const;

  void OnInputsResponse(uint16_t StartAddr, const QVector<bool> &Values) override;

  // ---- Writers and commands beyond the rows (the caller has asked the password gate) ----
  // Asks, then writes the PC's time with the next poll (UsePcTime) or Custom's.
  bool SetDeviceClock(bool UsePcTime, const QDateTime &Custom);
  // Asks for the new value of energy counter Counter (0 Ep_imp to 4 Es),
  // starting from ShownText, its text on the page; true when queued.
  bool PresetEnergy(int Counter, const QString &ShownText);
  // Writes the new meter password and reads the settings back; the address stays.
  void ChangePassword(const QString &NewPassword);

protected:
  // KelvroLDecoder.cpp
  void DecodeBlock(TKelvroLBlock Which, const QVector<uint16_t> &Values) override;

private:
  QString ValueText(TKelvroLKind Kind, uint32_t Raw) const;
  QString BlockText(TKelvroLBlock Which, int Index, TKelvroLKind Kind, bool DWord) const;
  double LogValue(TKelvroLKind Kind, uint32_t Raw) const;

  void DecodeSettings(const QVector<uint16_t> &Values);
  void DecodeDigitalIO(const QVector<uint16_t> &Values);
  void LogRealTime(const QVector<uint16_t> &Values);
  void LogEnergy(const QVector<uint16_t> &Values);
  void LogThd(const QVector<uint16_t> &Values);
  void LogSpectrum(int Category, const QVector<uint16_t> &Values);
  void CheckIdentity(const QVector<uint16_t> &Values);
};
