// The trend frame's cursor, read-out, tags, menu and switches.
#include "TrendFixture.h"

#include "support/ScriptedDialogs.h"
#include "trend/VxTrendDraw.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace trendtest;

namespace {

// 41 samples 8 pixels apart on one 240-pixel voltage pane: the image is 320
// pixels wide and sample j stands at x = 320 - 8 j. Va = 100 + j,
// Vb = 200 + j, Vc = 300 + j, Ia = j / 10, Ib = 1 + j / 10, Ic = 2 + j / 10.
class TrendCursorTest : public testing::Test {
protected:
  void SetUp() override {
    Fill(trend, 41, [](int Series, int Sample) {
      return Series < 3 ? 100.0 * (Series + 1) + Sample : (Series - 3) + Sample / 10.0;
    });
    VoltagePaneOnly(trend);
    trend.Redraw();
    ASSERT_EQ(trend.Image1->Picture.width(), 320);
  }

  static int SampleX(int Sample) { return 320 - 8 * Sample; }
  TDateTime SampleTime(int Sample) const { return trend.Times[40 - Sample]; }
  void MoveTo(int X, int Y = 50) { trend.Image1MouseMove(Qt::NoModifier, X, Y); }

  // Columns of the pane (rows 0 to 239) that differ between two pictures.
  static QList<int> DifferingColumns(const QImage &A, const QImage &B) {
    QList<int> columns;
    for (int x = 0; x < A.width(); ++x)
      for (int y = 0; y < 240; ++y)
        if (A.pixel(x, y) != B.pixel(x, y)) {
          columns.append(x);
          break;
        }
    return columns;
  }

  TVxTrend trend{nullptr};
};

TEST_F(TrendCursorTest, CursorSnapsToTheNearerSampleAndTheNewerOneAtTheMidpoint) {
  struct Case {
    int x;
    int sample;
  };
  // Between samples 6 (x = 272) and 7 (x = 264).
  const Case cases[] = {{272, 6}, {269, 6}, {268, 6}, {267, 7}, {264, 7}, {318, 0}, {0, 40}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    MoveTo(c.x);
    EXPECT_EQ(trend.MouseTime, SampleTime(c.sample));
    EXPECT_EQ(trend.CursorTime, SampleTime(c.sample));
    EXPECT_EQ(trend.CursorX, SampleX(c.sample));
  }
}

TEST_F(TrendCursorTest, ReadOutShowsTheSixValuesAtTheCursor) {
  MoveTo(265, 50);
  ASSERT_FALSE(trend.ValuePanel->isHidden());
  EXPECT_EQ(trend.ValueLabel->text(), QStringLiteral("V A =    107\n"
                                                     "V B =    207\n"
                                                     "V C =    307\n"
                                                     "I A =    0.7\n"
                                                     "I B =    1.7\n"
                                                     "I C =    2.7"));
  EXPECT_FALSE(trend.LabelTime->isHidden());
  EXPECT_EQ(trend.LabelTime->text(), QStringLiteral(" 23:50:09 ")); // 7 x 84.375 s before midnight
  // Below the mouse where there is room, else above it.
  const int py = trend.Image1->y() + 50;
  EXPECT_EQ(trend.ValuePanel->y(), py + 21);
  MoveTo(265, 250);
  EXPECT_EQ(trend.ValuePanel->y() + trend.ValuePanel->height() - 4, trend.Image1->y() + 250 - 23);
  // The cursor's time label stays inside the image at its ends.
  MoveTo(319);
  EXPECT_EQ(trend.LabelTime->geometry().right(), trend.Image1->geometry().right());
  MoveTo(0);
  EXPECT_EQ(trend.LabelTime->x(), trend.Image1->x());
}

TEST_F(TrendCursorTest, CursorIsDrawnInvertedAndErasedWhereItWas) {
  const QImage plain = trend.Image1->Picture.copy();
  MoveTo(SampleX(7));
  EXPECT_EQ(DifferingColumns(plain, trend.Image1->Picture), QList<int>{SampleX(7)});
  // Dotted: every other pixel of the column is inverted.
  int inverted = 0;
  for (int y = 0; y < 240; ++y)
    if (trend.Image1->Picture.pixel(SampleX(7), y) == (~plain.pixel(SampleX(7), y) | 0xff000000u)) ++inverted;
  EXPECT_EQ(inverted, 120);
  MoveTo(SampleX(9));
  EXPECT_EQ(DifferingColumns(plain, trend.Image1->Picture), QList<int>{SampleX(9)});
  // A redraw puts the cursor back where it was.
  trend.Redraw();
  EXPECT_EQ(DifferingColumns(plain, trend.Image1->Picture), QList<int>{SampleX(9)});
  EXPECT_FALSE(trend.LabelTime->isHidden());
}

TEST_F(TrendCursorTest, LeftOfTheOldestSampleTheCursorFollowsTheMouseWithoutReadOut) {
  trend.TimeSpan = 50 * kStep; // 400 pixels: the oldest sample stands at x = 80
  trend.Redraw();
  MoveTo(40);
  EXPECT_EQ(trend.MouseTime, trend.RightTime - kTimePerPixel * 360);
  EXPECT_EQ(trend.CursorX, 40);
  EXPECT_TRUE(trend.ValuePanel->isHidden());
}

TEST_F(TrendCursorTest, WithEverySeriesHiddenTheReadOutKeepsItsTextAndPlace) {
  MoveTo(SampleX(3));
  const QString text = trend.ValueLabel->text();
  const QRect place = trend.ValuePanel->geometry();
  for (QToolButton *button : {trend.ToolButton1, trend.ToolButton2, trend.ToolButton3, trend.ToolButton4,
                              trend.ToolButton5, trend.ToolButton6}) {
    button->setChecked(true);
    button->click(); // released: series hidden
  }
  ASSERT_EQ(trend.SeriesVisible, (std::array<bool, 6>{}));
  MoveTo(SampleX(12), 120);
  EXPECT_EQ(trend.CursorX, SampleX(12));
  EXPECT_EQ(trend.ValueLabel->text(), text);
  EXPECT_EQ(trend.ValuePanel->geometry(), place);
}

TEST_F(TrendCursorTest, HideValuesHidesTheReadOutAtOnceAndTheMenuOffersShowValues) {
  MoveTo(SampleX(3));
  ASSERT_FALSE(trend.ValuePanel->isHidden());
  trend.Image1ContextPopup();
  EXPECT_EQ(trend.N0110->text(), QStringLiteral("Hide &Values"));
  trend.N0110->trigger();
  EXPECT_TRUE(trend.ValuePanel->isHidden());
  trend.Image1ContextPopup();
  EXPECT_EQ(trend.N0110->text(), QStringLiteral("Show &Values"));
  MoveTo(SampleX(5));
  EXPECT_TRUE(trend.ValuePanel->isHidden());
  trend.N0110->trigger();
  MoveTo(SampleX(6));
  EXPECT_FALSE(trend.ValuePanel->isHidden());
}

TEST_F(TrendCursorTest, ATagStaysAtItsTimeThroughPaneZoomAndFormatChanges) {
  trend.Image1ContextPopup();
  EXPECT_TRUE(trend.N0101->isEnabled());
  EXPECT_FALSE(trend.N0102->isEnabled());
  MoveTo(SampleX(7) + 2);
  trend.N0101->trigger();
  EXPECT_TRUE(trend.Tags[40 - 7]);
  trend.Image1ContextPopup();
  EXPECT_TRUE(trend.N0102->isEnabled());
  MoveTo(SampleX(20)); // the cursor out of the way

  // Pictures with and without the tag differ only in the tag's column.
  const auto tagColumns = [this] {
    const QImage tagged = trend.Image1->Picture.copy();
    const auto tags = trend.Tags;
    std::fill(trend.Tags.begin(), trend.Tags.end(), false);
    trend.Redraw();
    const QImage untagged = trend.Image1->Picture.copy();
    trend.Tags = tags;
    trend.Redraw();
    return DifferingColumns(tagged, untagged);
  };
  EXPECT_EQ(tagColumns(), QList<int>{SampleX(7)});

  trend.SpeedButtonIClick(); // two panes: half the pixels per sample
  ASSERT_EQ(trend.Image1->Picture.width(), 160);
  EXPECT_EQ(tagColumns(), QList<int>{160 - 4 * 7});

  trend.N0105->actions().constFirst()->trigger(); // 400 %
  EXPECT_EQ(tagColumns(), QList<int>{160 - 4 * 7});

  // The tag's text shows its time under the line, in the current format.
  trend.N010301->trigger(); // Year/Month/Day on
  const QString text = FormatDateTime(TimePatterns(trend.TimeFormat).Tag, SampleTime(7));
  EXPECT_EQ(text, QStringLiteral(" 23-3-14 23:50:09 "));
  const QImage &picture = trend.Image1->Picture;
  int textPixels = 0;
  for (int y = 254; y < 270; ++y)
    for (int x = 132 - 20; x < 132 + 20; ++x)
      if (QColor(picture.pixel(x, y)) != kButtonFaceColor) ++textPixels;
  EXPECT_GT(textPixels, 20);

  trend.N0102->trigger();
  EXPECT_TRUE(std::none_of(trend.Tags.begin(), trend.Tags.end(), [](bool Tag) { return Tag; }));
}

TEST_F(TrendCursorTest, ACursorOnATagLeavesTheTagLineVisible) {
  const QImage plain = trend.Image1->Picture.copy();
  MoveTo(SampleX(7));
  trend.N0101->trigger(); // tags the sample under the cursor and redraws both
  // Tag and cursor dot alternate pixels: together they invert the whole
  // column instead of cancelling each other out.
  int inverted = 0;
  for (int y = 0; y < 240; ++y)
    if (trend.Image1->Picture.pixel(SampleX(7), y) != plain.pixel(SampleX(7), y)) ++inverted;
  EXPECT_EQ(inverted, 240);
}

TEST_F(TrendCursorTest, TagTimeTagsOnlyAnExactSampleTime) {
  EXPECT_TRUE(trend.TagTime(SampleTime(12)));
  EXPECT_TRUE(trend.Tags[40 - 12]);
  EXPECT_FALSE(trend.TagTime(SampleTime(12) + kStep / 3));
  trend.SetLastIndex(0);
  trend.Image1ContextPopup();
  EXPECT_FALSE(trend.N0101->isEnabled());
  // Only valid samples count: the tag at sample 12 lies outside the window now.
  EXPECT_FALSE(trend.N0102->isEnabled());
}

TEST_F(TrendCursorTest, FormatItemsComposeTheTimeFormat) {
  struct Case {
    bool date, time, milliseconds;
    int format;
    QString cursorLabel;
  };
  const Case cases[] = {
      {false, false, false, 0, " "},
      {true, false, false, 4, " 23-3-14 "},
      {true, true, false, 6, " 23-3-14 23:50:09 "},
      {true, true, true, 7, " 23-3-14 23:50:09.375 "},
      {false, true, true, 3, " 23:50:09.375 "},
      {false, true, false, 2, " 23:50:09 "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    for (auto [item, wanted] : {std::pair{trend.N010301, c.date}, std::pair{trend.N010302, c.time},
                                std::pair{trend.N010303, c.milliseconds}})
      if (item->isChecked() != wanted) item->trigger();
    EXPECT_EQ(trend.TimeFormat, c.format);
    MoveTo(SampleX(7));
    EXPECT_EQ(trend.LabelTime->text(), c.cursorLabel);
  }
  // No format bits: the end labels in the default date-and-time form.
  for (QAction *item : {trend.N010301, trend.N010302, trend.N010303})
    if (item->isChecked()) item->trigger();
  EXPECT_EQ(trend.LabelTimeRight->text(), QStringLiteral("3/15/2023"));
  EXPECT_EQ(trend.LabelTimeLeft->text(), QStringLiteral("3/14/2023 11:03:45 PM"));
}

TEST_F(TrendCursorTest, PaneSwitchesTurnPanesOffAndOn) {
  EXPECT_FALSE(trend.CurrentPaneOn());
  trend.SpeedButtonU->click();
  EXPECT_FALSE(trend.VoltagePaneOn());
  trend.SpeedButtonI->click();
  EXPECT_TRUE(trend.CurrentPaneOn());
  EXPECT_EQ(trend.PaneCount(), 1);
  EXPECT_TRUE(trend.Label8->isHidden());
  EXPECT_FALSE(trend.Label10->isHidden());
  // Disabling the host page does not switch the panes.
  trend.setEnabled(false);
  EXPECT_TRUE(trend.CurrentPaneOn());
}

TEST_F(TrendCursorTest, TheRealMouseMovesTheCursor) {
  trend.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&trend));
  QTest::mouseMove(trend.Image1, QPoint(SampleX(5) + 1, 60));
  EXPECT_EQ(trend.CursorX, SampleX(5));
  EXPECT_TRUE(trend.LabelTime->isVisible());
}

TEST(VxAlarmTrendTest, ShowInformationTellsRecordTimeAndReason) {
  TVxAlarmTrend trend(nullptr);
  trend.Description = QStringLiteral("Voltage sag");
  trend.Reason = QStringLiteral("Va below 90 %");
  trend.RecordTime = EncodeDateTime(QDate(2023, 3, 15), QTime(9, 5, 7, 45));
  ScriptedDialogs dialogs;
  trend.N0111->trigger();
  ASSERT_EQ(dialogs.Shown.size(), 1);
  EXPECT_EQ(dialogs.Shown[0].Caption, QStringLiteral("Voltage sag"));
  EXPECT_EQ(dialogs.Shown[0].Icon, TMsgIcon::Information);
  EXPECT_EQ(dialogs.Shown[0].Text,
            QStringLiteral("Wednesday, March 15, 2023 9:05:07 AM (45 Millisecond)\nVa below 90 %"));
}

} // namespace
