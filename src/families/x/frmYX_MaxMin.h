#pragma once
// The -X family's maximum and minimum pages under "Max and Min":
// TFrameYX_MaxMin ("Current") and TFrameYX_LastMaxMin ("Prior"), each a
// fixed list of the 25 channels with their maximum and minimum and the time
// stamp of each. Four blocks fill a list: the maxima of rows 0 to 12 and of
// rows 13 to 24, then the minima of the same rows.
#include "families/x/KelVroXRegisters.h"
#include "framework/ListPage.h"

#include <array>

class QTreeWidget;

class TFrameYX_MaxMinList : public TListPage {
  Q_OBJECT
public:
  static const QStringList &Channels();

  // A block of the page: its rows' values and time stamps.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

protected:
  // Blocks: the page's maxima of rows 0 to 12 and 13 to 24, then its minima.
  TFrameYX_MaxMinList(TFormDeviceUI *AOwner, const QString &ClassName, const QString &ListName,
                      const std::array<TKelVroXBlock, 4> &Blocks);

private:
  std::array<TKelVroXBlock, 4> blocks_;
};

class TFrameYX_MaxMin : public TFrameYX_MaxMinList {
  Q_OBJECT
public:
  explicit TFrameYX_MaxMin(TFormDeviceUI *AOwner);
  QTreeWidget *ListViewMaxMin = nullptr;
};

class TFrameYX_LastMaxMin : public TFrameYX_MaxMinList {
  Q_OBJECT
public:
  explicit TFrameYX_LastMaxMin(TFormDeviceUI *AOwner);
  QTreeWidget *ListViewLastMaxMin = nullptr;
};
