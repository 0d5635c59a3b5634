// The simulator's LAN discovery responder, in the pelora-sim executable
// (--discovery): it answers the search query once per network meter, back
// to the asking socket on loopback, and ignores every other datagram.
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 10000;

TEST(DiscoveryResponder, TheExecutableAnswersTheSearchQueryOnly) {
  QProcess sim;
  sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  sim.start(QStringLiteral(PELORA_SIM_EXE),
            {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--discovery"), QStringLiteral("0")});
  QString banner;
  while (!banner.endsWith('\n') && sim.waitForReadyRead(kWaitMs)) banner += QString::fromLocal8Bit(sim.readAll());
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("LAN discovery on 127\\.0\\.0\\.1:(\\d+)")).match(banner);
  ASSERT_TRUE(match.hasMatch()) << banner.toStdString();
  const quint16 port = quint16(match.captured(1).toUInt());

  QUdpSocket client;
  ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));
  // Datagrams between two loopback sockets arrive in order: had the foreign
  // ones been answered, those answers would come first.
  for (const QByteArray &foreign : {QByteArray("tessaronix,quer,1"), QByteArray("Tessaronix,Quer,1 "), QByteArray()})
    client.writeDatagram(foreign, QHostAddress::LocalHost, port);
  client.writeDatagram("Tessaronix,Quer,1", QHostAddress::LocalHost, port);
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.hasPendingDatagrams(); }, kWaitMs));
  const QNetworkDatagram reply = client.receiveDatagram();
  EXPECT_EQ(reply.data(), "Tessaronix,Resp,1;pelora-sim,127.0.0.1,02-00-00-00-00-01,");
  EXPECT_EQ(reply.senderPort(), port);

  sim.terminate();
  EXPECT_TRUE(sim.waitForFinished(kWaitMs));
}

} // namespace
