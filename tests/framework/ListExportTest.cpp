// List export: a page's list as text and CSV (byte for byte) and as an Excel
// workbook read back by python3-openpyxl (its numbers as numbers), the
// format chosen by the file's extension, and the pages' save command with
// its dialog.
#include "framework/ListExport.h"
#include "platform/Workbook.h"

#include "support/Openpyxl.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Columns Time and Event, two events; the second's text holds a comma and
// quotes, as alarm texts may.
class ListExportTest : public testing::Test {
protected:
  // Runs before each test on a fresh fixture. Constructing an item with &list as its parent
  // appends it to the list, which then owns it, so nothing here is deleted by hand.
  void SetUp() override {
    list.setHeaderLabels({QStringLiteral("Time"), QStringLiteral("Event")});
    new QTreeWidgetItem(&list, {QStringLiteral("2024-01-05 10:00:00"), QStringLiteral("Power on, 25 \u00b0C")});
    new QTreeWidgetItem(&list, {QStringLiteral("2024-01-05 10:00:07"), QStringLiteral("Relay \"DO1\" closed")});
  }

  // All tests here write through this path, and the save command's test counts the files in that
  // folder, so a helper that leaves a file there changes its count.
  static QString File(const QString &Name) { return TestDir() + "/" + Name; }

  // A file that cannot be opened reads as empty, so a missing export fails the comparison with its
  // expected bytes.
  static QByteArray Read(const QString &FileName) {
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  static bool IsWorkbook(const QString &FileName) { return Read(FileName).startsWith("PK\x03\x04"); }

  QTreeWidget list;
};

// UTF-8 without a byte order mark, CR LF after every row including the last, quotes left as they
// are. The literal is split after \xb0 because the C that follows is a hex digit and would be
// taken into the escape.
const QByteArray kText = "Time\tEvent\r\n"
                         "2024-01-05 10:00:00\tPower on, 25 \xc2\xb0"
                         "C\r\n"
                         "2024-01-05 10:00:07\tRelay \"DO1\" closed\r\n";
// Only a field with a comma or a quote is enclosed in quotes, and a quote inside it is doubled;
// captions and time stamps stay bare.
const QByteArray kCsv = "Time,Event\r\n"
                        "2024-01-05 10:00:00,\"Power on, 25 \xc2\xb0"
                        "C\"\r\n"
                        "2024-01-05 10:00:07,\"Relay \"\"DO1\"\" closed\"\r\n";

TEST_F(ListExportTest, TextAndCsvAreWrittenByteForByteInTheFormatOfTheExtension) {
  struct Case {
    const char *name;
    QByteArray expected;
  };
  // Upper and mixed case names show that the extension is matched without regard to case.
  const Case cases[] = {{"events.txt", kText}, {"EVENTS2.TXT", kText}, {"events.csv", kCsv}, {"events2.Csv", kCsv}};
  for (const Case &c : cases) {
    const QString file = File(QString::fromLatin1(c.name));
    // A longer file there before is replaced whole.
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The expected texts are about a hundred bytes, so a writer that did not truncate the file
    // would leave a tail of x behind them.
    old.write(QByteArray(4096, 'x'));
    // Closed before the export opens the same path; otherwise filler still buffered could be
    // written over the result when old is destroyed.
    old.close();
    QString error;
    ASSERT_TRUE(ExportRows(ListRows(list), file, &error)) << c.name << ": " << error.toStdString();
    EXPECT_EQ(Read(file), c.expected) << c.name;
  }
}

TEST_F(ListExportTest, TheWorkbookHoldsTheCaptionsAndOneRowPerItem) {
  for (const char *name : {"events.xlsx", "EVENTS2.XLSX"}) {
    const QString file = File(QString::fromLatin1(name));
    QString error;
    ASSERT_TRUE(ExportRows(ListRows(list), file, &error)) << name << ": " << error.toStdString();
    const OpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
    ASSERT_EQ(book.Sheets.size(), 1) << name;
    EXPECT_EQ(book.Sheets[0].Name, "Sheet1");
    const QStringList expected[] = {{"Time", "Event"},
                                    {"2024-01-05 10:00:00", "Power on, 25 \u00b0C"},
                                    {"2024-01-05 10:00:07", "Relay \"DO1\" closed"}};
    // Three rows of two columns: the count also catches a stray cell outside the range the loops
    // visit.
    EXPECT_EQ(book.Sheets[0].Cells.size(), 6) << name;
    for (int row = 1; row <= 3; ++row)
      for (int column = 1; column <= 2; ++column) {
        // Cells are keyed by row and column counted from 1, the captions being row 1, hence the
        // minus one when indexing the expected texts.
        const OpenpyxlCell cell = book.Sheets[0].Cells.value({row, column});
        EXPECT_EQ(cell.Type, "text") << name << " " << row << "," << column;
        EXPECT_EQ(cell.Value.toString(), expected[row - 1][column - 1]) << name << " " << row << "," << column;
      }
  }
}

// Rows that no list view shows (a family's own records) go through the same
// writers: the same bytes, the same workbook, the format by the extension.
TEST_F(ListExportTest, RowsNotFromAListAreWrittenByTheSameWriters) {
  const TExportRows rows = ListRows(list);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], (QStringList{"Time", "Event"}));
  // The same content as the fixture's list but built without a widget, so the expected bytes of
  // the list tests can be used again.
  const TExportRows built{{"Time", "Event"},
                          {"2024-01-05 10:00:00", "Power on, 25 \u00b0C"},
                          {"2024-01-05 10:00:07", "Relay \"DO1\" closed"}};
  ASSERT_TRUE(ExportRows(built, File("rows.txt")));
  EXPECT_EQ(Read(File("rows.txt")), kText);
  ASSERT_TRUE(ExportRows(built, File("rows.csv")));
  EXPECT_EQ(Read(File("rows.csv")), kCsv);
  ASSERT_TRUE(ExportRows(built, File("rows.xlsx")));
  const OpenpyxlBook book = ReadWithOpenpyxl(File("rows.xlsx"));
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  ASSERT_EQ(book.Sheets.size(), 1);
  EXPECT_EQ(book.Sheets[0].Cells.value({3, 2}).Value.toString(), "Relay \"DO1\" closed");
  QString error;
  // An extension with no writer is refused, with the file named in the error. The save command
  // does not get this far with such a name, since it appends the chosen filter's extension first.
  EXPECT_FALSE(ExportRows(built, File("rows.doc"), &error));
  EXPECT_TRUE(error.contains("rows.doc")) << error.toStdString();
}

// A text that is a number as the lists show one (in the system's decimal
// separator) is a number in the workbook, shown with its decimals; codes
// with leading zeros, other separators, time stamps and words stay texts.
TEST_F(ListExportTest, TheWorkbookHoldsNumbersAsNumbers) {
  // Number counts only where Type is "number"; for a text the 0 is a filler and the cell must hold
  // Text unchanged.
  struct Cell {
    const char *Text;
    const char *Type;
    double Number;
    const char *Format;
  };
  // The same text changes its kind with the locale: "230.10" is a number in the US case and a text
  // in the German one, "230,10" the other way round. The sixteen digits stay a text; Excel keeps
  // only fifteen significant digits of a number.
  const struct {
    QLocale Locale;
    std::vector<Cell> Cells;
  } cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates),
       {{"1191", "number", 1191, "General"},
        {"230.10", "number", 230.1, "0.00"},
        {"-0.5", "number", -0.5, "0.0"},
        {"0", "number", 0, "General"},
        {"0001", "text", 0, "General"},
        {"1,234", "text", 0, "General"},
        {"230,10", "text", 0, "General"},
        {"1e5", "text", 0, "General"},
        {"5.", "text", 0, "General"},
        {"1234567890123456", "text", 0, "General"},
        {"2024-01-05 10:00:00", "text", 0, "General"},
        {"230.1 V", "text", 0, "General"}}},
      {QLocale(QLocale::German, QLocale::Germany),
       {{"230,10", "number", 230.1, "0.00"}, {"-12", "number", -12, "General"}, {"230.10", "text", 0, "General"}}},
  };
  // A default constructed QLocale copies the current default, which is put back after each export.
  const QLocale pinned;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Locale.name().toStdString());
    QLocale::setDefault(c.Locale);
    TExportRows rows{{"Caption"}};
    for (const Cell &cell : c.Cells) rows << QStringList(QString::fromUtf8(cell.Text));
    const QString file = File(c.Locale.name() + ".xlsx");
    const bool written = ExportRows(rows, file);
    // Restored before the assertion, because a failing ASSERT returns from the test and would
    // leave the changed default to the tests that run after it in this process.
    QLocale::setDefault(pinned);
    ASSERT_TRUE(written);
    const OpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
    for (size_t k = 0; k < c.Cells.size(); ++k) {
      const Cell &expected = c.Cells[k];
      // Row 1 holds the caption, so the first case (k = 0) is in row 2.
      const OpenpyxlCell cell = book.Sheets[0].Cells.value({int(k) + 2, 1});
      SCOPED_TRACE(expected.Text);
      EXPECT_EQ(cell.Type, expected.Type);
      if (cell.Type == "number") EXPECT_DOUBLE_EQ(cell.Value.toDouble(), expected.Number);
      else EXPECT_EQ(cell.Value.toString(), expected.Text);
      // The format keeps what the value loses: "230.10" is stored as 230.1, and "0.00" shows its
      // last zero again.
      EXPECT_EQ(cell.Format, expected.Format);
    }
  }
}

TEST_F(ListExportTest, TheSaveCommandTakesTheFormatFromTheNameOrTheChosenFilter) {
  // The filters count from 1: text, CSV, workbook. A known extension in the name wins over the
  // filter ("b.Txt" with 3 is text), no extension takes the filter's ("a" with 2 gives "a.csv"),
  // and an unknown one is kept with the filter's appended ("c.log" with 3 gives "c.log.xlsx").
  struct Case {
    const char *answer; // empty: the dialog is cancelled
    int filter;
    const char *written;
    QByteArray start;
  };
  // A name typed with the workbook's older extension is a workbook under its own.
  const Case cases[] = {{"a", 2, "a.csv", kCsv},       {"b.Txt", 3, "b.Txt", kText},  {"c.log", 3, "c.log.xlsx", "PK"},
                        {"d", 1, "d.txt", kText},      {"e.XLSX", 1, "e.XLSX", "PK"}, {"f.xls", 1, "f.xlsx", "PK"},
                        {"g.XLS", 2, "g.xlsx", "PK"}, {"", 1, nullptr, {}}};
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    const QString answer = QString::fromLatin1(c.answer);
    if (answer.isEmpty())
      dialogs.Answer(TMsgResult::Cancel);
    else
      dialogs.AnswerPath(File(answer), c.filter);
    EXPECT_EQ(SaveListAs(list, File("proposed.txt")), c.written != nullptr) << c.answer;
    // Just the save dialog: a successful or cancelled save adds no message of its own. The
    // assertion also guards the Shown[0] below.
    ASSERT_EQ(dialogs.Shown.size(), 1) << c.answer;
    EXPECT_EQ(dialogs.Shown[0].Kind, ScriptedDialogs::DialogKind::SaveFile);
    EXPECT_EQ(dialogs.Shown[0].Text, File("proposed.txt"));
    if (c.written) {
      // A workbook is a zip archive, which begins with "PK"; its other bytes are not compared
      // here.
      EXPECT_TRUE(Read(File(QString::fromLatin1(c.written))).startsWith(c.start)) << c.answer;
    }
  }
  // Eight cases less the cancelled one. The count holds only if the folder is empty when the test
  // starts.
  EXPECT_EQ(QDir(TestDir()).entryList(QDir::Files).size(), 7) << "nothing else was written";

  ScriptedDialogs dialogs;
  // The folder "missing" does not exist, so the file cannot be created and the command has to
  // report the failure itself.
  dialogs.AnswerPath(File("missing/folder.csv"), 2);
  EXPECT_FALSE(SaveListAs(list));
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.Messages()[0].startsWith("Error: Cannot write the file")) << dialogs.Messages()[0].toStdString();
}

} // namespace
