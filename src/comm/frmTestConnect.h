#pragma once
// "Testing Connection": before polling starts, every connection that has not
// been tested since it was configured is opened once, one per timer tick so
// the window stays responsive, with the progress on show. Connect goes on
// only when the dialog ends with OK; a failed test still counts as tested.
#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QTimer;
class TConnectionRows;

class TFormTestConnnetion : public QDialog {
  Q_OBJECT
public:
  // Counts the rows and those tested before (whatever the outcome).
  TFormTestConnnetion(QWidget *parent, TConnectionRows &Rows);

  static constexpr int kTestIntervalMs = 50;
  static inline const QString STesting = QStringLiteral("'%1' is being testing...");
  static inline const QString SAllTested = QStringLiteral("All the connnections have been tested.");

  QProgressBar *ProgressBar1 = nullptr;
  QLabel *LabelTested = nullptr;
  QLabel *LabelProgress = nullptr;
  QTimer *TimerTest = nullptr;

  // Connection rows, rows counted as tested, and the next row to look at.
  int Total = 0;
  int Tested = 0;
  int RowIndex = 0;

  void FormShow();
  void TimerTestTimer();

  // Stops the tests whichever way the dialog ends.
  void done(int Result) override;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void ShowCounts();

  TConnectionRows &rows_;
  bool ended_ = false;
};
