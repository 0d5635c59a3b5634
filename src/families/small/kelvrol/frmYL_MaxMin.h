#pragma once
// The -L family's max/min pages: the shared max/min list (the nine voltage
// and current channels, then the six demands), its reset command and "Save".
//   TFrameYL_MaxMin   Kelvro-PJ, "Max, Min and Peak": maxima, minima and peak
//                     demands from 0x0460
//   TFrameYLP_MaxMin  Kelvro-PY, "Max and Min": maxima and minima with their
//                     time stamps from 0x1000
#include "framework/PageFrame.h"

#include <QStringList>

class QPushButton;
class QTreeWidget;
class TMaxMinList;

class TFrameYL_MaxMinList : public TPageFrame {
  Q_OBJECT
public:
  static constexpr int kRows = 15;
  // Rows 9 to 14 are the demands.
  static constexpr int kFirstDemandRow = 9;

  TMaxMinList *List = nullptr;
  QTreeWidget *ListViewMaxMin = nullptr;
  QPushButton *ButtonReset = nullptr;
  QPushButton *ButtonSave = nullptr;

  void UpdatePageControls(bool Polling) override;
  // The text of a cell, as the list shows it.
  QString CellText(int Row, int Column) const;

protected:
  TFrameYL_MaxMinList(TFormDeviceUI *AOwner, const QStringList &Columns, const QString &ResetCaption);
  // A value of a row in the row's kind (voltage, current or a power).
  QString RowValueText(int Row, uint16_t Raw) const;
};

class TFrameYL_MaxMin : public TFrameYL_MaxMinList {
  Q_OBJECT
public:
  explicit TFrameYL_MaxMin(TFormDeviceUI *AOwner);
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};

class TFrameYLP_MaxMin : public TFrameYL_MaxMinList {
  Q_OBJECT
public:
  explicit TFrameYLP_MaxMin(TFormDeviceUI *AOwner);
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};
