// A window sends only what it read, loaded or got from the user, and an
// import is checked as its writer converts it. Against pelora-sim on a
// serial line: a settings page's "Update Device" clicked the moment the page
// opens, before the meter answered its reads, refuses and writes nothing,
// on a framework window and on the -X window; what a window read before
// it was disconnected is not the meter's once it connects again (the
// meter may have been changed or replaced), so Import and Update writes
// none of it; a page opened before the meter's firmware is known reads the
// blocks the firmware opens once it is; a file whose value the writer
// would refuse (a setpoint no register holds for its item, an alarm delay
// past its steps, a value left empty in a section the file holds) is
// refused by Import and Update before anything is asked or sent, and the
// window keeps what it had.
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/KelvroLSettings.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/x/KelVroXSettings.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "KelvroVQRoundTripModels.h"
#include "SettingsRoundTrip.h"
#include "platform/TMemIniFile.h"
#include "shell/frmDevice.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QPushButton>

namespace SettingsHeldE2ETest {
namespace {

using namespace SettingsRoundTrip;

// Text (CRLF lines) with the value of Key replaced by Value, written to Path.
void WriteWithValue(const QString &Path, QByteArray Text, const QByteArray &Key, const QByteArray &Value) {
  const qsizetype from = Text.indexOf("\r\n" + Key + "=") + 2;
  ASSERT_GT(from, 1) << Key.toStdString();
  Text.replace(from, Text.indexOf("\r\n", from) - from, Key + "=" + Value);
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(Text), Text.size());
}

// Text (CRLF lines) without the lines of Keys, written to Path: a file that
// holds none of a section's keys.
void WriteWithoutKeys(const QString &Path, const QByteArray &Text, const QStringList &Keys) {
  QList<QByteArray> lines = Text.split('\n');
  const qsizetype before = lines.size();
  lines.removeIf([&Keys](const QByteArray &Line) { return Keys.contains(QString::fromUtf8(Line.left(Line.indexOf('=')))); });
  ASSERT_EQ(before - lines.size(), Keys.size()) << "every key was in the file";
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  const QByteArray kept = lines.join('\n');
  ASSERT_EQ(file.write(kept), kept.size());
}

// The parameter keys of Tables' rows.
template <class W> QStringList KeysOf(std::initializer_list<std::reference_wrapper<const TSettingsTable<W>>> Tables) {
  QStringList keys;
  for (const TSettingsTable<W> &table : Tables)
    for (const TParameterKey<W> &key : SettingParameterKeys(table)) keys << key.Key;
  return keys;
}

const QString kNotRead =
    QStringLiteral("Error: The values of %1 were not read from the device on this connection nor loaded from a file.");

// A window's case, a file that holds one key of a section (its section
// line and the key), the section's settings page and the meter's words of it.
struct TOneKeyCase {
  TRoundTripCase Case;
  QByteArray File;
  QString Page;
  TRange Words;
};

template <class TForm, class TFrame> class TSettingsHeld : public TSettingsRoundTrip<TForm, TFrame> {
protected:
  using Base = TSettingsRoundTrip<TForm, TFrame>;

  // The writes the meter received.
  QStringList Writes() const { return this->Received().filter(QRegularExpression("^[0-9A-F]{2},(05|06|0F|10),")); }

  // Opens Page and clicks its Button at once: no event runs in between, so
  // no reply of the page's reads can have come. The messages shown: the
  // refusal comes before the page's own checks and questions.
  QStringList UpdateRightAfterOpening(const QString &Page, const QString &Button) {
    EXPECT_TRUE(this->Settled());
    this->sim->bank().clearRequests();
    ScriptedDialogs dialogs;
    this->OpenSettings(this->window, Page);
    auto *button = this->template Find<QPushButton>(this->window, Button);
    EXPECT_NE(button, nullptr) << Button.toStdString();
    if (button) button->click();
    EXPECT_TRUE(this->Settled());
    return dialogs.Messages();
  }

  // Reads every page, exports, puts Value at Key (a key the export lacks
  // after the section's first line, with Added) and runs Import and Update
  // with the file: the messages shown. Nothing is written and the window
  // exports what it did before.
  QStringList RefusedImport(const QByteArray &Key, const QByteArray &Value, bool Added = false) {
    [&] { ASSERT_NO_FATAL_FAILURE(this->ReadSettingsPages()); }();
    const QString file = TestDir() + QStringLiteral("/held.pmt");
    this->Export(file);
    const QByteArray exported = SettingsRoundTrip::FileBytes(file);
    const QString changed = TestDir() + QStringLiteral("/changed.pmt");
    QByteArray text = exported;
    if (Added) text.insert(text.indexOf("\r\n") + 2, Key + "=\r\n");
    [&] { ASSERT_NO_FATAL_FAILURE(WriteWithValue(changed, text, Key, Value)); }();
    this->sim->bank().clearRequests();
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(changed);
    this->main->UpdateActions();
    this->main->ToolsDeviceAllPara->trigger();
    const QStringList messages = dialogs.Messages();
    EXPECT_TRUE(this->Settled());
    EXPECT_EQ(Writes(), QStringList()) << "nothing reached the meter";
    const QString again = TestDir() + QStringLiteral("/again.pmt");
    this->Export(again);
    EXPECT_EQ(SettingsRoundTrip::FileBytes(again).toStdString(), exported.toStdString()) << "the refused file changed the window";
    return messages;
  }

  // Shows the first readings page: it reads no settings block.
  void ShowReadings() {
    TFrame *ui = Base::Ui(this->window);
    ui->PageControlIndex->setCurrentWidget(ui->TabSheetDataView);
    ui->TreeViewData->setCurrentItem(ui->TreeViewData->topLevelItem(0));
  }
  // Shows the first readings page, then disconnects, lets Change alter the
  // meter's registers, and connects again.
  void Reconnect(const std::function<void(MeterBank &)> &Change) {
    ShowReadings();
    ASSERT_TRUE(this->Settled());
    ASSERT_NO_FATAL_FAILURE(this->StopPolling());
    Change(this->sim->bank());
    ASSERT_TRUE(this->Port().StartPolling());
    ASSERT_TRUE(this->Settled());
  }
  // Quits as the user does, the window's own file saved, and starts the
  // program again on its configuration, polling with the first readings
  // page on show: no settings page reads anything.
  void Restart() {
    ASSERT_NO_FATAL_FAILURE(this->StopPolling());
    this->Quit();
    this->MainWindowFixture::Start();
    this->main->showNormal();
    this->window = this->Window(this->case_.Model);
    ASSERT_NE(this->window, nullptr);
    this->Activate(this->window);
    ASSERT_TRUE(this->WaitFor([&] { return Base::Ui(this->window) != nullptr; }));
    ASSERT_TRUE(this->WaitFor([&] { return !Base::Ui(this->window)->TimerOnShow->isActive(); }));
    ShowReadings();
    ASSERT_NO_FATAL_FAILURE(this->StartPolling());
    ASSERT_TRUE(this->Settled());
  }
  // Import and Update of File, its writes and read-backs answered: the messages shown.
  QStringList SentFrom(const QString &File) {
    this->sim->bank().clearRequests();
    const QStringList messages = this->ImportAndUpdate(File);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QueuedRequests(*this->window).isEmpty(); }, 6 * Base::kWindowWaitMs));
    EXPECT_TRUE(this->Settled());
    return messages;
  }
  QList<quint16> Registers(quint16 Start, quint16 Count) const {
    return this->sim->bank().read(this->case_.Address, RoundTripH::HoldingRegisters, Start, Count);
  }
  // Reads the case's pages, then Import and Update of C's file, which holds
  // one key of a section the window never read: the write-all refuses
  // nothing and leaves the section out, naming its page as to be read
  // first; the meter keeps the section's words. Ready, where given, tells
  // when the window knows its meter (a VQ's firmware opens gated reads).
  void ExpectOneKeyOfAnUnreadSectionLeftOut(const TOneKeyCase &C, const std::function<bool(const TForm &)> &Ready = {}) {
    ASSERT_NO_FATAL_FAILURE(this->Start(C.Case));
    if (Ready) ASSERT_TRUE(this->WaitFor([&] { return Ready(*this->window); }));
    ASSERT_NO_FATAL_FAILURE(this->ReadSettingsPages());
    const QString file = TestDir() + QStringLiteral("/one-key.pmt");
    {
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(C.File);
    }
    const QList<quint16> words = Registers(C.Words.Start, C.Words.Count);
    const QStringList messages = SentFrom(file);
    const QString shown = messages.join('\n');
    EXPECT_EQ(this->Errors(messages), QStringList());
    EXPECT_TRUE(shown.contains("Not sent: " + C.Page) && shown.contains("Open the page")) << shown.toStdString();
    EXPECT_EQ(Registers(C.Words.Start, C.Words.Count), words) << "the meter keeps the section's words";
  }
};

// The refusal of a file names it, the key and why the writer refuses it.
void ExpectImportRefused(const QStringList &Messages, const QString &Key, const QString &Setting) {
  ASSERT_EQ(Messages.size(), 1) << Messages.join('\n').toStdString();
  EXPECT_TRUE(Messages[0].startsWith("Error: The file ")) << Messages[0].toStdString();
  EXPECT_TRUE(Messages[0].contains("was not imported")) << Messages[0].toStdString();
  EXPECT_TRUE(Messages[0].contains(Key + "=\"99999999\": ")) << Messages[0].toStdString();
  EXPECT_TRUE(Messages[0].contains(Setting, Qt::CaseInsensitive)) << Messages[0].toStdString();
}

const TRoundTripCase kKelvroPlus{
    1, "kelvro-plus", 13, "Kelvro+", kmKelvroPlus, {"General", "Alarm"}, {}, {{0x0100, 19}, {0x0330, 31}}, 0x0100};
const TRoundTripCase kKelvroPY{
    1, "kelvro-py", 5, "Kelvro-PY", kmKelvroPY, {"General", "Digital I/O"}, {}, {{0x0100, 13}, {0x03C0, 14}}, 0x0100};
const TRoundTripCase kKelvroSJ{
    1, "kelvro-sj", kKelvroSJFirstTypeIndex + sjKelvroSJ, "Kelvro-SJ", sjKelvroSJ, {"General", "Digital I/O"}, {}, {},
    0x0100};
const TRoundTripCase kKelvroSG{
    1, "kelvro-sg", kKelvroSJFirstTypeIndex + sjKelvroSG, "Kelvro-SG", sjKelvroSG, {"General"}, {}, {}, 0x0100};

const TRoundTripCase kKelvroPYGeneral{
    1, "kelvro-py", 5, "Kelvro-PY", kmKelvroPY, {"General"}, {}, {}, 0x0100};
// A VQ from firmware 2.21 writes its General block from its first port's parity (0x0FFF) and its second
// port's parity with the second baud rate (0x102F): parities Odd and None 2 to start with.
const TRoundTripCase kKelvroVQGeneral{
    1, "kelvro-vq", 8, "Kelvro VQ", vqVQ, {"General"}, {{0x0FFF, {1}}, {0x1030, {2}}}, {}, 0x1000};
const TRoundTripCase kKelvroVQDGeneral{1, "kelvro-vqd", 9, "Kelvro VQD", vqVQD, {"General"}, {}, {}, 0x1000};

// ---- A page's Update Device before its reads came --------------------------

using KelvroHeld = TSettingsHeld<TFormKelvroForm, TFormKelvro>;

TEST_F(KelvroHeld, AnAlarmPageSentBeforeItsReadsCameRefusesAndWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroPlus));
  const QStringList messages = UpdateRightAfterOpening("Alarm", "ButtonSetAlarmSettings");
  EXPECT_EQ(messages, QStringList{kNotRead.arg("Alarm")});
  EXPECT_EQ(Writes(), QStringList());
  // Once read, the same click sends.
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  Find<QPushButton>(window, "ButtonSetAlarmSettings")->click();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Errors(dialogs.Messages()), QStringList());
  EXPECT_EQ(Writes().size(), 2) << Writes().join('\n').toStdString();
}

using KelvroLHeld = TSettingsHeld<TFormKelvroLForm, TFormKelvroL>;

TEST_F(KelvroLHeld, ADigitalIOPageSentBeforeItsReadsCameRefusesAndWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroPY));
  const QStringList messages = UpdateRightAfterOpening("Digital I/O", "ButtonSetOutputSettings");
  EXPECT_EQ(messages, QStringList{kNotRead.arg("Digital I/O")});
  EXPECT_EQ(Writes(), QStringList());
}

using KelVroXHeld = TSettingsHeld<TFormKelVroXForm, TFormKelVroX>;

TEST_F(KelVroXHeld, ADemandPageSentBeforeItsReadsCameRefusesAndWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start({5, "kelvro-hz", 3, "Kelvro-HZ", kmKelvroHZ, {}, {}, {}, 0x1000}));
  const QStringList messages = UpdateRightAfterOpening("Demand", "ButtonSetDemandSettings");
  EXPECT_EQ(messages, QStringList{kNotRead.arg("Demand")});
  EXPECT_EQ(Writes(), QStringList());
}

// ---- An import checked as the writer converts it ---------------------------

TEST_F(KelvroHeld, AnImportWithASetpointOrDelayTheWriterRefusesIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroPlus));
  ExpectImportRefused(RefusedImport("AlarmRule1TargetValue", "99999999"), "AlarmRule1TargetValue", "setpoint");
  ExpectImportRefused(RefusedImport("AlarmDelay", "99999999"), "AlarmDelay", "Alarm Delay");
}

TEST_F(KelvroLHeld, AnImportWithAnOutputSetpointTheWriterRefusesIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroPY));
  ExpectImportRefused(RefusedImport("DO1AlarmSetpoint", "99999999"), "DO1AlarmSetpoint", "setpoint");
}

using KelvroSJHeld = TSettingsHeld<TFormKelvroSJForm, TFormKelvroSJ>;

TEST_F(KelvroSJHeld, AnSJImportWithAnOutputSetpointTheWriterRefusesIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroSJ));
  ExpectImportRefused(RefusedImport("DO1AlarmSetpoint", "99999999"), "DO1AlarmSetpoint", "setpoint");
}

// An SG has no output settings, so its export holds none; a file that holds
// them (an SJ's) is checked all the same.
TEST_F(KelvroSJHeld, AnSGImportWithAnOutputSetpointTheWriterRefusesIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroSG));
  ExpectImportRefused(RefusedImport("DO1AlarmSetpoint", "99999999", true), "DO1AlarmSetpoint", "setpoint");
}

// ---- What a window read before it was disconnected -------------------------

// A small file that pushes DO1Type alone to a Kelvro-PY, written from the
// section line of File and the key.
QString DO1TypeFile(const QString &File, quint16 Type) {
  const QByteArray exported = SettingsRoundTrip::FileBytes(File);
  const QString small = TestDir() + QStringLiteral("/py-do1type.pmt");
  QFile file(small);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  file.write(exported.left(exported.indexOf("\r\n") + 2) + "DO1Type=" + QByteArray::number(Type) + "\r\n");
  return small;
}

using KelvroVQHeld = TSettingsHeld<TFormKelvroVQForm, TFormKelvroVQ>;

// The General page read, the meter disconnected and its parities set to
// None 1 meanwhile, connected again: Import and Update of the window's own
// export (a VQ's file holds no parities) writes neither parity, which it
// would only have from the earlier connection.
TEST_F(KelvroVQHeld, ParitiesReadOnAnEarlierConnectionAreNotWrittenBack) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroVQGeneral));
  ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QString file = TestDir() + QStringLiteral("/vq.pmt");
  EXPECT_EQ(Errors(Export(file)), QStringList());
  ASSERT_NO_FATAL_FAILURE(Reconnect([](MeterBank &Bank) {
    Bank.write(1, RoundTripH::HoldingRegisters, 0x0FFF, {3});
    Bank.write(1, RoundTripH::HoldingRegisters, 0x1030, {3});
  }));
  const QStringList messages = SentFrom(file);
  EXPECT_TRUE(Loaded(messages)) << messages.join('\n').toStdString();
  EXPECT_EQ(Registers(0x0FFF, 1), QList<quint16>{3});
  EXPECT_EQ(Registers(0x1030, 1), QList<quint16>{3});
  EXPECT_EQ(Writes().filter(QRegularExpression("^01,10,(0F,FF|10,2F|10,30),")), QStringList());
}

// Digital I/O read on an earlier connection, then Import and Update of a
// file that holds only General: one exported before Digital I/O was read,
// and one of every page without the Digital I/O keys (the file does not
// hold the section: the values the window keeps are the earlier
// connection's); and of a small file that holds DO1Type alone (the file
// holds the section in part: its other values would be the earlier
// connection's). The meter's pulse constant changed while disconnected:
// Import and Update sends General and leaves Digital I/O out, as never read
// on this connection nor loaded whole. Once the page read Digital I/O on
// this connection, the small file sends its DO1Type over the meter's other
// words, which stay as the meter holds them.
TEST_F(KelvroLHeld, DigitalIOReadOnAnEarlierConnectionIsNotWrittenBack) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroPYGeneral));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QString exported = TestDir() + QStringLiteral("/py.pmt");
  EXPECT_EQ(Errors(Export(exported)), QStringList());
  OpenSettings(window, "Digital I/O");
  ASSERT_TRUE(Settled());
  ASSERT_FALSE(window->DigitalIO.DOPulseConst.isEmpty());
  const QString every = TestDir() + QStringLiteral("/py-every.pmt");
  EXPECT_EQ(Errors(Export(every)), QStringList());
  const QString generalOnly = TestDir() + QStringLiteral("/py-general.pmt");
  ASSERT_NO_FATAL_FAILURE(
      WriteWithoutKeys(generalOnly, SettingsRoundTrip::FileBytes(every), KeysOf<TFormKelvroLForm>({KelvroLDigitalIOSettings()})));
  QList<quint16> digitalIO = Registers(0x03C0, 13);
  const quint16 type = digitalIO[0] == 0 ? 1 : 0;
  const QString small = DO1TypeFile(every, type);
  ASSERT_FALSE(small.isEmpty());
  for (const QString &file : {generalOnly, exported, small}) {
    SCOPED_TRACE(file.toStdString());
    digitalIO[2] = quint16(digitalIO[2] + 1);
    ASSERT_NO_FATAL_FAILURE(Reconnect([&](MeterBank &Bank) {
      Bank.write(1, RoundTripH::HoldingRegisters, 0x03C2, {digitalIO[2]});
    }));
    const QStringList messages = SentFrom(file);
    EXPECT_EQ(Errors(messages), QStringList());
    EXPECT_TRUE(messages.last().contains("Not sent: ") && messages.last().contains("Digital I/O"))
        << messages.join('\n').toStdString();
    if (file == small) EXPECT_TRUE(messages.last().contains("Open the page")) << "a section held in part waits for its page";
    EXPECT_EQ(Registers(0x03C0, 13), digitalIO) << "the meter's new pulse constant stays";
    const QStringList writes = Writes();
    EXPECT_FALSE(writes.isEmpty()) << "General is sent";
    for (const QString &write : writes) EXPECT_TRUE(write.startsWith("01,10,01,")) << write.toStdString();
  }

  OpenSettings(window, "Digital I/O");
  ASSERT_TRUE(Settled());
  const QStringList again = SentFrom(small);
  EXPECT_EQ(Errors(again), QStringList());
  EXPECT_EQ(again.last(), "Prompt: Sent the settings of General, Digital I/O.") << again.join('\n').toStdString();
  digitalIO[0] = type;
  EXPECT_EQ(Registers(0x03C0, 13), digitalIO) << "the file's DO1Type over the meter's other words";
  EXPECT_EQ(Writes().filter(QRegularExpression("^01,10,03,C0,")).size(), 1) << Writes().join('\n').toStdString();
}

// The same on the -X window, which holds the same driver: Demand read on an
// earlier connection, its period changed while disconnected, is left out of
// Import and Update of a file without Demand (exported before it was read,
// or without its keys).
TEST_F(KelVroXHeld, DemandReadOnAnEarlierConnectionIsNotWrittenBack) {
  ASSERT_NO_FATAL_FAILURE(Start({5, "kelvro-hz", 3, "Kelvro-HZ", kmKelvroHZ, {"General"}, {}, {}, 0x1000}));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QString exported = TestDir() + QStringLiteral("/hz.pmt");
  EXPECT_EQ(Errors(Export(exported)), QStringList());
  OpenSettings(window, "Demand");
  ASSERT_TRUE(Settled());
  ASSERT_FALSE(window->Settings.DemandPeriod.isEmpty());
  const QString every = TestDir() + QStringLiteral("/hz-every.pmt");
  EXPECT_EQ(Errors(Export(every)), QStringList());
  const QString withoutDemand = TestDir() + QStringLiteral("/hz-general.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteWithoutKeys(withoutDemand, SettingsRoundTrip::FileBytes(every),
                                           KeysOf<TKelVroXSettingsRecord>({KelVroXDemandSettings(),
                                                                           KelVroXDemandSyncSettings()})));
  QList<quint16> demand = Registers(0x1013, 7);
  for (const QString &file : {withoutDemand, exported}) {
    SCOPED_TRACE(file.toStdString());
    demand[0] = demand[0] == 15 ? 30 : 15;
    ASSERT_NO_FATAL_FAILURE(Reconnect([&](MeterBank &Bank) {
      Bank.write(5, RoundTripH::HoldingRegisters, 0x1013, {demand[0]});
    }));
    const QStringList messages = SentFrom(file);
    EXPECT_EQ(Errors(messages), QStringList());
    EXPECT_EQ(Registers(0x1013, 7), demand) << "the meter's new period stays";
    EXPECT_FALSE(Writes().isEmpty()) << "General is sent";
    EXPECT_EQ(Writes().filter(QRegularExpression("^05,10,10,13,")), QStringList());
  }
}

// ---- A section a file holds in part -----------------------------------------

// A file that holds one key of a section the window never read (a small
// file pushing one setting) in a window that read General alone, on each
// family's driver: the import takes it, and the write-all neither refuses
// for a value nobody typed nor sends the section; it names the page as to
// be read first, and the meter keeps the section's words
// (TSettingsHeld::ExpectOneKeyOfAnUnreadSectionLeftOut).
TEST_F(KelvroLHeld, AFileHoldingOneKeyOfASectionNeverReadLeavesTheSectionOut) {
  ExpectOneKeyOfAnUnreadSectionLeftOut({kKelvroPYGeneral, "[KelVro-L]\r\nDO1Type=1\r\n", "Digital I/O", {0x03C0, 13}});
}

TEST_F(KelVroXHeld, AFileHoldingOneKeyOfASectionNeverReadLeavesTheSectionOut) {
  ExpectOneKeyOfAnUnreadSectionLeftOut({{5, "kelvro-hz", 3, "Kelvro-HZ", kmKelvroHZ, {"General"}, {}, {}, 0x1000},
                                               "[KelVro-X]\r\nDOPulseWidth=100\r\n",
                                               "Digital I/O",
                                               {0x1009, 22}});
}

TEST_F(KelvroVQHeld, AFileHoldingOneKeyOfASectionNeverReadLeavesTheSectionOut) {
  ExpectOneKeyOfAnUnreadSectionLeftOut(
      {kKelvroVQGeneral, "[KelVroVQ]\r\nMNet_WebPort=8080\r\n", "Power Meter > Net Module", {0x0102, 13}},
      [](const TFormKelvroVQForm &W) { return W.FirmwareVersion == QStringLiteral("2.21"); });
}

// ---- Bits no page shows --------------------------------------------------------

// A word whose bits past the inputs a page shows go back as the meter holds
// them: Register, where a page shows the bits of Shown.
struct THeldBitsWord {
  quint16 Register;
  quint16 Shown;
};
struct THeldBitsCase {
  TRoundTripCase Case;
  std::vector<THeldBitsWord> Words;
  QStringList Pages; // the settings pages that send them; none when the connection reads them
};

// The window read the pages on an earlier connection and exported; another
// client set the bits no page shows while it was disconnected. Import and
// Update of the export leaves the pages' sections out and says why: a file
// cannot give those bits, and they were not read on this connection. Once
// the pages read them, the sections go and the meter keeps its bits. Words
// the connection itself reads go at once, with the meter's bits.
template <class TForm, class TFrame> class THeldBits : public TSettingsHeld<TForm, TFrame> {
protected:
  void ExpectBitsKept(const THeldBitsCase &C) {
    ASSERT_NO_FATAL_FAILURE(this->Start(C.Case));
    ASSERT_NO_FATAL_FAILURE(this->ReadSettingsPages());
    const QString file = TestDir() + QStringLiteral("/held-bits.pmt");
    EXPECT_EQ(this->Errors(this->Export(file)), QStringList());
    QList<quint16> changed;
    for (const THeldBitsWord &word : C.Words)
      changed << quint16((this->Registers(word.Register, 1)[0] & word.Shown) | (0xF00F & ~word.Shown));
    ASSERT_NO_FATAL_FAILURE(this->Reconnect([&](MeterBank &Bank) {
      for (qsizetype w = 0; w < changed.size(); ++w)
        Bank.write(C.Case.Address, RoundTripH::HoldingRegisters, C.Words[size_t(w)].Register, {changed[w]});
    }));
    const auto expectKept = [&] {
      for (qsizetype w = 0; w < changed.size(); ++w)
        EXPECT_EQ(this->Registers(C.Words[size_t(w)].Register, 1), QList<quint16>{changed[w]})
            << Hex(C.Words[size_t(w)].Register, 4).toStdString() << ": the other client's bits stay";
    };
    const QString written = QStringLiteral("^%1,10,(%2),").arg(Hex(C.Case.Address, 2), [&] {
      QStringList starts;
      for (const THeldBitsWord &word : C.Words) starts << Hex(word.Register >> 8, 2) + "," + Hex(word.Register & 0xFF, 2);
      return starts.join('|');
    }());
    if (C.Pages.isEmpty()) {
      // The connection read the words: the sections go at once.
      const QStringList sent = this->SentFrom(file);
      EXPECT_EQ(this->Errors(sent), QStringList());
      EXPECT_FALSE(sent.join('\n').contains("no page shows")) << sent.join('\n').toStdString();
      EXPECT_EQ(this->Writes().filter(QRegularExpression(written)).size(), qsizetype(C.Words.size()))
          << this->Writes().join('\n').toStdString();
      expectKept();
      return;
    }
    const QStringList messages = this->SentFrom(file);
    EXPECT_EQ(this->Errors(messages), QStringList());
    EXPECT_TRUE(messages.last().contains("bits of the device that no page shows")) << messages.join('\n').toStdString();
    for (const QString &page : C.Pages)
      EXPECT_TRUE(messages.last().contains(page)) << page.toStdString() << "\n" << messages.join('\n').toStdString();
    expectKept();
    EXPECT_EQ(this->Writes().filter(QRegularExpression(written)), QStringList());

    for (const QString &page : C.Pages) {
      this->OpenSettings(this->window, page);
      ASSERT_TRUE(this->Settled());
    }
    const QStringList again = this->SentFrom(file);
    EXPECT_EQ(this->Errors(again), QStringList());
    EXPECT_FALSE(again.join('\n').contains("no page shows")) << again.join('\n').toStdString();
    EXPECT_EQ(this->Writes().filter(QRegularExpression(written)).size(), qsizetype(C.Words.size()))
        << this->Writes().join('\n').toStdString();
    expectKept();
  }
};

using KelvroVQHeldBits = THeldBits<TFormKelvroVQForm, TFormKelvroVQ>;
using KelvroSJHeldBits = THeldBits<TFormKelvroSJForm, TFormKelvroSJ>;

// The type bits of the six inputs of modules 11 and 12 (0x109E, 0x10B0),
// which the connection reads for the pulse channels.
TEST_F(KelvroVQHeldBits, ModuleInputTypesReadOnConnectGoBackAsTheMeterHoldsThem) {
  ExpectBitsKept({{1, "kelvro-vq", 8, "Kelvro VQ", vqVQ, {"General", "I/O Modules *1", "I/O Modules *2"}, {}, {}, 0x1000},
                  {{0x109E, 0x003F}, {0x10B0, 0x003F}},
                  {}});
}

// The type bits of the four digital inputs (0x03D0), which the connection
// reads for the pulse columns.
TEST_F(KelvroSJHeldBits, DigitalInputTypesReadOnConnectGoBackAsTheMeterHoldsThem) {
  ExpectBitsKept({kKelvroSJ, {{0x03D0, 0x000F}}, {}});
}

// ---- What an export holds ---------------------------------------------------

// A VQD polled with its readings page on show: its connect reads are the
// only settings it read. Export leaves out every section not read whole
// (General lacks its second port) and says which; the file holds no
// default as the meter's value (the second port's parity and baud rate,
// the alarm switch, daylight saving), and Import and Update of it refuses
// nothing and sends only the I/O modules, which the connection read whole,
// as the meter holds them. Once the General page read the second port, the
// export holds General as the meter does.
TEST_F(KelvroVQHeld, AnExportHoldsOnlyWhatTheWindowRead) {
  ASSERT_NO_FATAL_FAILURE(
      Start({1, "kelvro-vqd", 9, "Kelvro VQD", vqVQD, {"General"}, {{0x1030, {1}}}, {}, 0x1000}, false));
  ShowReadings();
  ASSERT_NO_FATAL_FAILURE(StartPolling());
  ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
  ASSERT_TRUE(Settled());
  const QString file = TestDir() + QStringLiteral("/vqd.pmt");
  const QStringList exported = Export(file);
  EXPECT_EQ(Errors(exported), QStringList());
  const QStringList leftOut = exported.filter("Prompt: The file leaves out ");
  ASSERT_EQ(leftOut.size(), 1) << exported.join('\n').toStdString();
  for (const char *section : {"Power Meter > General", "Power Meter > Alarm", "Power Meter > Data Log 1"})
    EXPECT_TRUE(leftOut[0].contains(section)) << section << "\n" << leftOut[0].toStdString();
  {
    const TMemIniFile ini(file);
    for (const char *key : {"Password", "Parity2", "Baudrate2", "AlarmEnabled", "Log1_Registers"})
      EXPECT_FALSE(ini.ValueExists("KelvroVQD", key)) << key;
    EXPECT_FALSE(ini.SectionExists("KelvroVQT")) << "a VQD has no time of use";
  }
  {
    const QList<quint16> modules = Registers(0x109E, 40);
    sim->bank().clearRequests();
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(file);
    dialogs.Answer(TMsgResult::Yes);
    main->UpdateActions();
    main->ToolsDeviceAllPara->trigger();
    EXPECT_EQ(Errors(dialogs.Messages()), QStringList());
    ASSERT_TRUE(Settled());
    // Only the module block goes back, as the meter holds it.
    const QStringList writes = Writes();
    EXPECT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.filter(QRegularExpression("^01,10,10,(9[EF]|A.|B.|C[0-5]),")), writes);
    EXPECT_EQ(Registers(0x109E, 40), modules);
  }

  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QStringList again = Export(file);
  EXPECT_FALSE(again.join(QLatin1Char(10)).contains("Power Meter > General")) << again.join('\n').toStdString();
  const TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("KelvroVQD", "Parity2", QString()), "1");
  EXPECT_EQ(ini.ReadString("KelvroVQD", "Baudrate2", QString()), window->General.Baudrate2);
  EXPECT_FALSE(window->General.Baudrate2.isEmpty());
  EXPECT_FALSE(ini.ValueExists("KelvroVQD", "AlarmEnabled"));
}

// The window's own file, saved at exit, holds every key, with defaults for
// the sections the window never read. A first session read General alone
// and exported it; after a restart with the readings page on show, Import
// and Update of that one-section file refuses nothing and sends nothing of
// the sections the own file held defaults for, and a page's Update Device
// clicked before its reads came refuses: loaded at start, the own file
// holds no section as read or loaded.
TEST_F(KelvroVQHeld, TheOwnFileLoadedAtStartHoldsNoSectionForTheWriteAll) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroVQDGeneral));
  ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QString file = TestDir() + QStringLiteral("/vqd-general.pmt");
  EXPECT_EQ(Errors(Export(file)), QStringList());
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_TRUE(QFile::exists(ParameterFilePath(window->Caption()))) << "the own file was saved at exit";
  // Past General's words (0x0FFF to 0x103F) the meter keeps every word.
  const QList<quint16> others = Registers(0x1040, 0x7000);
  const QStringList messages = SentFrom(file);
  EXPECT_EQ(Errors(messages), QStringList());
  // The I/O modules, read as the connection opened, go back as the meter holds them.
  const QStringList writes =
      Writes().filter(QRegularExpression("^01,(10|6A),(10,[4-9A-F][0-9A-F]|1[1-9A-F],[0-9A-F]{2}|[2-7][0-9A-F],[0-9A-F]{2}),"));
  EXPECT_EQ(writes.filter(QRegularExpression("^01,10,10,(9[EF]|A.|B.|C[0-5]),")), writes)
      << messages.join('\n').toStdString();
  EXPECT_TRUE(Registers(0x1040, 0x7000) == others) << "a section of the own file's defaults reached the meter";
  for (const auto &[page, button] : {std::pair{"Alarm", "ButtonSetAlarmSettings"}, {"Net Module", "ButtonSetNetModuleSettings"}}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(UpdateRightAfterOpening(page, button), QStringList{kNotRead.arg(QStringLiteral("Power Meter > ") + page)});
    EXPECT_EQ(Writes(), QStringList());
  }
}

// ---- What the import counts -------------------------------------------------

// A VQ window that read every settings page imports its own export: the
// file holds every setting of the model, so the import says only that it
// loaded. The family's file rows carry the other models' sections (data
// logs, time of use, rules, waveform), which a file of the model never
// holds: they are no settings of the window and count for nothing.
class KelvroVQOwnFileCount : public KelvroVQHeld, public testing::WithParamInterface<int> {};

TEST_P(KelvroVQOwnFileCount, TheOwnCompleteExportImportsWithNoSettingCountedMissing) {
  const int model = GetParam();
  const TRoundTripCase vqCase{1, model == vqVQ ? "kelvro-vq" : "kelvro-vqd", model == vqVQ ? 8 : 9,
                              model == vqVQ ? "Kelvro VQ" : "Kelvro VQD", model,
                              KelvroVQRoundTripModels::SettingsPages(model), {}, {}, 0x1000};
  ASSERT_NO_FATAL_FAILURE(Start(vqCase));
  ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QString file = TestDir() + QStringLiteral("/own.pmt");
  EXPECT_EQ(Errors(Export(file)), QStringList());
  EXPECT_EQ(Import(file), QStringList{"Prompt: Load the device settings successfully."});
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroVQOwnFileCount, testing::Values(int(vqVQ), int(vqVQD)),
                         [](const auto &Info) { return Info.param == vqVQ ? "VQ" : "VQD"; });

// ---- A page opened before the firmware is known ---------------------------

// The VQD reads its second baud rate from firmware 2.01: its General page,
// opened before the meter answered anything, reads it once the identity
// came. The page's Update Device and Import and Update of the window's own
// export then send; a file that leaves it empty while it holds General is
// refused at import.
TEST_F(KelvroVQHeld, AGeneralPageOpenedBeforeTheFirmwareIsKnownReadsTheSecondBaudRate) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroVQDGeneral, false));
  OpenSettings(window, "General");
  ASSERT_TRUE(window->FirmwareVersion.isEmpty());
  ASSERT_NO_FATAL_FAILURE(StartPolling());
  ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(window->General.Baudrate2.toStdString(), "19200");

  {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    sim->bank().clearRequests();
    auto *update = Find<QPushButton>(window, "ButtonSetBaseSettings");
    ASSERT_NE(update, nullptr);
    update->click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Errors(dialogs.Messages()), QStringList());
    EXPECT_FALSE(Writes().isEmpty()) << "the page's Update Device sends";
  }

  const QString file = TestDir() + QStringLiteral("/vqd.pmt");
  EXPECT_EQ(Errors(Export(file)), QStringList());
  const QByteArray exported = SettingsRoundTrip::FileBytes(file);
  EXPECT_TRUE(exported.contains("\r\nBaudrate2=19200\r\n"));
  const QStringList sent = SentFrom(file);
  EXPECT_EQ(Errors(sent), QStringList());
  EXPECT_TRUE(Loaded(sent)) << sent.join('\n').toStdString();
  EXPECT_TRUE(Writes().filter(QRegularExpression("^01,10,10,2F,")).size() == 1) << Writes().join('\n').toStdString();

  const QString blank = TestDir() + QStringLiteral("/blank.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteWithValue(blank, exported, "Baudrate2", ""));
  for (QAction *action : {main->ToolsImportDevicePara, main->ToolsDeviceAllPara}) {
    sim->bank().clearRequests();
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(blank);
    main->UpdateActions();
    action->trigger();
    const QStringList messages = dialogs.Messages();
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith("Error: The file ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("[KelvroVQD] Baudrate2=\"\": Baud Rate 2")) << messages[0].toStdString();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Writes(), QStringList());
    EXPECT_EQ(window->General.Baudrate2.toStdString(), "19200") << "the refused file changed nothing";
  }
}

// ---- A General held in part ----------------------------------------------
// A VQD at address 7 polled with its readings page on show: the connection
// read its General block but neither its second baud rate (0x102F) nor its
// parities, and no settings page was opened. The file holds the General
// keys as the export writes them (with the meter's password), without the
// second baud rate.
const TRoundTripCase kKelvroVQDAt7{7, "kelvro-vqd", 9, "Kelvro VQD", vqVQD, {"General"}, {}, {}, 0x1000};
const QByteArray kVQDGeneralKeys =
    "[KelvroVQD]\r\nPassword=0\r\nAddress=7\r\nBaudrate=9600\r\nParity1=0\r\nParity2=1\r\nVoltageWiring=0\r\n"
    "CurrentWiring=0\r\nPT1=400.0\r\nPT2=400.0\r\nCT1=100\r\nCT2=5\r\nDOPulseConstP=3200\r\nDOPulseConstQ=3200\r\n"
    "BacklightTime=5\r\nDemandPeriod=15\r\nDemandCalculationMethod=0\r\nIaDirection=0\r\nIbDirection=0\r\n"
    "IcDirection=0\r\nVARPFConvention=0\r\nEnergyMode=0\r\nPowerQCalculationMethod=0\r\nEnergyReadingType=0\r\n"
    "ModuleSOEEnabled=0\r\nRTReadingFlag=0\r\n";

class KelvroVQGeneralInPart : public KelvroVQHeld {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Start(kKelvroVQDAt7, false));
    ShowReadings();
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(window->General.Baudrate2.isEmpty()) << "the second baud rate was never read";
    small = TestDir() + QStringLiteral("/vqd-general.pmt");
    QFile file(small);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kVQDGeneralKeys);
  }
  // Import and Update of File changes no word of the meter and names
  // General as left out until its page is read.
  void ExpectGeneralLeftOut(const QString &File) {
    const QList<quint16> before = Registers(0x0FFF, 0x7001);
    const QStringList messages = SentFrom(File);
    const QString shown = messages.join('\n');
    EXPECT_EQ(Errors(messages), QStringList());
    EXPECT_TRUE(Loaded(messages)) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Not sent: Power Meter > General, of which the file holds only some settings") &&
                shown.contains("Open the page"))
        << shown.toStdString();
    EXPECT_EQ(Writes().filter(QRegularExpression("^07,10,(0F,FF|10,[0-3][0-9A-F]),")), QStringList());
    const QList<quint16> after = Registers(0x0FFF, 0x7001);
    EXPECT_TRUE(after == before) << ChangedWords(0x0FFF, before, after);
  }
  QString small;
};

// Import and Update of the General keys without the second baud rate
// leaves General out and names it, where it refused the whole write-all
// for the second baud rate nobody gave; the rest goes (the I/O modules,
// read as the connection opened, as the meter holds them). With the second
// baud rate in the file, General goes.
TEST_F(KelvroVQGeneralInPart, ASmallFileOfTheGeneralKeysLeavesGeneralOutAndNamesIt) {
  ASSERT_NO_FATAL_FAILURE(ExpectGeneralLeftOut(small));
  EXPECT_FALSE(Writes().filter(QRegularExpression("^07,10,10,(9[EF]|A.|B.|C[0-5]),")).isEmpty())
      << "the I/O modules go";

  const QString whole = TestDir() + QStringLiteral("/vqd-general-whole.pmt");
  QFile file(whole);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(kVQDGeneralKeys + "Baudrate2=19200\r\n");
  file.close();
  const QList<quint16> others = Registers(0x1040, 0x6000);
  const QList<quint16> secondPort = Registers(0x102F, 1);
  const QStringList messages = SentFrom(whole);
  EXPECT_EQ(Errors(messages), QStringList());
  EXPECT_TRUE(messages.join('\n').contains("Sent the settings of Power Meter > General,") &&
              !messages.join('\n').contains("holds only some settings"))
      << messages.join('\n').toStdString();
  EXPECT_EQ(Writes().filter(QRegularExpression("^07,10,0F,FF,")).size(), 1) << Writes().join('\n').toStdString();
  EXPECT_EQ(Registers(0x102F, 1), secondPort) << "19200 bit/s on the second port, as the meter had it";
  EXPECT_TRUE(Registers(0x1040, 0x6000) == others) << "past General the meter keeps every word";
}

// The window exports only what it holds: after the import of the General
// keys it holds none of General whole (the second baud rate was never read
// nor loaded), so the export leaves General out rather than writing an
// empty second baud rate; that export imports back into the same window,
// and Import and Update of it changes no word. The same after a restart
// from the window's own file, which holds the second baud rate empty.
TEST_F(KelvroVQGeneralInPart, TheExportAfterAnImportOfTheGeneralKeysImportsBack) {
  EXPECT_TRUE(Loaded(Import(small)));
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "restarted" : "first session");
    if (restarted) {
      ASSERT_NO_FATAL_FAILURE(Restart());
      EXPECT_TRUE(Loaded(Import(small)));
    }
    const QString file = TestDir() + QStringLiteral("/vqd-export.pmt");
    QFile::remove(file);
    EXPECT_EQ(Errors(Export(file)), QStringList());
    const QByteArray exported = SettingsRoundTrip::FileBytes(file);
    EXPECT_FALSE(exported.contains("\r\nBaudrate2=\r\n")) << exported.toStdString();
    const QStringList imported = Import(file);
    EXPECT_EQ(Errors(imported), QStringList());
    EXPECT_TRUE(Loaded(imported)) << imported.join('\n').toStdString();
    const QList<quint16> before = Registers(0x0FFF, 0x7001);
    const QStringList sent = SentFrom(file);
    EXPECT_EQ(Errors(sent), QStringList());
    const QList<quint16> after = Registers(0x0FFF, 0x7001);
    EXPECT_TRUE(after == before) << ChangedWords(0x0FFF, before, after);
  }
}

// ---- A data log's count edited alone ----------------------------------------
// A data-log model with its first log's page read, and a count within what
// a log keeps that the file gives that log beside the list as read (3
// registers: 0x4002, 0x4003, 0x405A). A count above it is a meter's own
// word, which an export writes: the write-all tells it at the send.
struct TDataLogCount {
  TRoundTripCase Case;
  const char *Count;
};
void PrintTo(const TDataLogCount &Count, std::ostream *Out) { *Out << Count.Case.DevTypeName.toStdString() << " " << Count.Count; }

class KelvroVQDataLogCountHeld : public KelvroVQHeld, public testing::WithParamInterface<TDataLogCount> {};

// Import and Update refuses the file naming the count's key: a count that
// went out would not be the list's. Nothing reaches the meter.
TEST_P(KelvroVQDataLogCountHeld, ACountThatDisagreesWithItsListIsRefusedAtImport) {
  ASSERT_NO_FATAL_FAILURE(Start(GetParam().Case));
  const QStringList messages = RefusedImport("Log1_Registers", GetParam().Count);
  ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
  EXPECT_TRUE(messages[0].startsWith("Error: The file ")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(QStringLiteral("Log1_Registers=\"%1\": ").arg(QLatin1String(GetParam().Count)) +
                                   SKelvroVQDataLogCountDisagrees.arg("Log1_DataLogSet")))
      << messages[0].toStdString();
  EXPECT_EQ(Registers(0x1100, 1), QList<quint16>{0x0305}) << "the meter keeps its count";
}

const TRoundTripCase kDataLogVQD{1, "kelvro-vqd", 9, "Kelvro VQD", vqVQD, {"Data Log 1"}, {}, {}, 0x1000};
const TRoundTripCase kDataLogVQT{1, "kelvro-vqt", 10, "Kelvro VQT", vqVQT, {"Data Log 1"}, {}, {}, 0x1000};
const TRoundTripCase kDataLogVQF{1, "kelvro-vqf", 11, "Kelvro VQF", vqVQF, {"Data Log 1"}, {}, {}, 0x1000};

INSTANTIATE_TEST_SUITE_P(Counts, KelvroVQDataLogCountHeld,
                         testing::Values(TDataLogCount{kDataLogVQD, "0"}, TDataLogCount{kDataLogVQD, "2"},
                                         TDataLogCount{kDataLogVQD, "5"}, TDataLogCount{kDataLogVQD, "114"},
                                         TDataLogCount{kDataLogVQT, "5"},
                                         TDataLogCount{kDataLogVQF, "2"}),
                         [](const auto &Info) {
                           return Info.param.Case.DevTypeName.mid(7).toStdString() + "_" + Info.param.Count;
                         });

// ---- A meter's own export after the connection that read it ----------------
// The VQD's first log headed by a count byte above what a log keeps (0x80,
// beside its list of three registers): the window that read it exports
// Log1_Registers=128 and sends it back as read; connected again, the
// window has read none of the log on this connection, and Import and
// Update of that export is taken, leaves the log out as one to be read
// first, and sends nothing of it: the meter keeps its header.
TEST_F(KelvroVQHeld, AnOwnExportOfACountTheLogCannotKeepIsTakenAndToldAtTheSend) {
  ASSERT_NO_FATAL_FAILURE(Start(kDataLogVQD));
  sim->bank().write(1, RoundTripH::HoldingRegisters, 0x1100, {0x8001});
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QString file = TestDir() + QStringLiteral("/own.pmt");
  EXPECT_EQ(Errors(Export(file)), QStringList());
  ASSERT_TRUE(SettingsRoundTrip::FileBytes(file).contains("\r\nLog1_Registers=128\r\n"));
  ASSERT_NO_FATAL_FAILURE(Reconnect([](MeterBank &) {}));
  const QStringList messages = SentFrom(file);
  const QString shown = messages.join('\n');
  EXPECT_TRUE(Loaded(messages)) << shown.toStdString();
  EXPECT_EQ(Errors(messages), QStringList());
  EXPECT_TRUE(shown.contains("Not sent: Power Meter > Data Log 1, of which the file holds") &&
              shown.contains("Open the page"))
      << shown.toStdString();
  EXPECT_EQ(Writes().filter(QRegularExpression("^01,10,11,")), QStringList()) << "nothing of the log is sent";
  EXPECT_EQ(Registers(0x1100, 1), QList<quint16>{0x8001});
}

// ---- A VQ import checked as the alarm writer converts it -------------------
class KelvroVQSetpointHeld : public KelvroVQHeld, public testing::WithParamInterface<TRoundTripCase> {};

TEST_P(KelvroVQSetpointHeld, AnImportWithASetpointTheWriterRefusesIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
  ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
  ExpectImportRefused(RefusedImport("AlarmRule1TargetValue", "99999999"), "AlarmRule1TargetValue", "setpoint");
  ExpectImportRefused(RefusedImport("AlarmRule16TargetValue", "99999999"), "AlarmRule16TargetValue", "setpoint");
}

INSTANTIATE_TEST_SUITE_P(
    Models, KelvroVQSetpointHeld,
    testing::Values(TRoundTripCase{1, "kelvro-vq", 8, "Kelvro VQ", vqVQ, {"General", "Alarm"}, {}, {}, 0x1000},
                    TRoundTripCase{1, "kelvro-vqd", 9, "Kelvro VQD", vqVQD, {"General", "Alarm"}, {}, {}, 0x1000}),
    [](const auto &Info) { return Info.param.Model == vqVQ ? "VQ" : "VQD"; });

} // namespace
} // namespace SettingsHeldE2ETest
