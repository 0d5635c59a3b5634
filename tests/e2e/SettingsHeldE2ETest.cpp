// A window sends only what it read, loaded or got from the user, and an
// import is checked as its writer converts it. Against pelora-sim on a
// serial line: a settings page's "Update Device" clicked the moment the page
// opens, before the meter answered its reads, refuses and writes nothing,
// on a framework window and on the -X window; a file whose value the writer
// would refuse (a setpoint no register holds for its item, an alarm delay
// past its steps) is refused by Import and Update before anything is asked
// or sent, and the window keeps what it had.
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "SettingsRoundTrip.h"
#include "support/ScriptedDialogs.h"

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

} // namespace
} // namespace SettingsHeldE2ETest
