#pragma once
// The device window of the SJ family: Kelvro-SJ (model 0) and Kelvro-SG
// (model 1, device types 6 and 7). It fills in the family's side of the
// polling contract from its declaration (KelvroSJFamily.cpp): the cyclic
// reads of the page on show, the reads when a page opens or polling starts,
// the reads of a logging cycle; the clock write with the weekday last, in
// the place of a cyclic read (Kelvro-SJ only: the SG has no clock); and the
// decoding of every reply block into the settings mirror, the ratios, the
// identity check and the logging arrays (KelvroSJDecoder.cpp). The PT and
// CT ratios, the wiring and the value texts are TMeterValueTexts'.
#include "families/common/MeterWiring.h"
#include "families/sj/KelvroSJRegisters.h"
#include "families/sj/KelvroSJScaling.h"
#include "families/sj/KelvroSJSections.h"
#include "families/tou/TouSettings.h"
#include "framework/FamilyLogic.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class TFormKelvroSJForm
    : public TFamilyLogic<TFormKelvroSJForm, TKelvroSJBlock, kKelvroSJModels>,
      public TMeterValueTexts<TKelvroSJKind, KelvroSJValueText, KelvroSJAlarmItemToText, KelvroSJParseAlarmItem> {
  Q_OBJECT
public:
  // A window of ModelIndex without a registry row (a test's), and the
  // window of a registry row, as the window factory builds it.
  TFormKelvroSJForm(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass);
  TFormKelvroSJForm(QWidget *AOwner, const TDeviceTypeRow &Type, TUIFrameClass UIFrameClass);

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

  // ---- The family's side of the polling contract ----
  // With ClockSetRequested, a Kelvro-SJ sends the PC's time to its clock in
  // this turn's place and the page's turn goes on where it was.
  void GetPollRequest(QString &Request) override;
  // The PC's clock the clock write reads as it goes out (a test pins it).
  std::function<QDateTime()> PcClock = [] { return QDateTime::currentDateTime(); };
  bool StartLoggingCycle() override;
  // A write of the module port's settings (0x03CD) carries no address: the
  // window stays where it is and leaves the meter its time to take them
  // (the base follows a write of the General block's address).
  void OnWriteDone(uint16_t StartAddr, uint16_t Count) override;
  // The daily clock setting reaches the Kelvro-SJ only.
  bool HasDeviceClock() const override { return KelvroSJRead(TKelvroSJBlock::Clock, ModelIndex).has_value(); }

  // ---- Writers (KelvroSJWriters.cpp; the caller has asked the password gate) ----
  // The time-of-use programme; a text that does not convert raises, nothing queued.
  void WriteTOUSection();
  // The ten-year holidays and the rules; false, nothing queued, after the
  // span or holiday-code refusal was shown ("Confirm").
  bool WriteTOUHolidaySection();

  // ---- The parameter file (KelvroSJParameters.cpp) ----
  // Both sections read, the log channels rebuilt from the inputs' names and
  // ratios (a State input's unnamed); true only when "KelVro-SJ" held the
  // General keys, so that a rule file or a VQ file is never sent as a set
  // of defaults.
  bool LoadParameterFile(const QString &FileName) override;
  // Both sections written in one pass over the file, keeping what else it holds; owner-only.
  void SaveParameterFile(const QString &FileName, bool FromPage) override;
  // The log channels of the four inputs from PulseInputs and the input types.
  void RebuildPulseChannels();

protected:
  // KelvroSJDecoder.cpp
  void DecodeBlock(TKelvroSJBlock Which, const QVector<uint16_t> &Values) override;

private:
  double LogValue(TKelvroSJKind Kind, uint32_t Raw) const;
  void DecodeGeneral(const QVector<uint16_t> &Values);
  void DecodeInputConfig(const QVector<uint16_t> &Values);
  void CheckIdentity(const QVector<uint16_t> &Values);
  // The metering blocks into the logging arrays, while a cycle is pending.
  void LogRealTime(const QVector<uint16_t> &Values);
  void LogEnergy(TKelvroSJBlock Which, const QVector<uint16_t> &Values);
  void LogTouEnergy(const QVector<uint16_t> &Values);
  void LogCounters(const QVector<uint16_t> &Values);
};
