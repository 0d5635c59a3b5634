#pragma once
// The time-of-use programme page of the meters with tariffs, built once for
// the VQT edition (TFrameYQT_TOUSettings) and the SJ family
// (TFrameYJ_TOUSettings), which differ only in their window, their blocks
// and the restore command's read-backs: a family gives its TTouPageFamily.
//
// The page is a table page over the window's TOU mirror: the counts and the
// fault word, the TOU switch, the restore switch and the billing mode and
// time, daylight saving in both formats, 12 seasons, 30 holidays and the 14
// day schedules of 14 segments. "Update Device" passes the password gate
// and "Confirm", stores the page and has the family's writer send the whole
// programme. "Restore to Defaults" (enabled by its check box) sends the
// counts and billing block built from the controls, the mirror left as it
// is, and reads every time-of-use block back; a text that is no integer is
// the conversion error and nothing is queued.
#include "families/tou/TouWriters.h"
#include "framework/TablePage.h"
#include "framework/UIFrameOwner.h"

#include <QStringList>

// What the page reaches of a family's window.
struct TTouPageFamily {
  // The family's blocks; the restore command writes the parameters block.
  TTouInstance Instance;
  // The restore command reads the daylight-saving block back (the VQT does, the SJ does not).
  bool RestoreReadsDaylightSaving = true;
  TTouSettings &(*Tou)(TUIFrameOwner &Window) = nullptr;
  QString &(*FaultWord)(TUIFrameOwner &Window) = nullptr;
  // The one-shot queue the restore command goes to.
  QStringList &(*RequestQueue)(TUIFrameOwner &Window) = nullptr;
  // The family's WriteTOUSection.
  void (*Write)(TUIFrameOwner &Window) = nullptr;
  // The holiday page's: the family's WriteTOUHolidaySection (false after a
  // refusal it showed), the window's HolidayRulesEnabled, and the rule
  // dialog's message of the years whose table became full.
  bool (*WriteHolidays)(TUIFrameOwner &Window) = nullptr;
  bool &(*HolidayRulesEnabled)(TUIFrameOwner &Window) = nullptr;
  QString FullYearsMessage;
};

// The adapter of window class W (its Tou, TouFaultWord, RequestQueue and
// HolidayRulesEnabled) with its writers.
template <class W>
TTouPageFamily TouPageFamilyOf(const TTouInstance &Instance, bool RestoreReadsDaylightSaving,
                               void (*Write)(TUIFrameOwner &), bool (*WriteHolidays)(TUIFrameOwner &),
                               const QString &FullYearsMessage) {
  return {Instance,
          RestoreReadsDaylightSaving,
          [](TUIFrameOwner &Window) -> TTouSettings & { return FamilyWindow<W>(Window).Tou; },
          [](TUIFrameOwner &Window) -> QString & { return FamilyWindow<W>(Window).TouFaultWord; },
          [](TUIFrameOwner &Window) -> QStringList & { return FamilyWindow<W>(Window).RequestQueue; },
          Write,
          WriteHolidays,
          [](TUIFrameOwner &Window) -> bool & { return FamilyWindow<W>(Window).HolidayRulesEnabled; },
          FullYearsMessage};
}

inline const QString STouConfirmRestore = QStringLiteral("Are you sure you want to restore TOU Settings to Defaults?");

class TTouSettingsPage : public TTablePage {
  Q_OBJECT
public:
  TTouSettingsPage(TFormDeviceUI *AOwner, const TTouPageFamily &Family, const TPageTable &Table);

  // The page's table over Family's window.
  static TPageTable MakeTable(const TTouPageFamily &Family);

  // The restore command's request and read-backs from the controls as they
  // stand; raises the conversion error of a text that is no integer.
  QStringList RestoreRequests() const;

private:
  void RestoreToDefaults();

  const TTouPageFamily &family_;
};
