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
#include "families/small/KelvroRegisters.h"
#include "families/small/KelvroScaling.h"
#include "framework/frmDeviceLogic.h"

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

enum class TKelvroCommand { Relay1On, Relay1Off, Relay2On, Relay2Off, ResetEnergy, ResetMaxMin };
struct TKelvroCommandRow {
  QString Confirmation;
  QString Caption;
  QString Request;
};
const TKelvroCommandRow &KelvroCommandRow(TKelvroCommand Command);

class TFormKelvroForm : public TFormDeviceLogic {
  Q_OBJECT
public:
  TFormKelvroForm(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass);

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
  // The address a write of the general block moves the meter to.
  uint8_t NewAddress = 0;
  // The last phase-angle block, tenths of a degree.
  std::array<int32_t, kKelvroPhaseAngles> PhaseAngles{};
  bool PhaseAnglesValid = false;

  // The settings mirror, in the order of the parameter file's keys. Texts
  // hold what an edit box shows, integers the item index of a list.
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
  std::array<TKelvroAlarmRule, kKelvroAlarmRules> AlarmRules;
  int AlarmDelay = 0; // index 0..255, 300 ms each

  // The last reply of a block, as the meter sent it (empty before the first).
  const QVector<uint16_t> &Block(TKelvroBlock Which) const { return blocks_[size_t(Which)]; }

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

  // The virtual operations the family fills in.
  void GetPollRequest(QString &Request) override;
  bool QueuePageReads() override;
  QStringList ConnectReads() const override;
  bool LoadParameterFile(const QString &FileName) override;
  void SaveParameterFile(const QString &FileName, bool FromPage) override;
  void SendAllSettings() override;
  bool StartLoggingCycle() override;
  int LoggingRequestCount() const override;
  // Both models keep a clock at 0x032A.
  bool HasDeviceClock() const override { return true; }

  // ---- Writers (the caller has asked the password gate and confirmed) ----
  // The general block and its read-back, then on a Kelvro+ the demand
  // window and its read-back; false, after "Invalid device address", when
  // Address is not 1 to 247. A value that is not a number or does not fit
  // its register raises, and nothing is queued.
  bool WriteGeneralSection();
  // The alarm block in two writes and its read-back; raises as above.
  void WriteAlarmSection();

  // ---- Commands (the caller has asked the password gate) -----------------
  // Asks the command's Yes/No question and queues its request; true when queued.
  bool RunCommand(TKelvroCommand Command);
  // Asks, then writes the PC's time with the next poll (UsePcTime) or Custom's.
  bool SetDeviceClock(bool UsePcTime, const QDateTime &Custom);
  // Asks for the new value of energy counter Counter (0 Ep_imp to 7 Eq_net),
  // starting from ShownText; true when queued.
  bool PresetEnergy(int Counter, const QString &ShownText);
  // Writes the new meter password and reads the settings back; the address stays.
  void ChangePassword(const QString &NewPassword);

protected:
  void DecodeReply(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

private:
  int CurrentPageIndex() const;
  QString ValueText(TKelvroKind Kind, uint32_t Raw) const;
  QString ReadText(TKelvroBlock Which) const;
  double LogValue(TKelvroKind Kind, uint32_t Raw) const;
  bool Logs(int Item) const;

  // KelvroDecoder.cpp
  void DecodeBlock(TKelvroBlock Which, const QVector<uint16_t> &Values);
  void DecodeGeneral(const QVector<uint16_t> &Values);
  void UpdateCtRatio();
  void DecodeAlarmSettings(const QVector<uint16_t> &Values);
  void LogRealTime(const QVector<uint16_t> &Values);
  void LogEnergy(const QVector<uint16_t> &Values);
  void LogThd(const QVector<uint16_t> &Values);
  void LogVoltageHarmonics(const QVector<uint16_t> &Values);
  void LogCurrentHarmonics(const QVector<uint16_t> &Values);
  void CheckIdentity(const QVector<uint16_t> &Values);

  std::array<QVector<uint16_t>, kKelvroBlockCount> blocks_;
};
