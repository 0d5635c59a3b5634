#pragma once
// The holiday-code rule dialog of the ten-year holiday page, built once for
// the VQT edition (TFormYQT_TOUHolidayCodeDefination) and the SJ family
// (TFormYJ_TOUHolidayCodeDefination): 50 rules (a date "MM/DD/YYYY", a
// holiday code 0 to 6 and a day schedule 1 to 14) in three columns of 17,
// 17 and 16 rows, saved to and loaded from a rule file (section
// "KelVro-SJ", the parameter files' rule keys), and "Generate", which makes
// the ten-year tables from the rules into the page's edits
// (TouHolidayGeneration.h). The rules reach the window only through a
// generation, which always stores them and closes the dialog; "Close"
// discards what was edited or loaded.
#include "families/tou/TouSettings.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class TTouHolidayPage;

inline const QString STouRuleDialogCaption = QStringLiteral("TOU Holiday Code Defination");

class TTouHolidayCodeDialog : public QDialog {
  Q_OBJECT
public:
  // The dialog of Page, the window's rules shown; Generate takes the
  // enabled state of the page's "Update Device" once, now.
  explicit TTouHolidayCodeDialog(TTouHolidayPage &Page);

  // The window's rules into the controls; a code or schedule outside its list shows none.
  void LoadRules();
  // The controls into the window's rules (-1 for a list without a choice).
  void StoreRules();

  std::array<QLineEdit *, kTouHolidayRules> EditActualDate{};
  std::array<QComboBox *, kTouHolidayRules> CBHolidayCode{};
  std::array<QComboBox *, kTouHolidayRules> CBSched{};
  QPushButton *ButtonSave = nullptr;
  QPushButton *ButtonLoad = nullptr;
  QPushButton *ButtonSetTOUHolidayCodeDefSettings = nullptr;
  QPushButton *ButtonClose = nullptr;

private:
  std::array<TTouHolidayRule, kTouHolidayRules> ControlRules() const;
  void ShowRules(const std::array<TTouHolidayRule, kTouHolidayRules> &Rules);
  void ButtonSaveClick();
  void ButtonLoadClick();
  void ButtonSetTOUHolidayCodeDefSettingsClick();

  TTouHolidayPage &page_;
};
