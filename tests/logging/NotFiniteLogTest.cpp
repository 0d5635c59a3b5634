// A reading that is not a finite number (NaN, infinity) is no reading: the
// text, CSV and workbook logs leave its field empty and the summary log
// counts it as missing, so its cell and the row's sum stay empty. The
// workbook is read back by openpyxl. The number text written in place of the
// locale's formatter is the same text for every finite value.
#include "logging/ExcelLogWriter.h"
#include "logging/LogFileNames.h"
#include "logging/LogText.h"
#include "logging/SummaryLog.h"
#include "logging/TextLogWriter.h"
#include "support/LogPrinters.h"
#include "support/LogTemplates.h"
#include "support/Openpyxl.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>
#include <memory>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The date names the log set and is the day of kTime; kStamp is the text that kTime takes in the
// log files.
const QString kNotFiniteLogDate = QStringLiteral("20240105");
const QDateTime kTime(QDate(2024, 1, 5), QTime(10, 0, 0));
const QString kStamp = QStringLiteral("1/5/2024 10:00:00 AM");

// Only the Real-Time category is switched on, so each test has one file or sheet to read back. The
// format decides which writer the spec suits.
TLogSetSpec RealTimeSpec(int Format) {
  TLogSetSpec spec;
  spec.LogFilePath = TestDir() + "/MonData";
  spec.LogFileName = QStringLiteral("Boiler");
  spec.FileDate = kNotFiniteLogDate;
  spec.TemplateName = TTestFamilyForm::kTemplateName;
  spec.Format = Format;
  spec.Categories[lcRealTime] = true;
  return spec;
}

class NotFiniteLog : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InstallTestTemplates());
    // Finite values stand on both sides of the three that are not, so a field that was dropped
    // instead of left empty would shift 1.5 out of its column.
    values[lcRealTime] = {230.5, kNaN, kInf, -kInf, 1.5};
    received[lcRealTime] = true;
  }

  TLogValues values;
  TCategoryReceived received{};
};

TEST_F(NotFiniteLog, TextAndCsvWriteAnEmptyField) {
  for (const int format : {int(lfText), int(lfCsv)}) {
    TTextLogWriter writer;
    const TLogSetSpec spec = RealTimeSpec(format);
    writer.Open(spec, false, {});
    writer.Write({kTime, values, received}, {});
    const QString sep = format == lfCsv ? "," : "\t";
    const QString file = LogSetName(spec.LogFilePath, spec.LogFileName, kNotFiniteLogDate).File(lcRealTime, LogFileExtension(format));
    EXPECT_EQ(ReadCrlfLines(file).value(1), QStringList({kStamp, "230.5", "", "", "", "1.5"}).join(sep)) << format;
  }
}

TEST_F(NotFiniteLog, TheWorkbookLeavesTheCellEmpty) {
  TExcelLogWriter writer;
  const TLogSetSpec spec = RealTimeSpec(lfExcel);
  writer.Open(spec, false, {});
  writer.Write({kTime, values, received}, {});
  // The workbook is read from disk by another program, so the record is flushed first.
  writer.Flush();
  const OpenpyxlBook book = ReadWithOpenpyxl(LogWorkbookFile(LogSetName(spec.LogFilePath, spec.LogFileName, kNotFiniteLogDate)));
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  const OpenpyxlSheet *sheet = nullptr;
  for (const OpenpyxlSheet &s : book.Sheets)
    if (s.Name == LogCategory(lcRealTime)) sheet = &s;
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->Cells.value({2, 1}).Type, "date");
  EXPECT_DOUBLE_EQ(sheet->Cells.value({2, 2}).Value.toDouble(), 230.5);
  // The cells must be absent altogether, not present with an empty text or a zero.
  for (const int column : {3, 4, 5})
    EXPECT_FALSE(sheet->Cells.contains({2, column})) << "column " << column << ": "
                                                     << sheet->Cells.value({2, column}).Value.toString().toStdString();
  EXPECT_DOUBLE_EQ(sheet->Cells.value({2, 6}).Value.toDouble(), 1.5);
  EXPECT_EQ(sheet->Cells.value({3, 1}).Value.toString(), "EOF");
}

TEST_F(NotFiniteLog, TheSummaryCountsItAsMissing) {
  // The summary members are plain pointers to these windows. Holding each window by unique_ptr
  // keeps its address when the vector grows.
  std::vector<std::unique_ptr<TTestFamilyForm>> windows;
  QList<TLogDevice *> members;
  // One inner list per meter: import, then export. M1 lacks its import reading, M2 has both.
  const QList<QVector<double>> energies = {{kNaN, 2}, {3, 4}};
  for (const QVector<double> &energy : energies) {
    windows.push_back(std::make_unique<TTestFamilyForm>(uint8_t(windows.size() + 1),
                                                        QStringLiteral("M%1").arg(windows.size() + 1)));
    TTestFamilyForm &w = *windows.back();
    w.LogItems[liEnergy] = true;
    w.LogFilePath = TestDir() + "/MonData";
    w.LogFileName = w.DevMemo;
    w.LogValues[lcEnergy] = energy;
    w.CategoryReceived[lcEnergy] = true;
    members << &w;
  }
  TSummaryLog summary;
  const TLogSettings settings;
  // Members, date and record time are set before Open(), and the record is written last.
  summary.ChooseMembers(members, true);
  summary.SumFileDate = kNotFiniteLogDate;
  summary.SumRecordTime = kTime;
  summary.Open(false, settings);
  ASSERT_TRUE(summary.WriteSummaryRecord(2, settings));
  const QString folder = TestDir() + "/MonData/" + kNotFiniteLogDate;
  // The columns are the time, M1, M2 and the sum. One missing member empties the sum, since 3
  // alone would pass for the whole.
  EXPECT_EQ(ReadCrlfLines(folder + ".EP_IMP.txt").value(1), kStamp + "\t\t3\t") << "missing: no sum";
  EXPECT_EQ(ReadCrlfLines(folder + ".EP_EXP.txt").value(1), kStamp + "\t2\t4\t6");
  // The total is import plus export: unknown for M1, 3 + 4 = 7 for M2, and so again no sum.
  EXPECT_EQ(ReadCrlfLines(folder + ".EP_TOTAL.txt").value(1), kStamp + "\t\t7\t");
}

// The value lies exactly halfway between two 15-digit texts.
bool IsTieAtDigit15(double Value) {
  // Forty digits after the point show what follows the fifteenth digit; 64 characters hold them
  // with sign, point and exponent.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, Value, std::chars_format::scientific, 40);
  std::string digits;
  // Sign and point are skipped and the loop stops at the exponent, whose digits must not be
  // counted.
  for (const char *c = text; c != result.ptr && *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') digits += *c;
  // For 2369167792756.125 the first 15 digits end in 12, the sixteenth is 5 and only zeros follow,
  // so it is a tie.
  return digits.size() > 15 && digits[15] == '5' && digits.find_first_not_of('0', 16) == std::string::npos;
}

// The text is the locale's general format, except that a value exactly
// halfway rounds to even where the locale's formatter rounds away from zero.
TEST(LogNumberText, NotFiniteIsEmptyAndFiniteReadsAsTheLocalesGeneralFormat) {
  EXPECT_EQ(LogNumberText(kNaN), "");
  EXPECT_EQ(LogNumberText(kInf), "");
  EXPECT_EQ(LogNumberText(-kInf), "");
  QLocale locale;
  // Group separators would put extra characters into the expected text of large values.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  QRandomGenerator random(20240105);
  int ties = 0;
  for (int i = 0; i < 2000; ++i) {
    const double mantissa = random.generateDouble() * 2 - 1;
    // Scaling by a power of two from -80 to 79 covers very small and very large values of both
    // signs.
    const double value = std::ldexp(mantissa, random.bounded(-80, 80));
    if (IsTieAtDigit15(value)) {
      ++ties;
      continue;
    }
    EXPECT_EQ(LogNumberText(value), locale.toString(value, 'g', 15)) << value;
  }
  EXPECT_EQ(LogNumberText(0.125), "0.125");
  EXPECT_EQ(LogNumberText(2369167792756.125), "2369167792756.12") << "a half rounds to even";
  // Here the even neighbour lies above: .375 is halfway between .37 and .38 and becomes .38, while
  // .125 went down to .12.
  EXPECT_EQ(LogNumberText(2369167792756.375), "2369167792756.38");
  // Skipped ties are not compared, so this limit makes sure that more than 1800 of the 2000 values
  // were.
  EXPECT_LT(ties, 200);
}

} // namespace
