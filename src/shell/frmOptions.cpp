/*
 * Builds the Options dialog and moves its values between the widgets and the main window. Each
 * show event loads the current values through FormShow, and OK copies them all back and closes,
 * while Cancel closes without writing anything. Most values live in the main window, but the
 * idle-port option belongs to its CommPara dialog and the window count is the global
 * MaxMDIChildCount. The count editor accepts a wider range while typing than the one that is
 * finally stored.
 */
#include "shell/frmOptions.h"

#include "shell/frmCommPara.h"
#include "shell/frmMain.h"
#include "shell/glbMain.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Upper bound for typing only; the stored count is limited to kMost.
constexpr int kMostTyped = 999;
constexpr int kNoticeIndent = 20;

QLabel *Notice(const QString &Text, QWidget *Parent) {
  auto *label = new QLabel(Text, Parent);
  label->setIndent(kNoticeIndent);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}
} // namespace

TWindowCountEdit::TWindowCountEdit(QWidget *parent) : QSpinBox(parent) {
  // Wider than 1 to 20 on purpose: the spin box takes a number such as 150 as typed, and
  // ButtonOkClick brings it into range.
  setRange(0, kMostTyped);
  setToolTip(QStringLiteral("Range: 1~20"));
}

// Clamps to the real limits instead of the typing range. From 19 a step of 10 gives 29 and ends at
// 20; from a typed 500 one step down gives 499 and also ends at 20.
void TWindowCountEdit::stepBy(int steps) { setValue(std::clamp(value() + steps, kLeast, kMost)); }

// The base class would judge by the range 0 to 999 and still offer the up arrow at 20. Here 20 or
// more allows only down, 1 or less only up, and anything between allows both.
QAbstractSpinBox::StepEnabled TWindowCountEdit::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() < kMost) enabled |= StepUpEnabled;
  if (value() > kLeast) enabled |= StepDownEnabled;
  return enabled;
}

// Creates and arranges the widgets without values; those come from FormShow. The dialog is a child
// of the main window and keeps a reference to it for loading and storing.
TFormOptions::TFormOptions(TFormPelora &Main) : QDialog(&Main), main_(Main) {
  setWindowTitle(QStringLiteral("Options"));
  CheckOnlyIdlePort = new QCheckBox(QStringLiteral("Show only idle port in the drop-down list of the Com Port"), this);
  CheckPassword = new QCheckBox(QStringLiteral("Need to enter your password each time"), this);
  Label1 = Notice(QStringLiteral("Notice: It needs to input device password when data or parameters related to meter\n"
                                 " are changed, such as Update Device, Modify Energy and Clear Demand and so on."),
                  this);
  CheckAutoTime = new QCheckBox(QStringLiteral("Auto-correct device clock at 3:30 AM every day"), this);
  CheckMonSumEnabled = new QCheckBox(QStringLiteral("Enable Tallora funtion"), this);
  Label3 = Notice(QStringLiteral("Notice:  In the Data Log Settings, you must ensure that each Logging Options and\n"
                                 " Log file folder location in the device list are the same."),
                  this);
  CheckInsertEmptyRow =
      new QCheckBox(QStringLiteral("Insert an empty data row when there is no response from the device"), this);
  CheckAddEOFLine = new QCheckBox(QStringLiteral("Append an \"EOF\" line at the end of the data log file"), this);
  MaxMDIChildCounts = new QLabel(QStringLiteral("Number of visualization windows: "), this);
  EditMaxMDIChildCount = new TWindowCountEdit(this);
  Label2 = Notice(QStringLiteral("Notice: The number of the most visible child window, but displays the window more,\n"
                                 " the software occupied the more system resources. The default value is 12."),
                  this);
  CheckMultiWindow = new QCheckBox(QStringLiteral("Multiple windows to refresh the data at the same time"), this);
  CheckDeviceAllSaved = new QCheckBox(QStringLiteral("Remember all the windows before exiting progarm"), this);
  ButtonOk = new QPushButton(QStringLiteral("OK"), this);
  ButtonOk->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);

  auto *count = new QHBoxLayout;
  count->addWidget(MaxMDIChildCounts);
  count->addWidget(EditMaxMDIChildCount);
  count->addStretch();
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);

  auto *layout = new QVBoxLayout(this);
  layout->setSpacing(8);
  layout->addWidget(CheckOnlyIdlePort);
  layout->addWidget(CheckPassword);
  layout->addWidget(Label1);
  layout->addWidget(CheckAutoTime);
  layout->addWidget(CheckMonSumEnabled);
  layout->addWidget(Label3);
  layout->addWidget(CheckInsertEmptyRow);
  layout->addWidget(CheckAddEOFLine);
  layout->addLayout(count);
  layout->addWidget(Label2);
  layout->addWidget(CheckMultiWindow);
  layout->addWidget(CheckDeviceAllSaved);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // Ties the dialog to the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ButtonOk, &QPushButton::clicked, this, &TFormOptions::ButtonOkClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The values are loaded before the base class handles the event. If the same dialog object is
// shown again, edits left by an earlier Cancel are replaced.
void TFormOptions::showEvent(QShowEvent *event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFormOptions::FormShow() {
  // These three options are locked while logging is active. A disabled box still holds its loaded
  // state, so OK writes the same value back.
  const bool logging = main_.LoggingActive;
  CheckMonSumEnabled->setEnabled(!logging);
  CheckInsertEmptyRow->setEnabled(!logging);
  CheckAddEOFLine->setEnabled(!logging);
  CheckOnlyIdlePort->setChecked(main_.CommPara->OnlyIdlePort);
  CheckPassword->setChecked(main_.PasswordAlways);
  CheckAutoTime->setChecked(main_.AutoTime);
  CheckMonSumEnabled->setChecked(main_.MonSumEnabled);
  CheckInsertEmptyRow->setChecked(main_.InsertEmptyRow);
  CheckAddEOFLine->setChecked(main_.AppendEOFLine);
  EditMaxMDIChildCount->setValue(MaxMDIChildCount);
  CheckMultiWindow->setChecked(main_.MultiwindowRefresh);
  CheckDeviceAllSaved->setChecked(main_.DeviceAllSaved);
}

// Everything is stored before accept() closes the dialog, so code that runs after it already finds
// the new options.
void TFormOptions::ButtonOkClick() {
  main_.CommPara->OnlyIdlePort = CheckOnlyIdlePort->isChecked();
  main_.DeviceAllSaved = CheckDeviceAllSaved->isChecked();
  main_.MonSumEnabled = CheckMonSumEnabled->isChecked();
  main_.PasswordAlways = CheckPassword->isChecked();
  // This is where the typed range ends: 0 becomes 1, 150 becomes 20, and 12 stays as it is.
  MaxMDIChildCount = std::clamp(EditMaxMDIChildCount->value(), TWindowCountEdit::kLeast, TWindowCountEdit::kMost);
  main_.MultiwindowRefresh = CheckMultiWindow->isChecked();
  main_.AutoTime = CheckAutoTime->isChecked();
  main_.InsertEmptyRow = CheckInsertEmptyRow->isChecked();
  main_.AppendEOFLine = CheckAddEOFLine->isChecked();
  accept();
}
