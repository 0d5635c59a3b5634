#pragma once
// A port object on an in-memory serial line and a virtual clock, with test
// family windows and a scripted meter, so every turn is stepped by hand and
// every wait is an exact number.
#include "comm/VxModbusFrame.h"
#include "comm/frmPModbus.h"
#include "support/FakePortHost.h"
#include "support/MemoryComm.h"
#include "support/TestFamily.h"
#include "support/VirtualClock.h"

#include <QSet>
#include <gtest/gtest.h>

#include <memory>

class PortFixture : public testing::Test {
protected:
  static constexpr int kBaudrate = 19200;
  // 3.5 characters of 11 bits at 19200 baud, rounded: the RTU frame gap.
  static constexpr int kFrameGapMs = 2;

  void SetUp() override {
    comm = new MemoryComm;
    port = std::make_unique<TFormPModbus>(nullptr, comm, nullptr, clock.Factory());
    port->ConnectionName = QStringLiteral("COM4");
    port->ModbusRtu.SetBaudrate(kBaudrate);
    port->ModbusRtu.QueryInterval = 50;
    port->ModbusRtu.QueryTimeout = 300;
    const auto choose = port->ModbusRtu.OnQueryData;
    port->ModbusRtu.OnQueryData = [this, choose](QObject *sender, QByteArray &text) {
      choose(sender, text);
      texts << QString::fromLatin1(text);
      queriedAt = clock.Now();
    };
    const auto after = port->ModbusRtu.OnAfterResponse;
    port->ModbusRtu.OnAfterResponse = [this, after](QObject *sender) {
      after(sender);
      ++evaluations;
      evaluatedAt = clock.Now();
    };
    ASSERT_TRUE(port->ModbusRtu.Open());
  }

  void TearDown() override { port.reset(); }

  TTestFamilyForm &Attach(uint8_t address, const QString &memo = QStringLiteral("Meter")) {
    windows.push_back(std::make_unique<TTestFamilyForm>(address, memo));
    port->AddDevice(windows.back().get());
    return *windows.back();
  }

  // What the meter at the request's address answers: registers hold
  // address x 0x100 + offset; writes are echoed (naming another start when
  // ackStartOffset is set); silent or exception addresses as set.
  QByteArray MeterReply(const QByteArray &frame) const {
    const QByteArray pdu = frame.chopped(2);
    const uint8_t address = uint8_t(pdu[0]);
    const uint8_t function = uint8_t(pdu[1]);
    if (address == 0 || silent.contains(address)) return {};
    QByteArray reply = pdu.left(2);
    if (exceptionCode) {
      reply[1] = char(function | 0x80);
      reply.append(char(exceptionCode));
      return RtuFrame(reply);
    }
    const int count = Word16(pdu, 4);
    switch (function) {
    case 0x01:
    case 0x02:
      reply.append(char((count + 7) / 8));
      reply.append(QByteArray((count + 7) / 8, '\0'));
      break;
    case 0x03:
      reply.append(char(2 * count));
      for (int i = 0; i < count; ++i) {
        reply.append(char(address));
        reply.append(char(i));
      }
      break;
    default:
      reply = pdu.left(6);
      // An acknowledgement of another start register than the write's.
      if (ackStartOffset) {
        const int start = Word16(pdu, 2) + ackStartOffset;
        reply[2] = char(start >> 8);
        reply[3] = char(start & 0xFF);
      }
    }
    return RtuFrame(reply);
  }

  // Answers the frame in flight (when there is one) and runs the clock until
  // the exchange has been evaluated.
  void Evaluate() {
    const int before = evaluations;
    if (comm->Written.size() > answered) {
      answered = int(comm->Written.size());
      const QByteArray reply = MeterReply(comm->Written.last());
      if (!reply.isEmpty()) comm->Deliver(reply);
    }
    while (evaluations == before && Step()) {
    }
  }

  // Runs the clock until the master asks for its next request.
  void NextQuery() {
    const qsizetype before = texts.size();
    while (texts.size() == before && Step()) {
    }
  }

  // One whole turn: the exchange in flight ends and the next request is chosen.
  void Turn() {
    Evaluate();
    NextQuery();
  }

  void Turns(int count) {
    for (int i = 0; i < count; ++i) Turn();
  }

  // Runs the clock until the master has stopped.
  void RunToStop() {
    while (port->ModbusRtu.Polling() && Step()) {
    }
  }

  // Fires the next timer; false when none is armed or the clock has run
  // far beyond any exchange of these tests.
  bool Step() { return clock.Now() < kClockLimitMs && clock.FireNext(); }
  static constexpr qint64 kClockLimitMs = 600000;

  static QString NullQuery() { return QString(QChar(NullChar)); }

  FakePortHost host;
  VirtualClock clock;
  MemoryComm *comm = nullptr;
  std::vector<std::unique_ptr<TTestFamilyForm>> windows;
  std::unique_ptr<TFormPModbus> port;
  QStringList texts;
  int evaluations = 0;
  qint64 evaluatedAt = -1;
  qint64 queriedAt = -1;
  int answered = 0;
  QSet<int> silent;
  int exceptionCode = 0;
  int ackStartOffset = 0;
};
