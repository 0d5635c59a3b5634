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
// last page). Its reads, replies, section writers, commands, parameter file
// and trees come from the family's declaration (KelVroXFamily.cpp) through
// the driver it holds, done as a framework window does them
// (TDriverWindow, over its settings record).
#include "comm/DeviceWindow.h"
#include "framework/DeviceRequestRules.h"
#include "framework/DeviceWindowBase.h"
#include "framework/DriverWindow.h"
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

// Builds the window's UI frame (the window is its parent).
using TKelVroXFrameClass = std::function<QWidget *(TFormKelVroXForm *Owner)>;

class TFormKelVroXForm : public QWidget,
                         public TDriverWindow<TFormKelVroXForm, TDeviceWindowBase<TFormKelVroXForm>, TKelVroXDriver> {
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
  // Builds the UI frame (none: the window has no frame).
  TKelVroXFrameClass UIFrameClass;
  QWidget *UIFrame = nullptr;
  // The page on show (the UI frame sets it); the cyclic reads follow it.
  int PageIndex = 0;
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

  // The meter's settings as the decoder, the section writers, the parameter
  // file and the settings pages keep them: data apart from the widget.
  TKelVroXSettingsRecord Settings;

  // TFamilyHost: the model index (its requests are written to "00" by its
  // declaration's RequestAddress).
  int FamilyModel() const override { return ModelVariant - 1; }
  // Where it differs from a framework window on the driver (TDriverWindow):
  // the declaration's tables are over its settings record; the clock write
  // asked for takes the cyclic read's turn as a one-shot request, with the
  // PC's time as it goes out; the connect reads (the identification and
  // general settings reads, "00") go after the logging reads already queued.
  TKelVroXSettingsRecord &Mirror() { return Settings; }
  static constexpr bool ClockTakesOwnTurn = true;
  static constexpr bool ConnectReadsAfterLoggingReads = true;

  // The cyclic reads follow PageIndex (TDeviceWindowBase). A request goes
  // to DevAddr whatever its first byte says, one marked SendAsWritten as
  // written: the rule of a declaration that names RequestAddress.
  int PollPage() const { return PageIndex; }
  // The General block's address word, unless the registry row says otherwise.
  std::optional<TAddressRegister> AddressRegister() const;

  // Also forgets the trend and wave reads pending.
  void ResetRequests() override;

  // After the shared requeue and status refresh, the frame checks its log retrieval.
  void AfterResponse() override;

  bool HasDeviceClock() const override { return true; }

private:
  // The family's password gate (PasswordGate.h): asked only on network
  // connections, with the -X family's message under "Confirm"; asked only
  // by the one gate of every write (TDeviceWindowBase::AskWriteGate).
  friend class TDeviceWindowBase<TFormKelVroXForm>;
  bool CheckPassword();
  // The decoding of a matched block (KelVroXDecoder.cpp, the decoder's
  // tables): the settings record, the identity check and the logging
  // captures. A value that does not convert ends the block (an unencodable
  // time or date reported after the reply); anything else a decoding
  // raises is raised again.
  void DecodeBlock(TKelVroXBlock Which, const QVector<uint16_t> &Values) override;
  void CheckIdentity(const QVector<uint16_t> &Values);
  // Every group's buffer at its size, empty (the constructor).
  void SizeLogValues();
  // The values a cycle's flags do not vouch for, emptied when it starts.
  void LoggingCycleStarted() override;
};

extern template class TDeviceWindowBase<TFormKelVroXForm>;
