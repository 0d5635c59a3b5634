#pragma once
// The device window of one meter of the -X family (Kelvro-HU, -HV, -HW,
// -HZ): the family's counterpart of TFormDeviceLogic without deriving from
// it. The request turns, the retry rule's requeue, the connect reads due,
// the logging cycle's bookkeeping, the caption, the address adoption and the
// UI frame's life are the half both kinds of window share
// (TDeviceWindowBase). What is its own: every request goes to the device's
// own address (written to "00"), but for one sent as written; the clock
// write takes the cyclic read's turn; the cyclic reads follow its own
// PageIndex (kept in the window, so a window without a UI frame polls its
// last page). Its reads, replies, section writers and trees come from the
// family's declaration (KelVroXFamily.cpp) through the driver it holds, as a
// framework window's do.
#include "comm/DeviceWindow.h"
#include "framework/DeviceRequestRules.h"
#include "framework/DeviceWindowBase.h"
#include "framework/SettingsSections.h"
#include "families/x/KelVroXFamily.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/KelVroXSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class TFormKelVroXForm;
struct TDeviceTypeRow;

// A one-shot request of the window; SendAsWritten keeps its address byte
// (a command row sent as written: the demand synchronisation broadcast).
using TKelVroXRequest = TFamilyRequestText;

// Builds the window's UI frame (the window is its parent).
using TKelVroXFrameClass = std::function<QWidget *(TFormKelVroXForm *Owner)>;

class TFormKelVroXForm : public QWidget, public TDeviceWindowBase<TFormKelVroXForm>, public TFamilyHost<> {
  Q_OBJECT
public:
  // ModelVariant: 1 Kelvro-HU, 2 Kelvro-HV, 3 Kelvro-HW, 4 Kelvro-HZ.
  TFormKelVroXForm(QWidget *AOwner, int ModelVariant, TKelVroXFrameClass FrameClass = {});
  // The window of a registry row (its ModelIndex is the ModelVariant), as the factory builds it.
  TFormKelVroXForm(QWidget *AOwner, const TDeviceTypeRow &Type, TKelVroXFrameClass FrameClass);
  ~TFormKelVroXForm() override;

  const int ModelVariant;
  // The model as the registry row and the factory name it (ModelVariant).
  const int ModelIndex = ModelVariant;
  int DevTypeIndex = 0;
  QString DevTypeName;
  // The window's row of the family registry; null for a window built without one.
  const TDeviceTypeRow *DeviceType = nullptr;
  uint8_t DevAddr = 0;
  QString DevMemo;
  TFormPModbus *Port = nullptr;
  bool ModelMismatch = false;
  bool CaptionRefreshPending = false;
  // Builds the UI frame (none: the window has no frame).
  TKelVroXFrameClass UIFrameClass;
  QWidget *UIFrame = nullptr;
  // The page on show (the UI frame sets it); the cyclic reads follow it.
  int PageIndex = 0;
  QList<TKelVroXRequest> RequestQueue;
  QStringList LoggingQueue;
  bool ClockSetRequested = false;
  QString LastRequest;
  int RequestKind = rkCyclic;
  int LastPageIndex = 0;
  int PollStep = 0;
  bool RequestFailed = false;
  int RetryCount = 0;
  int CommStatus = csUnknown;
  int SentCount = 0;
  int ErrorCount = 0;
  int NoResponseCount = 0;
  int LostDataCount = 0;
  int LostCount = 0;
  int LostAtLastLog = 0;
  bool LoggingCyclePending = false;
  bool PasswordEntered = false;
  int WaveReadsPending = 0;
  int TrendReadsPending = 0;
  // The trending log's last retrieval (frmYX_Trend.cpp): the newest
  // record's number (0 read as 336), its time (0 before a header was read)
  // and the scaled values of the records read, in ring order from the
  // oldest record, seven a record (frequency, then volts and amperes of
  // phases A, B and C); kept after the retrieval for the page's exports.
  // The waveform log's retrieval (frmYX_Wave.cpp): the list row of the
  // capture and its samples gathered so far, scaled, in capture order.
  int WaveCaptureIndex = 0;
  QVector<double> WaveData;
  int TrendPointer = 0;
  double TrendNewestTime = 0;
  QVector<double> TrendData;

  // The last phase angles (tenths of a degree: V BN, V CN, I A, I B, I C
  // against V AN, then V BC, I A, I B, I C against V AB) and sequence
  // components (real and imaginary parts of the positive, negative and zero
  // sequence voltage in tenths of a volt, then current in thousandths of an
  // ampere) that came while their page showed, for the pages' drawings,
  // which outlive the page; the flags once a block was stored.
  std::array<int32_t, 9> PhaseAngles{};
  bool PhaseAnglesValid = false;
  std::array<int32_t, 12> SequenceComponents{};
  bool SequenceComponentsValid = false;

  // Shown only while the UI frame is freed.
  QLineEdit *EditFocus = nullptr;

  // The meter's settings as the decoder, the section writers, the parameter
  // file and the settings pages keep them: data apart from the widget.
  TKelVroXSettingsRecord Settings;

  // The words of the last reply of Block (empty before the first); the
  // readings pages show their values from it.
  const QVector<uint16_t> &Block(TKelVroXBlock Which) const { return driver_.Block(Which); }
  // The driver of the family's declaration.
  const TKelVroXDriver &Driver() const { return driver_; }
  // TFamilyHost: the model index, the page on show, requests written to "00".
  int FamilyModel() const override { return ModelVariant - 1; }
  int FamilyPageOnShow() const override { return PageIndex; }
  QString FamilyRequest(const QString &Text) const override;

  // The request turns' rules of the window (TDeviceWindowBase): a request
  // goes to DevAddr whatever its first byte says, one marked SendAsWritten
  // as written; the clock write asked for takes the cyclic read's turn, with
  // the PC's time as it goes out; the cyclic reads follow PageIndex.
  QString ToDevice(const QString &Text) const;
  QString ToDevice(const TKelVroXRequest &Request) const;
  bool TakeClockTurn(QString &Request);
  int PollPage() const { return PageIndex; }
  // The cyclic read of the page on show at PollStep (empty on a page
  // without one), with PollStep moved on.
  void GetPollRequest(QString &Request);
  // The General block's address word, unless the registry row says otherwise.
  std::optional<TAddressRegister> AddressRegister() const;

  // The opening reads of the page on show (QueuePageReads queues them
  // while the connection polls).
  QStringList PageOpenReads() const;
  // Queues ConnectReads in LoggingQueue after the reads already there, then the page reads.
  bool QueueConnectReads() override;
  // The identification and general settings reads (address "00"): read when
  // polling starts, and again before any other request of the window when
  // it comes back from Failure or its connection was opened again, so no
  // value is shown or logged with the ratios or wiring of a meter that has
  // since changed.
  QStringList ConnectReads() const;
  // Also forgets the trend and wave reads pending.
  void ResetRequests() override;
  // Queues the Demand page's demand synchronisation (its command row, sent as written).
  void QueueDemandSync();
  // A settings page's command: the password gate, its row's question under
  // "Confirm", then its write and the read-back of the block it changed
  // (the row's ReadBacks); true when queued.
  bool RunCommand(TKelVroXCommand Command);

  // Reply entry points (only replies from DevAddr arrive).
  void OnExceptionResponse(uint8_t, int) override {}
  // Reply decoding (KelVroXDecoder.cpp): the settings record, the identity
  // check and the logging captures, then the block to the UI frame.
  void DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  // After the shared requeue and status refresh, the frame checks its log retrieval.
  void AfterResponse() override;

  // Logging: the interval counter, options and set are the shared half; a
  // cycle queues the register map's logging reads of the chosen items.
  bool StartLoggingCycle() override;
  int LoggingRequestCount() const override;
  bool HasDeviceClock() const override { return true; }

  // The parameter file, section "KelVro-X" (KelVroXParameters.cpp). A load
  // answers false when the file has no such section: the record then holds
  // the defaults, which must not be sent. The save is owner-only (the file
  // holds a serial meter's password).
  bool LoadParameterFile(const QString &FileName) override;
  void SaveParameterFile(const QString &FileName, bool FromPage) override;

  // The writer of Section (KelVroXWriters.cpp, the declaration's section
  // row): every value of the section is converted and checked first, then
  // its writes and the read-backs of the same blocks are appended to
  // RequestQueue. A value that is no number or does not fit its register
  // raises, naming the setting, with nothing of the section queued. An
  // address outside 1 to 247 shows "Invalid device address" and the General
  // writer queues nothing.
  void WriteSection(TKelVroXSection Section);
  // The sections of the model's Settings tree in turn, on the shared
  // write-all (all or nothing): a section refused opens its page and the
  // error goes on; a section the record holds no values of is left out.
  TSettingsSend CheckAllSettings() override;
  TSettingsSend SendAllSettings() override;
  // The settings page of the section being written by SendAllSettings.
  QString CurrentSection;
  // A new password (0 to 9999) into word 0 of the general block alone, then
  // the block read back; the next write asks for the password again.
  void ChangePassword(const QString &NewPassword);

  // The family's password gate (PasswordGate.h): asked only on network
  // connections, with the -X family's message under "Confirm".
  bool CheckPassword() override;

  bool TakesExceptionReplies() const override { return false; }

private:
  // The write-all's sections of the model (every value converted first; a
  // refusal raises) and the password the section writes send.
  std::vector<TSettingsSection> WriteAllSections();
  const QString *SendPassword() const;
  // The decoding of DecodeRegisters (the decoder's tables): a value that
  // does not convert ends the block (an unencodable time or date reported
  // after the reply); anything else a decoding raises is raised again.
  void DecodeBlock(uint16_t StartAddr, const QVector<uint16_t> &Values);
  void CheckIdentity(const QVector<uint16_t> &Values);
  // Every group's buffer at its size, empty (the constructor).
  void SizeLogValues();
  // The values a cycle's flags do not vouch for, emptied when it starts.
  void ForgetUnflaggedLogValues();

  TKelVroXDriver driver_{KelVroXFamily(), *this};
};

extern template class TDeviceWindowBase<TFormKelVroXForm>;
