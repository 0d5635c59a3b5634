// The shared pages and widgets every family uses: the spectrum panel and its axis
// steps, the max/min list with its time stamps and "Save", the ON/OFF label,
// the switch of the password controls, the device-clock group and the
// change-password dialog.
#include "comm/frmPModbus.h"
#include "framework/BarChart.h"
#include "framework/DeviceClockGroup.h"
#include "framework/MaxMinList.h"
#include "framework/PageControls.h"
#include "framework/PasswordGate.h"
#include "framework/HarmonicCharts.h"
#include "framework/frmChangePassword.h"
#include "platform/SysUtils.h"
#include "support/FakePortHost.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(HarmonicCharts, AxisStepsRunFiveTenFifteenTwentyThirtyToAHundred) {
  // Twelve steps lead from 5 to 100, so the list grows to thirteen entries: the extra call shows
  // that StepUp stays at 100 instead of passing it.
  QList<double> up{5};
  while (up.size() < 13) up << THarmonicCharts::StepUp(up.last());
  EXPECT_EQ(up, (QList<double>{5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}));
  // The way down visits the same stops in reverse, and its thirteenth entry shows that 5 is the
  // floor. An axis maximum therefore never steps to 0.
  QList<double> down{100};
  while (down.size() < 13) down << THarmonicCharts::StepDown(down.last());
  EXPECT_EQ(down, (QList<double>{100, 90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 5, 5}));
}

TEST(HarmonicCharts, APhasesButtonsStepAllItsChartsAndTheShownChartTakesTheOrders) {
  QWidget page;
  THarmonicCharts charts(&page, {"Va", "Vb"});
  TBarChart *wide = charts.AddChart(0, "ChartWide", "Wide", 2, 25);
  TBarChart *narrow = charts.AddChart(0, "ChartNarrow", "Narrow", 2, 15);
  TBarChart *b = charts.AddChart(1, "ChartB", "B", 2, 15);
  // The page itself is never shown, so this explicit hide() is what tells the two charts of phase
  // 0 apart. Chart(0) then has to pass over the first chart added and return the second.
  wide->hide();
  EXPECT_EQ(charts.Chart(0), narrow);
  // The buttons by the names the suffixes give them.
  const auto button = [&page](const char *Name) { return page.findChild<QToolButton *>(QString::fromLatin1(Name)); };
  ASSERT_NE(button("SpBtnUp_Vb"), nullptr);
  button("SpBtnUp_Va")->click();
  button("SpBtnUp_Va")->click();
  // Two clicks take the phase from 10 through 15 to 20, and the hidden chart moves along with the
  // shown one. The other phase keeps its own maximum, and one click down takes it from 10 to 5.
  EXPECT_EQ(wide->LeftAxisMaximum(), 20);
  EXPECT_EQ(narrow->LeftAxisMaximum(), 20);
  EXPECT_EQ(b->LeftAxisMaximum(), THarmonicCharts::kInitialMaximum);
  button("SpBtnDown_Vb")->click();
  EXPECT_EQ(b->LeftAxisMaximum(), 5);

  // The values passed in begin at order 2. Two zeros are put in front, so a bar's index equals its
  // order: 1.5 lands at index 2 and 3 at index 4. Only the shown chart is filled.
  charts.ShowSpectrum(0, {1.5, 0.25, 3});
  EXPECT_EQ(narrow->Values(), (QVector<double>{0, 0, 1.5, 0.25, 3})) << "orders 0 and 1 are bars of 0";
  EXPECT_TRUE(wide->Values().isEmpty());
}

TEST(MaxMinList, CellsTimeStampsAndSaveThroughTheListExport) {
  QWidget page;
  int resets = 0;
  TMaxMinList list(&page, {"Channel", "Maximum", "Time Stamp"}, {"Volts AN", "I A"}, "Reset Max and Min",
                   [&resets] { ++resets; });
  list.SetCell(1, 1, SNoValue);
  // Each word packs two fields, high byte first: 0x1805 is year 24 and month 5, 0x0C0B is day 12
  // and hour 11, 0x1E0B is minute 30 and second 11. SetStamped puts the value in column 1 and the
  // stamp in the column after it.
  list.SetStamped(0, 1, "245.0 V", TMaxMinList::PackedStampText(0x1805, 0x0C0B, 0x1E0B));
  EXPECT_EQ(list.CellText(0, 2), FormatDeviceDateTime(2024, 5, 12, 11, 30, 11));
  EXPECT_EQ(list.CellText(1, 1), "  --");
  list.ButtonReset->click();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(list.ButtonSave->toolTip(), "Save to File");

  const QString file = QDir(TestDir()).filePath("report");
  ScriptedDialogs dialogs;
  // The scripted answer must be queued before the click, because the save asks for its path during
  // click(). The path has no extension, and the second argument picks the CSV filter, which
  // supplies it.
  dialogs.AnswerPath(file, 2);
  list.ButtonSave->click();
  QFile csv(file + ".csv");
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << "the CSV filter's extension is added";
  // Every line ends in CR LF, so the split leaves an empty last piece that has to be dropped. The
  // row "I A" ends in a comma because its stamp cell was never written, and the blanks before "--"
  // are kept.
  const QStringList lines = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
  EXPECT_EQ(lines, (QStringList{"Channel,Maximum,Time Stamp",
                                "Volts AN,245.0 V," + FormatDeviceDateTime(2024, 5, 12, 11, 30, 11), "I A,  --,"}));
}

// A log read in windows grows its list: appended rows take the colour rule,
// are saved with the others and go with ClearRows.
TEST(MaxMinList, AppendedRowsTakeTheColourRuleAndAreSaved) {
  QWidget page;
  TMaxMinList list(&page, {"No.", "Reason", "Rating (V)"}, {}, "Clear Log", [] {});
  EXPECT_EQ(list.RowCount(), 0);
  list.SetCellColor([](int Column, const QString &Text) {
    return Column == 1 && Text == "Voltage Sag" ? QColor(Qt::red) : QColor(Qt::blue);
  });
  list.AppendRow("1", {"Voltage Sag", "230"});
  list.AppendRow("2", {"Voltage Swell"}); // a missing cell stays empty
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.CellText(1, 0), "2");
  EXPECT_EQ(list.CellText(1, 2), "");
  EXPECT_EQ(list.CellColor(0, 1), QColor(Qt::red));
  EXPECT_EQ(list.CellColor(1, 1), QColor(Qt::blue));
  EXPECT_EQ(list.CellColor(0, 2), QColor(Qt::blue));
  // Only the text changes here; the rule set earlier is applied again, which turns the cell from
  // blue to red.
  list.SetCell(1, 1, "Voltage Sag");
  EXPECT_EQ(list.CellColor(1, 1), QColor(Qt::red)) << "an appended row's cell follows the rule when it changes";

  const QString file = QDir(TestDir()).filePath("events.txt");
  ScriptedDialogs dialogs;
  dialogs.AnswerPath(file, 3);
  list.ButtonSave->click();
  QFile text(file);
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  // The file is opened without text translation, so the CR LF endings are compared as stored. The
  // second row keeps its last tab: an empty cell still holds its column.
  EXPECT_EQ(QString::fromUtf8(text.readAll()),
            "No.\tReason\tRating (V)\r\n1\tVoltage Sag\t230\r\n2\tVoltage Sag\t\r\n");

  list.ClearRows();
  EXPECT_EQ(list.RowCount(), 0);
  // After clearing, numbering of the rows restarts at index 0 and the column headers still accept
  // three cells.
  list.AppendRow("3", {"Voltage Swell", "230"});
  EXPECT_EQ(list.CellText(0, 0), "3");
}

// A log's status column is coloured by its text, the other columns by
// their column; a list without a reset command has no reset button.
TEST(MaxMinList, ACellTakesTheColourOfItsTextAndColumn) {
  QWidget page;
  TMaxMinList list(&page, {"No.", "Value", "Status"}, {"1", "2"}, QString(), {});
  EXPECT_EQ(list.ButtonReset, nullptr);
  EXPECT_NE(list.ButtonSave, nullptr);
  list.SetCell(0, 2, "In");
  EXPECT_EQ(list.CellColor(0, 2), QColor(Qt::blue)) << "blue until the page sets a rule";
  list.SetCellColor([](int Column, const QString &Text) {
    if (Column != 2) return QColor(Qt::blue);
    return Text.contains("Out") ? QColor(Qt::red) : QColor(0, 255, 0);
  });
  EXPECT_EQ(list.CellColor(0, 2), QColor(0, 255, 0)) << "cells already written follow the rule";
  const struct {
    int Column;
    QString Text;
    QColor Color;
  } cases[] = {{2, "Out", QColor(Qt::red)}, {2, "In", QColor(0, 255, 0)}, {2, "", QColor(0, 255, 0)},
               {1, "Out", QColor(Qt::blue)}, {1, "251.2 V", QColor(Qt::blue)}};
  // The cases share one row, so column 2 goes from red back to green and no colour may stick from
  // an earlier text. "Out" in column 1 stays blue, since the rule looks at the column first.
  for (const auto &c : cases) {
    list.SetCell(1, c.Column, c.Text);
    EXPECT_EQ(list.CellColor(1, c.Column), c.Color) << c.Column << " " << c.Text.toStdString();
  }
}

TEST(PageControls, OnOffLabelsAndPasswordControlsByConnection) {
  QLabel label;
  ShowOnOff(&label, true);
  EXPECT_EQ(label.text(), "ON");
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::red));
  ShowOnOff(&label, false);
  EXPECT_EQ(label.text(), "OFF");
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 255, 0));

  FakePortHost host;
  TFormPModbus port;
  for (const bool network : {false, true}) {
    port.IsNetwork = network;
    // A new widget without a parent counts as hidden, so isHidden() being false proves that
    // ShowPasswordControls showed it. Fresh widgets in each pass keep the first connection's state
    // out of the second.
    QWidget edit, caption, button;
    ShowPasswordControls(&port, &edit, &caption, &button);
    EXPECT_EQ(edit.isHidden(), network);
    EXPECT_EQ(caption.isHidden(), network);
    EXPECT_EQ(button.isHidden(), !network);
  }
}

TEST(DeviceClockGroup, PcTimeAtStartElseThePickers) {
  TDeviceClockGroup group(nullptr);
  EXPECT_TRUE(group.UsePcTime());
  // The pickers start at 1 January 2000, not at the moment the page opened.
  EXPECT_EQ(group.CustomTime(), QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)));
  group.RadioButtonCustomTime->setChecked(true);
  group.DatePickerCustomTime->setDate(QDate(2030, 1, 2));
  group.TimePickerCustomTime->setTime(QTime(3, 4, 5));
  EXPECT_FALSE(group.UsePcTime());
  EXPECT_EQ(group.CustomTime(), QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
}

TEST(ChangePasswordDialog, RefusesUntilThePasswordIsReadThenChecksOldAndRepeat) {
  struct Case {
    const char *devicePassword;
    const char *oldPassword;
    const char *newPassword;
    const char *repeat;
    QString message; // empty: written
  };
  // Passwords are compared as text, not as numbers: "123" does not match "0123", and "0042" is
  // written with its leading zeros. The old password is correct in the fourth case, so only the
  // repeat can cause that refusal.
  const Case cases[] = {
      {"", "", "1234", "1234", "Prompt: " + SPasswordUnknown},
      {"", "0000", "1234", "1234", "Prompt: " + SPasswordUnknown},
      {"0123", "123", "1234", "1234", "Confirm: Old password is incorrect"},
      {"0123", "0123", "1234", "1243", "Confirm: The new password entered twice is inconsistent"},
      {"0123", "0123", "0042", "0042", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.oldPassword);
    QStringList written;
    // The dialog reaches the device only through these two callbacks, one giving the password read
    // and one taking the new one. Recording the second shows that a refused change writes nothing.
    TFormChangePassword dialog({[&c] { return QString::fromLatin1(c.devicePassword); },
                                [&written](const QString &password) { written << password; }},
                               nullptr);
    dialog.EditOldPassword->setText(c.oldPassword);
    dialog.EditNewPassword->setText(c.newPassword);
    dialog.EditRepeatPassword->setText(c.repeat);
    ScriptedDialogs dialogs;
    dialog.ButtonOK->click();
    EXPECT_EQ(dialogs.Messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_EQ(written, c.message.isEmpty() ? QStringList{c.newPassword} : QStringList{});
    // Accepted does not mean that the password was changed; only a call of the write callback
    // tells that.
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the dialog closes after OK in every case";
  }
}

} // namespace
