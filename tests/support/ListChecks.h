#pragma once
// Checks that a list shows its texts in full: every visible column at least
// as wide as its caption and its widest row text, in the list's font, and
// optionally every column inside the list's width (nothing to scroll to).
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

inline void ExpectColumnsShowTheirTexts(const QTreeWidget &List, bool AllInView) {
  // sizeHintForColumn is protected in QTreeView and public in its base.
  const QAbstractItemView &view = List;
  int total = 0;
  for (int column = 0; column < List.columnCount(); ++column) {
    if (List.isColumnHidden(column)) continue;
    const QString caption = List.headerItem()->text(column);
    EXPECT_GE(List.columnWidth(column), List.header()->sectionSizeHint(column)) << "caption cut: " << caption.toStdString();
    EXPECT_GE(List.columnWidth(column), view.sizeHintForColumn(column)) << "a text cut under " << caption.toStdString();
    total += List.columnWidth(column);
  }
  if (AllInView) {
    EXPECT_LE(total, List.viewport()->width()) << "columns beyond the list's right edge";
  }
}
