// A Kelvro+ on Modbus TCP through a link (a gateway or proxy) whose meter
// side goes away: the link still accepts every connection and closes it at
// once. A page's Update, an Import and Update, and a write queued when the
// user disconnects are each told as not sent, naming the section, while
// the link is down; the failed exchanges count; and once the link forwards
// again none of it reaches the meter.
#include "families/small/kelvro/cstKelvro.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "support/FamilyWindowFixture.h"
#include "support/FileBytes.h"
#include "support/LinkProxy.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

constexpr uint8_t kAddress = 1;
// The General block: 19 words from 0x0100; the demand window at 0x0113.
constexpr quint16 kGeneral = 0x0100;
constexpr int kGeneralWords = 20;
const QString kGeneralRead = QStringLiteral("01,03,01,00,00,13");
// Long enough for the four failed exchanges after which a window shows
// Failure, each ending at the fixture's 3 s time-out, on a loaded machine.
constexpr int kOutageWaitMs = 60000;
// A read no page of the window makes: it marks how far the window's queue went.
const QString kMarkerRead = QStringLiteral("01,03,01,00,00,01");

const QString kConfirmSend = QStringLiteral("Confirm: Are you sure you want to send these parameters to the device?");
const QString kGeneralNotSentNoReply =
    QStringLiteral("Error: The settings of General did not go out to the device: no reply came from the device. "
                   "The device kept its values.");
const QString kGeneralNotSentDisconnected =
    QStringLiteral("Error: The settings of General did not go out to the device: the connection was disconnected "
                   "first. The device kept its values.");

class LinkOutageE2E : public TFamilyWindowFixture<TFormKelvroForm, TFormKelvro> {
protected:
  void TearDown() override {
    TFamilyWindowFixture::TearDown();
    link.reset();
  }

  // A Kelvro+ through the link, polled, in front, its General and Alarm
  // pages read, the General page open.
  void StartKelvroPlus() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kAddress, "kelvro-plus", 13, "Kelvro+", "Feeder"}}, TSimLine::Tcp));
    link = std::make_unique<TLinkProxy>(sim->tcpPort());
    ASSERT_TRUE(link->IsListening());
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(QStringLiteral("LAN"), {}));
    Port().ModbusTcp.SetPort(link->Port());
    window = Window(kmKelvroPlus);
    ASSERT_NE(window, nullptr);
    Activate(window);
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    ASSERT_TRUE(WaitFor([&] { return Ui(window)->CurrentPage; }));
    OpenSettings(window, SKelvroSectionAlarm);
    ASSERT_TRUE(WaitFor([&] { return !window->Block(TKelvroBlock::AlarmSettings).isEmpty(); }));
    OpenSettings(window, SKelvroSectionGeneral);
    ASSERT_TRUE(WaitFor([&] {
      const auto *edit = Find<QLineEdit>(window, "EditRO1PulseWidth");
      return edit && edit->text() == "500" && !window->General.DemandWndInterval.isEmpty() &&
             window->DevicePassword == "0000";
    }));
    general = GeneralWords();
  }

  // The link's meter side goes: the connection in use is closed, and the
  // program has connected again (and been closed at once) since.
  void LinkDown() {
    link->SetForwarding(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return link->ClosedAtOnce() > 0; }, kOutageWaitMs));
    sim->bank().clearRequests();
    errorsBefore = window->ErrorCount;
  }

  // The meter is back behind the link; waits until the window answers
  // again and the meter has received a read queued behind everything the
  // window holds, so anything held would have gone out by then.
  void LinkUp() {
    link->SetForwarding(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Received().contains(kGeneralRead) && window->CommStatus == csNormal; }, kOutageWaitMs));
    QueueRequests(*window, QStringList{kMarkerRead});
    ASSERT_TRUE(WaitFor([&] { return Received().contains(kMarkerRead); }));
  }

  QList<quint16> GeneralWords() const {
    return sim->bank().read(kAddress, Table::HoldingRegisters, kGeneral, kGeneralWords);
  }
  QStringList Writes() const {
    return Received().filter(QRegularExpression(QStringLiteral("^[0-9A-F]{2},(05|06|0F|10),")));
  }

  // RO1 On Time changed on the General page, Update Device, the password, Yes.
  void UpdateGeneral(ScriptedDialogs &Dialogs) {
    Find<QLineEdit>(window, "EditRO1PulseWidth")->setText("700");
    Dialogs.AnswerText(QStringLiteral("0000"));
    Dialogs.Answer(TMsgResult::Yes);
    Find<QPushButton>(window, "ButtonSetBaseSettings")->click();
  }

  // The exchanges failed meanwhile count, and the window shows Failure.
  void ExpectFailuresCounted() {
    EXPECT_GT(window->ErrorCount, errorsBefore);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->CommStatus == csFailure && main->FailureTotal == 1; },
                                kOutageWaitMs));
  }

  std::unique_ptr<TLinkProxy> link;
  TFormKelvroForm *window = nullptr;
  QList<quint16> general;
  int errorsBefore = 0;
};

TEST_F(LinkOutageE2E, APageUpdateIsToldAsNotSentAndNeverGoesOutLater) {
  ASSERT_NO_FATAL_FAILURE(StartKelvroPlus());
  ASSERT_NO_FATAL_FAILURE(LinkDown());
  ScriptedDialogs dialogs;
  UpdateGeneral(dialogs);
  EXPECT_TRUE(WaitFor([&] { return dialogs.Messages().size() >= 2; })) << dialogs.Messages().join('|').toStdString();
  EXPECT_EQ(dialogs.Messages(), (QStringList{kConfirmSend, kGeneralNotSentNoReply}));
  ExpectFailuresCounted();

  ASSERT_NO_FATAL_FAILURE(LinkUp());
  EXPECT_EQ(Writes(), QStringList()) << "nothing of the General section reached the meter";
  EXPECT_EQ(GeneralWords(), general);
  EXPECT_EQ(dialogs.Messages().size(), 2) << "told once";
}

TEST_F(LinkOutageE2E, AnImportAndUpdateIsToldAsNotSentNamingItsSectionsAndNeverGoesOutLater) {
  ASSERT_NO_FATAL_FAILURE(StartKelvroPlus());
  const QString file = QDir(TestDir()).filePath("exported.pmt");
  window->SaveParameterFile(file, true);
  ASSERT_NO_FATAL_FAILURE(WriteFileBytes(file, WithKeyLine(FileBytes(file), "RO1OnTime", "RO1OnTime=700")));
  ASSERT_NO_FATAL_FAILURE(LinkDown());

  ScriptedDialogs dialogs;
  dialogs.AnswerPath(file);
  dialogs.Answer(TMsgResult::Yes);
  dialogs.AnswerText(QStringLiteral("0000"));
  main->UpdateActions();
  ASSERT_TRUE(main->ToolsDeviceAllPara->isEnabled());
  main->ToolsDeviceAllPara->trigger();
  EXPECT_TRUE(WaitFor([&] { return dialogs.Messages().size() >= 3; })) << dialogs.Messages().join('|').toStdString();
  const QStringList messages = dialogs.Messages();
  EXPECT_EQ(messages.size(), 3) << messages.join('|').toStdString();
  EXPECT_EQ(messages.value(2),
            kGeneralNotSentNoReply + "\nSending the settings of all pages stopped there. Not sent: Alarm.");
  EXPECT_TRUE(dialogs.Replies.isEmpty()) << "the file, the confirmation and the password were asked";
  ExpectFailuresCounted();

  ASSERT_NO_FATAL_FAILURE(LinkUp());
  EXPECT_EQ(Writes(), QStringList()) << "nothing of the write-all reached the meter";
  EXPECT_EQ(GeneralWords(), general);
  EXPECT_EQ(dialogs.Messages().size(), 3) << "told once";
}

TEST_F(LinkOutageE2E, AWriteQueuedAtDisconnectIsToldAsNotSentAndNotSentAfterConnect) {
  ASSERT_NO_FATAL_FAILURE(StartKelvroPlus());
  ASSERT_NO_FATAL_FAILURE(LinkDown());
  ScriptedDialogs dialogs;
  UpdateGeneral(dialogs);
  // Disconnect before the window's next turn: the section is still queued.
  main->UpdateActions();
  ASSERT_TRUE(main->OperateStopComm->isEnabled());
  main->OperateStopComm->trigger();
  EXPECT_TRUE(WaitFor([&] { return dialogs.Messages().size() >= 2; })) << dialogs.Messages().join('|').toStdString();
  EXPECT_EQ(dialogs.Messages(), (QStringList{kConfirmSend, kGeneralNotSentDisconnected}));
  ASSERT_TRUE(WaitFor([&] { return !Port().Started; }));

  link->SetForwarding(true);
  ASSERT_TRUE(Port().StartPolling()) << "Connect";
  ASSERT_NO_FATAL_FAILURE(LinkUp());
  EXPECT_EQ(Writes(), QStringList()) << "nothing of the General section reached the meter";
  EXPECT_EQ(GeneralWords(), general);
  EXPECT_TRUE(WaitFor([&] { return Find<QLineEdit>(window, "EditRO1PulseWidth")->text() == "500"; }))
      << "the page shows what the meter holds";
  EXPECT_EQ(dialogs.Messages().size(), 2) << "told once";
}

} // namespace
