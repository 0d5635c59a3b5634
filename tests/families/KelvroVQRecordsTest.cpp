// The VQF's waveform and event log pages on a window without a meter:
// replies handed to the window as the port object hands them, and the
// requests the pages queue in answer; the samples' scaling, the saved
// layout of a record and the rows of an event window.
#include "families/vq/KelvroVQWaveform.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQF_EventLog.h"
#include "families/vq/frmYQF_Waveform.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "trend/VxTrend.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQRecordsTest {
namespace {

using Wave = TFrameYQF_Waveform;
using Events = TFrameYQF_EventLog;

// The blocks are contiguous. The 18 header words from 0x801E end just before 0x8030, where the
// samples begin. An event window starts with three words (newest, first, count), so its records
// begin at 0x8D00.
constexpr uint16_t kWaveStart = 0x801E, kEventStart = 0x8CFD;

// The lambda names TFormDeviceUI * as its return type; without that it would return TFormKelvroVQ
// *.
std::unique_ptr<TFormKelvroVQForm> NewVQF() {
  return NewFamilyWindow<TFormKelvroVQForm>(vqVQF, [](TFormDeviceLogic *Owner) -> TFormDeviceUI * { return new TFormKelvroVQ(Owner); });
}

// The cast gives null when the page shown at Index is not a TPage, so the fixtures check the
// pointer before a test uses it.
template <class TPage> TPage *Open(TFormKelvroVQForm &Window, int Index) {
  Window.UIFrame->ShowPage(Index);
  return qobject_cast<TPage *>(Window.UIFrame->CurrentPage);
}

// A Modbus write of one register, 0x801F, which is the header's second word: the record number. It
// selects the record that the next header read returns.
QString Select(int Record) { return "01,10,80,1F,00,01,02" + WordToHexText(Record); }
// Reads 0x12 = 18 registers from kWaveStart, the length that Header() builds.
const QString kHeaderRead = "01,03,80,1E,00,12";
// The select goes before its read in each pair; the other way round, the read would return the
// record selected earlier.
QStringList HeaderReads(std::initializer_list<int> Records) {
  QStringList requests;
  for (const int record : Records) requests << Select(record) << kHeaderRead;
  return requests;
}

// The 18-word header of Record: the count, the record, a date and time, ms
// and the trigger words from word 9.
QVector<uint16_t> Header(uint16_t Count, uint16_t Record, uint16_t Day, uint16_t Ms,
                         const QVector<uint16_t> &Triggers = {1}) {
  // Nine fixed words fill indexes 0 to 8, so Triggers starts at word 9. The resize pads a short
  // trigger list with zeros, and would cut one longer than nine words. The default {1} sets word
  // 9, which the page shows as "Manual trigger".
  QVector<uint16_t> words{Count, Record, 2026, 12, Day, 8, 30, 15, Ms};
  words += Triggers;
  words.resize(18);
  return words;
}

// Row counts from 0, so record n is in row n - 1. There is no range check: topLevelItem gives null
// for a row that does not exist.
QString RowText(const Wave &Page, int Row, int Column) { return Page.ListViewWave->topLevelItem(Row)->text(Column); }

class KelvroVQWaveformPage : public testing::Test {
protected:
  void SetUp() override {
    // page points into the window's frame, so it may be used only while window lives. A failed
    // assertion here makes googletest skip the test body.
    window = NewVQF();
    page = Open<Wave>(*window, KelvroVQPage::Waveform);
    ASSERT_NE(page, nullptr);
  }
  // Every record 1 to 8 listed with its header and some samples.
  void FillEight() {
    // The known count is set to 8 first, so the count of 8 in the headers below is no news. The
    // samples are written after the header is decoded, because a header with a new time stamp
    // empties that cell. Whatever was queued on the way is dropped at the end.
    window->WaveformRecordCount = 8;
    for (uint16_t record = 1; record <= 8; ++record) {
      window->DecodeRegisters(kWaveStart, Header(8, record, record, 100));
      page->ListViewWave->topLevelItem(record - 1)->setText(Wave::ColumnData, "1,2");
    }
    ClearRequests(*window);
  }
  std::unique_ptr<TFormKelvroVQForm> window;
  Wave *page = nullptr;
};

TEST_F(KelvroVQWaveformPage, TheNewestRecordNumberQueuesTheHeadersOfNewRecordsAndEmptiesTheRowsAboveIt) {
  EXPECT_EQ(window->WaveformRecordCount, -1) << "a page opened anew reads every header again";
  struct Case {
    int Known;
    uint16_t Newest;
    QStringList Queued;
    int FirstEmptied; // rows from here on emptied; 8: none
  };
  // Known is the count before the reply, and -1 means unknown, so 3 then queues records 1 to 3.
  // From 3 to 5 only 4 and 5 are new. From 5 down to 2 nothing is read, but the rows from index 2
  // on lose their text.
  const Case cases[] = {
      {-1, 3, HeaderReads({1, 2, 3}), 3},
      {3, 3, {}, 8},
      {3, 5, HeaderReads({4, 5}), 5},
      {5, 2, {}, 2},
      {0, 65535, HeaderReads({1, 2, 3, 4, 5, 6, 7, 8}), 8}, // no more than the eight records the list holds
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Newest);
    FillEight();
    window->WaveformRecordCount = c.Known;
    // A reply of one word carries just the newest record number, with no header behind it.
    window->DecodeRegisters(kWaveStart, {c.Newest});
    EXPECT_EQ(QueuedRequests(*window), c.Queued);
    EXPECT_EQ(page->LabelWavePointer->text(), QString::number(c.Newest));
    EXPECT_EQ(window->WaveformRecordCount, c.Newest);
    // Comparing isEmpty() with the row limit checks both sides: rows from FirstEmptied on must be
    // blank, and rows before it must still hold what FillEight wrote.
    for (int row = 0; row < 8; ++row)
      for (int column = Wave::ColumnStamp; column < Wave::ColumnCount; ++column)
        EXPECT_EQ(RowText(*page, row, column).isEmpty(), row >= c.FirstEmptied) << row << "," << column;
  }
}

TEST_F(KelvroVQWaveformPage, AHeaderFillsItsRowAndANewTimeStampEmptiesTheSamples) {
  window->WaveformRecordCount = 3;
  // Words 10 to 12 hold two bits per input, the lower for OFF to ON and the upper for ON to OFF.
  // 0x0009 has bits 0 and 3: DI 111 going ON and DI 112 going OFF. 0x0002 is DI 211 going OFF,
  // 0x0001 is DI 311 going ON. Words 13 to 15 are sag, swell and over-current; word 9 is 0, so no
  // manual trigger is listed.
  window->DecodeRegisters(kWaveStart, Header(3, 2, 14, 250, {0, 0x0009, 0x0002, 0x0001, 1, 1, 1}));
  EXPECT_EQ(window->WaveRow, 1);
  EXPECT_EQ(RowText(*page, 1, Wave::ColumnStamp), FormatDeviceDateTime(2026, 12, 14, 8, 30, 15));
  EXPECT_EQ(RowText(*page, 1, Wave::ColumnMs), "250");
  EXPECT_EQ(RowText(*page, 1, Wave::ColumnReason),
            "Trigger by DI 111 from OFF to ON; Trigger by DI 112 from ON to OFF; Trigger by DI 211 from ON to OFF; "
            "Trigger by DI 311 from OFF to ON; Trigger by Voltage Sag; Trigger by Voltage Swell; "
            "Trigger by Over-Current");
  // Samples are put in by hand so that the next two headers can show when they survive: the first
  // repeats the time stamp with another reason, the second differs by one millisecond.
  page->ListViewWave->topLevelItem(1)->setText(Wave::ColumnData, "1,2,3");
  window->DecodeRegisters(kWaveStart, Header(3, 2, 14, 250, {1}));
  EXPECT_EQ(RowText(*page, 1, Wave::ColumnData), "1,2,3") << "the same record: its samples stay";
  EXPECT_EQ(RowText(*page, 1, Wave::ColumnReason), "Manual trigger");
  window->DecodeRegisters(kWaveStart, Header(3, 2, 14, 251));
  EXPECT_EQ(RowText(*page, 1, Wave::ColumnData), "") << "another millisecond: the record was written anew";
  window->DecodeRegisters(kWaveStart, Header(3, 9, 14, 251));
  EXPECT_EQ(QueuedRequests(*window), QStringList()) << "a record past the list changes no row and queues nothing";
}

TEST_F(KelvroVQWaveformPage, RetrieveAsksForAnExistingRecordAndQueuesFiftyRequests) {
  ScriptedDialogs dialogs;
  window->WaveformRecordCount = 2;
  // Row 2 is record 3, one more than the two records known to exist, so the click ends in a
  // prompt.
  page->ListViewWave->setCurrentItem(page->ListViewWave->topLevelItem(2));
  page->ButtonReadWaveClick();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Please select a valid record."});
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());

  page->ListViewWave->setCurrentItem(page->ListViewWave->topLevelItem(1));
  page->ButtonReadWaveClick();
  const QStringList &queued = QueuedRequests(*window);
  // Two requests select the record and read its header; 48 more read the samples. Each asks for
  // 0x40 = 64 words from 0x8030 on, so the last starts at 0x8030 + 47 * 64 = 0x8BF0. Together they
  // fetch 3072 samples, 512 for each of six channels.
  ASSERT_EQ(queued.size(), 50);
  EXPECT_EQ(queued.mid(0, 2), HeaderReads({2}));
  EXPECT_EQ(queued[2], "01,03,80,30,00,40");
  EXPECT_EQ(queued[49], "01,03,8B,F0,00,40");
  EXPECT_EQ(window->WaveBlocksLeft, 48);
  EXPECT_FALSE(page->ButtonReadWave->isEnabled());
  EXPECT_EQ(dialogs.Messages().size(), 1) << "no password, no question";
}

TEST_F(KelvroVQWaveformPage, FortyEightSamplePagesFillTheRecordAndDrawIt) {
  // The ratios go into the sample values, and the secondary ratings into the full scales of the
  // graph checked below.
  window->PtRatio = 1, window->CtRatio = 20, window->PtSecondary = 400, window->CtSecondary = 5;
  window->WaveformRecordCount = 1;
  window->DecodeRegisters(kWaveStart, Header(1, 1, 15, 500));
  page->ListViewWave->setCurrentItem(page->ListViewWave->topLevelItem(0));
  page->ButtonReadWaveClick();
  for (int p = 0; p < 48; ++p) {
    // Every voltage sample 100, every current sample 10.
    QVector<uint16_t> words(64);
    // The samples come in twelve runs of 256: three voltages and three currents for the first half
    // of the record, then the same six for the second half. Run 7, for example, is 7 % 6 = 1, a
    // voltage.
    for (int k = 0; k < 64; ++k) words[k] = (p * 64 + k) / 256 % 6 < 3 ? 100 : 10;
    window->DecodeRegisters(uint16_t(0x8030 + 64 * p), words);
    EXPECT_EQ(window->WaveBlocksLeft, 47 - p);
  }
  const QString data = RowText(*page, 0, Wave::ColumnData);
  const QStringList numbers = data.split(',');
  // Each page's text begins with a comma, so the first one has to be gone from the finished cell;
  // otherwise split would give 3073 parts.
  ASSERT_EQ(numbers.size(), 3072);
  EXPECT_EQ(numbers[0], "42.1");
  EXPECT_EQ(numbers[3 * 256], "2.928") << "10 x 20 x 0.01463866";
  EXPECT_TRUE(window->WaveSampleText.isEmpty());
  EXPECT_TRUE(page->ButtonSaveWave->isEnabled());
  EXPECT_FALSE(page->VxAlarmTrend1->isHidden());
  const TVxAlarmTrend &trend = *page->VxAlarmTrend1;
  // Index 511 of channel 0 is the end of run 6, so this also proves that the two halves of a
  // channel are joined. Values[5][0] is the start of run 5.
  EXPECT_DOUBLE_EQ(trend.Values[0][511], 42.1);
  EXPECT_DOUBLE_EQ(trend.Values[5][0], 2.928);
  // The secondary rating times 1.414 gives a peak, and 4 / 3 adds a third above it: about 754.1
  // for 400. The current scale also takes the ratio of 20, giving about 188.5.
  EXPECT_NEAR(trend.VoltageFullScale, 400 * 1.414 * 4 / 3, 1e-9);
  EXPECT_NEAR(trend.CurrentFullScale, 5 * 1.414 * 20 * 4 / 3, 1e-9);
  // The trigger at the header's date and time (the mend: not a time of day alone).
  EXPECT_DOUBLE_EQ(trend.TriggerTime, EncodeDateTime(QDate(2026, 12, 15), QTime(8, 30, 15, 500)));
  // The trigger sits at index 256, the first sample of the second half; a saved record numbers
  // that sample 0.
  EXPECT_DOUBLE_EQ(trend.Times[256], trend.TriggerTime);
  EXPECT_EQ(trend.Description, "1");
  EXPECT_EQ(trend.Reason, "Manual trigger");
  EXPECT_EQ(page->LabelWaveCaption->text(),
            "Waveform Graph  [" + FormatDeviceDateTime(2026, 12, 15, 8, 30, 15) + ".500 Manual trigger]");

  // Another page on show when the last sample page comes: the samples are dropped.
  page->ButtonReadWaveClick();
  window->UIFrame->ShowPage(KelvroVQPage::Base);
  // The countdown must still reach 0 and the gathered text must be emptied with the page away, or
  // the leftovers would run into the next read.
  for (int p = 0; p < 48; ++p) window->DecodeRegisters(uint16_t(0x8030 + 64 * p), QVector<uint16_t>(64, 1));
  EXPECT_EQ(window->WaveBlocksLeft, 0);
  EXPECT_TRUE(window->WaveSampleText.isEmpty());
}

TEST(KelvroVQWaveRecords, SamplesScaleByChannelWithTiesToEven) {
  struct Case {
    int Position;
    uint16_t Raw;
    double Pt, Ct, Value;
  };
  // Raw words are signed: 0xFF9C is -100 and 0xFFFF is -1. Voltages scale by 0.420675 and round to
  // one decimal, currents by 0.01463866 and round to three. Run 9 is 9 % 6 = 3, a current: -100 x
  // 2 x 0.01463866 = -2.927732, so -2.928. Positions count from 0x8030, which puts 0x8021 at -15.
  const Case cases[] = {
      {0, 100, 1, 1, 42.1},              // 42.0675
      {3 * 256, 100, 1, 1, 1.464},       // 1.463866
      {-15, 100, 1, 1, 42.1},            // a page from 0x8021: the first run
      {9 * 256 + 5, 0xFF9C, 1, 2, -2.928},
      {6 * 256, 0xFFFF, 2, 1, -0.8},     // -0.84135
      {12 * 256, 100, 1, 1, 0},          // past the twelve runs
      {0, 0, 1, 1, 0},
  };
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(KelvroVQWaveSample(c.Position, c.Raw, c.Pt, c.Ct), c.Value) << c.Position << " " << c.Raw;
  // 0.25 x 10 = 2.5 tenths: a tie, to the even 2.
  EXPECT_DOUBLE_EQ(KelvroVQWaveSample(0, 1, 0.25 / 0.420675, 1), 0.2);
  // The leading comma lets page texts be appended one after another. A zero is written as "0",
  // without decimals.
  EXPECT_EQ(KelvroVQWavePageText(0, {100, 0, 0xFFFF}, 1, 1), ",42.1,0,-0.4");
}

TEST(KelvroVQWaveRecords, ASavedRecordRunsFromMinus256To255) {
  QStringList numbers;
  // Each sample's value is its own position, so a cell in the export tells which position it was
  // taken from.
  for (int n = 0; n < 3072; ++n) numbers << QString::number(n);
  const TExportRows rows = KelvroVQWaveExportRows("15/12/2026 08:30:15", "500", "Manual trigger", numbers.join(','));
  // Four heading rows come before the 512 samples.
  ASSERT_EQ(rows.size(), 516);
  EXPECT_EQ(rows[0], QStringList{"Time of capturing waveform: 15/12/2026 08:30:15.500"});
  EXPECT_EQ(rows[1], QStringList{"Reason of capturing waveform: Manual trigger"});
  EXPECT_EQ(rows[2], QStringList{"'" + QString(72, '-')});
  EXPECT_EQ(rows[3], (QStringList{"No.", "Volts A", "Volts B", "Volts C", "I A", "I B", "I C"}));
  EXPECT_EQ(rows[4], (QStringList{"-256", "0", "256", "512", "768", "1024", "1280"}));
  // Row 260 is sample 0, where the second half begins: 6 * 256 = 1536 for Volts A, and 256 more
  // for each column after it.
  EXPECT_EQ(rows[4 + 256], (QStringList{"0", "1536", "1792", "2048", "2304", "2560", "2816"}));
  EXPECT_EQ(rows[515], (QStringList{"255", "1791", "2047", "2303", "2559", "2815", "3071"}));
  // Bad or missing numbers load as 0 into the view.
  const TKelvroVQWaveValues values = KelvroVQWaveValues("1.5,x");
  EXPECT_DOUBLE_EQ(values[0][0], 1.5);
  EXPECT_DOUBLE_EQ(values[0][1], 0);
  EXPECT_DOUBLE_EQ(values[5][511], 0);
}

// ---- Event log ------------------------------------------------------------------

// A window reply: Count records from First of an event log whose newest is Newest.
QVector<uint16_t> EventWindow(uint16_t Newest, uint16_t First, uint16_t Count) {
  // Ten records follow whatever Count says, giving 3 + 10 * 8 = 83 words. Count is just the claim
  // in the third word, which lets a test claim more records than are there.
  QVector<uint16_t> words{Newest, First, Count};
  for (int e = 0; e < 10; ++e) {
    const uint16_t n = uint16_t(First + e);
    // Date and time are packed two to a word, high byte first: year 26 and month 12, day 14 and
    // hour 9, minute 30 and second 5. Milliseconds and type follow from the record number, so rows
    // can be told apart: record 16 has 16 ms and type 1 (Voltage Sag), record 17 has type 2
    // (Voltage Swell).
    words += {uint16_t(26 << 8 | 12), uint16_t(14 << 8 | 9), uint16_t(30 << 8 | 5), uint16_t(n % 1000),
              uint16_t(1 + n % 2), 230, 90, 6};
  }
  return words;
}

class KelvroVQEventLogPage : public testing::Test {
protected:
  void SetUp() override {
    window = NewVQF();
    page = Open<Events>(*window, KelvroVQPage::EventLog);
    ASSERT_NE(page, nullptr);
    page->UpdatePageControls(true);
  }
  int Rows() const { return page->List->RowCount(); }
  std::unique_ptr<TFormKelvroVQForm> window;
  Events *page = nullptr;
};

// First and Count are written to 0x8CFE and 0x8CFF, then 0x53 = 83 words are read back from
// 0x8CFD. The read keeps its full length even when fewer than ten records are asked for.
QStringList Window(int First, int Count) {
  return {"01,10,8C,FE,00,02,04" + WordToHexText(First) + WordToHexText(Count), "01,03,8C,FD,00,53"};
}

TEST_F(KelvroVQEventLogPage, TheNewestTenAreAskedForAgainAndAgain) {
  window->DecodeRegisters(kEventStart, {7});
  EXPECT_EQ(QueuedRequests(*window), Window(1, 7));
  EXPECT_EQ(page->LabelEventPointer->text(), "7");
  ClearRequests(*window);
  // The window ends at the newest record: 25 - 10 + 1 = 16. With seven events it starts at 1 and
  // is shortened to 7.
  window->DecodeRegisters(kEventStart, {25});
  EXPECT_EQ(QueuedRequests(*window), Window(16, 10));
  ClearRequests(*window);
  window->DecodeRegisters(kEventStart, EventWindow(25, 16, 10));
  EXPECT_EQ(QueuedRequests(*window), Window(16, 10)) << "a window reply asks for the next";
  ASSERT_EQ(Rows(), 10);
  EXPECT_EQ(page->List->CellText(0, 0), "16");
  EXPECT_EQ(page->List->CellText(0, 1), FormatDeviceDateTime(2026, 12, 14, 9, 30, 5));
  EXPECT_EQ(page->List->CellText(0, 2), "16");
  EXPECT_EQ(page->List->CellText(0, 3), "Voltage Sag");
  EXPECT_EQ(page->List->CellText(1, 3), "Voltage Swell");
  EXPECT_EQ(page->List->CellText(9, 6), "6");
  EXPECT_EQ(page->List->CellColor(9, 6), QColor(Qt::blue));
  window->DecodeRegisters(kEventStart, EventWindow(26, 17, 10));
  EXPECT_EQ(Rows(), 10) << "rows are written over in this mode";
  EXPECT_EQ(page->List->CellText(0, 0), "17");
  // The queue has not been cleared since the last two windows, so it still holds their two
  // follow-up requests, and the 0 must add nothing to them.
  window->DecodeRegisters(kEventStart, {0});
  EXPECT_EQ(QueuedRequests(*window), Window(16, 10) + Window(17, 10)) << "no events: nothing more asked";
}

TEST_F(KelvroVQEventLogPage, AWindowClaimingMoreRecordsThanItHoldsIsReadAsFarAsItGoes) {
  EXPECT_EQ(KelvroVQEventWindow(EventWindow(40, 1, 12)).Rows.size(), 10);
  QVector<uint16_t> cut = EventWindow(40, 1, 10);
  // Leaves four whole records and five of the eight words of a fifth; the broken one must not
  // become a row.
  cut.resize(3 + 8 * 4 + 5);
  EXPECT_EQ(KelvroVQEventWindow(cut).Rows.size(), 4);
}

TEST_F(KelvroVQEventLogPage, ReadsOfFiftyAndOfAThousandGoWindowByWindowWithProgress) {
  struct Case {
    int Mode;
    QString Start;
    uint16_t Newest;
    int First, Target;
    QList<int> Progress;
  };
  // Target is the number of records to read: 1200 - 995 + 1 = 206. An empty or unreadable start
  // counts as 1. Progress is the rounded percentage after each window, so 10 of 12 gives 83; an
  // empty list leaves it unchecked.
  const Case cases[] = {
      {Events::ReadNewest50, "", 30, 1, 30, {33, 67, 100}},
      {Events::Read1000, "995", 1200, 995, 206, {}},
      {Events::Read1000, "", 5, 1, 5, {100}},
      {Events::Read1000, "abc", 12, 1, 12, {83, 100}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Target);
    page->ComboDataCount->setCurrentIndex(c.Mode);
    page->EditStartRecord->setText(c.Start);
    window->EventRecordCount = c.Newest;
    ClearRequests(*window);
    page->ButtonReadClick();
    EXPECT_EQ(window->EventReadTarget, c.Target);
    EXPECT_TRUE(page->ButtonStop->isEnabled());
    EXPECT_FALSE(page->ButtonRead->isEnabled());
    EXPECT_FALSE(page->ProgressBar1->isHidden());
    int next = c.First;
    int windows = 0;
    QList<int> progress;
    // The target falls back to 0 when the read is complete, which ends the loop. The ASSERT inside
    // leaves the test at the first wrong request, so a read that stalls cannot loop for ever.
    while (window->EventReadTarget > 0) {
      // next - c.First records have arrived so far. With 206 wanted, the window after 200 asks for
      // the remaining 6.
      const int count = std::min(10, c.Target - (next - c.First));
      ASSERT_EQ(QueuedRequests(*window), Window(next, count)) << next;
      ClearRequests(*window);
      window->DecodeRegisters(kEventStart, EventWindow(c.Newest, uint16_t(next), uint16_t(count)));
      progress << page->ProgressBar1->value();
      next += count;
      ++windows;
    }
    EXPECT_EQ(Rows(), c.Target);
    EXPECT_EQ(page->List->CellText(Rows() - 1, 0), QString::number(c.First + c.Target - 1));
    // Rounded up, as the last window may be short: 206 records take 21 windows.
    EXPECT_EQ(windows, (c.Target + 9) / 10);
    if (!c.Progress.isEmpty()) {
      EXPECT_EQ(progress, c.Progress);
    }
    EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    EXPECT_TRUE(page->ProgressBar1->isHidden());
    EXPECT_TRUE(page->ButtonRead->isEnabled());
    EXPECT_FALSE(page->ButtonStop->isEnabled());
  }
}

TEST_F(KelvroVQEventLogPage, AfterStopTheRowsStayAndTheNextReplyIsStillAppended) {
  page->ComboDataCount->setCurrentIndex(Events::ReadNewest50);
  window->EventRecordCount = 100;
  page->ButtonReadClick();
  // Fifty records up to 100 start at 51. This reply brings 51 to 60 and has the next window asked
  // for before Stop is pressed.
  window->DecodeRegisters(kEventStart, EventWindow(100, 51, 10));
  page->ButtonStopClick();
  ClearRequests(*window);
  // This reply answers the request that was already out at Stop. Its rows 61 to 70 are kept, but
  // it asks for nothing more, and the stop flag is down afterwards, ready for a new read.
  window->DecodeRegisters(kEventStart, EventWindow(100, 61, 10));
  EXPECT_EQ(Rows(), 20);
  EXPECT_EQ(page->List->CellText(19, 0), "70");
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  EXPECT_EQ(window->EventReadTarget, 0);
  EXPECT_FALSE(window->EventLogStop);
  EXPECT_TRUE(page->ButtonRead->isEnabled());
  // A start past the newest reads nothing; unknown events only empty the list.
  page->ComboDataCount->setCurrentIndex(Events::Read1000);
  page->EditStartRecord->setText("101");
  page->ButtonReadClick();
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  window->EventRecordCount = -1;
  page->EditStartRecord->setText("1");
  page->ButtonReadClick();
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
}

// A window asked for before the read began (the newest-ten mode's) is not
// part of the read: neither listed nor counted.
TEST_F(KelvroVQEventLogPage, AReadTakesOnlyTheWindowsItAskedFor) {
  // The newest-ten mode asks for records 21 to 30 here, while the read started below begins at
  // record 1. A reply is told apart by its first record.
  window->DecodeRegisters(kEventStart, {30});
  page->ComboDataCount->setCurrentIndex(Events::ReadNewest50);
  ClearRequests(*window);
  page->ButtonReadClick();
  window->DecodeRegisters(kEventStart, EventWindow(30, 21, 10));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(window->EventReadProgress, 0);
  // The foreign reply must neither use up the read's own request nor queue it a second time.
  EXPECT_EQ(QueuedRequests(*window), Window(1, 10));
  window->DecodeRegisters(kEventStart, EventWindow(30, 1, 10));
  EXPECT_EQ(Rows(), 10);
  EXPECT_EQ(page->ProgressBar1->value(), 33);
}

TEST_F(KelvroVQEventLogPage, ClearLogAsksThePasswordAndTheQuestion) {
  ScriptedDialogs dialogs;
  // The answers are used up in order: the first click gets No and must queue nothing, the second
  // gets Yes and queues the write.
  dialogs.Answer(TMsgResult::No);
  dialogs.Answer(TMsgResult::Yes);
  page->ButtonClearLog->click();
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  page->ButtonClearLog->click();
  EXPECT_EQ(dialogs.Messages(), QStringList(2, "Confirm: Are you sure you want to clear all of the event record?"));
  EXPECT_EQ(QueuedRequests(*window), QStringList{"01,10,80,0F,00,01,02,00,55"});
  // The meter's acknowledgement: the count unknown, the next poll empties the list.
  page->List->AppendRow("1", {});
  // Address and register count match the write queued above. The count has to become unknown here,
  // so that the 0 polled next is taken as a change and the row added by hand goes away.
  window->OnWriteDone(0x800F, 1);
  EXPECT_EQ(window->EventRecordCount, -1);
  window->DecodeRegisters(kEventStart, {0});
  EXPECT_EQ(Rows(), 0);
}

} // namespace
} // namespace KelvroVQRecordsTest
