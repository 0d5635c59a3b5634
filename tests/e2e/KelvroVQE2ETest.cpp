// The VQ family against pelora-sim's VQ, VQD, VQT and VQF profiles through a
// real port object, over TCP and a pty: identification first on every
// model, the settings mirror from the connect reads, a model mismatch
// reported once and cleared, a General write that moves the meter (at
// 0x1000, and from 0x0FFF from "2.21") with the line left alone
// meanwhile, the clock write in the layout of the firmware, and a clear of
// the waveform records dropping the one-shot reads behind it.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/frmKelvroVQForm.h"
#include "support/FamilyTypeRow.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Line = TSimLine;
using H = Table;
namespace P = KelvroVQPage;

// Each test runs once per line type and calls Start() before Attach(), so the simulated meters
// answer before a window is bound to one of them.
class KelvroVQE2E : public TSimulatorFixture<TFormKelvroVQForm>, public testing::WithParamInterface<Line> {
protected:
  // Meters: 1 VQ, 2 VQD, 3 VQT, 4 VQF.
  void Start() {
    ASSERT_TRUE(StartSimulator(Profiles({{1, "kelvro-vq"}, {2, "kelvro-vqd"}, {3, "kelvro-vqt"}, {4, "kelvro-vqf"}}),
                               GetParam()));
  }

  // Models count from 0 and meter addresses from 1: vqVQD is model 1 and gets address 2, which is
  // why its requests begin with "02,".
  TFormKelvroVQForm &Attach(int model, const QString &memo) {
    return TSimulatorFixture::Attach(uint8_t(model + 1), memo, nullptr, FamilyTypeRow<TFormKelvroVQForm>(model),
                                     PageIndexUIClass());
  }

  // The page is switched before its reads are queued. Tests call this both before StartPolling()
  // and while polling runs.
  static void OpenPage(TFormKelvroVQForm &window, int page) {
    PageIndexUI(window)->ShowPage(page);
    window.QueuePageReads();
  }

  static bool WaitForGeneral(TFormKelvroVQForm &window) {
    return WaitFor([&] { return !window.Block(TKelvroVQBlock::General).isEmpty(); });
  }

  // Identity "<code>-VQ-01<version>" as the meter keeps it at 0xF000.
  static QList<quint16> Identity(const QByteArray &code, const QByteArray &version = "2.21") {
    // "CB" with version "2.21" gives "CB-VQ-012.21", 12 characters packed into six words, high
    // byte first, so the first word is 0x4342. The loop has fixed bounds: the code must be two
    // characters and the version four.
    const QByteArray text = code + "-VQ-01" + version;
    QList<quint16> words;
    for (int i = 0; i < 12; i += 2) words << quint16(uint8_t(text[i]) << 8 | uint8_t(text[i + 1]));
    return words;
  }

  void MovesTheWindow(int Model, const QByteArray &Version, uint16_t From);

  // Matches by prefix, so "FE," counts whatever goes to that address, while a text with register
  // and length counts one kind of read. The local copy keeps both iterators on the same list.
  qsizetype Count(const QString &prefix) const {
    const QStringList received = Received();
    return std::count_if(received.begin(), received.end(), [&](const QString &r) { return r.startsWith(prefix); });
  }
};

TEST_P(KelvroVQE2E, EachModelIdentifiesFirstAndFillsItsMirror) {
  Start();
  ScriptedDialogs dialogs;
  std::vector<TFormKelvroVQForm *> all;
  for (int model = 0; model < kKelvroVQModels; ++model) all.push_back(&Attach(model, QStringLiteral("M%1").arg(model)));
  port->ActiveDevice = all[vqVQD];
  OpenPage(*all[vqVQD], P::GeneralSettings);
  ASSERT_TRUE(port->StartPolling());
  // Only the VQD is the active window, yet all four must fill: the connect reads do not depend on
  // a page being open.
  for (TFormKelvroVQForm *w : all) ASSERT_TRUE(WaitForGeneral(*w));
  // Opened before the identity came, the page read the parities (the
  // firmware is not known to be old), and the second port, which firmware
  // 2.01 opens, once the identity came: the page is not opened again.
  ASSERT_TRUE(WaitFor([&] { return all[vqVQD]->General.Parity2 == 1; }));
  ASSERT_TRUE(WaitFor([&] { return all[vqVQD]->General.Baudrate2 == "19200"; }));
  EXPECT_EQ(Count("02,03,10,2F"), 1);

  // The list is in order of arrival and mixes the four meters, so the first request is looked up
  // per address and not by its place in the whole list.
  const QStringList received = Received();
  for (TFormKelvroVQForm *w : all) {
    SCOPED_TRACE(w->ModelIndex);
    const QString address = QStringLiteral("%1,").arg(w->DevAddr, 2, 10, QChar('0'));
    const auto first = std::find_if(received.begin(), received.end(), [&](const QString &r) { return r.startsWith(address); });
    ASSERT_NE(first, received.end());
    EXPECT_EQ(*first, address + "03,F0,00,00,06") << "the identity read goes first";
    EXPECT_FALSE(w->ModelMismatch);
    EXPECT_EQ(w->FirmwareVersion, "2.21");
    EXPECT_FALSE(w->OldFirmware);
    EXPECT_EQ(w->General.Address, QString::number(w->DevAddr));
    EXPECT_EQ(w->General.Baudrate, "9600");
    EXPECT_EQ(w->General.PT1, "400.0");
    EXPECT_EQ(w->General.PT2, "400.0");
    EXPECT_EQ(w->General.CT1, "100");
    // 400.0 over 400.0 gives 1.0.
    EXPECT_DOUBLE_EQ(w->PtRatio, 1.0);
    EXPECT_DOUBLE_EQ(w->CtRatio, 20.0);
    EXPECT_EQ(w->DevicePassword, "0000");
    // The page's own copy of the password stays empty over TCP, while DevicePassword holds it on
    // both lines. That is why MovesTheWindow takes the password for its write from DevicePassword.
    EXPECT_EQ(w->General.Password, GetParam() == Line::Tcp ? "" : "0000");
    EXPECT_TRUE(w->ModulePresent[vqSlot11]);
    EXPECT_TRUE(w->ModulePresent[vqSlot31]);
    EXPECT_FALSE(w->ModulePresent[vqSlot12]);
  }
  // The VQD's General page: the parities from "2.10", the second port from "2.01".
  EXPECT_EQ(all[vqVQD]->General.Parity1, 0);
  EXPECT_EQ(all[vqVQD]->General.Parity2, 1);
  EXPECT_EQ(Count("02,03,0F,FF,00,01"), 1);
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  for (TFormKelvroVQForm *w : all) EXPECT_EQ(w->ErrorCount, 0);
}

TEST_P(KelvroVQE2E, AMismatchIsReportedOnceAndClearedByAnAcceptedIdentity) {
  Start();
  ScriptedDialogs dialogs;
  // Written before polling starts, so the very first identity read finds the code of a VQ at the
  // address of a VQD window.
  sim->bank().write(2, H::HoldingRegisters, 0xF000, Identity("CA"));
  TFormKelvroVQForm &w = Attach(vqVQD, "Feeder");
  port->ActiveDevice = &w;
  // This page keeps reading the identity, which lets the window notice both the lasting mismatch
  // and, later, the accepted code without a new connection.
  OpenPage(w, P::MeterInfo);
  ASSERT_TRUE(port->StartPolling());
  const QString connection = port->ConnectionName;
  ASSERT_TRUE(WaitFor([&] { return w.ModelMismatch && !dialogs.Shown.isEmpty(); }));
  // By the fourth identity read the mismatch has been seen several times, so a single message in
  // the list means that repeats are suppressed, not that they are still to come.
  ASSERT_TRUE(WaitForReceived("02,03,F0,00,00,06", 4)) << "the identity is read again on its page";
  // The message quotes the first four characters of the identity: "CA-V" from "CA-VQ-012.21".
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'CA-V' - Feeder (" + connection + ",2)"});
  ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Feeder (" + connection + ",2) ?"; }));

  sim->bank().write(2, H::HoldingRegisters, 0xF000, Identity("CB"));
  ASSERT_TRUE(WaitFor([&] { return !w.ModelMismatch; }));
  ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Feeder (" + connection + ",2)"; }));
  // Still the one message from before: accepting the identity clears the mark in the caption
  // without a dialog.
  EXPECT_EQ(dialogs.Shown.size(), 1);
}

// A General write carrying address 9 from From on a meter of Model with
// firmware Version: the window follows, and the line is left alone for the
// hold before the next request goes to the new address.
void KelvroVQE2E::MovesTheWindow(int Model, const QByteArray &Version, uint16_t From) {
  // A fatal assertion inside Start() returns from Start() only; the macro makes this body stop as
  // well.
  ASSERT_NO_FATAL_FAILURE(Start());
  const int slave = Model + 1;
  sim->bank().write(slave, H::HoldingRegisters, 0xF000, Identity(Model == vqVQ ? "CA" : "CB", Version));
  TFormKelvroVQForm &w = Attach(Model, "W");
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  // The page is opened only once the version is known, so its reads are those for this firmware
  // from the start.
  ASSERT_TRUE(WaitFor([&] { return w.FirmwareVersion == QString::fromLatin1(Version); }));
  OpenPage(w, P::GeneralSettings);
  // The write is built from the whole mirror, so the mirror has to be filled first. Baudrate2
  // belongs to the second port, which has a read of its own.
  ASSERT_TRUE(WaitFor([&] { return w.General.Baudrate2 == "19200"; }));

  // The General writer's words: from 0x0FFF from "2.21", else from 0x1000.
  w.General.Address = "9";
  // The layout has to match From, because the words are placed by position: shifted by one
  // register, each setting would land in its neighbour.
  const QVector<uint16_t> words =
      SettingsToWords(From == 0x0FFF ? KelvroVQGeneralFrom0FFFSettings() : KelvroVQGeneralSettings(), w.General,
                      {{&TKelvroVQGeneral::Password, w.DevicePassword}});
  const QString write = WriteRegistersText(From, words);
  // The read is queued while the window still has the old address but must arrive at address 9, so
  // it also shows that the address is put in when a request is sent.
  QueueRequests(w, QStringList() << write << w.ReadText(TKelvroVQBlock::General));
  ASSERT_TRUE(WaitFor([&] { return w.DevAddr == 9; })) << Received().join(' ').toStdString();
  ASSERT_TRUE(WaitForReceived("09,03,10,00,00,1D"));

  const QStringList received = Received();
  const QList<LoggedRequest> log = sim->bank().requests();
  // mid(2) cuts the two address digits off the queued text and the meter's own are put in front,
  // as the log shows a request the way it was sent. The index found here is used in both lists.
  const qsizetype at = received.indexOf(QStringLiteral("%1").arg(slave, 2, 10, QChar('0')) + write.mid(2));
  ASSERT_GE(at, 0) << received.join(' ').toStdString();
  EXPECT_EQ(received.value(at + 1), "09,03,10,00,00,1D") << "the next request goes to the new address";
  // The stamps are times of arrival at the simulator, so 100 ms are allowed for jitter. The entry
  // at + 1 exists because the read to address 9 was waited for above.
  EXPECT_GE(log[at].received.msecsTo(log[at + 1].received), TFormDeviceLogic::kAddressChangeHoldMs - 100)
      << "nothing is sent while the meter takes its new address";
  EXPECT_TRUE(sim->bank().hasSlave(9));
  EXPECT_FALSE(sim->bank().hasSlave(slave));
  EXPECT_EQ(w.Caption(), "W (" + port->ConnectionName + ",9)");
  EXPECT_EQ(w.ErrorCount, 0);
}

// "2.20" and "2.21" lie on either side of the change of start register; the four cases try both
// sides on a VQ and on a VQD.
TEST_P(KelvroVQE2E, AGeneralWriteAt1000MovesTheWindow) { MovesTheWindow(vqVQD, "2.20", 0x1000); }
TEST_P(KelvroVQE2E, AGeneralWriteFrom0FFFMovesAVQDFrom221) { MovesTheWindow(vqVQD, "2.21", 0x0FFF); }
TEST_P(KelvroVQE2E, AGeneralWriteFrom0FFFMovesAVQFrom221) { MovesTheWindow(vqVQ, "2.21", 0x0FFF); }
TEST_P(KelvroVQE2E, AGeneralWriteAt1000MovesAVQBelow221) { MovesTheWindow(vqVQ, "2.20", 0x1000); }

TEST_P(KelvroVQE2E, AParityWriteAt0FFFBelow221MovesNothingAndHoldsNothing) {
  Start();
  sim->bank().write(1, H::HoldingRegisters, 0xF000, Identity("CA", "2.20"));
  TFormKelvroVQForm &w = Attach(vqVQ, "W");
  port->ActiveDevice = &w;
  OpenPage(w, P::PhaseAngle);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.FirmwareVersion == "2.20"; }));
  // One register at 0x0FFF, two data bytes, value 2. The write ends before 0x1000, so it holds no
  // address for the window to follow.
  const QString write = "01,10,0F,FF,00,01,02,00,02";
  QueueRequests(w, QStringList() << write);
  ASSERT_TRUE(WaitForReceived(write));
  // Asks for one more cyclic read than had been logged once the write was in, so an entry after
  // the write is sure to exist for the comparison below.
  ASSERT_TRUE(WaitForReceived("01,03,42,A0,00,09", Count("01,03,42,A0,00,09") + 1));
  const QStringList received = Received();
  const QList<LoggedRequest> log = sim->bank().requests();
  const qsizetype at = received.indexOf(write);
  // Half the hold leaves room for the usual gap between requests and still lies well below a real
  // hold.
  EXPECT_LT(log[at].received.msecsTo(log[at + 1].received), TFormDeviceLogic::kAddressChangeHoldMs / 2)
      << "no hold after a write that carries no address";
  EXPECT_EQ(w.DevAddr, 1);
  // The value arrived in the register, so the missing hold is not due to a write that failed.
  EXPECT_EQ(sim->bank().read(1, H::HoldingRegisters, 0x0FFF, 1), QList<quint16>{2});
}

TEST_P(KelvroVQE2E, TheNetModulePageReadsTheMacAddressAt254OverANetworkConnection) {
  Start();
  TFormKelvroVQForm &w = Attach(vqVQ, "W");
  port->ActiveDevice = &w;
  OpenPage(w, P::PhaseAngle);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.FirmwareVersion == "2.21"; }));
  OpenPage(w, P::NetModuleSettings);
  ASSERT_TRUE(WaitForReceived("01,03,01,02,00,0D"));
  if (GetParam() == Line::Tcp) {
    ASSERT_TRUE(WaitFor([&] { return !w.Block(TKelvroVQBlock::MacAddress).isEmpty(); }))
        << Received().join(' ').toStdString();
    // FE is 254 in hexadecimal. Other queued requests get the window's address when sent; this one
    // has to keep its own. Three registers hold the six bytes of a MAC address.
    EXPECT_EQ(Count("FE,03,F0,60,00,03"), 1) << "sent to 254 as written";
  } else {
    // Absence can only be checked after the queue has moved on: once this extra request is
    // handled, a MAC read queued before it would have been in the log.
    ASSERT_TRUE(WaitForQueueHandled(w, QStringLiteral("01,03,F0,00,00,06")));
    EXPECT_EQ(Count("FE,"), 0) << "a serial line reads no MAC address";
  }
  EXPECT_EQ(w.ErrorCount, 0);
}

TEST_P(KelvroVQE2E, TheClockGoesOutOnceInTheLayoutOfTheFirmware) {
  Start();
  TFormKelvroVQForm &vq = Attach(vqVQ, "VQ");
  TFormKelvroVQForm &vqt = Attach(vqVQT, "VQT");
  OpenPage(vq, P::PhaseAngle);
  OpenPage(vqt, P::PhaseAngle);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(vq));
  ASSERT_TRUE(WaitForGeneral(vqt));
  // Seeds the weekday at 0x103F with 0 and the year at 0x1040 with 2000. The year leaving 2000
  // tells that the clock write has arrived.
  for (const int slave : {1, 3}) sim->bank().write(slave, H::HoldingRegisters, 0x103F, {0, 2000});
  // The window on show takes the clock write in its turn.
  for (TFormKelvroVQForm *w : {&vq, &vqt}) {
    port->ActiveDevice = w;
    RequestClockSet(*w);
    ASSERT_TRUE(WaitFor(
        [&] { return sim->bank().read(w->DevAddr, H::HoldingRegisters, 0x1040, 1).value(0) != 2000; }));
  }
  const QDate today = QDate::currentDate();
  EXPECT_EQ(sim->bank().read(1, H::HoldingRegisters, 0x103F, 3), (QList<quint16>{0, quint16(today.year()), quint16(today.month())}))
      << "a VQ writes six words from 0x1040";
  // Qt counts Monday as 1 to Sunday as 7, and the remainder turns Sunday into 0: a Wednesday stays
  // 3.
  EXPECT_EQ(sim->bank().read(3, H::HoldingRegisters, 0x103F, 3),
            (QList<quint16>{quint16(today.dayOfWeek() % 7), quint16(today.year()), quint16(today.month())}))
      << "a VQT from 2.10 writes the weekday first";
  // Further cyclic reads give a repeated clock write time to show up before the counts are taken.
  ASSERT_TRUE(WaitForReceived("03,03,42,A0,00,09", 3));
  // Six registers make 0C, twelve bytes; the seven with the weekday make 0E, fourteen.
  EXPECT_EQ(Count("01,10,10,40,00,06,0C,"), 1);
  EXPECT_EQ(Count("03,10,10,3F,00,07,0E,"), 1);
  EXPECT_EQ(Count("01,10,10,3F"), 0);
  EXPECT_EQ(Count("03,10,10,40"), 0);
}

TEST_P(KelvroVQE2E, AClearOfTheWaveformRecordsDropsTheOneShotReadsBehindIt) {
  Start();
  TFormKelvroVQForm &w = Attach(vqVQF, "F");
  port->ActiveDevice = &w;
  OpenPage(w, P::PhaseAngle);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(w));
  // A value other than -1, so that the wait below can see the clear reset it.
  w.WaveformRecordCount = 3;
  // The texts carry address 01 but go out to 04, the window's own address. The two reads stand
  // behind the clear in the queue, so they are still waiting when it is answered.
  QueueRequests(w, QStringList() << "01,10,80,0E,00,01,02,00,01" << "01,03,80,1E,00,01" << "01,03,8C,FD,00,01");
  ASSERT_TRUE(WaitFor([&] { return w.WaveformRecordCount == -1; }));
  EXPECT_TRUE(QueuedRequests(w).isEmpty());
  // Two more cyclic reads pass first, so a one-shot read that had survived the clear would have
  // been sent by now.
  ASSERT_TRUE(WaitForReceived("04,03,42,A0,00,09", Count("04,03,42,A0,00,09") + 2));
  EXPECT_EQ(Count("04,10,80,0E,00,01,02,00,01"), 1);
  EXPECT_EQ(Count("04,03,80,1E"), 0) << "the read queued behind the clear was dropped";
  EXPECT_EQ(Count("04,03,8C,FD"), 0);
  EXPECT_EQ(sim->bank().read(4, H::HoldingRegisters, 0x801E, 1), QList<quint16>{0});
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQE2E, testing::Values(Line::Serial, Line::Tcp),
                         [](const auto &info) { return info.param == Line::Serial ? "Serial" : "Tcp"; });

} // namespace
