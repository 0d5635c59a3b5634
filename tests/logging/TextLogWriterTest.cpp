// The Text and CSV log set: files started from the templates, continued
// from an earlier run, records appended in place of the "EOF" line, earlier
// sets kept when a new one takes their names, and failures that cost only
// the file concerned. Files are read back as bytes.
#include "support/LogPrinters.h"
#include "logging/LogFileError.h"
#include "logging/LogFileNames.h"
#include "logging/TextLogWriter.h"
#include "support/LogTemplates.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kDate = QStringLiteral("20240105");
const QString kName = QStringLiteral("Boiler");
// Record times are counted in whole minutes from this moment, so a record's number alone fixes
// both its time stamp and, through WriteRecord, its first Energy value.
const QDateTime kTextLogWriterFirst(QDate(2024, 1, 5), QTime(10, 0, 0));

// Each test runs once per format. The helpers build the expected file names and lines from the
// parameter, so a test body states its expectation once and branches only where the formats differ
// in more than the separator.
class TextLogWriterTest : public testing::TestWithParam<int> {
protected:
  void SetUp() override { ASSERT_TRUE(InstallTestTemplates()); }

  int Format() const { return GetParam(); }
  QChar Sep() const { return Format() == lfCsv ? QLatin1Char(',') : QLatin1Char('\t'); }
  QString Folder() const { return TestDir() + "/MonData"; }
  // With the default base the name begins "Boiler.20240105."; a test passes a base ending in "(1)"
  // or "(2)" to reach the files of a set that was moved aside.
  QString File(int category, const QString &base = kName + "." + kDate) const {
    return QDir(Folder()).filePath(base + "." + LogCategory(category) + LogFileExtension(Format()));
  }
  // Fields are joined without quoting, so a field that contains the separator must be spelled out
  // by the test, as the pulse header is.
  QString Join(const QStringList &fields) const { return fields.join(Sep()); }

  TLogSetSpec Spec(std::initializer_list<int> categories = {lcRealTime, lcEnergy, lcPulseInput}) const {
    TLogSetSpec spec;
    spec.LogFilePath = Folder();
    spec.LogFileName = kName;
    spec.FileDate = kDate;
    spec.TemplateName = TTestFamilyForm::kTemplateName;
    spec.Format = Format();
    for (const int c : categories) spec.Categories[c] = true;
    // The comma in the second name forces quoting in CSV but not in tab-separated text, and its
    // empty unit must give a header without parentheses.
    spec.PulseChannels = {{"Energy", "kWh"}, {"Water, cold", ""}};
    spec.LogColumnName = 1;
    return spec;
  }

  // Writes one record: Real-Time {230.5, 1.5} and Energy {100, 200} at
  // kFirst + minutes; PulseInput not received.
  void WriteRecord(TTextLogWriter &writer, int minutes, const TLogSettings &settings = {}) {
    values[lcRealTime] = {230.5, 1.5};
    values[lcEnergy] = {100.0 + minutes, 200};
    // These values are filled in although the category is not marked as received: if the writer
    // ignored the flag, 7 and 8 would show up where the tests expect empty fields.
    values[lcPulseInput] = {7, 8};
    // The flags persist between calls as a member, so they are cleared before the two received
    // categories are set.
    received = {};
    received[lcRealTime] = received[lcEnergy] = true;
    time = kTextLogWriterFirst.addSecs(60 * minutes);
    writer.Write({time, values, received}, settings);
  }

  // The text comes from the default QLocale, so the AM/PM marker follows the locale the tests run
  // under; with English markers, minute 0 gives "1/5/2024 10:00:00 AM".
  QString Stamp(int minutes) const {
    return QLocale().toString(kTextLogWriterFirst.addSecs(60 * minutes), QStringLiteral("M/d/yyyy h:mm:ss AP"));
  }
  QString RealTimeLine(int minutes) const { return Join({Stamp(minutes), "230.5", "1.5"}); }
  // The record holds doubles, but the expected text has no decimals: minute 3 gives 103 and 200,
  // not 103.0.
  QString EnergyLine(int minutes) const { return Join({Stamp(minutes), QString::number(100 + minutes), "200"}); }

  // Opening without the Text flag keeps line ends exactly as given, and WriteOnly truncates an
  // existing file. The folder is created first because a test may place files before any writer
  // has run. A failed ASSERT here leaves only this helper; the calling test goes on.
  static void WriteBytes(const QString &file, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  // A file that cannot be opened reads as empty, so a comparison with expected content fails
  // instead of stopping the test.
  static QByteArray Bytes(const QString &file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

  TLogValues values;
  TCategoryReceived received{};
  QDateTime time;
};

TEST_P(TextLogWriterTest, NewSetComesFromTheTemplatesWithTheFirstRecord) {
  TTextLogWriter writer;
  EXPECT_EQ(writer.Open(Spec(), false, {}), 1) << "MonDataStartRow - 1";
  EXPECT_FALSE(QFile::exists(File(lcRealTime))) << "nothing is written at opening";

  WriteRecord(writer, 0);
  WriteRecord(writer, 1);
  // Compared as raw bytes, so the CRLF after each line, "EOF" included, is part of the
  // expectation.
  EXPECT_EQ(Bytes(File(lcRealTime)),
            (Join({"Time", "Ua(V)", "Ia(A)"}) + "\r\n" + RealTimeLine(0) + "\r\n" + RealTimeLine(1) + "\r\nEOF\r\n").toUtf8());
  EXPECT_EQ(ReadCrlfLines(File(lcEnergy)), (QStringList{Join({"Time", "EP_IMP(kWh)", "EP_EXP(kWh)"}), EnergyLine(0),
                                                        EnergyLine(1), "EOF"}));
  const QString pulseHeader = Format() == lfCsv ? "Time,Energy(kWh),\"Water, cold\"" : "Time\tEnergy(kWh)\tWater, cold";
  EXPECT_EQ(ReadCrlfLines(File(lcPulseInput)),
            (QStringList{pulseHeader, Join({Stamp(0), "", ""}), Join({Stamp(1), "", ""}), "EOF"}))
      << "channel header from the channels; a category without reply gets its empty row";
  EXPECT_FALSE(QFile::exists(File(lcDemand))) << "only enabled categories";
}

TEST_P(TextLogWriterTest, ContinuingResumesAfterTheLongestFile) {
  WriteBytes(File(lcRealTime), (Join({"Time", "Ua(V)", "Ia(A)"}) + "\r\n" + RealTimeLine(0) + "\r\n" + RealTimeLine(1) +
                                "\r\n" + RealTimeLine(2) + "\r\nEOF\r\n")
                                   .toUtf8());
  // This file has only a header and "EOF", so it is shorter than the Real-Time file; the row
  // returned by Open must come from the longer one.
  WriteBytes(File(lcEnergy), (Join({"Time", "EP_IMP(kWh)", "EP_EXP(kWh)"}) + "\nEOF\n").toUtf8());
  TTextLogWriter writer;
  EXPECT_EQ(writer.Open(Spec({lcRealTime, lcEnergy}), true, {}), 4) << "5 lines with EOF: the last record is row 4";
  WriteRecord(writer, 3);
  // Index 3 is the fourth line: the header and records 0 and 1 are skipped, leaving the old last
  // record, the new one and a single "EOF".
  EXPECT_EQ(ReadCrlfLines(File(lcRealTime)).mid(3),
            (QStringList{RealTimeLine(2), RealTimeLine(3), "EOF"}));
  // Only the header keeps its LF; the lines the writer adds, from the record on, end in CRLF.
  EXPECT_EQ(Bytes(File(lcEnergy)), (Join({"Time", "EP_IMP(kWh)", "EP_EXP(kWh)"}) + "\n" + EnergyLine(3) + "\r\nEOF\r\n").toUtf8())
      << "a file with LF line ends keeps its lines";
  EXPECT_TRUE(QDir(Folder()).entryList({"*(1)*"}).isEmpty()) << "nothing was set aside";
}

TEST_P(TextLogWriterTest, ASetThatCannotBeContinuedKeepsItsFilesUnderNumberedNames) {
  const QByteArray earlier = (Join({"Time", "Ua(V)", "Ia(A)"}) + "\r\n" + RealTimeLine(0) + "\r\nEOF\r\n").toUtf8();
  WriteBytes(File(lcRealTime), earlier);
  // Demand is not among the categories opened below, yet it belongs to the same set name and has
  // to move along.
  WriteBytes(File(lcDemand), "kept too\r\n");
  WriteBytes(File(lcRealTime, kName + "." + kDate + "(1)"), "an older one\r\n");
  TTextLogWriter writer;
  EXPECT_EQ(writer.Open(Spec({lcRealTime, lcEnergy}), true, {}), 1) << "Energy is missing: a new set";
  EXPECT_EQ(Bytes(File(lcRealTime, kName + "." + kDate + "(2)")), earlier) << "(1) is taken";
  EXPECT_EQ(Bytes(File(lcDemand, kName + "." + kDate + "(2)")), "kept too\r\n") << "the whole set moves together";
  EXPECT_EQ(Bytes(File(lcRealTime, kName + "." + kDate + "(1)")), "an older one\r\n");
  // Open has moved the old file but creates no new one until the first record arrives.
  EXPECT_FALSE(QFile::exists(File(lcRealTime)));
  WriteRecord(writer, 5);
  EXPECT_EQ(ReadCrlfLines(File(lcRealTime)), (QStringList{Join({"Time", "Ua(V)", "Ia(A)"}), RealTimeLine(5), "EOF"}));

  TTextLogWriter next;
  EXPECT_EQ(next.Open(Spec({lcRealTime, lcEnergy}), false, {}), 1) << "a full set on the same day";
  // Numbers 1 and 2 are in use by now, so the set just written goes to "(3)"; its second line is
  // the record of minute 5.
  EXPECT_EQ(ReadCrlfLines(File(lcRealTime, kName + "." + kDate + "(3)")).value(1), RealTimeLine(5));
}

// The expected row counts the header and the records but not "EOF": a header with one record gives
// 2, a header alone gives 1. Where the last line has no line end, the new record must still start
// on a line of its own.
TEST_P(TextLogWriterTest, EofLineFollowsTheOptionAndTheRecordTakesItsPlace) {
  struct Case {
    const char *name;
    QByteArray file; // the Real-Time file before continuing, after its header
    bool appendEof;
    QStringList after; // the lines after the header once one record is written
    int row;
  };
  const QString r0 = RealTimeLine(0), r9 = RealTimeLine(9);
  const Case cases[] = {
      {"with EOF, kept", (r0 + "\r\nEOF\r\n").toUtf8(), true, {r0, r9, "EOF"}, 2},
      {"with EOF, option off: EOF goes", (r0 + "\r\nEOF\r\n").toUtf8(), false, {r0, r9}, 2},
      {"without EOF, option on: EOF comes", (r0 + "\r\n").toUtf8(), true, {r0, r9, "EOF"}, 2},
      {"without EOF, option off", (r0 + "\r\n").toUtf8(), false, {r0, r9}, 2},
      {"last line without line end", r0.toUtf8(), true, {r0, r9, "EOF"}, 2},
      {"EOF without line end", (r0 + "\r\nEOF").toUtf8(), true, {r0, r9, "EOF"}, 2},
      {"header and EOF only", "EOF\r\n", true, {r9, "EOF"}, 1},
  };
  for (const Case &c : cases) {
    const QByteArray header = (Join({"Time", "Ua(V)", "Ia(A)"}) + "\r\n").toUtf8();
    // The file is truncated and rewritten for each case, so nothing from the case before carries
    // over.
    WriteBytes(File(lcRealTime), header + c.file);
    TTextLogWriter writer;
    TLogSettings settings;
    settings.AppendEOFLine = c.appendEof;
    EXPECT_EQ(writer.Open(Spec({lcRealTime}), true, settings), c.row) << c.name;
    WriteRecord(writer, 9, settings);
    EXPECT_EQ(ReadCrlfLines(File(lcRealTime)).mid(1), c.after) << c.name;
  }
}

// Whether the last line is "EOF" has to be known from the file's state, not from the current
// option. At record 2 the option is on but no "EOF" exists yet, so replacing the last line would
// lose record 1; at record 3 the option is off but an "EOF" is there and must go.
TEST_P(TextLogWriterTest, TurningTheEofOptionDuringARunNeverLosesARecord) {
  TTextLogWriter writer;
  TLogSettings settings;
  settings.AppendEOFLine = false;
  writer.Open(Spec({lcRealTime}), false, settings);
  WriteRecord(writer, 0, settings);
  WriteRecord(writer, 1, settings);
  settings.AppendEOFLine = true;
  WriteRecord(writer, 2, settings);
  settings.AppendEOFLine = false;
  WriteRecord(writer, 3, settings);
  EXPECT_EQ(ReadCrlfLines(File(lcRealTime)).mid(1),
            (QStringList{RealTimeLine(0), RealTimeLine(1), RealTimeLine(2), RealTimeLine(3)}));
}

TEST_P(TextLogWriterTest, WithoutInsertEmptyRowAMissingCategoryAddsNoLine) {
  TTextLogWriter writer;
  TLogSettings settings;
  settings.InsertEmptyRow = false;
  writer.Open(Spec(), false, settings);
  WriteRecord(writer, 0, settings);
  WriteRecord(writer, 1, settings);
  // Header, two records and "EOF".
  EXPECT_EQ(ReadCrlfLines(File(lcRealTime)).size(), 4);
  EXPECT_EQ(ReadCrlfLines(File(lcPulseInput)).size(), 1) << "its header alone, saved with the set";
}

TEST_P(TextLogWriterTest, ARecordRewritesOnlyTheTailOfItsFile) {
  TTextLogWriter writer;
  writer.Open(Spec({lcRealTime}), false, {});
  WriteRecord(writer, 0);
  WriteRecord(writer, 1);
  // A byte changed in the middle of the file by someone else survives the
  // next record: the file is not written again from memory.
  QByteArray bytes = Bytes(File(lcRealTime));
  // The first match lies in the line of record 0. One digit is replaced by another, so the file
  // keeps its length and the position of its tail.
  const qsizetype at = bytes.indexOf("230.5");
  bytes[at] = '9';
  WriteBytes(File(lcRealTime), bytes);
  WriteRecord(writer, 2);
  const QStringList lines = ReadCrlfLines(File(lcRealTime));
  EXPECT_TRUE(lines.value(1).contains("930.5"));
  EXPECT_EQ(lines.mid(2), (QStringList{RealTimeLine(1), RealTimeLine(2), "EOF"}));
}

TEST_P(TextLogWriterTest, AChangedChannelHeaderIsWrittenOverTheContinuedFile) {
  {
    // The inner scope destroys the first writer before the second one opens the same file.
    TTextLogWriter writer;
    writer.Open(Spec({lcPulseInput}), false, {});
    WriteRecord(writer, 0);
  }
  TLogSetSpec spec = Spec({lcPulseInput});
  // Without the unit, and with the shorter name "Gas", the new header is shorter than the old one,
  // so the record of minute 0 must follow it intact with no remains of the old header between
  // them.
  spec.LogColumnName = 0;
  spec.PulseChannels[1].Name = "Gas";
  TTextLogWriter writer;
  EXPECT_EQ(writer.Open(spec, true, {}), 2);
  WriteRecord(writer, 1);
  EXPECT_EQ(ReadCrlfLines(File(lcPulseInput)),
            (QStringList{Join({"Time", "Energy", "Gas"}), Join({Stamp(0), "", ""}), Join({Stamp(1), "", ""}), "EOF"}));
}

TEST_P(TextLogWriterTest, AMissingTemplateFailsTheOpeningAndMovesNothing) {
  WriteBytes(File(lcRealTime), "earlier\r\n");
  TLogSetSpec spec = Spec({lcRealTime, lcEnergy});
  spec.TemplateName = "Mon_Unknown";
  TTextLogWriter writer;
  // Caught by hand rather than with EXPECT_THROW because the message must name the template file
  // that was not found.
  try {
    writer.Open(spec, true, {});
    FAIL() << "opened without a template";
  } catch (const ELogFileError &e) {
    EXPECT_TRUE(e.Message().contains("Mon_Unknown.Real-Time" + LogTemplateExtension(Format()))) << e.what();
  }
  // The Energy file is absent, so this set could not have been continued and would have been
  // renamed; the failure has to come before that step.
  EXPECT_EQ(Bytes(File(lcRealTime)), "earlier\r\n");
}

TEST_P(TextLogWriterTest, AFileThatCannotBeWrittenCostsOnlyItsOwnLine) {
  TTextLogWriter writer;
  writer.Open(Spec({lcRealTime, lcEnergy}), false, {});
  WriteRecord(writer, 0);
  // The Real-Time file is replaced by a folder: it can no longer be written.
  ASSERT_TRUE(QFile::remove(File(lcRealTime)));
  ASSERT_TRUE(QDir().mkdir(File(lcRealTime)));
  EXPECT_THROW(WriteRecord(writer, 1), ELogFileError);
  // Record 1 is here although the same Write call threw, so the error for one category must not
  // keep the others from being written.
  EXPECT_EQ(ReadCrlfLines(File(lcEnergy)).mid(1), (QStringList{EnergyLine(0), EnergyLine(1), "EOF"}));
  ASSERT_TRUE(QDir().rmdir(File(lcRealTime)));
  WriteRecord(writer, 2);
  // Record 0 went with the removed file and record 1 was refused, and neither is made up for
  // later: only the record of minute 2 follows the header.
  EXPECT_EQ(ReadCrlfLines(File(lcRealTime)), (QStringList{Join({"Time", "Ua(V)", "Ia(A)"}), RealTimeLine(2), "EOF"}))
      << "a file gone meanwhile is written anew with its header";
}

// The enumerators are cast because the parameter type is int; the lambda makes test names end in
// "Text" or "Csv" instead of an index.
INSTANTIATE_TEST_SUITE_P(Formats, TextLogWriterTest, testing::Values(int(lfText), int(lfCsv)),
                         [](const auto &info) { return info.param == lfCsv ? "Csv" : "Text"; });

} // namespace
