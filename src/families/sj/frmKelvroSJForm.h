#pragma once
// The device window of the SJ family: Kelvro-SJ (model 0) and Kelvro-SG
// (model 1, device types 6 and 7). Its declaration (KelvroSJFamily.cpp)
// says the polling contract: the cyclic reads of the page on show, the
// reads when a page opens or polling starts, the reads of a logging cycle,
// the clock write with the weekday last (Kelvro-SJ only: the SG has no
// clock), the commands, presets, sections and the parameter file. The
// window decodes every reply block into the settings mirror, the ratios,
// the identity check and the logging arrays (KelvroSJDecoder.cpp). The PT
// and CT ratios, the wiring and the value texts are TMeterValueTexts'.
#include "families/common/MeterWiring.h"
#include "families/sj/KelvroSJRegisters.h"
#include "families/sj/KelvroSJScaling.h"
#include "families/sj/KelvroSJSections.h"
#include "families/tou/TouSettings.h"
#include "framework/FamilyLogic.h"

#include <QString>
#include <QVector>

#include <cstdint>

class TFormKelvroSJForm
    : public TFamilyLogic<TFormKelvroSJForm, TKelvroSJBlock, kKelvroSJModels>,
      public TMeterValueTexts<TQuantityUnit::Switched, KelvroSJAlarmItemToText, KelvroSJParseAlarmItem> {
  Q_OBJECT
public:
  using TFamilyLogic::TFamilyLogic;

  // The family's declaration (KelvroSJFamily.cpp).
  static const TFamily &Family();

  // The two reads of the Energy category within a logging cycle: the
  // totals (0x0156) and the per-phase energies (0x0160; on the SG, which
  // has none, set with the totals).
  bool EnergyTotalsReceived = false;
  bool EnergyPhasesReceived = false;

  // ---- The settings mirror, a struct per section (KelvroSJSettings.cpp) ----
  TKelvroSJGeneral General;
  TKelvroSJDigitalIO DigitalIO;
  TTouSettings Tou;
  QString TouFaultWord; // 0x0800's fault word, four hex digits; shown, not stored
  // Whether the holiday page's "Make Holiday Settings(10 Year)" is enabled.
  bool HolidayRulesEnabled = false;
  // The four digital inputs' log channels as the user named them; a
  // channel counts under its name only while its input is a counter.
  TKelvroSJPulseInputs PulseInputs;

  // A write of the module port's settings (0x03CD) carries no address: the
  // window stays where it is and leaves the meter its time to take them
  // (the base follows a write of the General block's address).
  void OnWriteDone(uint16_t StartAddr, uint16_t Count) override;

  // ---- Writers (KelvroSJWriters.cpp; the caller has asked the password gate: the permit) ----
  // The time-of-use programme; a text that does not convert raises, nothing queued.
  void WriteTOUSection(const TWritePermit &Permit);
  // The ten-year holidays and the rules; false, nothing queued, after the
  // span or holiday-code refusal was shown ("Confirm").
  bool WriteTOUHolidaySection(const TWritePermit &Permit);

  // The log channels of the four inputs from PulseInputs and the input
  // types: what follows a parameter file's load and the page's "Apply".
  void RebuildPulseChannels();

protected:
  // KelvroSJDecoder.cpp
  void DecodeBlock(TKelvroSJBlock Which, const QVector<uint16_t> &Values) override;
  // A cycle waits for both energy reads again.
  void LoggingCycleStarted() override { EnergyTotalsReceived = EnergyPhasesReceived = false; }

private:
  void DecodeGeneral(const QVector<uint16_t> &Values);
  void DecodeInputConfig(const QVector<uint16_t> &Values);
  void CheckIdentity(const QVector<uint16_t> &Values);
  // The metering blocks into the logging arrays, while a cycle is pending.
  void LogRealTime(const QVector<uint16_t> &Values);
  void LogEnergy(TKelvroSJBlock Which, const QVector<uint16_t> &Values);
  void LogTouEnergy(const QVector<uint16_t> &Values);
  void LogCounters(const QVector<uint16_t> &Values);
};
