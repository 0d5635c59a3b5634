// LAN discovery on loopback: the reply parser and the settings, the search
// dialog against pelora-sim's discovery responder, and against a scripted
// peer that answers with duplicates, foreign and malformed datagrams.
#include "comm/SearchReply.h"
#include "comm/frmSearchDevice.h"
#include "core/SimulatorThread.h"
#include "platform/TMemIniFile.h"

#include "support/TestEnv.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

// An upper limit only: qWaitFor returns as soon as its condition holds, so a generous value costs
// time just when a test fails.
constexpr int kWaitMs = 10000;

// Copies the cells as text, so that one comparison covers the row count, the order and the
// contents.
QList<QStringList> Rows(const QTreeWidget &List) {
  QList<QStringList> rows;
  for (int r = 0; r < List.topLevelItemCount(); ++r) {
    QStringList row;
    for (int c = 0; c < List.columnCount(); ++c) row << List.topLevelItem(r)->text(c);
    rows << row;
  }
  return rows;
}

TEST(SearchReplyTest, RepliesAreParsedAndEverythingElseIgnored) {
  struct Case {
    QByteArray datagram;
    bool reply;
    // Left null in the cases that expect no reply; the loop moves on before reading them.
    const char *name, *ip, *mac;
  };
  // The accepted cases show that a missing third field gives an empty MAC, that fields after it
  // are dropped and that a semicolon in the name is kept. The refused ones differ from a good
  // reply in small ways: letter case, a leading blank, another number after Resp, or an address
  // that is empty, a host name, a lone "1" or has a part above 255.
  const Case cases[] = {
      {"Tessaronix,Resp,1;Meter A,192.168.1.20,00-11-22-33-44-55,", true, "Meter A", "192.168.1.20",
       "00-11-22-33-44-55"},
      {"Tessaronix,Resp,1;M,10.0.0.5,AA-BB,more,text", true, "M", "10.0.0.5", "AA-BB"},
      {"Tessaronix,Resp,1;M,10.0.0.5", true, "M", "10.0.0.5", ""},
      {"Tessaronix,Resp,1;Z\xe4hler;1,10.0.0.6,CC,", true, "Z\u00e4hler;1", "10.0.0.6", "CC"},
      {"tessaronix,Resp,1;M,10.0.0.5,AA,", false},
      {"Tessaronix,Resp,1,M,10.0.0.5,AA,", false},
      {"Tessaronix,Resp,2;M,10.0.0.5,AA,", false},
      {" Tessaronix,Resp,1;M,10.0.0.5,AA,", false},
      {"Tessaronix,Quer,1", false},
      {"Tessaronix,Resp,1;", false},
      {"Tessaronix,Resp,1;M,,AA,", false},
      {"Tessaronix,Resp,1;M,meter.local,AA,", false},
      {"Tessaronix,Resp,1;M,1,AA,", false},
      {"Tessaronix,Resp,1;M,10.0.0.256,AA,", false},
      {"", false},
  };
  for (const Case &c : cases) {
    const auto device = ParseSearchReply(c.datagram);
    // Must be an ASSERT: a mismatch has to end the test before the device is read.
    ASSERT_EQ(device.has_value(), c.reply) << c.datagram.toStdString();
    if (!device) continue;
    // The datagram carries the umlaut as the single byte E4 while the expected text is UTF-8, so
    // this also checks how the parser decodes names.
    EXPECT_EQ(device->Name, QString::fromUtf8(c.name)) << c.datagram.toStdString();
    EXPECT_EQ(device->IP, c.ip) << c.datagram.toStdString();
    EXPECT_EQ(device->MAC, c.mac) << c.datagram.toStdString();
  }
}

TEST(SearchReplyTest, SettingsFallBackToTheBroadcastDefaults) {
  struct Case {
    QStringList lines;
    const char *address;
    quint16 port;
  };
  // Port 0 and 70000, which does not fit 16 bits, both give the default port; a host name and an
  // IPv6 address both give the default address.
  const Case cases[] = {{{}, "255.255.255.255", 33333},
                        {{"[LanSearch]", "BroadcastAddress=127.0.0.1", "Port=40000"}, "127.0.0.1", 40000},
                        {{"[LanSearch]", "BroadcastAddress=somewhere", "Port=0"}, "255.255.255.255", 33333},
                        {{"[LanSearch]", "BroadcastAddress=::1", "Port=70000"}, "255.255.255.255", 33333}};
  for (const Case &c : cases) {
    TMemIniFile ini(TestDir() + "/Pelora.ini");
    ini.SetStrings(c.lines);
    const TSearchSettings settings = ReadSearchSettings(ini);
    EXPECT_EQ(settings.Address.toString(), c.address) << c.lines.join(' ').toStdString();
    EXPECT_EQ(settings.Port, c.port) << c.lines.join(' ').toStdString();
  }
}

TEST(SearchDeviceTest, TheSimulatorsMetersAreListedOnceEach) {
  // Six meters are set up but four rows expected: the second repeats the first one's IP and the
  // third its MAC. The two without a MAC are both listed, so an empty MAC does not count as a
  // duplicate.
  SimulatorConfig config{.discoveryPort = 0,
                         .networkMeters = {{"Meter A", "192.168.1.20", "00-11-22-33-44-55"},
                                           {"Meter A again", "192.168.1.20", "00-11-22-33-44-56"},
                                           {"Same module", "192.168.1.21", "00-11-22-33-44-55"},
                                           {"Meter C", "192.168.1.22", "00-11-22-33-44-57"},
                                           {"No MAC 1", "192.168.1.23", ""},
                                           {"No MAC 2", "192.168.1.24", ""}}};
  SimulatorThread sim(config);
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  // The configuration asks for port 0, so the port actually in use has to be read back for the
  // dialog.
  ASSERT_NE(sim.discoveryPort(), 0);

  TFormSearchDevice dialog(nullptr, {QHostAddress(QHostAddress::LocalHost), sim.discoveryPort()});
  EXPECT_EQ(dialog.windowTitle(), "Find Device(s) (in LAN)");
  dialog.show();
  EXPECT_FALSE(dialog.ButtonCopyIP->isEnabled());
  // Showing the dialog starts the search without a click, but only once events are processed: Stop
  // is still disabled here and is found enabled after the wait below.
  EXPECT_FALSE(dialog.ButtonStop->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ListViewDevice->topLevelItemCount() >= 4; }, kWaitMs));
  // The first column numbers the rows, not the replies: Meter C is the fourth meter set up but
  // gets 2.
  EXPECT_EQ(Rows(*dialog.ListViewDevice), (QList<QStringList>{{"1", "Meter A", "192.168.1.20", "00-11-22-33-44-55"},
                                                              {"2", "Meter C", "192.168.1.22", "00-11-22-33-44-57"},
                                                              {"3", "No MAC 1", "192.168.1.23", ""},
                                                              {"4", "No MAC 2", "192.168.1.24", ""}}));
  EXPECT_EQ(dialog.ListViewDevice->currentItem(), dialog.ListViewDevice->topLevelItem(0))
      << "the first found is selected";
  EXPECT_TRUE(dialog.ButtonCopyIP->isEnabled());
  EXPECT_FALSE(dialog.ButtonSearch->isEnabled());
  EXPECT_TRUE(dialog.ButtonStop->isEnabled());

  // Moves off the row selected by default, so that the copy is shown to follow the selection.
  dialog.ListViewDevice->setCurrentItem(dialog.ListViewDevice->topLevelItem(1));
  dialog.ButtonCopyIP->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "192.168.1.22");

  dialog.ButtonStop->click();
  // The search ends some time after the click, so the buttons and the timer are checked only once
  // Search is enabled again.
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.ButtonSearch->isEnabled(); }, kWaitMs));
  EXPECT_FALSE(dialog.ButtonStop->isEnabled());
  EXPECT_FALSE(dialog.TimerSearchTest->isActive());
}

// Answers each search query from the dialog with the next scripted batch.
class ScriptedResponder {
public:
  // Binds to a free loopback port, which Port() then reports. The replies are sent from the test's
  // own thread, so they go out only while it processes events, as in qWaitFor.
  explicit ScriptedResponder(QList<QList<QByteArray>> Batches) : batches_(std::move(Batches)) {
    socket_.bind(QHostAddress::LocalHost, 0);
    QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
      // Reads until the socket is empty, because one readyRead may stand for several datagrams.
      while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram query = socket_.receiveDatagram();
        Queries << query.data();
        // The query was stored just before, so the first one takes batch 0. Past the last batch
        // value() gives an empty list: the query is recorded but gets no answer.
        for (const QByteArray &reply : batches_.value(Queries.size() - 1))
          socket_.writeDatagram(reply, query.senderAddress(), query.senderPort());
      }
    });
  }
  quint16 Port() const { return socket_.localPort(); }
  QList<QByteArray> Queries;

private:
  QUdpSocket socket_;
  QList<QList<QByteArray>> batches_;
};

TEST(SearchDeviceTest, ForeignAndMalformedRepliesAreIgnoredAndASecondSearchAppends) {
  // Of the eight replies in the first batch only A and B may be listed; two of the others are well
  // formed but repeat A's IP or MAC. B is sent last, so its row appears after the replies before
  // it were handled, as long as loopback keeps their order.
  ScriptedResponder peer({{"Tessaronix,Resp,1;A,10.0.0.1,AA,", "tessaronix,resp,1;Case,10.0.0.9,C1,",
                           "Tessaronix,Resp,1 Other,10.0.0.9,C2,", "Tessaronix,Resp,1;No address,,C3,", "Hello",
                           "Tessaronix,Resp,1;A by IP,10.0.0.1,XX,", "Tessaronix,Resp,1;A by MAC,10.0.0.7,AA,",
                           "Tessaronix,Resp,1;B,10.0.0.2,BB,"},
                          {"Tessaronix,Resp,1;A,10.0.0.1,AA,", "Tessaronix,Resp,1;C,10.0.0.3,CC,"}});
  TFormSearchDevice dialog(nullptr, {QHostAddress(QHostAddress::LocalHost), peer.Port()});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ListViewDevice->topLevelItemCount() >= 2; }, kWaitMs));
  EXPECT_EQ(peer.Queries, QList<QByteArray>{"Tessaronix,Quer,1"});
  EXPECT_EQ(Rows(*dialog.ListViewDevice),
            (QList<QStringList>{{"1", "A", "10.0.0.1", "AA"}, {"2", "B", "10.0.0.2", "BB"}}));

  dialog.ButtonStop->click();
  // A click on a disabled button does nothing, so the second search has to wait for this.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ButtonSearch->isEnabled(); }, kWaitMs));
  dialog.ButtonSearch->click();
  // The second batch repeats A and adds C. A third row with number 3 shows that the earlier rows
  // stay and that duplicates are checked against them too.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ListViewDevice->topLevelItemCount() >= 3; }, kWaitMs));
  EXPECT_EQ(peer.Queries.size(), 2);
  EXPECT_EQ(
      Rows(*dialog.ListViewDevice),
      (QList<QStringList>{{"1", "A", "10.0.0.1", "AA"}, {"2", "B", "10.0.0.2", "BB"}, {"3", "C", "10.0.0.3", "CC"}}));

  // Closes the dialog while the second search has not been stopped. Unlike after the Stop button,
  // the state is checked without a wait, so reject() must end the search before it returns.
  dialog.reject();
  EXPECT_EQ(dialog.ReceiveCount, TFormSearchDevice::kStopped);
  EXPECT_FALSE(dialog.TimerSearchTest->isActive());
}

} // namespace
