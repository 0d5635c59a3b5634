/*
 * Asks the user questions through modal Qt boxes and hands back plain enum or string answers.
 * Helpers such as ConfirmYesNo and ShowError go to Dialogs(), which returns the object given to
 * SetDialogs or else the built-in QtDialogs. That class translates the program's button, icon and
 * result types to Qt's, runs the box with exec() and reads the answer afterwards. Since exec()
 * runs a nested event loop, the caller waits while timers and other events still fire.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString SButtonOK = QStringLiteral("OK");
const QString SButtonCancel = QStringLiteral("Cancel");

// The input dialog's layout is measured in quarters of the average character
// width and eighths of the text height, rounded to the nearest pixel.
int Scale(int Units, int Measure, int Divisor) { return (Units * Measure + Divisor / 2) / Divisor; }

// The switch names every enumerator, so the return after it only serves a value from outside the
// enumeration.
QMessageBox::StandardButtons ButtonsOf(TMsgButtons Buttons) {
  switch (Buttons) {
  case TMsgButtons::OK: return QMessageBox::Ok;
  case TMsgButtons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
  case TMsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
  case TMsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButton StandardButtonOf(TMsgResult Result) {
  switch (Result) {
  case TMsgResult::OK: return QMessageBox::Ok;
  case TMsgResult::Cancel: return QMessageBox::Cancel;
  case TMsgResult::Yes: return QMessageBox::Yes;
  case TMsgResult::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(TMsgIcon Icon) {
  switch (Icon) {
  case TMsgIcon::None: return QMessageBox::NoIcon;
  case TMsgIcon::Information: return QMessageBox::Information;
  case TMsgIcon::Question: return QMessageBox::Question;
  case TMsgIcon::Warning: return QMessageBox::Warning;
  case TMsgIcon::Error: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// Form needs its final size first, as half of it is subtracted from the screen's centre. A 180 x
// 100 form on a free area of 1920 x 1040 at the origin goes to (959 - 89, 519 - 49) = (870, 470).
void CentreOnScreen(QWidget &Form) {
  const QScreen *screen = Form.screen() ? Form.screen() : QGuiApplication::primaryScreen();
  if (screen) Form.move(screen->availableGeometry().center() - Form.rect().center());
}

// Holds no state: each call builds its dialog on the stack, and the child widgets die with it on
// return.
class QtDialogs final : public TDialogs {
public:
  // This override hides the base's four-argument overload, which is therefore reached through a
  // TDialogs reference, as the helpers below do.
  TMsgResult MessageBox(const QString &Text, const QString &Caption, TMsgButtons Buttons, TMsgIcon Icon,
                        TMsgResult DefaultButton) override {
    QMessageBox box(IconOf(Icon), Caption, Text, ButtonsOf(Buttons), QApplication::activeWindow());
    // A default the box lacks gives way to the first button: Cancel asked of a Yes/No box becomes
    // Yes.
    box.setDefaultButton(StandardButtonOf(OffersButton(Buttons, DefaultButton) ? DefaultButton : FirstButton(Buttons)));
    // Escape presses Cancel, No or OK, whichever is the box's way out.
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return TMsgResult::OK;
    case QMessageBox::Yes: return TMsgResult::Yes;
    case QMessageBox::No: return TMsgResult::No;
    // Cancel lands here, as does a box that ended without a clicked button. A Yes/No box has no
    // Cancel to report, so it answers No.
    default: return Buttons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Cancel;
    }
  }

  bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value, const QFont *Font) override {
    QDialog form(QApplication::activeWindow());
    form.setWindowTitle(Caption);
    form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (Font) form.setFont(*Font);
    // Measured after the font is set, because the geometry scales from it. With a width of 6 and a
    // height of 16, Scale(164, 6, 4) is (984 + 2) / 4 = 246 pixels.
    const QSize unit = AverageCharWidth(QFontMetrics(form.font()));
    const int w = unit.width(), h = unit.height();

    auto *label = new QLabel(Prompt, &form);
    label->setWordWrap(true);
    // A short prompt keeps its own width; a long one wraps at the width of the edit and grows in
    // height.
    const int labelWidth = std::min(label->sizeHint().width(), Scale(164, w, 4));
    label->setGeometry(Scale(8, w, 4), Scale(8, h, 8), labelWidth, label->heightForWidth(labelWidth));

    auto *edit = new QLineEdit(Value, &form);
    // A longer preset is cut to 255 here, and OK then returns the cut text. Cutting drops a
    // selection, so selectAll comes later.
    edit->setMaxLength(255);
    // QRect's bottom() is the last row inside the rectangle, so + 1 gives the first free row and 5
    // is the gap.
    edit->setGeometry(label->x(), label->geometry().bottom() + 1 + 5, Scale(164, w, 4), edit->sizeHint().height());
    edit->selectAll();

    auto *ok = new QPushButton(SButtonOK, &form);
    ok->setDefault(true);
    // Never lower than the style's own button, or the caption is clipped.
    const QSize buttonSize(Scale(50, w, 4), std::max(Scale(14, h, 8), ok->sizeHint().height()));
    const int buttonTop = edit->geometry().bottom() + 1 + 15;
    // In quarter widths the buttons span 38 to 88 and 92 to 142 of the form's 180, which leaves 38
    // on either side.
    ok->setGeometry(QRect(QPoint(Scale(38, w, 4), buttonTop), buttonSize));
    auto *cancel = new QPushButton(SButtonCancel, &form);
    cancel->setGeometry(QRect(QPoint(Scale(92, w, 4), buttonTop), buttonSize));
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    form.setFixedSize(Scale(180, w, 4), ok->geometry().bottom() + 1 + 13);
    CentreOnScreen(form);
    edit->setFocus();
    if (form.exec() != QDialog::Accepted) return false;
    Value = edit->text();
    return true;
  }

  bool PasswordQuery(const QString &Caption, const QString &Prompt, const QString &Hint, int MaxLength,
                     QString &Password) override {
    QDialog form(QApplication::activeWindow());
    form.setWindowTitle(Caption);
    form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The edit starts empty; what Password already holds is not shown, and it stays unchanged on
    // Cancel.
    auto *edit = new QLineEdit(&form);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(MaxLength);
    edit->setToolTip(Hint);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(Prompt, &form));
    row->addWidget(edit);
    auto *buttons = new QDialogButtonBox(&form);
    buttons->addButton(SButtonOK, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(SButtonCancel, QDialogButtonBox::RejectRole);
    buttons->setCenterButtons(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &form, &QDialog::reject);
    auto *layout = new QVBoxLayout(&form);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edit->setFocus();
    if (form.exec() != QDialog::Accepted) return false;
    Password = edit->text();
    return true;
  }

  QString OpenFileName(const QString &Caption, const QString &Folder, const QString &Filter) override {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), Caption, Folder, Filter);
  }

  QString SaveFileName(const QString &Caption, const QString &FileName, const QString &Filter,
                       int &FilterIndex) override {
    QFileDialog dialog(QApplication::activeWindow(), Caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = Filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1 and the list from 0. An index out of range leaves the dialog on
    // its own initial filter.
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
    dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    // Choosing the second filter reports 2; a filter not found in the list gives -1 + 1 = 0. On
    // Cancel FilterIndex keeps its value.
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().constFirst();
  }

  QString BrowseFolder(const QString &Caption, const QString &Folder) override {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), Caption, Folder);
  }
};

// Returns a reference to the pointer itself, so SetDialogs can assign through it.
TDialogs *&Installed() {
  static TDialogs *installed = nullptr;
  return installed;
}

} // namespace

// The choice is made on each call, so a reference kept by a caller does not follow a later
// SetDialogs.
TDialogs &Dialogs() {
  static QtDialogs qtDialogs;
  return Installed() ? *Installed() : qtDialogs;
}

// Replacement must outlive its installation, since Dialogs() dereferences the pointer on later
// calls.
void SetDialogs(TDialogs *Replacement) { Installed() = Replacement; }

TMsgResult FirstButton(TMsgButtons Buttons) {
  return Buttons == TMsgButtons::YesNo || Buttons == TMsgButtons::YesNoCancel ? TMsgResult::Yes : TMsgResult::OK;
}

bool OffersButton(TMsgButtons Buttons, TMsgResult Result) {
  switch (Buttons) {
  case TMsgButtons::OK: return Result == TMsgResult::OK;
  case TMsgButtons::OKCancel: return Result == TMsgResult::OK || Result == TMsgResult::Cancel;
  case TMsgButtons::YesNo: return Result == TMsgResult::Yes || Result == TMsgResult::No;
  // Of the four results only OK is missing from this box.
  case TMsgButtons::YesNoCancel: return Result != TMsgResult::OK;
  }
  return false;
}

bool ConfirmYesNo(const QString &Text, const QString &Caption) {
  // No and a closed box both count as a refusal.
  return Dialogs().MessageBox(Text, Caption, TMsgButtons::YesNo, TMsgIcon::Question) == TMsgResult::Yes;
}

void ShowPrompt(const QString &Text, TMsgIcon Icon) {
  Dialogs().MessageBox(Text, SCaptionPrompt, TMsgButtons::OK, Icon);
}

void ShowError(const QString &Text) { Dialogs().MessageBox(Text, SCaptionError, TMsgButtons::OK, TMsgIcon::Error); }

void ShowWarning(const QString &Text) {
  Dialogs().MessageBox(Text, SCaptionWarning, TMsgButtons::OK, TMsgIcon::Warning);
}

bool InputQueryEx(const QString &Caption, const QString &Prompt, QString &Value, const QFont *Font) {
  return Dialogs().InputQuery(Caption, Prompt, Value, Font);
}

// An advance of 320 pixels for the 52 letters gives 320 / 52 = 6.
QSize AverageCharWidth(const QFontMetrics &Metrics) {
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return QSize(Metrics.horizontalAdvance(letters) / 52, Metrics.height());
}
