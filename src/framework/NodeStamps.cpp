#include "framework/NodeStamps.h"

#include "platform/SysUtils.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

void StampNodeTime(TFormDeviceUI &Frame, const QVector<uint16_t> &Words, const QString &Text, const QString &Parent) {
  const bool unset = std::all_of(Words.cbegin(), Words.cbegin() + 6, [](uint16_t word) { return word == 0; });
  const QString stamped =
      unset ? Text
            : Text + QLatin1Char('(') +
                  FormatDeviceDateTime(Words.at(0), Words.at(1), Words.at(2), Words.at(3), Words.at(4), Words.at(5)) +
                  QLatin1Char(')');
  bool renamed = false;
  for (QTreeWidgetItemIterator it(Frame.TreeViewData); *it; ++it) {
    QTreeWidgetItem *node = *it;
    if (!node->text(0).startsWith(Text) || node->text(0) == stamped) continue;
    if (!Parent.isEmpty() && (!node->parent() || node->parent()->text(0) != Parent)) continue;
    node->setText(0, stamped);
    renamed = true;
    // The page on show is built anew, so it shows the renamed node's path and data.
    Frame.PageControlIndexChange();
  }
  // The stamped text is longer: the bar widens to show it whole.
  if (renamed) Frame.FitExplorerBar();
}
