#pragma once
// The Options dialog: the program-wide options the main window keeps in
// memory and writes into "Pelora.ini" at exit. They take effect at once.
#include <QDialog>
#include <QSpinBox>

class QCheckBox;
class QLabel;
class QPushButton;
class TFormPelora;

// The number of visible windows: arrows step from 1 to 20; any number typed
// is limited to that range when the dialog is confirmed.
class TWindowCountEdit : public QSpinBox {
  Q_OBJECT
public:
  explicit TWindowCountEdit(QWidget *parent);
  static constexpr int kLeast = 1;
  static constexpr int kMost = 20;
  void stepBy(int steps) override;

protected:
  StepEnabled stepEnabled() const override;
};

class TFormOptions : public QDialog {
  Q_OBJECT
public:
  explicit TFormOptions(TFormPelora &Main);

  QCheckBox *CheckOnlyIdlePort = nullptr;
  QCheckBox *CheckPassword = nullptr;
  QLabel *Label1 = nullptr;
  QCheckBox *CheckAutoTime = nullptr;
  QCheckBox *CheckMonSumEnabled = nullptr;
  QLabel *Label3 = nullptr;
  QCheckBox *CheckInsertEmptyRow = nullptr;
  QCheckBox *CheckAddEOFLine = nullptr;
  QLabel *MaxMDIChildCounts = nullptr;
  TWindowCountEdit *EditMaxMDIChildCount = nullptr;
  QLabel *Label2 = nullptr;
  QCheckBox *CheckMultiWindow = nullptr;
  QCheckBox *CheckDeviceAllSaved = nullptr;
  QPushButton *ButtonOk = nullptr;
  QPushButton *ButtonCancel = nullptr;

  void FormShow();
  void ButtonOkClick();

protected:
  void showEvent(QShowEvent *event) override;

private:
  TFormPelora &main_;
};
