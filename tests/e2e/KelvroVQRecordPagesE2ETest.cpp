// The VQF's waveform and event log pages in the running main window against
// pelora-sim's kelvro-vqf, over Modbus TCP and over a serial pty: the
// meter's records listed with their reasons, a capture taken, a record
// retrieved and drawn (the simulator's sines at their pixels, the trigger
// at the header's time), saved as text, CSV and a workbook read back by
// openpyxl, the log cleared; No or a wrong password queue nothing; the
// event log in its three modes; a read of either log that the meter
// clears meanwhile ends with what it received; a selection of either log
// that the meter acknowledges for another start, or leaves unanswered, told
// once, with nothing read after it and nothing selected again until the
// user asks or opens the page again; both pages grabbed to PNG; the
// waveform page keeps its design text size.
#include "core/MeterBank.h"
#include "core/ProfileKelvroVQ.h"
#include "core/ProfileKelvroVQParts.h"
#include "core/SimulatorThread.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQF_EventLog.h"
#include "families/vq/frmYQF_Waveform.h"
#include "framework/MaxMinList.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"
#include "support/ClearOnSelection.h"
#include "support/FamilyWindowFixture.h"
#include "support/Openpyxl.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"
#include "trend/VxTrend.h"
#include "trend/VxTrendImage.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <cmath>
#include <iostream>
#include <numbers>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQRecordPagesE2ETest {
namespace {

constexpr uint8_t kVQFAddress = 1;
const QString kLine = QStringLiteral("Records");
using Wave = TFrameYQF_Waveform;

// The simulator's record samples: 50 Hz at 1600 samples a second, sample
// 256 the trigger; phase voltages 230.1, 230.4, 229.8 V and currents 2.501,
// 2.402, 2.603 A (CT 100/5), the currents 18 degrees behind.
double SimSample(int Channel, int Sample) {
  constexpr double volts[3] = {230.1, 230.4, 229.8}, amperes[3] = {2.501, 2.402, 2.603};
  const int phase = Channel % 3;
  const double angle = 2 * std::numbers::pi * 50 * (Sample - 256) / 1600.0 - phase * 2 * std::numbers::pi / 3;
  if (Channel < 3) {
    const double raw = std::lround(volts[phase] * std::numbers::sqrt2 * std::sin(angle) / 0.420675);
    return double(RoundHalfEven(raw * 0.420675 * 10)) / 10;
  }
  const double raw = std::lround(amperes[phase] * std::numbers::sqrt2 * std::sin(angle - std::numbers::pi / 10) /
                                 0.01463866);
  return double(RoundHalfEven(raw * 20 * 0.01463866 * 1000)) / 1000;
}

class KelvroVQRecordPagesE2E : public TFamilyWindowFixture<TFormKelvroVQForm, TFormKelvroVQ>,
                               public testing::WithParamInterface<TSimLine> {
protected:
  bool Serial() const { return GetParam() == TSimLine::Serial; }

  void StartVQF(uint16_t Events = 12) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kVQFAddress, "kelvro-vqf", 11, "Kelvro VQF", "Feeder VQF"}}, GetParam(),
                                           [Events](MeterBank &bank) {
                                             bank.write(kVQFAddress, Table::HoldingRegisters, 0x8CFD, {Events});
                                           }));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kLine, {"Baudrate=9600"}));
    vqf = Window(vqVQF);
    ASSERT_NE(vqf, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Ui(vqf)->CurrentPage != nullptr; }));
    StartPolling();
    Activate(vqf);
    ASSERT_TRUE(WaitFor([&] { return !vqf->FirmwareVersion.isEmpty() && vqf->CtRatio == 20; }));
  }

  void Screenshot(const QString &Name) {
    if (Serial()) return;
    Sub(vqf)->showMaximized();
    QTest::qWait(200);
    const QString path = ScreenshotPath(Name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
  }

  // The gate of a network connection answered with a wrong password.
  static void WrongPassword(ScriptedDialogs &Dialogs) { Dialogs.AnswerText(QStringLiteral("9999")); }

  QString RowText(const Wave &Page, int Row, int Column) const {
    return Page.ListViewWave->topLevelItem(Row)->text(Column);
  }

  TFormKelvroVQForm *vqf = nullptr;
};

TEST_P(KelvroVQRecordPagesE2E, AWaveformIsCapturedRetrievedDrawnSavedAndTheLogCleared) {
  ASSERT_NO_FATAL_FAILURE(StartVQF());
  OpenReadings(vqf, "Waveform Log");
  auto *page = Page<Wave>(vqf);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !RowText(*page, 2, Wave::ColumnReason).isEmpty(); }));
  EXPECT_EQ(page->LabelWavePointer->text(), "3");
  EXPECT_EQ(RowText(*page, 0, Wave::ColumnStamp), FormatDeviceDateTime(2026, 12, 14, 8, 0, 0));
  EXPECT_EQ(RowText(*page, 0, Wave::ColumnMs), "125");
  EXPECT_EQ(RowText(*page, 0, Wave::ColumnReason), "Manual trigger");
  EXPECT_EQ(RowText(*page, 1, Wave::ColumnReason),
            "Trigger by DI 111 from OFF to ON; Trigger by DI 112 from ON to OFF");
  EXPECT_EQ(RowText(*page, 2, Wave::ColumnReason), "Trigger by Voltage Sag; Trigger by Over-Current");
  EXPECT_EQ(RowText(*page, 3, Wave::ColumnStamp), "");

  // No, and a wrong password, queue nothing; Yes captures a record at the meter's clock.
  {
    ScriptedDialogs dialogs;
    const QStringList queued = QueuedRequests(*vqf);
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::No);
    page->ButtonRecCurWave->click();
    if (!Serial()) {
      WrongPassword(dialogs);
      page->ButtonRecCurWave->click();
    }
    EXPECT_EQ(QueuedRequests(*vqf), queued);
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    page->ButtonRecCurWave->click();
    EXPECT_EQ(QueuedRequests(*vqf), queued + QStringList{"01,10,80,00,00,01,02,00,AA"});
  }
  ASSERT_TRUE(WaitFor([&] { return RowText(*page, 3, Wave::ColumnReason) == "Manual trigger"; }));
  EXPECT_EQ(page->LabelWavePointer->text(), "4");
  EXPECT_EQ(RowText(*page, 3, Wave::ColumnStamp), FormatDeviceDateTime(2026, 12, 15, 9, 30, 0));

  // Retrieve record 1 and draw it.
  page->ListViewWave->setCurrentItem(page->ListViewWave->topLevelItem(0));
  page->ButtonReadWave->click();
  ASSERT_TRUE(WaitFor([&] { return !RowText(*page, 0, Wave::ColumnData).isEmpty(); }));
  EXPECT_TRUE(page->ButtonReadWave->isEnabled());
  EXPECT_TRUE(page->ButtonSaveWave->isEnabled());
  ASSERT_FALSE(page->VxAlarmTrend1->isHidden());
  const QStringList numbers = RowText(*page, 0, Wave::ColumnData).split(',');
  ASSERT_EQ(numbers.size(), 3072);
  for (const int n : {0, 100, 255, 256 * 3 + 17, 256 * 6 + 200, 3071}) {
    const int channel = n / 256 % 6, sample = n / 1536 * 256 + n % 256;
    EXPECT_DOUBLE_EQ(numbers[n].toDouble(), SimSample(channel, sample)) << n;
  }
  const TVxAlarmTrend &trend = *page->VxAlarmTrend1;
  EXPECT_DOUBLE_EQ(trend.TriggerTime, EncodeDateTime(QDate(2026, 12, 14), QTime(8, 0, 0, 125)));
  EXPECT_EQ(page->LabelWaveCaption->text(),
            "Waveform Graph  [" + FormatDeviceDateTime(2026, 12, 14, 8, 0, 0) + ".125 Manual trigger]");
  // The sines at their pixels: sample s at 8 pixels a sample (4 with both
  // panes on) back from the right edge, each pane's zero line in its middle, its full scale at the
  // half height (PT 400 V secondary, CT 5 A x 20).
  const QImage &picture = trend.Image1->Picture;
  const int half = trend.PaneHeight() / 2;
  for (const auto &[channel, sample] : {std::pair{0, 264}, {0, 280}, {1, 275}, {3, 266}, {5, 300}}) {
    SCOPED_TRACE(channel * 1000 + sample);
    const bool voltage = channel < 3;
    const double scale = voltage ? trend.VoltageFullScale : trend.CurrentFullScale;
    const int zero = trend.PaneTop(voltage ? 0 : 1) + half;
    const int y = zero - int(std::lround(SimSample(channel, sample) * half / scale));
    const int x = picture.width() - (511 - sample) * 8 / trend.PaneCount();
    bool found = false;
    for (int dx = -1; dx <= 1 && !found; ++dx)
      for (int dy = -2; dy <= 2 && !found; ++dy)
        found = QColor(picture.pixel(x + dx, y + dy)) == trend.SeriesColors[size_t(channel)];
    EXPECT_TRUE(found) << "x " << x << " y " << y << " width " << picture.width();
  }
  ASSERT_NO_FATAL_FAILURE(Screenshot("kelvro-vqf-waveform-log.png"));

  // Saved as text, CSV and a workbook.
  const QString base = QDir(TestDir()).filePath("record1");
  for (const int filter : {1, 2, 3}) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(base, filter);
    page->ButtonSaveWave->click();
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
  }
  const QString stamp = FormatDeviceDateTime(2026, 12, 14, 8, 0, 0) + ".125";
  for (const QString &extension : {QStringLiteral(".txt"), QStringLiteral(".csv")}) {
    SCOPED_TRACE(extension.toStdString());
    const QString separator = extension == ".txt" ? "\t" : ",";
    QFile file(base + extension);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 516);
    EXPECT_TRUE(lines[0].contains("Time of capturing waveform: " + stamp));
    EXPECT_EQ(lines[3], QStringList({"No.", "Volts A", "Volts B", "Volts C", "I A", "I B", "I C"}).join(separator));
    EXPECT_EQ(lines[4].split(separator).first(), "-256");
    EXPECT_EQ(lines[515].split(separator).first(), "255");
    EXPECT_DOUBLE_EQ(lines[4 + 264].split(separator)[1].toDouble(), SimSample(0, 264));
  }
  const OpenpyxlBook book = ReadWithOpenpyxl(base + ".xlsx");
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  const auto &cells = book.Sheets[0].Cells;
  EXPECT_EQ(cells.value({1, 1}).Value.toString(), "Time of capturing waveform: " + stamp);
  EXPECT_EQ(cells.value({2, 1}).Value.toString(), "Reason of capturing waveform: Manual trigger");
  EXPECT_EQ(cells.value({4, 7}).Value.toString(), "I C");
  EXPECT_EQ(cells.value({5, 1}).Value.toString(), "-256");
  EXPECT_EQ(cells.value({516, 1}).Value.toString(), "255");
  EXPECT_DOUBLE_EQ(cells.value({5 + 300, 7}).Value.toString().toDouble(), SimSample(5, 300));

  // Clear Log: No and a wrong password queue nothing; Yes empties every row.
  {
    ScriptedDialogs dialogs;
    const QStringList queued = QueuedRequests(*vqf);
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::No);
    page->ButtonClearLog->click();
    if (!Serial()) {
      WrongPassword(dialogs);
      page->ButtonClearLog->click();
    }
    EXPECT_EQ(QueuedRequests(*vqf), queued);
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    page->ButtonClearLog->click();
    EXPECT_TRUE(dialogs.Messages().contains("Confirm: Are you sure you want to clear all of the waveform record?"));
  }
  ASSERT_TRUE(WaitFor([&] { return page->LabelWavePointer->text() == "0"; }));
  for (int row = 0; row < 8; ++row)
    for (int column = Wave::ColumnStamp; column < Wave::ColumnCount; ++column)
      EXPECT_EQ(RowText(*page, row, column), "") << row << "," << column;
  EXPECT_TRUE(page->VxAlarmTrend1->isHidden());
}

TEST_P(KelvroVQRecordPagesE2E, TheEventLogReadsTheNewestTenFiftyAndAThousandFromAStart) {
  ASSERT_NO_FATAL_FAILURE(StartVQF(1200));
  OpenReadings(vqf, "Event Log");
  auto *page = Page<TFrameYQF_EventLog>(vqf);
  ASSERT_NE(page, nullptr);
  const auto rows = [&] { return page->List->RowCount(); };
  const auto cell = [&](int Row, int Column) { return page->List->CellText(Row, Column); };
  ASSERT_TRUE(WaitFor([&] { return rows() == 10 && cell(9, 0) == "1200"; }));
  EXPECT_EQ(page->LabelEventPointer->text(), "1200");
  EXPECT_EQ(cell(0, 0), "1191");
  // Event 1191: day 1 + 49 mod 28, hour 1191 mod 24, minute 7 x 1191 mod 60, second 13 x 1191 mod 60.
  EXPECT_EQ(cell(0, 1), FormatDeviceDateTime(2026, 12, 22, 15, 57, 3));
  EXPECT_EQ(cell(0, 2), "67");
  EXPECT_EQ(cell(0, 3), "Voltage Sag");
  EXPECT_EQ(cell(0, 4), "230");
  EXPECT_EQ(cell(0, 5), "90");
  EXPECT_EQ(cell(0, 6), "14");
  EXPECT_EQ(cell(1, 3), "Voltage Swell");
  EXPECT_EQ(page->List->CellColor(1, 3), QColor(Qt::blue));

  page->ComboDataCount->setCurrentIndex(TFrameYQF_EventLog::ReadNewest50);
  page->ButtonRead->click();
  ASSERT_TRUE(WaitFor([&] { return page->ProgressBar1->isHidden() && rows() == 50; }));
  EXPECT_EQ(cell(0, 0), "1151");
  EXPECT_EQ(cell(49, 0), "1200");
  EXPECT_TRUE(page->ButtonRead->isEnabled());

  page->ComboDataCount->setCurrentIndex(TFrameYQF_EventLog::Read1000);
  EXPECT_FALSE(page->EditStartRecord->isReadOnly());
  page->EditStartRecord->setText("995");
  page->ButtonRead->click();
  EXPECT_TRUE(page->ButtonStop->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return page->ProgressBar1->isHidden() && rows() == 206; }));
  EXPECT_EQ(cell(0, 0), "995");
  EXPECT_EQ(cell(205, 0), "1200");
  EXPECT_EQ(cell(205, 3), "Voltage Swell");
  ASSERT_NO_FATAL_FAILURE(Screenshot("kelvro-vqf-event-log.png"));

  const QString csv = QDir(TestDir()).filePath("events.csv");
  {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(csv, 1);
    page->ButtonSave->click();
  }
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 207);
  EXPECT_EQ(lines[0], "No.,Time Stamp,ms,Reason,Rating (V),Threshold (%),Half-cycle");

  // Clear Log: the meter's count goes to 0, and the list empties.
  page->ComboDataCount->setCurrentIndex(TFrameYQF_EventLog::ReadNewest10);
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    page->ButtonClearLog->click();
    EXPECT_EQ(dialogs.Messages().last(), "Confirm: Are you sure you want to clear all of the event record?");
  }
  ASSERT_TRUE(WaitFor([&] { return page->LabelEventPointer->text() == "0" && rows() == 0; }));
  EXPECT_EQ(sim->bank().read(kVQFAddress, Table::HoldingRegisters, 0x8CFD, 1), QList<quint16>{0});
}

// The meter's event log cleared as a read of a thousand records from record
// 1 selects its second window (record 11), and Logged events recorded since:
// the read ends with the records received, says so, and never asks for
// that window again.
TEST_P(KelvroVQRecordPagesE2E, AnEventLogClearedWhileReadEndsTheReadWithTheRecordsReceived) {
  ASSERT_NO_FATAL_FAILURE(StartVQF(1200));
  OpenReadings(vqf, "Event Log");
  auto *page = Page<TFrameYQF_EventLog>(vqf);
  ASSERT_NE(page, nullptr);
  const auto rows = [&] { return page->List->RowCount(); };
  ASSERT_TRUE(WaitFor([&] { return rows() == 10 && page->ButtonRead->isEnabled(); }));
  page->ComboDataCount->setCurrentIndex(TFrameYQF_EventLog::Read1000);
  page->EditStartRecord->setText("1");
  const QString secondWindow = "01,10,8C,FE,00,02,04,00,0B,00,0A";
  const struct {
    uint16_t Logged;
    int Rows; // records 1 to 10 before the clear, then those of the second window still held
  } cases[] = {{5, 10}, {15, 15}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Logged);
    ASSERT_TRUE(WaitFor([&] { return page->LabelEventPointer->text() == "1200"; }));
    ClearOnSelection(
        sim->bank(), kVQFAddress, KelvroVQWriteHook,
        [](const RegisterStore &Store, quint16 Start, int) {
          return Start == 0x8CFE && Store.read(Table::HoldingRegisters, 0x8CFE, 1).value(0) == 11;
        },
        [Logged = c.Logged](RegisterStore &Store) { ClearKelvroVQEvents(Store, Logged); });
    const qsizetype asked = Received().count(secondWindow);
    ScriptedDialogs dialogs;
    page->ButtonRead->click();
    const QString told = QStringLiteral("Prompt: The meter's event log holds fewer records than when the read began "
                                        "(it was cleared meanwhile): the read ended with the %1 records received.")
                             .arg(c.Rows);
    ASSERT_TRUE(WaitFor([&] {
      return page->ProgressBar1->isHidden() && page->ButtonRead->isEnabled() && dialogs.Messages().contains(told);
    })) << dialogs.Messages().join('\n').toStdString() << " rows " << rows();
    EXPECT_EQ(rows(), c.Rows);
    for (int row = 0; row < rows(); ++row) EXPECT_EQ(page->List->CellText(row, 0), QString::number(row + 1));
    EXPECT_EQ(Received().count(secondWindow), asked + 1) << "the second window asked for once";
    EXPECT_FALSE(page->ButtonStop->isEnabled());
    // The meter's log as it was, for the next case.
    sim->bank().withStore(kVQFAddress, [](RegisterStore &Store) { ClearKelvroVQEvents(Store, 1200); });
  }
}

// The meter's waveform log cleared as a retrieval selects its record: the
// record's row stays empty (no time stamp, no samples) and the user is told
// that nothing was retrieved.
TEST_P(KelvroVQRecordPagesE2E, AWaveformRecordClearedWhileRetrievedLeavesItsRowEmpty) {
  ASSERT_NO_FATAL_FAILURE(StartVQF());
  OpenReadings(vqf, "Waveform Log");
  auto *page = Page<Wave>(vqf);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !RowText(*page, 2, Wave::ColumnReason).isEmpty(); }));
  page->ListViewWave->setCurrentItem(page->ListViewWave->topLevelItem(0));
  ClearOnSelection(
      sim->bank(), kVQFAddress, KelvroVQWriteHook,
      [](const RegisterStore &, quint16 Start, int Count) { return Start <= 0x801F && 0x801F < Start + Count; },
      ClearKelvroVQWaveforms);
  ScriptedDialogs dialogs;
  page->ButtonReadWave->click();
  const QString told =
      "Prompt: The meter no longer holds waveform record 1 (its log was cleared meanwhile): nothing was retrieved.";
  ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().contains(told) && page->ButtonReadWave->isEnabled(); }))
      << dialogs.Messages().join('\n').toStdString();
  // Every sample page the retrieval queued answered, and the count polled after them.
  const QString count = "01,03,80,1E,00,01";
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*vqf).isEmpty(); }));
  ASSERT_TRUE(Answered(count, Received().count(count)));
  EXPECT_EQ(page->LabelWavePointer->text(), "0");
  for (int row = 0; row < 8; ++row)
    for (int column = Wave::ColumnStamp; column < Wave::ColumnCount; ++column)
      EXPECT_EQ(RowText(*page, row, column), "") << row << "," << column;
  EXPECT_FALSE(page->ButtonSaveWave->isEnabled());
  EXPECT_TRUE(page->VxAlarmTrend1->isHidden());
  EXPECT_EQ(dialogs.Messages(), QStringList{told});
}

// What the user is told when the meter stores a selection of Log at
// Register but acknowledges it for another start register (or, with NoReply,
// no reply comes).
QString SelectionNotAcknowledged(const QString &Log, const QString &Register, bool NoReply = false) {
  const QString why = NoReply ? QStringLiteral("no reply came to the write to register %1")
                              : QStringLiteral("the reply to the write to register %1 did not match it");
  return QStringLiteral("Error: The device did not acknowledge the selection of records in %1: %2. Whether the "
                        "device stored it is unknown. Nothing was read after it: the read of %1 stopped there, and "
                        "its records are selected again only when you ask for them again or open its page again.")
      .arg(Log, why.arg(Register));
}

// The event page's selection of the newest ten (records 1191 to 1200)
// stored by the meter but acknowledged for another start register, then
// left without a reply: each time told once, no window read after it, and
// not sent again while the page stays open however often the count is
// polled; opening the page, and Read, send it again; once the link is
// mended, opening the page again lists the records.
TEST_P(KelvroVQRecordPagesE2E, AnEventSelectionNotAcknowledgedIsToldOnceAndNotSentAgainUntilAsked) {
  ASSERT_NO_FATAL_FAILURE(StartVQF(1200));
  const QString selection = "01,10,8C,FE,00,02,04,04,A7,00,0A", window = "01,03,8C,FD,00,53",
                count = "01,03,8C,FD,00,01";
  const struct {
    Fault Link;
    bool NoReply;
  } rounds[] = {{Fault::wrongStart(), false}, {Fault::wrongStart(), false}, {Fault::noReply(), true}};
  ScriptedDialogs dialogs;
  QStringList told;
  TFrameYQF_EventLog *page = nullptr;
  for (const auto &round : rounds) {
    SCOPED_TRACE(told.size());
    sim->bank().clearFaults();
    sim->bank().addFault(round.Link.forSlave(kVQFAddress).forStart(0x8CFE).untilCleared());
    told << SelectionNotAcknowledged("the event log", "0x8CFE", round.NoReply);
    // The page opened, then the user asking again.
    if (!page) {
      OpenReadings(vqf, "Event Log");
      page = Page<TFrameYQF_EventLog>(vqf);
      ASSERT_NE(page, nullptr);
    } else {
      page->ButtonRead->click();
    }
    ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().size() >= told.size(); }));
    // The count polled three times more: no selection again, no window read, no box more.
    ASSERT_TRUE(Answered(count, Received().count(count) + 2));
    EXPECT_EQ(dialogs.Messages(), told);
    EXPECT_EQ(Received().count(selection), told.size());
    EXPECT_EQ(Received().count(window), 0);
    EXPECT_EQ(page->List->RowCount(), 0);
    EXPECT_EQ(page->LabelEventPointer->text(), "1200");
    EXPECT_TRUE(page->ButtonRead->isEnabled());
  }

  sim->bank().clearFaults();
  OpenReadings(vqf, "Waveform Log");
  OpenReadings(vqf, "Event Log");
  page = Page<TFrameYQF_EventLog>(vqf);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitFor([&] { return page->List->RowCount() == 10 && page->List->CellText(9, 0) == "1200"; }));
  EXPECT_EQ(dialogs.Messages(), told);
}

// A waveform retrieval whose record selection (0x801F) the meter stores but
// acknowledges for another start register: told once, neither the header
// nor a sample page read after it, the retrieval over (Retrieve Waveform
// enabled, no samples) and nothing selected again while the page stays open.
TEST_P(KelvroVQRecordPagesE2E, AWaveformRetrievalWhoseSelectionIsNotAcknowledgedStopsThere) {
  ASSERT_NO_FATAL_FAILURE(StartVQF());
  OpenReadings(vqf, "Waveform Log");
  auto *page = Page<Wave>(vqf);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !RowText(*page, 2, Wave::ColumnReason).isEmpty(); }));
  sim->bank().addFault(Fault::wrongStart().forSlave(kVQFAddress).forStart(0x801F).untilCleared());
  page->ListViewWave->setCurrentItem(page->ListViewWave->topLevelItem(0));
  const qsizetype before = Received().size();
  ScriptedDialogs dialogs;
  page->ButtonReadWave->click();
  ASSERT_TRUE(WaitFor([&] { return !dialogs.Messages().isEmpty(); }));
  const QString count = "01,03,80,1E,00,01";
  ASSERT_TRUE(Answered(count, Received().count(count) + 2));
  EXPECT_EQ(dialogs.Messages(), QStringList{SelectionNotAcknowledged("the waveform log", "0x801F")});
  const QStringList since = Received().mid(before);
  EXPECT_EQ(since.filter(QRegularExpression("^01,10,")), QStringList{"01,10,80,1F,00,01,02,00,01"});
  EXPECT_EQ(since.filter(QRegularExpression("^01,03,80,1E,00,12$|^01,03,.*,00,40$")), QStringList())
      << "neither the header nor a sample page";
  EXPECT_TRUE(page->ButtonReadWave->isEnabled());
  EXPECT_TRUE(RowText(*page, 0, Wave::ColumnData).isEmpty()) << "no samples";
  EXPECT_EQ(vqf->WaveBlocksLeft, 0);
}

TEST_P(KelvroVQRecordPagesE2E, TheWaveformPageKeepsItsDesignTextSize) {
  if (Serial()) GTEST_SKIP() << "the text size does not depend on the line";
  ASSERT_NO_FATAL_FAILURE(StartVQF());
  main->SetTextSizeExecute(3);
  OpenReadings(vqf, "Event Log");
  const double design = QApplication::font().pointSizeF();
  ASSERT_NE(Page<TFrameYQF_EventLog>(vqf), nullptr);
  EXPECT_GT(Page<TFrameYQF_EventLog>(vqf)->font().pointSizeF(), design) << "the user's size";
  OpenReadings(vqf, "Waveform Log");
  ASSERT_NE(Page<Wave>(vqf), nullptr);
  EXPECT_DOUBLE_EQ(Page<Wave>(vqf)->font().pointSizeF(), design);
  EXPECT_EQ(Page<Wave>(vqf)->ListViewWave->height(), 162);
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQRecordPagesE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
} // namespace KelvroVQRecordPagesE2ETest
