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
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "SettingsRoundTrip.h"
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

const QString kNotRead =
    QStringLiteral("Error: The values of %1 were never read from the device nor loaded from a file.");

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

  // Reads every page, exports, puts Value at Key and runs Import and Update
  // with the file: the messages shown. Nothing is written and the window
  // exports what it did before.
  QStringList RefusedImport(const QByteArray &Key, const QByteArray &Value) {
    [&] { ASSERT_NO_FATAL_FAILURE(this->ReadSettingsPages()); }();
    const QString file = TestDir() + QStringLiteral("/held.pmt");
    this->Export(file);
    const QByteArray exported = SettingsRoundTrip::FileBytes(file);
    const QString changed = TestDir() + QStringLiteral("/changed.pmt");
    [&] { ASSERT_NO_FATAL_FAILURE(WriteWithValue(changed, exported, Key, Value)); }();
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

  // Shows the first readings page (it reads no settings block), then
  // disconnects, lets Change alter the meter's registers, and connects again.
  void Reconnect(const std::function<void(MeterBank &)> &Change) {
    TFrame *ui = Base::Ui(this->window);
    ui->PageControlIndex->setCurrentWidget(ui->TabSheetDataView);
    ui->TreeViewData->setCurrentItem(ui->TreeViewData->topLevelItem(0));
    ASSERT_TRUE(this->Settled());
    ASSERT_NO_FATAL_FAILURE(this->StopPolling());
    Change(this->sim->bank());
    ASSERT_TRUE(this->Port().StartPolling());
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

TEST_F(KelvroSJHeld, AnSGImportWithAnOutputSetpointTheWriterRefusesIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroSG));
  ExpectImportRefused(RefusedImport("DO1AlarmSetpoint", "99999999"), "DO1AlarmSetpoint", "setpoint");
}

// ---- What a window read before it was disconnected -------------------------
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
  EXPECT_TRUE(messages.contains(kLoaded)) << messages.join('\n').toStdString();
  EXPECT_EQ(Registers(0x0FFF, 1), QList<quint16>{3});
  EXPECT_EQ(Registers(0x1030, 1), QList<quint16>{3});
  EXPECT_EQ(Writes().filter(QRegularExpression("^01,10,(0F,FF|10,2F|10,30),")), QStringList());
}

// Digital I/O read after the export of a file that holds only General; the
// meter's pulse constant changed while disconnected: Import and Update
// sends General and leaves Digital I/O out, as never read on this connection.
TEST_F(KelvroLHeld, DigitalIOReadOnAnEarlierConnectionIsNotWrittenBack) {
  ASSERT_NO_FATAL_FAILURE(Start(kKelvroPYGeneral));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QString file = TestDir() + QStringLiteral("/py.pmt");
  EXPECT_EQ(Errors(Export(file)), QStringList());
  OpenSettings(window, "Digital I/O");
  ASSERT_TRUE(Settled());
  ASSERT_FALSE(window->DigitalIO.DOPulseConst.isEmpty());
  QList<quint16> digitalIO = Registers(0x03C0, 13);
  digitalIO[2] = quint16(digitalIO[2] + 1);
  ASSERT_NO_FATAL_FAILURE(Reconnect([&](MeterBank &Bank) {
    Bank.write(1, RoundTripH::HoldingRegisters, 0x03C2, {digitalIO[2]});
  }));
  const QStringList messages = SentFrom(file);
  EXPECT_EQ(Errors(messages), QStringList());
  EXPECT_TRUE(messages.last().contains("Not sent: ") && messages.last().contains("Digital I/O"))
      << messages.join('\n').toStdString();
  EXPECT_EQ(Registers(0x03C0, 13), digitalIO) << "the meter's new pulse constant stays";
  const QStringList writes = Writes();
  EXPECT_FALSE(writes.isEmpty()) << "General is sent";
  for (const QString &write : writes) EXPECT_TRUE(write.startsWith("01,10,01,")) << write.toStdString();
}

// The same on the -X window, which holds the same driver: Demand read after
// the export of a file that holds only General, its period changed while
// disconnected, is left out.
TEST_F(KelVroXHeld, DemandReadOnAnEarlierConnectionIsNotWrittenBack) {
  ASSERT_NO_FATAL_FAILURE(Start({5, "kelvro-hz", 3, "Kelvro-HZ", kmKelvroHZ, {"General"}, {}, {}, 0x1000}));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QString file = TestDir() + QStringLiteral("/hz.pmt");
  EXPECT_EQ(Errors(Export(file)), QStringList());
  OpenSettings(window, "Demand");
  ASSERT_TRUE(Settled());
  ASSERT_FALSE(window->Settings.DemandPeriod.isEmpty());
  QList<quint16> demand = Registers(0x1013, 7);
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
  EXPECT_TRUE(sent.contains(kLoaded)) << sent.join('\n').toStdString();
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
