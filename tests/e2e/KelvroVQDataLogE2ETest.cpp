// The data log page of a Kelvro VQD in the running main window against
// pelora-sim's kelvro-vqd, over Modbus TCP and over a serial pty: the three
// logs' status, the records of log 1 read in the three modes with their
// values in the grid, No to the read question queuing nothing, Stop asked
// and refused and then confirmed mid-read of a log of 60,000 records (whose
// grid never grows past its plan), the grid saved as text, CSV and a
// workbook (read back by openpyxl, its numbers numbers), a log erased while
// it is read ending the read with the records received, a read whose
// selection is not acknowledged stopping there with one box, and a window
// status of 0xAA shown for every log and refusing a read.
#include "core/MeterBank.h"
#include "core/ProfileKelvroVQ.h"
#include "core/ProfileKelvroVQParts.h"
#include "core/RegisterStore.h"
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQD_DataLog.h"
#include "families/vq/frmYQD_DataLogSettings.h"
#include "platform/SysUtils.h"
#include "support/ClearOnSelection.h"
#include "support/FamilyWindowFixture.h"
#include "support/Openpyxl.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QListWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

#include <iostream>

namespace KelvroVQDataLogE2ETest {
namespace {

constexpr uint8_t kVQDAddress = 1;
const QString kLine = QStringLiteral("DataLogs");

// The simulator's log 1: Volts AN (a float, 220 V and a tenth per record
// modulo 100) and THD Volts AN/AB ((7 n + 0x405A) mod 1000 hundredths of a
// percent), a record every 15 minutes from 2026-01-01 00:00:00; 18-byte
// records, 13 to a window.
QString Volts(int n) { return QString::number(220 + (n % 100) / 10.0, 'f', 2) + " V"; }
QString Thd(int n) { return QString::number(((7 * n + 0x405A) % 1000) / 100.0, 'f', 2) + " %"; }
QString Stamp(int n) {
  const QDateTime t = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(qint64(n) * 15 * 60);
  return FormatDeviceDateTime(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                              t.time().minute(), 0);
}

class KelvroVQDataLogE2E : public TFamilyWindowFixture<TFormKelvroVQForm, TFormKelvroVQ>,
                           public testing::WithParamInterface<TSimLine> {
protected:
  bool Serial() const { return GetParam() == TSimLine::Serial; }

  // More changes the meter's registers before anything reads them.
  void StartVQD(bool OpenDataLog = true, const std::function<void(RegisterStore &)> &More = {}) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kVQDAddress, "kelvro-vqd", 9, "Kelvro VQD", "Feeder VQD"}}, GetParam(),
                                           [&More](MeterBank &bank) {
                                             bank.withStore(kVQDAddress, [&More](RegisterStore &store) {
                                               SetKelvroVQDataLogRecords(store, 2, 60000, 60000);
                                               if (More) More(store);
                                             });
                                           }));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kLine, {"Baudrate=9600"}));
    vqd = Window(vqVQD);
    ASSERT_NE(vqd, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Ui(vqd)->CurrentPage != nullptr; }));
    StartPolling();
    Activate(vqd);
    ASSERT_TRUE(WaitFor([&] { return !vqd->FirmwareVersion.isEmpty(); }));
    if (!OpenDataLog) return;
    OpenReadings(vqd, "Data Log");
    page = Page<TFrameYQD_DataLog>(vqd);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] {
      return page->LabelUsedRecord[0]->text() == "120" && page->LabelUsedRecord[2]->text() == "60000" &&
             page->ButtonReadAll->isEnabled();
    }));
  }

  QString Cell(int Row, int Column) const { return page->Grid->Grid().value(Row).value(Column); }

  // Read All in Mode of Log from Start, answered Yes; waits for the read's end.
  void Read(int Log, TDataLogReadMode Mode, const QString &Start, int LastRow) {
    page->ComboDataLog->setCurrentIndex(Log);
    page->ComboDataCount->setCurrentIndex(int(Mode));
    page->EditStartRecord->setText(Start);
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    page->ButtonReadAll->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to read the Data Log?"});
    ASSERT_TRUE(WaitFor([&] { return !Cell(LastRow, 0).isEmpty() && page->ButtonReadAll->isEnabled(); }))
        << "last row " << Cell(LastRow, 0).toStdString();
  }

  void ExpectRecord(int Row, int Record) const {
    EXPECT_EQ(Cell(Row, 0), QString::number(Record)) << "row " << Row;
    EXPECT_EQ(Cell(Row, 1), Stamp(Record)) << "row " << Row;
    EXPECT_EQ(Cell(Row, 2), Volts(Record)) << "row " << Row;
    EXPECT_EQ(Cell(Row, 3), Thd(Record)) << "row " << Row;
  }

  void Screenshot(const QString &Name) {
    if (Serial()) return;
    Sub(vqd)->showMaximized();
    QTest::qWait(200);
    const QString path = ScreenshotPath(Name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
  }

  TFormKelvroVQForm *vqd = nullptr;
  TFrameYQD_DataLog *page = nullptr;
};

TEST_P(KelvroVQDataLogE2E, Log1IsReadInEachModeAndSaved) {
  ASSERT_NO_FATAL_FAILURE(StartVQD());
  EXPECT_EQ(page->LabelMaxRecords[0]->text(), "10000");
  EXPECT_EQ(page->LabelRecordSize[0]->text(), "18");
  EXPECT_EQ(page->LabelFirstRecord[0]->text(), Stamp(0));
  EXPECT_EQ(page->LabelLastRecord[0]->text(), Stamp(119));
  EXPECT_EQ(page->LabelWindowStatus[1]->text(), "Normal");

  // No to the question queues nothing and changes nothing.
  {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::No);
    const QStringList queued = QueuedRequests(*vqd);
    page->ButtonReadAll->click();
    EXPECT_EQ(QueuedRequests(*vqd), queued);
    EXPECT_TRUE(page->ButtonReadAll->isEnabled());
    EXPECT_FALSE(page->ButtonStopReading->isEnabled());
  }

  // The newest 50 of 120: records 70 to 119 in rows 1 to 50.
  ASSERT_NO_FATAL_FAILURE(Read(0, TDataLogReadMode::Newest50, "1", 50));
  EXPECT_EQ(page->Grid->rowCount(), 51);
  EXPECT_EQ(page->Grid->Grid()[0], (QStringList{"No.", "Time Stamp", "Volts AN", "THD Volts AN/AB"}));
  EXPECT_EQ(page->LabelRecords->text(), "Data Log 1 ");
  for (const int row : {1, 13, 14, 50}) ExpectRecord(row, 69 + row);
  ASSERT_NO_FATAL_FAILURE(Screenshot("kelvro-vqd-data-log.png"));

  // Saved as text, CSV and a workbook: units gone from the values.
  const QString base = QDir(TestDir()).filePath("log1");
  for (const int filter : {1, 2, 3}) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(base, filter);
    page->ButtonSave->click();
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
  }
  const QString volts70 = Volts(70).chopped(2), thd70 = Thd(70).chopped(2);
  for (const QString &extension : {QStringLiteral(".txt"), QStringLiteral(".csv")}) {
    SCOPED_TRACE(extension.toStdString());
    const QString separator = extension == ".txt" ? "\t" : ",";
    QFile file(base + extension);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[0], QStringList({"No.", "Time Stamp", "Volts AN", "THD Volts AN/AB"}).join(separator));
    EXPECT_EQ(lines[1], QStringList({"70", Stamp(70), volts70, thd70}).join(separator));
  }
  const OpenpyxlBook book = ReadWithOpenpyxl(base + ".xlsx");
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  const auto &cells = book.Sheets[0].Cells;
  EXPECT_EQ(cells.value({1, 3}).Value.toString(), "Volts AN");
  EXPECT_EQ(cells.value({2, 2}).Value.toString(), Stamp(70));
  // The record numbers and the values are numbers, the values shown with the grid's decimals.
  for (const auto &[row, column] : {std::pair{2, 1}, std::pair{2, 3}, std::pair{51, 1}})
    EXPECT_EQ(cells.value({row, column}).Type, "number") << row << "," << column;
  EXPECT_EQ(cells.value({2, 1}).Value.toDouble(), 70);
  EXPECT_DOUBLE_EQ(cells.value({2, 3}).Value.toDouble(), volts70.toDouble());
  EXPECT_EQ(cells.value({2, 3}).Format, "0.00");
  EXPECT_EQ(cells.value({51, 1}).Value.toDouble(), 119);

  // One window from record 115: the last six records.
  ASSERT_NO_FATAL_FAILURE(Read(0, TDataLogReadMode::OneWindow, "115", 6));
  EXPECT_EQ(page->Grid->rowCount(), 7);
  for (const int row : {1, 6}) ExpectRecord(row, 113 + row);

  // 1000 records from record 6: records 5 to 119 in rows 1 to 115, the last window partial.
  ASSERT_NO_FATAL_FAILURE(Read(0, TDataLogReadMode::Records1000, "6", 115));
  EXPECT_EQ(page->Grid->rowCount(), 116);
  for (const int row : {1, 13, 14, 104, 105, 115}) ExpectRecord(row, 4 + row);
  EXPECT_FALSE(page->ButtonStopReading->isEnabled());

  // A start record the log does not hold is refused before anything is asked.
  {
    ScriptedDialogs dialogs;
    page->EditStartRecord->setText("121");
    const QStringList queued = QueuedRequests(*vqd);
    page->ButtonReadAll->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Start Record Num must be a whole number from 1 to 120."});
    EXPECT_EQ(QueuedRequests(*vqd), queued);
    EXPECT_TRUE(page->ButtonReadAll->isEnabled());
  }
}

// The grid writes an analog output's value in the unit of the output's
// type, which the module block gives: the data log page reads it when it
// opens, so no other page need have read it first.
TEST_P(KelvroVQDataLogE2E, AnAnalogOutputShowsInItsUnitWithOnlyTheDataLogPageOpened) {
  if (Serial()) GTEST_SKIP() << "the page's reads: one line is enough";
  ASSERT_NO_FATAL_FAILURE(StartVQD(true, [](RegisterStore &store) {
    // Log 2 records AO 21 (two registers); AO 21 is a 0-5 V output (type 2).
    store.write(Table::HoldingRegisters, 0x11C0, {0x0203, 60});
    store.write(Table::HoldingRegisters, 0x11C2, {0x4389, 0x438A});
    store.write(Table::HoldingRegisters, 0x11C0 + 0x77, {0x0200});
    store.write(Table::HoldingRegisters, 0x109E + 11, {2});
  }));
  EXPECT_EQ(vqd->ModuleAnalogTypes[0], 2);
  ASSERT_NO_FATAL_FAILURE(Read(1, TDataLogReadMode::Newest50, "1", 30));
  EXPECT_EQ(page->Grid->Grid()[0].value(2), "AO 211 Value");
  EXPECT_TRUE(Cell(1, 2).endsWith(" V")) << Cell(1, 2).toStdString();
}

TEST_P(KelvroVQDataLogE2E, ALongReadIsStoppedAndItsGridKeepsToThePlan) {
  ASSERT_NO_FATAL_FAILURE(StartVQD());
  page->ComboDataLog->setCurrentIndex(2);
  page->ComboDataCount->setCurrentIndex(int(TDataLogReadMode::Records1000));
  page->EditStartRecord->setText("1");
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  page->ButtonReadAll->click();
  EXPECT_EQ(page->Grid->rowCount(), 1001);
  // Log 3 logs Pos. Sequence Ua_R: 14-byte records, 17 to a window.
  ASSERT_TRUE(WaitFor([&] { return !Cell(3 * 17, 0).isEmpty(); }));
  EXPECT_EQ(Cell(1, 2), QString::number(((0x4294) % 1000) / 10.0, 'f', 1));
  EXPECT_EQ(Cell(18, 0), "17");

  // No keeps reading; Yes stops it after the replies already asked for.
  dialogs.Answer(TMsgResult::No);
  page->ButtonStopReading->click();
  EXPECT_TRUE(page->ButtonStopReading->isEnabled());
  const int before = int(std::count_if(page->Grid->Grid().begin(), page->Grid->Grid().end(),
                                       [](const QStringList &Row) { return !Row.value(0).isEmpty(); }));
  ASSERT_TRUE(WaitFor([&] { return Cell(before + 17, 0) != ""; }));
  dialogs.Answer(TMsgResult::Yes);
  page->ButtonStopReading->click();
  EXPECT_EQ(dialogs.Messages().last(), "Confirm: Are you sure you want to stop reading Data Logs?");
  EXPECT_FALSE(page->ButtonStopReading->isEnabled());
  EXPECT_TRUE(page->ButtonReadAll->isEnabled());
  const auto filled = [&] {
    return std::count_if(page->Grid->Grid().begin(), page->Grid->Grid().end(),
                         [](const QStringList &Row) { return !Row.value(0).isEmpty(); });
  };
  QTest::qWait(1500);
  const auto stopped = filled();
  QTest::qWait(1500);
  EXPECT_EQ(filled(), stopped);
  EXPECT_LT(stopped, 1001);
  EXPECT_EQ(page->Grid->rowCount(), 1001);
}

// Log 1 erased as a read of it from record 1 selects its second window
// (record 13): the read ends with the first window's records, says so, and
// asks for no window after it; the erased window fills no row.
TEST_P(KelvroVQDataLogE2E, ALogErasedWhileReadEndsTheReadWithTheRecordsReceived) {
  ASSERT_NO_FATAL_FAILURE(StartVQD());
  ClearOnSelection(
      sim->bank(), kVQDAddress, KelvroVQWriteHook,
      [](const RegisterStore &Store, quint16 Start, int Count) {
        return Start == 0x6002 && Count == 2 && Store.read(Table::HoldingRegisters, 0x6002, 2) == QList<quint16>{0, 13};
      },
      [](RegisterStore &Store) { SetKelvroVQDataLogRecords(Store, 0, 10000, 0); });
  page->ComboDataLog->setCurrentIndex(0);
  page->ComboDataCount->setCurrentIndex(int(TDataLogReadMode::Records1000));
  page->EditStartRecord->setText("1");
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  page->ButtonReadAll->click();
  const QString told = "Prompt: The meter's Data Log 1 holds fewer records than when the read began (it was "
                       "cleared meanwhile): the read ended with the 13 records received.";
  ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().contains(told) && page->ButtonReadAll->isEnabled(); }))
      << dialogs.Messages().join('\n').toStdString();
  EXPECT_FALSE(page->ButtonStopReading->isEnabled());
  EXPECT_TRUE(page->ComboDataLog->isEnabled() && page->ComboDataCount->isEnabled());
  for (const int row : {1, 13}) ExpectRecord(row, row - 1);
  EXPECT_EQ(page->Grid->FilledRows(), 13) << "the erased window fills no row";
  EXPECT_FALSE(Received().contains("01,10,60,02,00,02,04,00,00,00,1A")) << "no window after the erased one";
  EXPECT_EQ(page->LabelUsedRecord[0]->text(), "0");
}

// Read All whose first selection (0x6000) the meter stores but acknowledges
// for another start register: one box, nothing of the read after it (no
// window selected at 0x6002, no window read), the page idle again while it
// keeps polling the logs' status; asked again through a mended link, the
// read goes through.
TEST_P(KelvroVQDataLogE2E, AReadWhoseSelectionIsNotAcknowledgedStopsThereWithOneBox) {
  ASSERT_NO_FATAL_FAILURE(StartVQD());
  sim->bank().addFault(Fault::wrongStart().forSlave(kVQDAddress).forStart(0x6000).untilCleared());
  page->ComboDataLog->setCurrentIndex(0);
  page->ComboDataCount->setCurrentIndex(int(TDataLogReadMode::Newest50));
  const qsizetype before = Received().size();
  {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    page->ButtonReadAll->click();
    const QString told =
        "Error: The device did not acknowledge the selection of records in Data Log 1: the reply to the write to "
        "register 0x6000 did not match it. Whether the device stored it is unknown. Nothing was read after it: the "
        "read of Data Log 1 stopped there, and its records are selected again only when you ask for them again or "
        "open its page again.";
    ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().size() >= 2; }));
    // The status of the logs read three times more: nothing more of the read, nor another box.
    const QString status = "01,03,61,00,00,0C";
    ASSERT_TRUE(Answered(status, Received().count(status) + 2));
    EXPECT_EQ(dialogs.Messages(), (QStringList{"Confirm: Are you sure you want to read the Data Log?", told}));
  }
  const QStringList since = Received().mid(before);
  const QStringList writes = since.filter(QRegularExpression("^01,10,"));
  ASSERT_EQ(writes.size(), 1) << since.join(' ').toStdString();
  EXPECT_TRUE(writes[0].startsWith("01,10,60,00,")) << writes[0].toStdString();
  EXPECT_FALSE(since.contains("01,03,60,00,00,7C")) << "no window read after the selection";
  EXPECT_TRUE(page->ButtonReadAll->isEnabled());
  EXPECT_FALSE(page->ButtonStopReading->isEnabled());
  EXPECT_EQ(page->Grid->FilledRows(), 0);

  sim->bank().clearFaults();
  ASSERT_NO_FATAL_FAILURE(Read(0, TDataLogReadMode::Newest50, "1", 50));
  for (const int row : {1, 50}) ExpectRecord(row, 69 + row);
}

TEST_P(KelvroVQDataLogE2E, AnErasingMemoryIsShownForEveryLogAndRefusesARead) {
  ASSERT_NO_FATAL_FAILURE(StartVQD());
  sim->bank().write(kVQDAddress, Table::HoldingRegisters, 0x6001, {0x00AA});
  ASSERT_TRUE(WaitFor([&] {
    return page->LabelWindowStatus[0]->text() == "Memory is being erased" &&
           page->LabelWindowStatus[1]->text() == "Memory is being erased" &&
           page->LabelWindowStatus[2]->text() == "Memory is being erased";
  }));
  EXPECT_TRUE(page->ButtonReadAll->isEnabled());
  ScriptedDialogs dialogs;
  const QStringList queued = QueuedRequests(*vqd);
  page->ButtonReadAll->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Memory is being erased, please wait and try later."});
  EXPECT_EQ(QueuedRequests(*vqd), queued);
}

// Selects the items Names of catalogue group Group on Page and adds them.
void AddItems(TFrameYQD_DataLogSettings &Page, int Group, const QStringList &Names) {
  Page.ComboDataType->setCurrentIndex(Group);
  Page.ListDataLog->clearSelection();
  for (const QString &name : Names) {
    const auto found = Page.ListDataLog->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    found.first()->setSelected(true);
  }
  Page.ButtonAdd->click();
}

QStringList Entries(const QListWidget &List) {
  QStringList entries;
  for (int i = 0; i < List.count(); ++i) entries << List.item(i)->text();
  return entries;
}

TEST_P(KelvroVQDataLogE2E, Log1IsSetUpOnItsPageAndReadBack) {
  ASSERT_NO_FATAL_FAILURE(StartVQD(false));
  OpenSettings(vqd, "Data Log 1");
  auto *setup = Page<TFrameYQD_DataLogSettings>(vqd);
  ASSERT_NE(setup, nullptr);
  ASSERT_TRUE(WaitFor([&] { return setup->ListDataLogSet->count() == 2 && setup->EditBytesUsed->text() == "6"; }));
  EXPECT_EQ(Entries(*setup->ListDataLogSet), (QStringList{"4002: Volts AN", "405A: THD Volts AN/AB"}));
  EXPECT_EQ(setup->EditRegisters->text(), "3");
  EXPECT_EQ(setup->EditSectors->text(), "5");
  EXPECT_EQ(setup->TrackBar->value(), 5);
  EXPECT_EQ(setup->EditInterval->value(), 15);
  EXPECT_TRUE(setup->RadioButtonEnable->isChecked());
  EXPECT_EQ(setup->DatePickerStartTime->date(), QDate(2026, 1, 1));

  // Clear All, then Frequency and Volts AN: 4 registers, 8 bytes, 220 left; again adds nothing.
  setup->ButtonClearAll->click();
  EXPECT_EQ(setup->EditRegisters->text(), "0");
  EXPECT_EQ(setup->EditBytesRemaining->text(), "228");
  AddItems(*setup, 0, {"Frequency", "Volts AN"});
  EXPECT_EQ(setup->EditRegisters->text(), "4");
  EXPECT_EQ(setup->EditBytesUsed->text(), "8");
  EXPECT_EQ(setup->EditBytesRemaining->text(), "220");
  AddItems(*setup, 0, {"Frequency"});
  EXPECT_EQ(setup->ListDataLogSet->count(), 2);
  EXPECT_EQ(setup->EditRegisters->text(), "4");

  // A DI Counter entry takes two registers, and gives them back.
  setup->ComboDataType->setCurrentIndex(12);
  AddItems(*setup, 12, {setup->ListDataLog->item(0)->text()});
  EXPECT_EQ(setup->EditRegisters->text(), "6");
  setup->ListDataLogSet->clearSelection();
  setup->ListDataLogSet->item(2)->setSelected(true);
  setup->ButtonRemove->click();
  EXPECT_EQ(setup->EditRegisters->text(), "4");
  EXPECT_EQ(setup->ListDataLogSet->count(), 2);

  // The sectors: 12 of them.
  setup->TrackBar->setValue(12);
  EXPECT_EQ(setup->EditSectors->text(), "12") << "the selection runs from the floor to the slider";
  ASSERT_NO_FATAL_FAILURE(Screenshot("kelvro-vqd-data-log-setup.png"));

  // No to the erase notice (its default) writes nothing; Yes writes the set-up, read back.
  {
    ScriptedDialogs dialogs;
    const QStringList queued = QueuedRequests(*vqd);
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    dialogs.Answer(TMsgResult::No);
    setup->ButtonUpdate->click();
    ASSERT_FALSE(dialogs.Shown.isEmpty());
    const auto &notice = dialogs.Shown.last();
    EXPECT_EQ(notice.Text, "Notice: Data Log 1, 2 and 3 will be erased!");
    EXPECT_EQ(notice.Caption, "Confirm");
    EXPECT_EQ(notice.Icon, TMsgIcon::Warning);
    EXPECT_EQ(notice.DefaultButton, TMsgResult::No);
    EXPECT_EQ(QueuedRequests(*vqd), queued);
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    dialogs.Answer(TMsgResult::Yes);
    setup->ButtonUpdate->click();
  }
  ASSERT_TRUE(WaitFor([&] {
    const QList<quint16> list = sim->bank().read(kVQDAddress, Table::HoldingRegisters, 0x1102, 5);
    return list == QList<quint16>{0x4000, 0x4001, 0x4002, 0x4003, 0};
  }));
  EXPECT_EQ(sim->bank().read(kVQDAddress, Table::HoldingRegisters, 0x1100, 1), QList<quint16>{0x040C});
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*vqd).isEmpty(); }));
  QTest::qWait(300);
  EXPECT_EQ(Entries(*setup->ListDataLogSet), (QStringList{"4000: Frequency", "4002: Volts AN"}));
  EXPECT_EQ(setup->EditRegisters->text(), "4");
  EXPECT_EQ(setup->EditSectors->text(), "12");
}

TEST_P(KelvroVQDataLogE2E, SetUpCountersFollowTheListAndTheBarsAddUp) {
  if (Serial()) GTEST_SKIP() << "the page's own arithmetic: one line is enough";
  ASSERT_NO_FATAL_FAILURE(StartVQD(false));
  OpenSettings(vqd, "Data Log 1");
  auto *setup = Page<TFrameYQD_DataLogSettings>(vqd);
  ASSERT_NE(setup, nullptr);
  ASSERT_TRUE(WaitFor([&] { return setup->ListDataLogSet->count() == 2 && setup->EditBytesUsed->text() == "6"; }));

  // A list loaded from elsewhere (a parameter file) sets the counters, so Add counts from it.
  TKelvroVQDataLog &log = vqd->DataLogs[0];
  log.DataLogSet = "4000: Frequency;4048: Ep_imp;405E: THD I A;";
  ASSERT_EQ(KelvroVQ::DataLogCatalog().NameOf(0x4048), "Ep_imp");
  setup->LoadFromData();
  EXPECT_EQ(vqd->DataLogRegisterCount[0], 5);
  EXPECT_EQ(vqd->DataLogBytesFree[0], 218);

  // At 113 registers THD I B fits (114, none left); a real-time item is "full".
  vqd->DataLogRegisterCount[0] = 113;
  vqd->DataLogBytesFree[0] = 2;
  setup->EditBytesRemaining->setText("2");
  AddItems(*setup, 3, {"THD I B"});
  EXPECT_EQ(setup->EditRegisters->text(), "114");
  EXPECT_EQ(setup->EditBytesRemaining->text(), "0");
  {
    ScriptedDialogs dialogs;
    AddItems(*setup, 0, {"Volts BN"});
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Data Log Parameters are full."});
    EXPECT_EQ(setup->EditRegisters->text(), "114");
  }

  // Log 2's bar starts where log 1's ends.
  vqd->DataLogs[0].TrackBar = 10;
  vqd->DataLogs[1].TrackBar = 20;
  OpenSettings(vqd, "Data Log 2");
  auto *log2 = Page<TFrameYQD_DataLogSettings>(vqd);
  ASSERT_NE(log2, nullptr);
  vqd->DataLogs[0].TrackBar = 10;
  log2->TrackBar->setValue(5);
  EXPECT_EQ(log2->TrackBar->value(), 10);
  EXPECT_EQ(log2->EditSectors->text(), "0");
  log2->TrackBar->setValue(64);
  EXPECT_EQ(log2->TrackBar->value(), 63);
  EXPECT_EQ(log2->EditSectors->text(), "53") << "selected from log 1's end, 10, to 63";
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQDataLogE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
} // namespace KelvroVQDataLogE2ETest
