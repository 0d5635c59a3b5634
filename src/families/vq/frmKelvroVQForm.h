#pragma once
// The device window of the VQ family: Kelvro VQ, VQD, VQT and VQF
// (ModelIndex 0 to 3). It holds the meter's identity and firmware, the
// ratios and flags that scale and shape what the pages show, the settings
// mirror (one struct per settings section) and the state of the logs the
// pages read from the meter. Its reads come from the family's declaration
// (KelvroVQFamily.cpp), gated by model and firmware (KelvroVQRegisters.h);
// its clock layouts, its address register by firmware, the clears of its
// records (which drop the one-shot reads still queued) and its parameter
// sections are rows there too. The window decodes the identity and
// settings blocks (KelvroVQDecoder.cpp).
#include "families/common/MeterWiring.h"
#include "families/tou/TouSettings.h"
#include "families/vq/KelvroVQDataLog.h"
#include "families/vq/KelvroVQFormat.h"
#include "families/vq/KelvroVQRegisters.h"
#include "families/vq/KelvroVQSections.h"
#include "framework/FamilyLogic.h"
#include "framework/LogSelection.h"
#include "framework/LogRuns.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>

// The settings sections the writers and the write-all send.
enum class TKelvroVQSection {
  General,
  IOModules1,
  IOModules2,
  Alarm,
  NetModule,
  NetModule2,
  DataLog1,
  DataLog2,
  DataLog3,
  Tou,
  TouHoliday,
  Waveform
};

class TFormKelvroVQForm : public TFamilyLogic<TFormKelvroVQForm, TKelvroVQBlock, kKelvroVQModels, TKelvroVQFacts>,
                          public TMeterWiring {
  Q_OBJECT
public:
  using TFamilyLogic::TFamilyLogic;

  // The family's declaration (KelvroVQFamily.cpp).
  static const TFamily &Family();
  // The declaration's parameter sections, in file order (KelvroVQParameters.cpp).
  static std::vector<TParameterSection<TFormKelvroVQForm>> ParameterSections();
  // What the map's gated rows ask: model, firmware, connection.
  TKelvroVQFacts Facts() const;
  // What the value formatters read of the window, with the ratios the
  // meter holds, or with At (the ratios a setpoint is converted with: those
  // its write gives the meter, TFamilyDriver::WriteRatios).
  TKelvroVQContext Context() const { return Context(Ratios()); }
  TKelvroVQContext Context(const TMeterRatios &At) const;

  // ---- Identity and scaling -------------------------------------------------
  // The 12 characters of 0xF000: model code, ..., firmware version.
  QString DeviceId;
  // The firmware is below "2.10" (set by the identity; false before it).
  bool OldFirmware = false;
  // The PT and CT ratios, their secondaries and the "2LL" wiring: TMeterWiring.
  // 0x101D holds 1: the real-time floats are primary values, shown as read.
  bool ReadingsArePrimary = false;
  int MeterEnergyReadingType = 0;
  // The DI type masks of the modules 11, 21, 31, 12, 22, 32 (bit i: input
  // i + 1 counts pulses) and the analog types of AO 21, AI 31, AO 22, AI 32.
  std::array<uint16_t, 6> DiTypeMasks{};
  std::array<int32_t, 4> ModuleAnalogTypes{};
  // Modules fitted, in the order of TKelvroVQSlot (11, 12, 21, 22, 31, 32).
  std::array<bool, kKelvroVQSlots> ModulePresent{};
  // The address a write to the General block moves the meter to.
  uint8_t NewAddress = 0;
  std::array<int, 12> SequenceComponents{};
  bool SequenceValid = false;
  std::array<int, 9> PhaseAngles{};
  bool PhaseAnglesValid = false;
  // The real-time block (First) and the demand currents (Second) of the cycle's Demand.
  TLogPairState DemandBlocks;

  // ---- The settings mirror, a struct per section ----------------------------
  TKelvroVQGeneral General;
  TKelvroVQModules Modules;
  TKelvroVQAlarm Alarm;
  TKelvroVQNetModule NetModule;
  QString MacAddressText;
  bool MacLabelVisible = false;
  bool MacTextVisible = false;
  TKelvroVQNetModule2 NetModule2;
  bool NetModuleUpdateEnabled = false;
  bool NetModule2UpdateEnabled = false;
  bool Baudrate2Enabled = false;
  TTouSettings Tou;
  QString TouFaultWord; // 0x7800's fault word, four hex digits; shown, not stored
  bool HolidayRulesEnabled = false;
  TKelvroVQDataLogs DataLogs;
  TKelvroVQWaveform Waveform;
  TKelvroVQInputs Inputs;

  // ---- On-board data logs, waveforms and events -------------------------------
  std::array<QStringList, kKelvroVQDataLogs> DataLogLists;
  // The log (0 to 2) the last data-log header named, whose list the next list block fills.
  int DataLogListTarget = 0;
  std::array<int, kKelvroVQDataLogs> DataLogBytesFree{};
  std::array<int, kKelvroVQDataLogs> DataLogRegisterCount{};
  bool DataLogSetupRead = false;
  // The record retrieval of the data log page (KelvroVQDataLog.h): a
  // record per log, its ReadStopped the log's read finished, and the plan.
  TKelvroVQDataLogRead DataLogRead;
  // The formatters' view of the window for the data-log grid.
  TDataLogFormatContext DataLogFormatContext() const { return {MeterEnergyReadingType, ModuleAnalogTypes}; }
  int WaveformRecordCount = -1;
  int WaveRow = 0;
  QString WaveSampleText;
  int WaveBlocksLeft = 0;
  int EventRecordCount = -1;
  int EventNextRecord = 0;
  int EventReadTarget = 0;
  int EventReadProgress = 0;
  bool EventLogStop = false;
  // The logs the pages read once selected (framework/LogSelection.h): each
  // held after a selection of it failed, until its page opens again or the
  // user asks for its records again; the data log's name follows the log read.
  TLogSelection EventSelection{QStringLiteral("the event log")};
  TLogSelection WaveSelection{QStringLiteral("the waveform log")};
  TLogSelection DataLogSelection{QStringLiteral("the data log")};

  // ---- The family's side of the polling contract ------------------------------
  void ResetRequests() override;
  bool StartLoggingCycle() override;
  // The reads of a cycle, with the demand currents of 0x4600 counted also
  // where the firmware lacks them: an upper bound for the port's load check.
  int LoggingRequestCount() const override;

  // The logging channel records from the input settings (KelvroVQInputs.cpp):
  // a pulse input is named while it counts and its module is fitted, an
  // analog input while its module is fitted. Run after the module status,
  // the module settings, a parameter file and the input pages' "Apply".
  void RefreshInputChannels();
  // A sample page of the waveform retrieval in progress (none running: the
  // page is ignored): its samples, scaled, go on WaveSampleText; after the
  // last page the leading comma goes, and the samples are dropped unless the
  // waveform page is on show to take them.
  void TakeWaveSamples(const QVector<uint16_t> &Values);

  // ---- The settings writers (KelvroVQWriters.cpp) -----------------------------
  // The declaration's section rows, in the write-all's order; the rows of
  // on-board data log Log (KelvroVQDataLogWriters.cpp).
  static std::vector<TSectionWrite<TFormKelvroVQForm, TKelvroVQBlock>> SectionWrites();
  static TSectionWrite<TFormKelvroVQForm, TKelvroVQBlock> DataLogSection(int Log);
  // Each writer converts and checks every value of its section before it
  // queues anything: a value that does not fit its register raises, naming
  // the setting, and nothing is queued. The caller has asked the password
  // gate (the permit, WriteSection). General: "Invalid device address" (caption "Prompt") outside 1 to
  // 247 and, on a VQ from "2.21" whose parities are unread, their message,
  // each answering false; the energy reading type's question when it
  // differs from the meter's (No writes the meter's); the layout by
  // firmware (at 0x1000 with the reading flag, the second baud rate from
  // "2.01" and the parities from "2.10" but on a VQ, each read back; from
  // "2.21" from 0x0FFF, the parity first); NewAddress.
  bool WriteGeneralSection(const TWritePermit &Permit) { return WriteSection(Permit, TKelvroVQSection::General); }
  // The writes and read-back of module page 1 or 2 (the x1 or x2 modules).
  bool WriteIOModule1Section(const TWritePermit &Permit) { return WriteSection(Permit, TKelvroVQSection::IOModules1); }
  bool WriteIOModule2Section(const TWritePermit &Permit) { return WriteSection(Permit, TKelvroVQSection::IOModules2); }
  bool WriteAlarmSection(const TWritePermit &Permit) { return WriteSection(Permit, TKelvroVQSection::Alarm); }
  bool WriteWaveformSection(const TWritePermit &Permit) { return WriteSection(Permit, TKelvroVQSection::Waveform); }
  // The network module: its IP settings at 0x0102 (automatic IP as one
  // word, else the flag and the five addresses), then the ports, the
  // 13-word read-back; and its second page's four blocks from 0x0200 (with
  // the maker's function B0 below firmware "2.10"), then their read-backs.
  // Each then asks "Are you sure you want to restart ZEM-Net module?"; Yes
  // adds the restart command.
  bool WriteNetModuleSection(const TWritePermit &Permit) { return WriteSection(Permit, TKelvroVQSection::NetModule); }
  bool WriteNetModule2Section(const TWritePermit &Permit) { return WriteSection(Permit, TKelvroVQSection::NetModule2); }
  // The set-up of on-board data log 1, 2 or 3 (KelvroVQDataLogWriters.cpp),
  // from its mirror fields and the list of its DataLogSet text: header,
  // the 117-register address list, the width table (none for an empty
  // list), the timer block, then the three read-backs. A list whose
  // registers differ from the Registers field shows its message (caption
  // "Prompt") and answers false, queueing nothing; a list of more than 114
  // registers, a byte field outside 0 to 255 or an entry that is no hex
  // register raises with nothing queued.
  bool WriteDataLogSection(const TWritePermit &Permit, int Log);
  // The write-all: General, the two module pages, Alarm, Net Module, Net
  // Module 2 from firmware "2.01", the three data logs (VQD, VQT, VQF;
  // after "Notice: Data Log 1, 2 and 3 will be erased!", No by default,
  // which leaves them out), TOU and Ten Years Holiday (VQT), Waveform (VQF);
  // all converted before anything is queued. A section whose check fails
  // (the address, unread parities, a data log's registers, the holiday span
  // or a rule code) shows its message when it comes to be queued, queues
  // nothing and is named as skipped (the base's CheckAllSettings and
  // SendAllSettings over the section rows).
  // The change-password writer: NewPassword (a whole number 0 to 9999, the
  // dialog's check) alone at 0x1000, the General block read back; the next
  // write asks for the password again.
  void WriteNewPassword(const QString &NewPassword);

protected:
  // KelvroVQDecoder.cpp
  void DecodeBlock(TKelvroVQBlock Which, const QVector<uint16_t> &Values) override;

private:

  // KelvroVQLogDecoder.cpp: the metering blocks into the logging arrays
  // while a cycle is pending: the logged-value runs, then what no run says.
  void CaptureLogValues(TKelvroVQBlock Which, const QVector<uint16_t> &Values);
};
