// The VQ family's max/min, SOE and alarm log pages in the running main
// window against pelora-sim's kelvro-vq and kelvro-vqd, over Modbus TCP and
// over a serial pty: rows filled by their formatters and unchanged by a
// repeated reply, the demand-current rows by firmware, the SOE and alarm
// records with their colours, pointers and module, the two resets reaching
// the meter (and only while polling), each list saved and read back, and the
// alarm log page grabbed to PNG.
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQ_Alarm.h"
#include "families/vq/frmYQ_MaxMin.h"
#include "families/vq/frmYQ_SOE.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"
#include "support/FamilyWindowFixture.h"
#include "support/Openpyxl.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <iostream>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQLogPagesE2ETest {
namespace {

// The addresses open the request strings the tests compare: "01,..." goes to the VQ and "03,..."
// to the VQD.
constexpr uint8_t kVQAddress = 1;
constexpr uint8_t kOldVQDAddress = 3;
const QString kConnection = QStringLiteral("Line");
const QColor kBlue(Qt::blue), kRed(Qt::red), kLime(0x00, 0xFF, 0x00);
// First of the ten status registers, read as "01,03,10,2E,00,0A". The tests overwrite offset 4 to
// move the alarm pointer and offset 5 to move the SOE pointer.
constexpr quint16 kStatus = 0x102E;

// Year and month are fixed at December 2026, the month of the simulator's records. The text comes
// from FormatDeviceDateTime, so the expected cells follow its date layout instead of repeating it.
QString Stamp(int Day, int Hour, int Minute, int Second) {
  return FormatDeviceDateTime(2026, 12, Day, Hour, Minute, Second);
}

// Each test runs against a simulator and a real main window, once per line type. The usual order
// is StartWithTwoMeters, which fills the two window pointers, then PollWith, then OpenReadings; a
// test that checks a disabled button opens its page before polling.
class KelvroVQLogPagesE2E : public TFamilyWindowFixture<TFormKelvroVQForm, TFormKelvroVQ>,
                            public testing::WithParamInterface<TSimLine> {
protected:
  bool Serial() const { return GetParam() == TSimLine::Serial; }

  // A VQ on firmware "2.21" and a VQD whose identity says "1.30".
  void StartWithTwoMeters() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator(
        {{kVQAddress, "kelvro-vq", 8, "Kelvro VQ", "Feeder VQ"},
         {kOldVQDAddress, "kelvro-vqd", 9, "Kelvro VQD", "Feeder VQD"}},
        GetParam(), [](MeterBank &bank) {
          // The text is packed two characters to a register, high byte first, so "CB" becomes
          // 0x4342. Its length must stay even because the loop reads text[i + 1]; these twelve
          // characters fill six registers from 0xF000.
          QList<quint16> identity;
          const QByteArray text("CB-VQ-011.30");
          for (int i = 0; i < text.size(); i += 2) identity << quint16(quint8(text[i]) << 8 | quint8(text[i + 1]));
          bank.write(kOldVQDAddress, Table::HoldingRegisters, 0xF000, identity);
        }));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kConnection, {"Baudrate=9600"}));
    vq = Window(vqVQ);
    oldVqd = Window(vqVQD);
    ASSERT_NE(vq, nullptr);
    ASSERT_NE(oldVqd, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Ui(vq)->CurrentPage && Ui(oldVqd)->CurrentPage; })) << "the first pages open";
  }

  // Polling, with Window in front and its identity read.
  void PollWith(TFormKelvroVQForm *Window) {
    // A non-empty FirmwareVersion shows that the identity reply has been decoded. The tests need
    // it before they look at rows that depend on the firmware.
    StartPolling();
    Activate(Window);
    ASSERT_TRUE(WaitFor([&] { return !Window->FirmwareVersion.isEmpty(); }));
  }

  // Reads the simulator's own registers, so a check made with it proves what the meter holds and
  // not merely what the page shows.
  QList<quint16> Holding(uint8_t Address, quint16 Start, int Count) const {
    return sim->bank().read(Address, Table::HoldingRegisters, Start, Count);
  }

  // The path is scripted before the click because the save asks for it during the click. Any
  // message box raised while saving fails the test, with its text in the output.
  static void Save(TMaxMinList &List, const QString &Path, int Filter) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(Path, Filter);
    List.ButtonSave->click();
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
  }

  TFormKelvroVQForm *vq = nullptr;
  TFormKelvroVQForm *oldVqd = nullptr;
};

// Opens the page while idle, checks one row of each kind once polling has filled it, then proves
// that a repeated reply is silent, that the reset is confirmed and reaches the meter, and that a
// VQD on old firmware neither shows nor requests the demand currents.
TEST_P(KelvroVQLogPagesE2E, MaxMinRowsFillByTheirFormattersAndTheResetClearsTheMeter) {
  StartWithTwoMeters();
  Activate(vq);
  OpenReadings(vq, "Max and Min");
  auto *page = Page<TFrameYQ_MaxMin>(vq);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->ButtonClearMaxMin->isEnabled()) << "not polling";
  EXPECT_TRUE(page->ButtonSave->isEnabled());
  ASSERT_NO_FATAL_FAILURE(PollWith(vq));
  ASSERT_TRUE(WaitFor([&] { return page->ButtonClearMaxMin->isEnabled(); }));
  // Row 24 is the last one before the demand currents and row 27 the last of those, so both parts
  // of the table have been filled when this passes.
  ASSERT_TRUE(WaitFor([&] { return !page->CellText(24, 3).isEmpty() && !page->CellText(27, 1).isEmpty(); }));

  // PT 400/400 V, CT 100/5 A.
  struct Row {
    int Index;
    QString Channel, Maximum, MaximumStamp, Minimum;
  };
  // For rows below 25 the expected hour is the row index modulo 24: row 17 is stamped 17:15:30 and
  // row 24 wraps round to 00:15:30. The demand row has its own stamp on the 13th and a dash for
  // its minimum, as it has only a maximum to show.
  for (const Row &row : {Row{0, "Volts AN", "245.0 V", Stamp(14, 0, 15, 30), "220.0 V"},
                         Row{6, "I A", "52.00 A", Stamp(14, 6, 15, 30), "2.000 A"},
                         Row{12, "Pwr Factor Total", "0.999", Stamp(14, 12, 15, 30), "0.850"},
                         Row{13, "Frequency", "50.10 Hz", Stamp(14, 13, 15, 30), "49.90 Hz"},
                         Row{17, "Unbalance V", "1.5 %", Stamp(14, 17, 15, 30), "0.2 %"},
                         Row{24, "THD I C", "8.40 %", Stamp(14, 0, 15, 30), "3.20 %"},
                         Row{25, "I A (Demand)", "51.00 A", Stamp(13, 8, 15, 30), " --"}}) {
    SCOPED_TRACE(row.Index);
    EXPECT_EQ(page->CellText(row.Index, 0), row.Channel);
    EXPECT_EQ(page->CellText(row.Index, 1), row.Maximum);
    EXPECT_EQ(page->CellText(row.Index, 2), row.MaximumStamp);
    EXPECT_EQ(page->CellText(row.Index, 3), row.Minimum);
    EXPECT_EQ(page->List->CellColor(row.Index, 3), kBlue);
  }

  // A repeated reply changes no cell: two more turns of the five reads.
  const QString maximaRead = "01,03,41,36,00,5B";
  // Watching the model catches a cell that is rewritten with the same text as well as one that
  // changes, which comparing texts would miss.
  QSignalSpy changes(page->ListViewMaxMin->model(), &QAbstractItemModel::dataChanged);
  // The count is taken first and two more requests are awaited, so the poll has come round again
  // after a repeated request before the spy is read.
  const qsizetype before = Received().count(maximaRead);
  ASSERT_TRUE(WaitFor([&] { return Received().count(maximaRead) >= before + 2; }));
  EXPECT_EQ(changes.count(), 0);

  // "No" queues nothing; "Yes" clears the meter's records, which the page then shows.
  {
    ScriptedDialogs dialogs;
    RefuseThenConfirm(dialogs);
    // The queue is copied just before the click and compared as a whole afterwards, so a request
    // added by mistake anywhere in it would show.
    const QStringList queued = QueuedRequests(*vq);
    page->ButtonClearMaxMin->click();
    EXPECT_EQ(QueuedRequests(*vq), queued);
    page->ButtonClearMaxMin->click();
    EXPECT_EQ(dialogs.Messages(),
              QStringList(2, "Confirm: Are you sure you want to reset maximum and minimum registers?"));
    // Function 10 hex writes one register (two bytes) at 0x1010 with the value 0x000A, and it
    // joins the end of the queue.
    EXPECT_EQ(QueuedRequests(*vq), queued + QStringList{"01,10,10,10,00,01,02,00,0A"});
  }
  // Row 0 and row 25 are both awaited because the single command has to clear the ordinary maxima
  // and the demand maxima alike.
  ASSERT_TRUE(WaitFor([&] { return page->CellText(0, 1) == "0.0 V" && page->CellText(25, 1) == "0.000 A"; }));
  EXPECT_EQ(Holding(kVQAddress, 0x4136, 1), QList<quint16>{0});
  EXPECT_EQ(Holding(kVQAddress, 0x1010, 1), QList<quint16>{0}) << "the command register reads 0 once done";

  // Below firmware "1.40" the demand-current rows have no caption and stay blank.
  Activate(oldVqd);
  // The version is awaited before the page is opened, since it decides whether rows 25 to 27 are
  // used at all.
  ASSERT_TRUE(WaitFor([&] { return oldVqd->FirmwareVersion == "1.30"; }));
  OpenReadings(oldVqd, "Max and Min");
  auto *old = Page<TFrameYQ_MaxMin>(oldVqd);
  ASSERT_NE(old, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !old->CellText(24, 3).isEmpty(); }));
  const QString oldMaximaRead = QStringLiteral("03,03,41,36,00,5B");
  const qsizetype oldBefore = Received().count(oldMaximaRead);
  // One more maxima request after the table has filled means the page's reads have started over. A
  // demand read belonging to the page would have been sent by then, which gives the absence check
  // below its force.
  ASSERT_TRUE(WaitFor([&] { return Received().count(oldMaximaRead) > oldBefore; }));
  for (int row = 25; row < 28; ++row)
    for (int column = 0; column < 5; ++column) EXPECT_EQ(old->CellText(row, column), "") << row << "," << column;
  EXPECT_FALSE(Received().contains("03,03,46,06,00,15"));

  StopPolling();
  // The VQD's window was in front, so the VQ's is brought back before its button is checked.
  Activate(vq);
  EXPECT_FALSE(page->ButtonClearMaxMin->isEnabled());
}

// Compares sampled records with the simulator's formula, then changes the pointer and the module
// code in the meter to see the labels follow, and finally saves the list as CSV.
TEST_P(KelvroVQLogPagesE2E, SoeRecordsShowTheInputsPointerAndModule) {
  StartWithTwoMeters();
  ASSERT_NO_FATAL_FAILURE(PollWith(vq));
  OpenReadings(vq, "SOE Log");
  auto *page = Page<TFrameYQ_SOE>(vq);
  ASSERT_NE(page, nullptr);
  // The module name, the last of the twenty records and the pointer are awaited together, so the
  // checks below do not depend on which reply arrives first.
  ASSERT_TRUE(WaitFor([&] {
    return page->LabelSOEModule->text() == "ZEM-DQ1A" && !page->CellText(19, 1).isEmpty() &&
           page->LabelSOEPointer->text() == "12";
  }));
  // Record r: 2026-12-14 (8 + r / 4):(2 r):05, r x 37 ms; odd records DI 1 on, even ones DI 2 and DI 6.
  for (const int r : {0, 1, 10, 19}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(page->CellText(r, 0), QString::number(r + 1));
    // Record 10, for example, is stamped 10:20:05 with 370 ms, and record 19 is stamped 12:38:05
    // with 703 ms.
    EXPECT_EQ(page->CellText(r, 1), Stamp(14, 8 + r / 4, 2 * r, 5));
    EXPECT_EQ(page->CellText(r, 2), QString::number(r * 37));
    const QStringList states = r % 2 ? QStringList{"ON", "OFF", "OFF", "OFF", "OFF", "OFF"}
                                     : QStringList{"OFF", "ON", "OFF", "OFF", "OFF", "ON"};
    for (int input = 0; input < 6; ++input) {
      EXPECT_EQ(page->CellText(r, 3 + input), states[input]) << input;
      // The colour follows the state: red for an input that is on, lime for one that is off.
      EXPECT_EQ(page->List->CellColor(r, 3 + input), states[input] == "ON" ? kRed : kLime) << input;
    }
    EXPECT_EQ(page->List->CellColor(r, 1), kBlue);
    EXPECT_EQ(page->List->CellColor(r, 2), kBlue);
  }
  // A pointer of 0 is the last record; a module code past the six is unknown.
  sim->bank().write(kVQAddress, Table::HoldingRegisters, kStatus + 5, {0});
  sim->bank().write(kVQAddress, Table::HoldingRegisters, 0x43E9 + 80, {7});
  // Both labels change without any action on the page, so the values must have come in with a
  // later poll.
  ASSERT_TRUE(WaitFor([&] { return page->LabelSOEPointer->text() == "20" && page->LabelSOEModule->text() == "??"; }));

  // Saved to a name ending in ".CSV": comma-separated, whatever the filter.
  const QString csv = QDir(TestDir()).filePath("soe.CSV");
  Save(*page->List, csv, 1);
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The empty piece after the last line break is dropped, leaving the header and twenty records,
  // 21 lines.
  const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[0], "No.,Time Stamp,ms,DI 1,DI 2,DI 3,DI 4,DI 5,DI 6");
  EXPECT_EQ(lines[2], "2," + Stamp(14, 8, 2, 5) + ",37,ON,OFF,OFF,OFF,OFF,OFF");
}

// Checks the records and status labels, takes the screenshot, resets the flags, moves the pointer
// to zero and saves a workbook. The reset has to come after the "Yes" and red label checks,
// because it turns them to "No" and blue.
TEST_P(KelvroVQLogPagesE2E, AlarmRecordsShowStatusRuleAndTheResetQueuesTheWriteThenTheStatusRead) {
  StartWithTwoMeters();
  Activate(vq);
  OpenReadings(vq, "Alarm Log");
  auto *page = Page<TFrameYQ_Alarm>(vq);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->ButtonClearAlarmFlag->isEnabled()) << "not polling";
  ASSERT_NO_FATAL_FAILURE(PollWith(vq));
  ASSERT_TRUE(WaitFor([&] {
    return page->ButtonClearAlarmFlag->isEnabled() && page->LabelNewAlarm->text() == "Yes" &&
           !page->CellText(15, 1).isEmpty();
  }));
  EXPECT_EQ(page->LabelAlarmPointer->text(), "3");
  EXPECT_EQ(page->LabelNewAlarm->palette().color(QPalette::WindowText), kRed);
  struct Row {
    int Index;
    QString Channel, Value, Status, Rule, Milliseconds;
  };
  // The unit and decimals of the value follow the channel. Row 5 has no channel or value, yet it
  // must still show its stamp, status and rule.
  for (const Row &row : {Row{0, "Volts AN", "251.2 V", "Out", "1", "120"}, Row{1, "Volts AN", "230.0 V", "In", "1", "340"},
                         Row{2, "Frequency", "49.50 Hz", "AND Out", "5", "560"},
                         Row{3, "Dmd I A", "51.00 A", "Out", "2", "780"}, Row{5, "", "", "Out", "3", "5"}}) {
    SCOPED_TRACE(row.Index);
    EXPECT_EQ(page->CellText(row.Index, 1), Stamp(13, 9 + row.Index, 20, 10));
    EXPECT_EQ(page->CellText(row.Index, 2), row.Milliseconds);
    EXPECT_EQ(page->CellText(row.Index, 3), row.Channel);
    EXPECT_EQ(page->CellText(row.Index, 4), row.Value);
    EXPECT_EQ(page->CellText(row.Index, 5), row.Status);
    EXPECT_EQ(page->CellText(row.Index, 6), row.Rule);
    // A match on "Out" also covers "AND Out", so row 2 is expected in red.
    EXPECT_EQ(page->List->CellColor(row.Index, 5), row.Status.contains("Out") ? kRed : kLime);
    EXPECT_EQ(page->List->CellColor(row.Index, 4), kBlue);
  }
  EXPECT_EQ(page->CellText(8, 5), "In") << "the second block from row 8";

  // The picture is taken on the TCP run only; both runs would write the same file name.
  if (!Serial()) {
    QTest::qWait(100);
    const QString path = ScreenshotPath("kelvro-vq-alarm-log.png");
    Sub(vq)->showMaximized();
    // Gives the event loop time to lay out and paint the maximised page before the window is
    // grabbed.
    QTest::qWait(100);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
  }

  // The reset: the 16 flags written, then the status read, nothing between.
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    const QStringList queued = QueuedRequests(*vq);
    page->ButtonClearAlarmFlag->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to reset all Alarm Log flags?"});
    // The write covers 16 registers from 0x101E, which is 0x20 or 32 data bytes, all zero. The
    // read behind it fetches the ten status registers, so the "new alarm" label is refreshed by
    // the meter's answer.
    const QStringList reset{"01,10,10,1E,00,10,20" + QString(",00").repeated(32), "01,03,10,2E,00,0A"};
    EXPECT_EQ(QueuedRequests(*vq), queued + reset);
  }
  ASSERT_TRUE(WaitFor([&] { return page->LabelNewAlarm->text() == "No"; }));
  EXPECT_EQ(page->LabelNewAlarm->palette().color(QPalette::WindowText), kBlue);
  EXPECT_EQ(Holding(kVQAddress, 0x101E, 16), QList<quint16>(16, 0));
  // As on the SOE page, a pointer of 0 stands for the last record, here 16.
  sim->bank().write(kVQAddress, Table::HoldingRegisters, kStatus + 4, {0});
  ASSERT_TRUE(WaitFor([&] { return page->LabelAlarmPointer->text() == "16"; }));

  // Saved as a workbook by the chosen filter, read back by openpyxl.
  const QString workbook = QDir(TestDir()).filePath("alarm-log");
  // The path has no extension; filter 3 makes the save add ".xlsx", which is the name read back
  // next.
  Save(*page->List, workbook, 3);
  const OpenpyxlBook book = ReadWithOpenpyxl(workbook + ".xlsx");
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  ASSERT_FALSE(book.Sheets.isEmpty());
  // Cells are keyed by row and column, both counted from 1, with the header in row 1. The record
  // at index r is therefore in row r + 2: row 4 holds index 2, row 7 index 5 and row 17 the last
  // of the sixteen.
  const auto &cells = book.Sheets[0].Cells;
  EXPECT_EQ(cells.value({1, 4}).Value.toString(), "Alarm Channel");
  EXPECT_EQ(cells.value({1, 7}).Value.toString(), "Limit ID");
  EXPECT_EQ(cells.value({4, 1}).Value.toString(), "3");
  EXPECT_EQ(cells.value({4, 4}).Value.toString(), "Frequency");
  EXPECT_EQ(cells.value({4, 5}).Value.toString(), "49.50 Hz");
  EXPECT_EQ(cells.value({4, 6}).Value.toString(), "AND Out");
  EXPECT_EQ(cells.value({4, 7}).Value.toString(), "5");
  EXPECT_EQ(cells.value({17, 1}).Value.toString(), "16");
  EXPECT_FALSE(cells.contains({7, 4})) << "an item past the table has no channel";
  StopPolling();
  EXPECT_FALSE(page->ButtonClearAlarmFlag->isEnabled());
}

// Each test is run twice, and the returned word ends its name so that a failure tells which line
// it came from.
INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQLogPagesE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
} // namespace KelvroVQLogPagesE2ETest
