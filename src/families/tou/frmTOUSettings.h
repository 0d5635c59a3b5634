#pragma once
// The time-of-use programme page of the meters with tariffs, built once for
// the VQT edition (TFrameYQT_TOUSettings) and the SJ family
// (TFrameYJ_TOUSettings), which differ only in their window, their blocks
// and the restore command's read-backs: a family gives its TTouPageFamily
// and declares the restore command's row (TouRestoreCommand).
//
// The page is a table page over the window's TOU mirror: the counts and the
// fault word, the TOU switch, the restore switch and the billing mode and
// time, daylight saving in both formats, 12 seasons, 30 holidays and the 14
// day schedules of 14 segments. "Update Device" passes the password gate
// and "Confirm", stores the page and has the family's writer send the whole
// programme. "Restore to Defaults" (enabled by its check box) runs the
// family's restore command with the counts and billing block built from
// the controls, the mirror left as it is; the command's row reads the
// programme back. A text that is no integer is the conversion error and
// nothing is queued.
#include "families/tou/TouWriters.h"
#include "framework/FamilyDescriptor.h"
#include "framework/RegisterWords.h"
#include "framework/TablePage.h"
#include "framework/UIFrameOwner.h"

#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>

// What the page reaches of a family's window.
struct TTouPageFamily {
  TTouSettings &(*Tou)(TUIFrameOwner &Window) = nullptr;
  QString &(*FaultWord)(TUIFrameOwner &Window) = nullptr;
  // The window's restore command (TouRestoreCommand's row): the password
  // gate, "Are you sure you want to restore TOU Settings to Defaults?", then
  // the counts and billing block's words (Words, taken after the prompts).
  void (*Restore)(TUIFrameOwner &Window, const std::function<QVector<uint16_t>()> &Words) = nullptr;
  // The family's programme writer, with the permit the page's questions
  // gave (TTablePage::SendSettings).
  void (*Write)(TUIFrameOwner &Window, const TWritePermit &Permit) = nullptr;
  // The holiday page's: the family's holiday writer (false after a
  // refusal it showed), the window's HolidayRulesEnabled, and the rule
  // dialog's message of the years whose table became full.
  bool (*WriteHolidays)(TUIFrameOwner &Window, const TWritePermit &Permit) = nullptr;
  bool &(*HolidayRulesEnabled)(TUIFrameOwner &Window) = nullptr;
  QString FullYearsMessage;
};

// The adapter of window class W (its Tou, TouFaultWord and
// HolidayRulesEnabled) with its restore command and writers.
template <class W>
TTouPageFamily TouPageFamilyOf(void (*Restore)(TUIFrameOwner &, const std::function<QVector<uint16_t>()> &),
                               void (*Write)(TUIFrameOwner &, const TWritePermit &),
                               bool (*WriteHolidays)(TUIFrameOwner &, const TWritePermit &),
                               const QString &FullYearsMessage) {
  return {[](TUIFrameOwner &Window) -> TTouSettings & { return FamilyWindow<W>(Window).Tou; },
          [](TUIFrameOwner &Window) -> QString & { return FamilyWindow<W>(Window).TouFaultWord; },
          Restore,
          Write,
          WriteHolidays,
          [](TUIFrameOwner &Window) -> bool & { return FamilyWindow<W>(Window).HolidayRulesEnabled; },
          FullYearsMessage};
}

// The words of the restore command: the counts and the billing block.
inline constexpr int kTouRestoreWords = TouWrittenWords::Parameters;

// "Restore to Defaults" as a command row of the family's declaration: the
// words the page gives written at the parameters block of Places, then the
// read-backs: the parameters block, daylight saving where the meter's
// restore resets it (the VQT's, not the SJ's), the seasons, the fourteen
// day schedules and both holiday blocks.
template <typename TBlock>
TCommandRow TouRestoreCommand(int Command, TModelSet Models, const TTouPlaces<TBlock> &Places,
                              bool ResetsDaylightSaving) {
  using K = TTouBlockKind;
  QVector<int> reads{int(Places.Parameters.Block)};
  if (ResetsDaylightSaving) reads << int(Places.DaylightSaving.Block);
  reads << int(Places.Seasons.Block);
  for (int s = 0; s < kTouDaySchedules; ++s) reads << int(Places.Of({K::DaySchedule, s}));
  reads << int(Places.Holidays1.Block) << int(Places.Holidays2.Block);
  return {.Command = Command,
          .Models = Models,
          .Request = WriteRegistersHead(Places.Parameters.Start, kTouRestoreWords),
          .ReadBacks = reads,
          .CallerWords = kTouRestoreWords};
}

inline const QString STouConfirmRestore = QStringLiteral("Are you sure you want to restore TOU Settings to Defaults?");

class TTouSettingsPage : public TTablePage {
  Q_OBJECT
public:
  TTouSettingsPage(TFormDeviceUI *AOwner, const TTouPageFamily &Family, const TPageTable &Table);

  // The page's table over Family's window.
  static TPageTable MakeTable(const TTouPageFamily &Family);

  // The restore command's words (the counts and billing block) from the
  // controls as they stand; raises the conversion error of a text that is
  // no integer.
  QVector<uint16_t> RestoreWords() const;

private:
  void RestoreToDefaults();

  const TTouPageFamily &family_;
};
