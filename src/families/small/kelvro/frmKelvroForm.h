#pragma once
// The device window of the classic family: Kelvro (model 0) and Kelvro+
// (model 1); the -M editions are told apart by the identity the meter
// sends. It fills in the family's side of the polling contract: the cyclic
// reads of the page on show, the reads when a page opens or polling starts,
// the decoding of every reply block into the settings mirror, the last
// blocks the pages show and the logging arrays, the identity check, the
// clock write and the reads of a logging cycle. Its writers, commands and
// parameter file are in KelvroWriters.cpp and KelvroParameters.cpp, the
// decoder in KelvroDecoder.cpp.
#include "families/small/kelvro/KelvroRegisters.h"
#include "families/small/kelvro/KelvroScaling.h"
#include "framework/FamilyLogic.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

// One of the nine alarm rules.
struct TKelvroAlarmRule {
  bool Enabled = false;
  int Items = 0;    // alarm item 0..34
  int Operator = 0; // 0 "<", 1 ">"
  QString TargetValue; // the setpoint as shown
  bool ToDO1 = false;
  bool ToDO2 = false;
};

// The settings mirror of the classic family: a plain struct per settings
// section, in the order of the parameter file's keys. Texts hold what an
// edit box shows, integers the item index of a list.
struct TKelvroGeneral {
  QString Password;
  QString Address;
  QString Baudrate;
  int VoltageWiring = 0;
  int CurrentWiring = 0;
  QString PT1;
  QString PT2;
  QString CT1;
  int DOWorking = 0;
  int DO1Output = 0;
  int DO2Output = 0;
  QString PulseWidth;
  QString PulseConst;
  int RO1Output = 0;
  QString RO1OnTime;
  int RO2Output = 0;
  QString RO2OnTime;
  QString BacklightTime;
  QString DemandWndInterval;
};

struct TKelvroAlarm {
  std::array<TKelvroAlarmRule, kKelvroAlarmRules> Rules;
  int Delay = 0; // index 0..255, 300 ms each
};

enum class TKelvroCommand { Relay1On, Relay1Off, Relay2On, Relay2Off, ResetEnergy, ResetMaxMin };
enum class TKelvroSection { General, Alarm };

class TFormKelvroForm : public TFamilyLogic<TFormKelvroForm, TKelvroBlock, 2> {
  Q_OBJECT
public:
  using TFamilyLogic::TFamilyLogic;

  // The family's declaration (KelvroFamily.cpp).
  static const TFamily &Family();

  // PT1 / PT2: multiplies every voltage and power; 1.0 until first read.
  double PtRatio = 1.0;
  // CT1 / CtSecondary: multiplies every current and power.
  double CtRatio = 1.0;
  // PT2 in volts as last read.
  double PtSecondary = 0;
  // The secondary current rating, 5 or 1 A, from the identity; 0 before it.
  double CtSecondary = 0;
  // The voltage wiring last read is "2LL".
  bool LineLineWiring = false;
  // The last phase-angle block, tenths of a degree.
  std::array<int32_t, kKelvroPhaseAngles> PhaseAngles{};
  bool PhaseAnglesValid = false;

  // The settings mirror, a struct per settings section (KelvroSettings.cpp).
  TKelvroGeneral General;
  TKelvroAlarm Alarm;

  TMeterRatios Ratios() const { return {PtRatio, CtRatio}; }
  // The display texts of a register value (a dword for the energies), with unit.
  QString FormatVoltage(uint16_t Raw) const;
  QString FormatCurrent(uint16_t Raw) const;
  QString FormatActivePower(uint16_t Raw) const;
  QString FormatReactivePower(uint16_t Raw) const;
  QString FormatApparentPower(uint16_t Raw) const;
  QString FormatPowerFactor(uint16_t Raw) const;
  QString FormatFrequency(uint16_t Raw) const;
  QString FormatUnbalance(uint16_t Raw) const;
  QString FormatLoadType(uint16_t Raw) const;
  QString FormatActiveEnergy(uint32_t Raw) const;
  QString FormatReactiveEnergy(uint32_t Raw) const;
  QString FormatHarmonicPercent(uint16_t Raw) const;
  QString FormatCrestFactor(uint16_t Raw) const;
  QString FormatKFactor(uint16_t Raw) const;
  QString FormatAngle(uint16_t Raw) const;
  // Alarm items: the setpoint text, the reading with unit, and the raw word
  // of a setpoint text ("" for an item above 34; raises on a bad text).
  QString AlarmItemToText(int Item, uint16_t Raw) const;
  QString FormatItemValue(int Item, uint16_t Raw) const;
  uint16_t ParseAlarmItem(int Item, const QString &Text) const;

  // ---- Writers and commands beyond the rows (the caller has asked the password gate) ----
  // Asks, then writes the PC's time with the next poll (UsePcTime) or Custom's.
  bool SetDeviceClock(bool UsePcTime, const QDateTime &Custom);
  // Asks for the new value of energy counter Counter (0 Ep_imp to 7 Eq_net),
  // starting from ShownText; true when queued.
  bool PresetEnergy(int Counter, const QString &ShownText);
  // Writes the new meter password and reads the settings back; the address stays.
  void ChangePassword(const QString &NewPassword);

protected:
  // KelvroDecoder.cpp
  void DecodeBlock(TKelvroBlock Which, const QVector<uint16_t> &Values) override;

private:
  QString ValueText(TKelvroKind Kind, uint32_t Raw) const;
  double LogValue(TKelvroKind Kind, uint32_t Raw) const;
  bool Logs(int Item) const;

  void DecodeGeneral(const QVector<uint16_t> &Values);
  void UpdateCtRatio();
  void DecodeAlarmSettings(const QVector<uint16_t> &Values);
  void LogRealTime(const QVector<uint16_t> &Values);
  void LogEnergy(const QVector<uint16_t> &Values);
  void LogThd(const QVector<uint16_t> &Values);
  void LogVoltageHarmonics(const QVector<uint16_t> &Values);
  void LogCurrentHarmonics(const QVector<uint16_t> &Values);
  void CheckIdentity(const QVector<uint16_t> &Values);
};
