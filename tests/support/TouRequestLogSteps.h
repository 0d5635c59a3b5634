#pragma once
// The time-of-use writes of a recorded run (TRequestLogRun), as a user makes
// them on the two Settings pages of a meter with tariffs (a VQT, a
// Kelvro-SJ): the TOU page's "Update Device" with what it read, its
// "Restore to Defaults" with the box ticked, and the ten-year holiday page
// filled by the holiday-code dialog from two fixed rules over 2027-2029,
// then sent with its "Update Device". Every question is answered Yes.
//   ThenTouWrites(w, dialogs, "Power Meter > TOU", "Power Meter > Ten Years Holiday");
#include "families/tou/frmTOUHolidayCodeDefination.h"
#include "platform/ShowModal.h"
#include "support/RequestLogRun.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

template <class TForm>
void ThenTouWrites(TRequestLogRun<TForm> &w, ScriptedDialogs &Dialogs, const QString &TouPath,
                   const QString &HolidayPath) {
  const auto yes = w.AnswerYes(Dialogs);
  w.ThenOpen(TouPath, true, 0);
  w.ThenClick(QStringLiteral("ButtonSetTOUSetting"), yes);
  // The page polls nothing: a step that queues nothing would wait for ever,
  // so the box is ticked in the step that clicks.
  w.Then(0, [&w, restore = w.Click(QStringLiteral("ButtonResetInitiallization"), yes)] {
    if (auto *box = w.template PageControl<QCheckBox>(QStringLiteral("CheckResetInitialization")))
      box->setChecked(true);
    restore();
  });

  w.ThenOpen(HolidayPath, true, 0);
  w.Then(0, [&w, update = w.Click(QStringLiteral("ButtonSetTOUHolidaySetting"), yes)] {
    if (!w.Frame()->CurrentPage) return;
    if (auto *box = w.template PageControl<QCheckBox>(QStringLiteral("CheckHoliSetEnable"))) box->setChecked(true);
    w.template PageControl<QLineEdit>(QStringLiteral("EditHolidayStartYear"))->setText(QStringLiteral("2027"));
    w.template PageControl<QLineEdit>(QStringLiteral("EditHolidayEndYear"))->setText(QStringLiteral("2029"));
    const TModalRunner previous = SetModalRunner([](QDialog &Form) {
      auto &rules = dynamic_cast<TTouHolidayCodeDialog &>(Form);
      rules.EditActualDate[0]->setText(QStringLiteral("7/4/2027"));
      rules.CBHolidayCode[0]->setCurrentIndex(2);
      rules.CBSched[0]->setCurrentIndex(2);
      rules.EditActualDate[1]->setText(QStringLiteral("12/25/2027"));
      rules.CBHolidayCode[1]->setCurrentIndex(1);
      rules.CBSched[1]->setCurrentIndex(13);
      rules.ButtonSetTOUHolidayCodeDefSettings->click();
      return Form.result();
    });
    if (auto *rulesButton = w.template PageControl<QPushButton>(QStringLiteral("ButtonHolidaySetting"));
        rulesButton && rulesButton->isEnabled())
      rulesButton->click();
    SetModalRunner(previous);
    update();
  });
}
