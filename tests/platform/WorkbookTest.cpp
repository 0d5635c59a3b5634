// The workbook model: what it writes is read back by our reader and by
// python3-openpyxl; it reads what openpyxl and hand-made packages hold;
// damaged files are refused; saving replaces a file whole or not at all.
#include "platform/Workbook.h"
#include "platform/ExcelValues.h"

#include "support/Openpyxl.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <cstdio>

using namespace ExcelValues;

namespace {

// Runs a Python script with /usr/bin/python3; true when it succeeded.
bool RunPython(const QString &Script, const QStringList &Arguments, const QByteArray &Input = {}) {
  // The script goes in through -c, so the first entry of Arguments is sys.argv[1]. Input is sent
  // to its standard input.
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), Script} + Arguments);
  python.write(Input);
  // Closing the channel once the input is written gives the script its end of file. Without it,
  // json.load on stdin would wait until the timeout.
  python.closeWriteChannel();
  // A Python that never started also ends here, as waitForFinished then returns false. The exit
  // status comes before the exit code, which means something only after a normal exit.
  const bool done =
      python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
  // Records a non-fatal failure with Python's own message. The caller still has to test the result
  // to stop its test.
  if (!done) ADD_FAILURE() << python.readAllStandardError().toStdString();
  return done;
}

// A zip package of the given parts (name -> text), built by Python's zipfile.
bool WritePackage(const QString &FileName, const QMap<QString, QString> &Parts) {
  // The parts travel as JSON over stdin, so their XML needs no quoting for a command line or for
  // Python source.
  QJsonObject parts;
  for (auto it = Parts.begin(); it != Parts.end(); ++it) parts.insert(it.key(), it.value());
  return RunPython(QStringLiteral("import json, sys, zipfile\n"
                                  "parts = json.load(sys.stdin)\n"
                                  "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                  "    for name, text in parts.items(): z.writestr(name, text)\n"),
                   {FileName}, QJsonDocument(parts).toJson());
}

// kMain is the namespace of the workbook, sheet, style and string parts. kRel is both the
// namespace behind the r: prefix and the start of each relationship type, as in kRel +
// "/worksheet". kPackageRel belongs to the .rels parts.
const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPackageRel = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

// The parts of a minimal package with the given sheets (name -> sheetData
// content) and further workbook relationships.
QMap<QString, QString> MinimalPackage(const QList<QPair<QString, QString>> &Sheets, const QString &WorkbookPr = {}) {
  // A reader gets from _rels/.rels to the workbook, from each sheet's r:id to the workbook's
  // relationships, and from there to the sheet part. Names and sheet data are pasted in as raw
  // XML, so damaged markup can be passed on purpose. WorkbookPr is XML as well and is placed ahead
  // of the sheets element.
  QMap<QString, QString> parts;
  // The list names no part, so a package made here opens only if its parts are found through
  // relationships.
  parts["[Content_Types].xml"] = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
  parts["_rels/.rels"] = "<Relationships xmlns=\"" + kPackageRel + "\"><Relationship Id=\"r1\" Type=\"" + kRel +
                         "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  QString sheets, rels;
  for (int i = 0; i < Sheets.size(); ++i) {
    // One number ties the three places together: the first sheet gets rId1, sheetId 1 and
    // worksheets/sheet1.xml.
    const QString id = QStringLiteral("rId%1").arg(i + 1);
    sheets += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"%3\"/>").arg(Sheets[i].first).arg(i + 1).arg(id);
    rels += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/worksheet\" Target=\"worksheets/sheet%3.xml\"/>")
                .arg(id, kRel)
                .arg(i + 1);
    parts[QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1)] =
        "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + Sheets[i].second + "</sheetData></worksheet>";
  }
  parts["xl/workbook.xml"] = "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\">" + WorkbookPr + "<sheets>" +
                             sheets + "</sheets></workbook>";
  parts["xl/_rels/workbook.xml.rels"] = "<Relationships xmlns=\"" + kPackageRel + "\">" + rels + "</Relationships>";
  return parts;
}

// Builds a local time without milliseconds, so it can be compared for equality with what a reader
// returns.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

TEST(ExcelValuesTest, CellReferences) {
  struct Case {
    const char *text;
    bool ok;
    int row, column;
  };
  // Letters count in base 26 with A as 1: AA is 26 + 1 = 27, and XFD is 24*676 + 6*26 + 4 = 16384,
  // the last column. XFE and row 1048577 lie one past the limits. Lower case is accepted, while
  // row 0, a missing part, trailing letters and dollar signs are refused.
  const Case cases[] = {{"A1", true, 1, 1},
                        {"b12", true, 12, 2},
                        {"Z3", true, 3, 26},
                        {"AA1", true, 1, 27},
                        {"XFD1048576", true, 1048576, 16384},
                        {"XFE1", false, 0, 0},
                        {"A1048577", false, 0, 0},
                        {"A0", false, 0, 0},
                        {"1A", false, 0, 0},
                        {"A", false, 0, 0},
                        {"", false, 0, 0},
                        {"A1B", false, 0, 0},
                        {"$A$1", false, 0, 0}};
  for (const Case &c : cases) {
    int row = 0, column = 0;
    EXPECT_EQ(ParseCellReference(QString::fromLatin1(c.text), row, column), c.ok) << c.text;
    // Row and column are compared only after a success, so nothing is promised here about their
    // values when parsing fails.
    if (c.ok) {
      EXPECT_EQ(row, c.row) << c.text;
      EXPECT_EQ(column, c.column) << c.text;
    }
  }
}

TEST(ExcelValuesTest, FormatsThatShowDates) {
  // The first group hides date letters where they do not count: in quotes, in a colour name such
  // as [Red], after a backslash, and after an underscore, which only reserves the width of a
  // character. A locale in brackets does not stop the d-mmm after it from counting, and [h] is
  // itself a time code.
  const QPair<const char *, bool> cases[] = {{"General", false},
                                             {"0.00", false},
                                             {"#,##0", false},
                                             {"0.00E+00", false},
                                             {"@", false},
                                             {"\"dmy\"0", false},
                                             {"[Red]0.0", false},
                                             {"0\\d", false},
                                             {"_m0", false},
                                             {"mm-dd-yy", true},
                                             {"yyyy-mm-dd hh:mm:ss", true},
                                             {"h:mm AM/PM", true},
                                             {"[$-409]d-mmm", true},
                                             {"[h]:mm:ss", true}};
  for (const auto &[code, date] : cases) EXPECT_EQ(IsDateFormat(QString::fromLatin1(code)), date) << code;
  EXPECT_EQ(BuiltinNumberFormat(14), "mm-dd-yy");
  EXPECT_EQ(BuiltinNumberFormatId("0.00"), 2);
  // A format outside the built-in table has no fixed id, and -1 says so.
  EXPECT_EQ(BuiltinNumberFormatId("yyyy-mm-dd hh:mm:ss"), -1);
}

TEST(ExcelValuesTest, DateSerials) {
  struct Case {
    QDateTime time;
    double serial;
  };
  // Serials count days from 1899-12-30, so noon on that day is 0.5, and 1900-03-01 is 2 + 31 + 28
  // = 61. For 2024-05-06, 126 days after 45292 give 45418, and 07:08:09 adds 25689/86400.
  const Case cases[] = {{At(1899, 12, 30, 12), 0.5},
                        {At(1900, 3, 1), 61},
                        {At(2024, 1, 1), 45292},
                        {At(2024, 5, 6, 7, 8, 9), 45418.29732638889},
                        {At(2024, 5, 6, 23, 59, 59), 45418.99998842592}};
  for (const Case &c : cases) {
    EXPECT_NEAR(SerialFromDateTime(c.time), c.serial, 1e-9) << c.time.toString().toStdString();
    // The way back has to round to the second. The last serial's fraction times 86400 falls just
    // short of 86399, and cutting it off would give 23:59:58.
    EXPECT_EQ(DateTimeFromSerial(c.serial), c.time) << c.serial;
  }
  // With the 1904 flag, serial 0 is 1904-01-01 itself, so 1.25 is one day and six hours later.
  EXPECT_EQ(DateTimeFromSerial(0, true), At(1904, 1, 1));
  EXPECT_EQ(DateTimeFromSerial(1.25, true), At(1904, 1, 2, 6));
}

TEST(ExcelValuesTest, SheetNames) {
  // The last name has 31 characters, the longest allowed, and the last one refused below has 32.
  // An apostrophe is tested there at either end of a name.
  for (const char *name : {"Sheet1", "Real-Time", "Energy(TOU)", "a b", "1234567890123456789012345678901"})
    EXPECT_TRUE(IsValidSheetName(QString::fromLatin1(name))) << name;
  for (const char *name : {"", "a/b", "a\\b", "a?", "a*", "a:b", "[a]", "'a", "a'", "12345678901234567890123456789012"})
    EXPECT_FALSE(IsValidSheetName(QString::fromLatin1(name))) << name;
}

class WorkbookTest : public testing::Test {
protected:
  QString File(const QString &Name) const { return TestDir() + "/" + Name; }
};

// The cells the first test writes: sheet, row, column, value, format.
struct WrittenCell {
  const char *sheet;
  int row, column;
  QVariant value;
  // Empty means that no format is set, so the reader is expected to report General, or the default
  // date format for a date.
  QString format;
};

TEST_F(WorkbookTest, WhatItWritesReadsBackWithOursAndWithOpenpyxl) {
  // Holds characters that XML must escape, quotes and a comma, letters outside ASCII, and a tab
  // that must survive as it is.
  const QString text = QStringLiteral("a,b \"q\" <&> \u00b0C \u7535\ttab");
  // Row 4 of the first sheet stays empty on purpose, so the used range has to reach across a gap.
  // The table is the expectation for both readers below.
  const QList<WrittenCell> cells = {
      {"Real-Time", 1, 1, QStringLiteral("Time"), {}},
      {"Real-Time", 1, 2, QStringLiteral("Ua (V)"), {}},
      {"Real-Time", 1, 3, QStringLiteral("Note"), {}},
      {"Real-Time", 2, 1, At(2024, 5, 6, 7, 8, 9), {}},
      {"Real-Time", 2, 2, 230.5, {}},
      {"Real-Time", 2, 3, text, {}},
      {"Real-Time", 3, 1, At(2024, 5, 6, 7, 9, 0), QStringLiteral("yyyy/mm/dd hh:mm")},
      {"Real-Time", 3, 2, -1.25e-7, QStringLiteral("0.000E+00")},
      {"Real-Time", 3, 3, true, {}},
      {"Real-Time", 5, 2, 7.0, QStringLiteral("0.00")},
      {"Energy", 1, 1, 42.0, {}},
      {"Energy", 2, 4, QStringLiteral("EOF"), {}},
  };
  {
    TWorkbook book;
    ASSERT_NE(book.AddSheet("Real-Time"), nullptr);
    ASSERT_NE(book.AddSheet("Energy"), nullptr);
    ASSERT_NE(book.AddSheet("Empty"), nullptr);
    for (const WrittenCell &c : cells) {
      TWorksheet *sheet = book.Sheet(QString::fromLatin1(c.sheet));
      ASSERT_TRUE(sheet->SetCell(c.row, c.column, c.value));
      if (!c.format.isEmpty()) sheet->SetNumberFormat(c.row, c.column, c.format);
    }
    // Integers are kept as numbers.
    book.Sheet("Energy")->SetCell(1, 1, 42);
    // Column 2 gets no width, and the file must not mention one for it either.
    book.Sheet(1)->SetColumnWidth(1, 20);
    book.Sheet(1)->SetColumnWidth(3, 35.5);
    QString error;
    ASSERT_TRUE(book.SaveAs(File("out.xlsx"), &error)) << error.toStdString();
    EXPECT_EQ(book.FileName(), File("out.xlsx"));
  }

  // Ours, twice: what a reopened workbook saves again reads the same.
  double widthC = 0;
  // The first pass reads what SaveAs wrote and saves it again; the second reads that result.
  // Anything lost or altered by loading and saving shows up in the second pass.
  for (int round = 0; round < 2; ++round) {
    TWorkbook book;
    QString error;
    ASSERT_TRUE(book.Open(File("out.xlsx"), &error)) << error.toStdString();
    ASSERT_EQ(book.SheetCount(), 3);
    EXPECT_EQ(book.Sheet(1)->Name(), "Real-Time");
    EXPECT_EQ(book.Sheet(3)->Name(), "Empty");
    for (const WrittenCell &c : cells) {
      const TWorksheet *sheet = book.Sheet(QString::fromLatin1(c.sheet));
      EXPECT_EQ(sheet->Cell(c.row, c.column), c.value) << c.sheet << " " << c.row << "," << c.column;
      // The expected format is the one set explicitly, else the date default for a date, else
      // General.
      const QString format = c.format.isEmpty() && c.value.typeId() == QMetaType::QDateTime ? kDefaultDateTimeFormat
                             : c.format.isEmpty()                                           ? kGeneralFormat
                                                                                            : c.format;
      EXPECT_EQ(sheet->NumberFormat(c.row, c.column), format) << c.sheet << " " << c.row << "," << c.column;
    }
    // A cell never written is an invalid QVariant. UsedRows gives the last row in use, not the
    // number of filled rows, so the gap at row 4 still leads to 5.
    EXPECT_FALSE(book.Sheet(1)->Cell(4, 1).isValid());
    EXPECT_EQ(book.Sheet(1)->UsedRows(), 5);
    EXPECT_EQ(book.Sheet(1)->UsedColumns(), 3);
    EXPECT_EQ(book.Sheet(2)->UsedRows(), 2);
    EXPECT_EQ(book.Sheet(2)->UsedColumns(), 4);
    EXPECT_EQ(book.Sheet(3)->UsedRows(), 0);
    ASSERT_TRUE(book.Save(&error)) << error.toStdString();
    // The column widths the reopened workbook kept, as another reader finds them.
    const OpenpyxlBook saved = ReadWithOpenpyxl(File("out.xlsx"));
    ASSERT_TRUE(saved.Error.isEmpty()) << saved.Error.toStdString();
    const QMap<QString, double> &widths = saved.Sheets.value(0).Widths;
    // Widths come in whole pixels of a 7-pixel digit, stored with Excel's padding of 5 pixels.
    EXPECT_NEAR(widths.value("A"), 20 + 5.0 / 7, 0.01);
    // 35.5 characters of 7 pixels are 248.5 pixels, which is no whole number, so the stored width
    // may be off by half a pixel, 0.5/7. Width 20 is exactly 140 pixels and gets the tighter
    // tolerance.
    EXPECT_NEAR(widths.value("C"), 35.5 + 5.0 / 7, 0.5 / 7);
    if (round == 1) {
      // The second save must store the very width of the first. If the padding were added on
      // saving but not taken off on loading, the column would grow by 5/7 with each round.
      EXPECT_DOUBLE_EQ(widths.value("C"), widthC);
    }
    widthC = widths.value("C");
    EXPECT_FALSE(widths.contains("B"));
  }

  const OpenpyxlBook read = ReadWithOpenpyxl(File("out.xlsx"));
  ASSERT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
  ASSERT_EQ(read.Sheets.size(), 3);
  EXPECT_EQ(read.Sheets[0].Name, "Real-Time");
  EXPECT_EQ(read.Sheets[1].Name, "Energy");
  EXPECT_EQ(read.Sheets[2].Cells.size(), 0);
  // The totals must match, so no extra cells may appear in the file, for example for the empty
  // row.
  EXPECT_EQ(read.Sheets[0].Cells.size() + read.Sheets[1].Cells.size(), cells.size());
  for (const WrittenCell &c : cells) {
    const OpenpyxlSheet &sheet = read.Sheets[QString::fromLatin1(c.sheet) == "Energy" ? 1 : 0];
    // A missing cell yields a default OpenpyxlCell instead of a crash, and the comparisons below
    // then report it along with its place.
    const OpenpyxlCell cell = sheet.Cells.value({c.row, c.column});
    const auto where = QStringLiteral("%1 %2,%3").arg(c.sheet).arg(c.row).arg(c.column).toStdString();
    switch (c.value.typeId()) {
    case QMetaType::QDateTime:
      EXPECT_EQ(cell.Type, "date") << where;
      // Compared as ISO text, which goes down to whole seconds.
      EXPECT_EQ(cell.Value.toString(), c.value.toDateTime().toString(Qt::ISODate)) << where;
      break;
    case QMetaType::Double:
      EXPECT_EQ(cell.Type, "number") << where;
      EXPECT_DOUBLE_EQ(cell.Value.toDouble(), c.value.toDouble()) << where;
      break;
    case QMetaType::Bool:
      EXPECT_EQ(cell.Type, "bool") << where;
      EXPECT_EQ(cell.Value.toBool(), c.value.toBool()) << where;
      break;
    default: EXPECT_EQ(cell.Type, "text") << where; EXPECT_EQ(cell.Value.toString(), c.value.toString()) << where;
    }
    // Only formats that were set explicitly are checked here; the defaults were covered by our own
    // reader above.
    if (!c.format.isEmpty()) {
      EXPECT_EQ(cell.Format, c.format) << where;
    }
  }
  // Stored widths carry Excel's padding of 5 pixels on a 7-pixel digit.
  EXPECT_NEAR(read.Sheets[0].Widths.value("A"), 20 + 5.0 / 7, 0.01);
  EXPECT_NEAR(read.Sheets[0].Widths.value("C"), 35.5 + 5.0 / 7, 0.5 / 7);
}

TEST_F(WorkbookTest, ReadsWhatOpenpyxlWrites) {
  ASSERT_TRUE(RunPython(QStringLiteral(R"(
import datetime, sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Data'
ws['A1'] = 'h\u00e9llo'
ws['D1'] = True
ws['E1'] = '=1+2'
ws['B2'] = 3.5
ws['C3'] = datetime.datetime(2024, 5, 6, 7, 8, 9)
ws['C3'].number_format = 'dd.mm.yyyy hh:mm'
ws['A4'] = 17
ws.column_dimensions['B'].width = 30
wb.create_sheet('Second')['B2'] = 'x'
wb.save(sys.argv[1])
)"),
                        {File("openpyxl.xlsx")}));
  TWorkbook book;
  QString error;
  ASSERT_TRUE(book.Open(File("openpyxl.xlsx"), &error)) << error.toStdString();
  ASSERT_EQ(book.SheetCount(), 2);
  // The sheet is titled Data, so this also checks that the lookup ignores case.
  const TWorksheet *data = book.Sheet("DATA");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Cell(1, 1), QVariant(QStringLiteral("h\u00e9llo")));
  EXPECT_EQ(data->Cell(1, 4), QVariant(true));
  // openpyxl stores the formula's text but does not calculate it, so there is no cached result and
  // the cell reads as empty.
  EXPECT_FALSE(data->Cell(1, 5).isValid()) << "a formula without a calculated value";
  EXPECT_EQ(data->Cell(2, 2), QVariant(3.5));
  EXPECT_EQ(data->Cell(3, 3), QVariant(At(2024, 5, 6, 7, 8, 9)));
  EXPECT_EQ(data->NumberFormat(3, 3), "dd.mm.yyyy hh:mm");
  EXPECT_EQ(data->Cell(4, 1), QVariant(17.0));
  EXPECT_EQ(data->UsedRows(), 4);
  // openpyxl writes the 30 as the stored width, padding included, so our reader takes off 5/7 and
  // gives about 29.29.
  EXPECT_NEAR(data->ColumnWidths().value(2), 30 - 5.0 / 7, 0.01);
  EXPECT_EQ(book.Sheet(2)->Cell(2, 2), QVariant(QStringLiteral("x")));
}

TEST_F(WorkbookTest, ReadsSharedRichAndInlineStringsAndEveryCellType) {
  // Many cells and the second row carry no reference and take the place after the one before: the
  // first row fills A1, B1 and C1, the unnumbered row becomes row 2, and the cell after C9 is D9.
  // The date1904 setting moves the start of the date serials for the whole workbook.
  QMap<QString, QString> parts = MinimalPackage(
      {{"Cells",
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><r><t>in</t></r>"
        "<r><t xml:space=\"preserve\">line </t></r></is></c></row>"
        "<row><c t=\"b\"><v>0</v></c><c t=\"e\"><v>#N/A</v></c><c t=\"str\"><f>A1</f><v>cached</v></c>"
        "<c s=\"1\"><v>1.5</v></c><c s=\"2\"><v>2.5</v></c><c s=\"3\"><v>0.125</v></c></row>"
        "<row r=\"9\"><c r=\"C9\"><v>-4E-3</v></c><c t=\"d\"><v>2024-05-06T07:08:09</v></c></row>"},
       {"Later", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}},
      "<workbookPr date1904=\"1\"/>");
  // A chart sheet between the worksheets, the shared strings at an absolute
  // target, and styles with a built-in date, a custom format and a custom date.
  parts["xl/workbook.xml"].replace("</sheets>", "<sheet name=\"Chart\" sheetId=\"9\" r:id=\"rId9\"/></sheets>");
  // The chart sheet's part is never put into the package, so the workbook opens only if the sheet
  // is passed over by its relationship type. The two other targets test path resolution: one
  // starts at the package root, the other climbs out of xl and back in.
  parts["xl/_rels/workbook.xml.rels"].replace("</Relationships>",
                                              "<Relationship Id=\"rId9\" Type=\"" + kRel +
                                                  "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
                                                  "<Relationship Id=\"rId7\" Type=\"" +
                                                  kRel +
                                                  "/sharedStrings\" Target=\"/xl/strings.xml\"/>"
                                                  "<Relationship Id=\"rId8\" Type=\"" +
                                                  kRel + "/styles\" Target=\"../xl/styles.xml\"/></Relationships>");
  // Entry 0 is plain. Entry 1 joins its runs to rich and must leave out the phonetic text.
  parts["xl/strings.xml"] = "<sst xmlns=\"" + kMain +
                            "\"><si><t>plain</t></si><si><r><t>ri</t></r><r><t>ch</t></r>"
                            "<rPh><t>phonetic</t></rPh></si></sst>";
  // A cell's s value is an index into cellXfs, counted from 0: s=1 gives format 14, s=2 gives 164,
  // a percentage, and s=3 gives 165, a date. The xf in cellStyleXfs must not be counted, or each
  // index would be off by one.
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"" + kMain +
      "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"d/m/yyyy\"/></numFmts><cellStyleXfs><xf numFmtId=\"14\"/>"
      "</cellStyleXfs><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
      "<xf numFmtId=\"165\"/></cellXfs></styleSheet>";
  ASSERT_TRUE(WritePackage(File("hand.xlsx"), parts));

  TWorkbook book;
  QString error;
  ASSERT_TRUE(book.Open(File("hand.xlsx"), &error)) << error.toStdString();
  ASSERT_EQ(book.SheetCount(), 2) << "the chart sheet is no worksheet";
  const TWorksheet &sheet = *book.Sheet(1);
  struct Case {
    int row, column;
    QVariant value;
    QString format;
  };
  // Counted from 1904-01-01, serial 1.5 is noon on 2 January and 0.125 is 3 o'clock on the first
  // day. 2.5 stays a number because its format shows no date. An error value is read as its text,
  // and a cell of type d is a date even with the General format.
  const Case cases[] = {{1, 1, QStringLiteral("rich"), {}},     {1, 2, QStringLiteral("plain"), {}},
                        {1, 3, QStringLiteral("inline "), {}},  {2, 1, false, {}},
                        {2, 2, QStringLiteral("#N/A"), {}},     {2, 3, QStringLiteral("cached"), {}},
                        {2, 4, At(1904, 1, 2, 12), "mm-dd-yy"}, {2, 5, 2.5, "0.0%"},
                        {2, 6, At(1904, 1, 1, 3), "d/m/yyyy"},  {9, 3, -0.004, {}},
                        {9, 4, At(2024, 5, 6, 7, 8, 9), {}}};
  for (const Case &c : cases) {
    EXPECT_EQ(sheet.Cell(c.row, c.column), c.value) << c.row << "," << c.column;
    EXPECT_EQ(sheet.NumberFormat(c.row, c.column), c.format.isEmpty() ? kGeneralFormat : c.format)
        << c.row << "," << c.column;
  }
  EXPECT_EQ(sheet.UsedRows(), 9);
  EXPECT_EQ(book.Sheet(2)->Name(), "Later");
}

TEST_F(WorkbookTest, DamagedFilesAreRefusedAndTheContentKept) {
  // Wraps the given rows in an otherwise sound package, so the rows are the only reason for a
  // refusal.
  const auto sheet = [](const QString &Data) { return MinimalPackage({{"S", Data}}); };
  struct Case {
    const char *name;
    // Prepares the file at the given path and returns whether that worked. The missing-file case
    // succeeds by creating nothing.
    std::function<bool(const QString &)> make;
  };
  // Each entry breaks one rule: a c element left open, string index 3 with no shared strings at
  // all, a date that is not ISO, a decimal comma, cell A2 inside row 1, or two names that differ
  // only in case.
  const Case cases[] = {
      {"missing file", [](const QString &) { return true; }},
      {"not a zip",
       [](const QString &F) {
         QFile f(F);
         return f.open(QIODevice::WriteOnly) && f.write("Time,Ua\r\n") > 0;
       }},
      {"no workbook part",
       [](const QString &F) {
         return WritePackage(F, {{"_rels/.rels", "<Relationships/>"}});
       }},
      {"broken sheet XML",
       [&](const QString &F) { return WritePackage(F, sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")); }},
      {"shared string out of range",
       [&](const QString &F) { return WritePackage(F, sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>")); }},
      {"bad date",
       [&](const QString &F) {
         return WritePackage(F, sheet("<row r=\"1\"><c r=\"A1\" t=\"d\"><v>May 6</v></c></row>"));
       }},
      {"bad number",
       [&](const QString &F) { return WritePackage(F, sheet("<row r=\"1\"><c r=\"A1\"><v>1,5</v></c></row>")); }},
      {"cell outside its row",
       [&](const QString &F) { return WritePackage(F, sheet("<row r=\"1\"><c r=\"A2\"><v>1</v></c></row>")); }},
      {"repeated sheet name",
       [&](const QString &F) {
         return WritePackage(F, MinimalPackage({{"S", ""}, {"s", ""}}));
       }},
  };
  for (const Case &c : cases) {
    // The entry's index goes into the name, so each case has its own path and the missing file is
    // really missing.
    const QString file = File(QStringLiteral("damaged-%1.xlsx").arg(&c - cases));
    ASSERT_TRUE(c.make(file)) << c.name;
    TWorkbook book;
    // The content must outlive the failed Open, so a damaged file may not leave the workbook
    // emptied or half filled.
    book.AddSheet("Kept")->SetCell(1, 1, QStringLiteral("before"));
    QString error;
    EXPECT_FALSE(book.Open(file, &error)) << c.name;
    EXPECT_TRUE(error.startsWith("Cannot read the workbook")) << c.name << ": " << error.toStdString();
    ASSERT_EQ(book.SheetCount(), 1) << c.name;
    EXPECT_EQ(book.Sheet(1)->Cell(1, 1), QVariant(QStringLiteral("before"))) << c.name;
    // A refused file's name is not taken over either; otherwise a later Save would aim at the
    // damaged file.
    EXPECT_TRUE(book.FileName().isEmpty()) << c.name;
  }
}

TEST_F(WorkbookTest, SavingReplacesTheFileWholeOrLeavesTheOldOne) {
  TWorkbook first;
  first.AddSheet("Sheet1")->SetCell(1, 1, QStringLiteral("first"));
  QString error;
  ASSERT_TRUE(first.SaveAs(File("log.xlsx"), &error)) << error.toStdString();

  // A cell text longer than a cell holds fails the save after writing began.
  TWorkbook second;
  // One character over the limit. SetCell's result is not looked at here; it is the save that has
  // to fail and name the cell.
  second.AddSheet("Sheet1")->SetCell(1, 1, QString(kMaxTextLength + 1, u'x'));
  EXPECT_FALSE(second.SaveAs(File("log.xlsx"), &error));
  EXPECT_TRUE(error.contains("row 1, column 1")) << error.toStdString();
  EXPECT_FALSE(second.SaveAs(File("no-such-folder/log.xlsx"), &error));

  // Hidden files are listed too, so a leftover under a dotted name would be found. Both failed
  // saves must have cleaned up after themselves.
  EXPECT_EQ(QDir(TestDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.xlsx"}) << "no temporary file left";
  TWorkbook reread;
  ASSERT_TRUE(reread.Open(File("log.xlsx"), &error)) << error.toStdString();
  EXPECT_EQ(reread.Sheet(1)->Cell(1, 1), QVariant(QStringLiteral("first")));
}

TEST_F(WorkbookTest, AnOpenedWorkbookTakesRowsAndSheets) {
  TWorkbook book;
  // SetRow takes the row, the first column and then the values, which fill the columns to the
  // right.
  book.AddSheet("Real-Time")->SetRow(1, 1, {"Time", "Ua (V)"});
  QString error;
  ASSERT_TRUE(book.SaveAs(File("set.xlsx"), &error)) << error.toStdString();

  TWorkbook log;
  ASSERT_TRUE(log.Open(File("set.xlsx"), &error)) << error.toStdString();
  EXPECT_EQ(log.AddSheet("real-time"), nullptr) << "names are compared without regard to case";
  EXPECT_EQ(log.AddSheet("Bad/Name"), nullptr);
  // Sheets are numbered from 1, so with a single sheet both 0 and 2 give a null pointer.
  EXPECT_EQ(log.Sheet(0), nullptr);
  EXPECT_EQ(log.Sheet(2), nullptr);
  TWorksheet *sheet = log.Sheet("REAL-TIME");
  ASSERT_NE(sheet, nullptr);
  // Appends below the last used row, which is looked up anew each time: with the header in row 1,
  // the records land in rows 2 to 4 and the EOF mark in row 5.
  for (int record = 0; record < 3; ++record)
    sheet->SetRow(sheet->UsedRows() + 1, 1, {At(2024, 1, 1, 0, record), 230 + record});
  sheet->SetCell(sheet->UsedRows() + 1, 1, QStringLiteral("EOF"));
  log.AddSheet("Demand")->SetRow(1, 1, {"Time", "P (kW)"});
  EXPECT_FALSE(sheet->SetCell(0, 1, 1));
  // Two values starting at the last column do not fit, so the row is refused. Row 0 above is
  // refused because rows start at 1.
  EXPECT_FALSE(sheet->SetRow(1, kMaxColumns, {1, 2}));
  // Save takes no name and writes back to the file that Open read.
  ASSERT_TRUE(log.Save(&error)) << error.toStdString();

  TWorkbook reread;
  ASSERT_TRUE(reread.Open(File("set.xlsx"), &error)) << error.toStdString();
  ASSERT_EQ(reread.SheetCount(), 2);
  // Header, three records and the EOF mark make 5. Record 2 is in row 4 with the value 230 + 2 =
  // 232.
  EXPECT_EQ(reread.Sheet(1)->UsedRows(), 5);
  EXPECT_EQ(reread.Sheet(1)->Cell(4, 1), QVariant(At(2024, 1, 1, 0, 2)));
  EXPECT_EQ(reread.Sheet(1)->Cell(4, 2), QVariant(232.0));
  EXPECT_EQ(reread.Sheet(1)->Cell(5, 1), QVariant(QStringLiteral("EOF")));
  // Clearing the "EOF" cell shrinks the used range again.
  reread.Sheet(1)->SetCell(5, 1, QVariant());
  EXPECT_EQ(reread.Sheet(1)->UsedRows(), 4);
  EXPECT_EQ(reread.Sheet("Demand")->Cell(1, 2), QVariant(QStringLiteral("P (kW)")));
}

// A copy holds the sheets, cells, formats, widths and file name of its
// original, and changes apart from it.
TEST_F(WorkbookTest, ACopyHoldsWhatItsOriginalHoldsAndChangesApart) {
  TWorkbook book;
  TWorksheet *first = book.AddSheet("Real-Time");
  first->SetRow(1, 1, {"Time", 230.5});
  first->SetNumberFormat(1, 2, QStringLiteral("0.00"));
  first->SetColumnWidth(1, 18);
  book.AddSheet("Demand")->SetCell(2, 3, At(2024, 1, 1, 0, 5));
  QString error;
  ASSERT_TRUE(book.SaveAs(File("template.xlsx"), &error)) << error.toStdString();

  TWorkbook copy;
  // This sheet must vanish, because CopyFrom replaces the content instead of adding to it.
  copy.AddSheet("Gone");
  copy.CopyFrom(book);
  EXPECT_EQ(copy.FileName(), book.FileName());
  ASSERT_EQ(copy.SheetCount(), 2);
  EXPECT_EQ(copy.Sheet("Gone"), nullptr);
  EXPECT_EQ(copy.Sheet(1)->Name(), "Real-Time");
  EXPECT_EQ(copy.Sheet(1)->Cell(1, 2), QVariant(230.5));
  EXPECT_EQ(copy.Sheet(1)->NumberFormat(1, 2), "0.00");
  EXPECT_EQ(copy.Sheet(1)->ColumnWidths().value(1), 18);
  EXPECT_EQ(copy.Sheet("Demand")->Cell(2, 3), QVariant(At(2024, 1, 1, 0, 5)));

  // Changes both a cell and the list of sheets, so data shared with the original at either level
  // would show in the checks below.
  copy.Sheet(1)->SetCell(1, 1, QStringLiteral("Stamp"));
  copy.AddSheet("Energy");
  EXPECT_EQ(book.Sheet(1)->Cell(1, 1), QVariant(QStringLiteral("Time")));
  EXPECT_EQ(book.SheetCount(), 2);
}

} // namespace

// A workbook replaced by rename while it is read (a log workbook written anew
// beside its readers) is read whole, old or new, never as a broken archive.
TEST_F(WorkbookTest, AWorkbookReplacedWhileItIsReadIsReadWhole) {
  QString error;
  // The two files differ widely in size, so a read that began in one and ended in the other would
  // find its archive offsets wrong.
  for (const auto &[name, rows] : {std::pair{"small.xlsx", 1}, std::pair{"large.xlsx", 400}}) {
    TWorkbook book;
    TWorksheet *sheet = book.AddSheet("Sheet1");
    for (int r = 1; r <= rows; ++r) sheet->SetCell(r, 1, QStringLiteral("row %1 of %2").arg(r).arg(rows));
    ASSERT_TRUE(book.SaveAs(File(name), &error)) << error.toStdString();
  }
  // Written by this thread and read by the replacer, hence atomic.
  std::atomic<bool> done{false};
  std::thread replacer([&] {
    // The rename call below needs the path in the file system's encoding. It is used because it
    // replaces an existing target in one step, while QFile::rename refuses one that exists.
    const QByteArray target = QFile::encodeName(File("log.xlsx"));
    for (int n = 0; !done; ++n) {
      const QByteArray copy = target + ".new";
      // QFile::copy does not overwrite, so a copy left under this name has to go first. The copy
      // is finished under its own name before the rename puts it in place.
      QFile::remove(QFile::decodeName(copy));
      QFile::copy(File(n % 2 ? "small.xlsx" : "large.xlsx"), QFile::decodeName(copy));
      ::rename(copy.constData(), target.constData());
    }
  });
  while (!QFile::exists(File("log.xlsx"))) std::this_thread::yield();
  int refused = 0;
  // Opens the file over and over while it is being swapped; a new workbook each time keeps one
  // result from hiding another.
  for (int n = 0; n < 1000; ++n) {
    TWorkbook book;
    // Failures are counted, not asserted: a fatal assertion would return while the thread is still
    // joinable, and destroying such a thread ends the whole program.
    if (!book.Open(File("log.xlsx"), &error)) ++refused;
  }
  // Must come before the join, since the replacer loops until it sees the flag.
  done = true;
  replacer.join();
  EXPECT_EQ(refused, 0) << error.toStdString();
}
