#pragma once
// Layout checks of a page for the end-to-end tests: the group boxes of each
// column stand at one left edge with one width, and a control stands on
// the row of another (a relay's "Control" beside its state).
#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

// The group box of Page titled Title that the page shows; nullptr when none.
inline QGroupBox *ShownGroup(const QWidget *Page, const QString &Title) {
  for (QGroupBox *box : Page->findChildren<QGroupBox *>())
    if (box->title() == Title && box->isVisibleTo(Page)) return box;
  return nullptr;
}

// Each list of Columns names the groups of one column, top to bottom: they
// share their left edge and width, and stand below each other.
inline void ExpectGroupColumns(const QWidget *Page, const std::vector<QStringList> &Columns) {
  for (const QStringList &column : Columns) {
    const QGroupBox *first = ShownGroup(Page, column.first());
    ASSERT_NE(first, nullptr) << column.first().toStdString();
    const QRect top = QRect(first->mapTo(Page, QPoint(0, 0)), first->size());
    int bottom = top.bottom();
    for (const QString &title : column.mid(1)) {
      const QGroupBox *box = ShownGroup(Page, title);
      ASSERT_NE(box, nullptr) << title.toStdString();
      const QRect rect(box->mapTo(Page, QPoint(0, 0)), box->size());
      EXPECT_EQ(rect.left(), top.left()) << title.toStdString() << " under " << column.first().toStdString();
      EXPECT_EQ(rect.width(), top.width()) << title.toStdString() << " under " << column.first().toStdString();
      EXPECT_GT(rect.top(), bottom) << title.toStdString() << " below the group above it";
      bottom = rect.bottom();
    }
  }
}

// Widget's middle lies within the height of Row's control, seen on Page.
inline void ExpectOnRowOf(const QWidget *Page, const QWidget *Widget, const QWidget *Row) {
  ASSERT_NE(Widget, nullptr);
  ASSERT_NE(Row, nullptr);
  const int middle = Widget->mapTo(Page, Widget->rect().center()).y();
  const QRect row(Row->mapTo(Page, QPoint(0, 0)), Row->size());
  EXPECT_GE(middle, row.top()) << Widget->objectName().toStdString() << " on the row of " << Row->objectName().toStdString();
  EXPECT_LE(middle, row.bottom()) << Widget->objectName().toStdString() << " on the row of " << Row->objectName().toStdString();
  EXPECT_GT(Widget->mapTo(Page, QPoint(0, 0)).x(), row.right()) << Widget->objectName().toStdString() << " right of it";
}
