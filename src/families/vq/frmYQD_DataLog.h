#pragma once
// The "Data Log" page of a Kelvro VQD, VQT or VQF: the state of the meter's
// three on-board data logs (from the status blocks and the window header
// the window reads in turn while the page shows), and the records of one
// log read into a grid: the newest 50, one window from a chosen record, or
// up to 1000 from a chosen record, window after window as the replies come
// (the window's TKelvroVQDataLogRead); Stop, and Save to File as text, CSV
// or a workbook. The grid has a row for every record the read plans and no
// more, so a log of many thousand records costs no more than its read.
#include "framework/PageFrame.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The grid's cells; row 0 and column 0 are its fixed cells (black on the
// button face), the others blue.
class TDataLogGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex &Parent = {}) const override;
  int columnCount(const QModelIndex &Parent = {}) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;

  // Rows by Columns of empty cells; row 0 takes Header.
  void Reset(int Rows, int Columns, const QStringList &Header);
  // Row Row's cells from Cells (cells past the grid's columns are dropped).
  void SetRow(int Row, const QStringList &Cells);
  const QVector<QStringList> &Grid() const { return grid_; }
  // The rows after row 0 that hold a record (their first cell filled).
  int FilledRows() const;

private:
  QVector<QStringList> grid_;
  int columns_ = 0;
};

class TFrameYQD_DataLog : public TPageFrame {
  Q_OBJECT
public:
  explicit TFrameYQD_DataLog(TFormDeviceUI *AOwner);

  std::array<QLabel *, 3> LabelMaxRecords{}, LabelUsedRecord{}, LabelRecordSize{}, LabelWindowStatus{},
      LabelFirstRecord{}, LabelLastRecord{};
  QComboBox *ComboDataLog = nullptr;
  QComboBox *ComboDataCount = nullptr;
  QLineEdit *EditStartRecord = nullptr;
  QLabel *LabelRecords = nullptr;
  QPushButton *ButtonReadAll = nullptr;
  QPushButton *ButtonStopReading = nullptr;
  QPushButton *ButtonSave = nullptr;
  QTableView *StringGridDataLog = nullptr;
  TDataLogGridModel *Grid = nullptr;

  // The window header and window replies, and the three status blocks.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  void UpdatePageControls(bool Polling) override;

  void ButtonReadAllClick();
  void ButtonStopReadingClick();
  void ButtonSaveClick();
  void ComboDataCountChange(int Index);

private:
  void ShowWindow(const QVector<uint16_t> &Values);
  void ShowStatus(int Log, const QVector<uint16_t> &Values);
  void SetIdle();
  // The grid for a read of the current list: a header and Records rows.
  void LayOutGrid(const QStringList &List, int Records);
  // The start record of the one-window and 1000-record modes: a whole
  // number from 1 to Used, else a message and nullopt.
  std::optional<int64_t> StartRecord(int64_t Used) const;
  int defaultColumnWidth_ = 50;
};
