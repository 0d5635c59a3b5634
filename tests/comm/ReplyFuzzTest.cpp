// Malformed and truncated replies, from a fixed seed, fed to the reply checks
// of both masters: the serial one (RTU and ASCII) and the TCP one. Every query
// must end with exactly one evaluation and a known result code, and a reply
// accepted as good must carry all the values its request asked for. Built
// under AddressSanitizer and UBSan by scripts/test-sanitize.sh, so a read
// past a buffer fails the run.
#include "comm/VxModbus.h"
#include "support/HexBytes.h"
#include "comm/VxModbusFrame.h"
#include "comm/VxModbusTcp.h"
#include "support/MemoryComm.h"
#include "support/VirtualClock.h"

#include "MemoryTcpClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using Rng = std::mt19937;
constexpr Rng::result_type kSeed = 0x5EED1104;
constexpr int kIterations = 20000;

int Uniform(Rng &rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

QByteArray RandomBytes(Rng &rng, int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i) bytes.append(char(Uniform(rng, 0, 255)));
  return bytes;
}


// A request and the PDU of a good reply to it (function code first). values:
// how many values its function event carries when the reply is good.
struct FuzzRequest {
  const char *text;
  bool oldSet;
  std::function<QByteArray(Rng &)> reply;
  int values;
};

auto Data(const char *head, int count) {
  return [=](Rng &rng) { return HexBytes(head) + RandomBytes(rng, count); };
}
auto Fixed(const char *pdu) {
  return [=](Rng &) { return HexBytes(pdu); };
}

const FuzzRequest kRequests[] = {
    {"01,01,00,00,00,0A", false, Data("01 02", 2), 10},
    {"01,02,00,00,00,03", false, Data("02 01", 1), 3},
    {"01,03,00,00,00,04", false, Data("03 08", 8), 4},
    {"01,04,00,10,00,02", false, Data("04 04", 4), 2},
    {"01,03,00,00,00,7D", false, Data("03 FA", 250), 125},
    {"01,05,00,10,FF,00", false, Fixed("05 0010 FF00"), -1},
    {"01,06,00,10,12,34", false, Fixed("06 0010 1234"), -1},
    {"01,0F,00,10,00,0A,02,FF,03", false, Fixed("0F 0010 000A"), -1},
    {"01,10,00,10,00,02,04,00,01,00,02", false, Fixed("10 0010 0002"), -1},
    {"01,6A,00,10,00,01,02,00,05", false, Fixed("6A 0010 0001"), -1},
    {"01,B0,00,10,00,01,02,00,05", false, Fixed("B0 0010 0001"), -1},
    // Two records of 2 and 1 words; the event reports 1 when both came whole.
    {"01,14,0E,06,00,01,00,00,00,02,06,00,02,00,00,00,01", false,
     [](Rng &rng) { return HexBytes("14 0A 05 06") + RandomBytes(rng, 4) + HexBytes("03 06") + RandomBytes(rng, 2); }, 1},
    {"01,15,0D,06,00,01,00,00,00,03,00,0A,00,0B,00,0C", false, Fixed("15 0D 06 0001 0000 0003 000A 000B 000C"), -1},
    {"01,2B,0E,01,00", false, Data("2B 0E 01", 6), -1},
    {"01,03,00,00,00,04", true, Data("03 08", 8), 4},
    {"01,10,00,10,00,02,04,00,01,00,02", true, Fixed("10 0010 0002"), -1},
    {"01,B0,00,10,00,01,02,00,05", true, Fixed("B0 0010 0001"), -1},
    {"01,28,00,00,00,04", true, Fixed("28 04 41424344"), -1},
    {"01,83,00,00,00,02", true, Data("83 0000 0004", 4), 2},
    {"01,C3,00,00,00,02", true, Data("C3 0008 0001 0002", 4), 2},
    {"01,C4", true, Data("C4 01", 2), -1},
};

// One master under test, driven by a virtual clock and fed bytes directly.
class FuzzMaster {
public:
  virtual ~FuzzMaster() = default;
  // Sends the request under the given function set.
  virtual void Start(const QByteArray &text, bool oldSet, Rng &rng) = 0;
  // address + pdu in the framing of the request just sent.
  virtual QByteArray Wrap(const QByteArray &pdu) const = 0;
  virtual void Deliver(const QByteArray &chunk) = 0;
  virtual int Result() const = 0;

  void Watch(TVxModbusEvents &events) {
    events.OnAfterResponse = [this](QObject *) { ++evaluations; };
    events.OnF01Response = events.OnF02Response = [this](QObject *, uint8_t, uint16_t, const QVector<bool> &v) {
      valueCounts << int(v.size());
    };
    events.OnF03Response = events.OnF04Response = events.OnF83Response =
        [this](QObject *, uint8_t, uint16_t, const QVector<uint16_t> &v) { valueCounts << int(v.size()); };
    events.OnFC3Response = [this](QObject *, uint8_t, uint16_t, uint16_t, const QVector<uint16_t> &v) {
      valueCounts << int(v.size());
    };
    events.OnF14Response = [this](QObject *, uint8_t, const QVector<TFileSubResp> &subs) {
      // The request asks for records of 2 and 1 words.
      valueCounts << int(subs.size() == 2 && subs[0].RecordData.size() == 2 && subs[1].RecordData.size() == 1);
    };
  }

  VirtualClock clock;
  int evaluations = 0;
  QList<int> valueCounts;
};

class SerialFuzzMaster : public FuzzMaster {
public:
  SerialFuzzMaster() : comm_(new MemoryComm), master_(nullptr, comm_, clock.Factory()) {
    master_.SetBaudrate(19200);
    master_.QueryInterval = 20;
    master_.QueryTimeout = 200;
    master_.IgnoreNullQuery = true;
    master_.OnQueryData = [this](QObject *, QByteArray &text) { text = next_; };
    Watch(master_);
    EXPECT_TRUE(master_.Open());
  }
  void Start(const QByteArray &text, bool oldSet, Rng &rng) override {
    master_.SetProtocolVersion(oldSet ? TProtocolVersion::pvOldFormat : TProtocolVersion::pvGB19582_2008);
    master_.Mode = Uniform(rng, 0, 3) == 0 ? TTransmissionMode::tmAscii : TTransmissionMode::tmRtu;
    next_ = text;
    EXPECT_TRUE(master_.Start(false));
  }
  QByteArray Wrap(const QByteArray &pdu) const override {
    const QByteArray bytes = master_.RequestBytes().left(1) + pdu;
    return master_.Mode == TTransmissionMode::tmRtu ? RtuFrame(bytes) : AsciiFrame(bytes, 0, master_.AsciiOutput);
  }
  void Deliver(const QByteArray &chunk) override { comm_->Deliver(chunk); }
  int Result() const override { return master_.ResultCode(); }

private:
  MemoryComm *comm_;
  TVxModbus master_;
  QByteArray next_;
};

class TcpFuzzMaster : public FuzzMaster {
public:
  TcpFuzzMaster() : master_(nullptr, new MemoryTcpClient, clock.Factory()) {
    master_.QueryInterval = 20;
    master_.QueryTimeout = 200;
    master_.OnQueryData = [this](QObject *, QByteArray &text) { text = next_; };
    Watch(master_);
    EXPECT_TRUE(master_.Open());
  }
  void Start(const QByteArray &text, bool oldSet, Rng &) override {
    master_.ProtocolVersion = oldSet ? TProtocolVersion::pvOldFormat : TProtocolVersion::pvGB19582_2008;
    next_ = text;
    EXPECT_TRUE(master_.Start(false));
  }
  QByteArray Wrap(const QByteArray &pdu) const override {
    const QByteArray request = master_.RequestBytes();
    QByteArray frame = request.left(4);
    const int length = int(pdu.size()) + 1;
    frame.append(char(length >> 8));
    frame.append(char(length & 0xFF));
    frame.append(request.mid(6, 1));
    return frame + pdu;
  }
  void Deliver(const QByteArray &chunk) override { master_.CommReceiveData(chunk); }
  int Result() const override { return master_.ResultCode(); }

private:
  TVxModbusTcp master_;
  QByteArray next_;
};

// A good reply, spoiled in one or two random ways.
QByteArray Spoil(QByteArray reply, Rng &rng) {
  const int spoils = Uniform(rng, 0, 2);
  for (int s = 0; s < spoils; ++s) {
    switch (Uniform(rng, 0, 7)) {
    case 0: reply.truncate(Uniform(rng, 0, int(reply.size()))); break;
    case 1:
      for (int i = Uniform(rng, 1, 3); i > 0 && !reply.isEmpty(); --i)
        reply[Uniform(rng, 0, int(reply.size()) - 1)] = char(Uniform(rng, 0, 255));
      break;
    case 2: reply.append(RandomBytes(rng, Uniform(rng, 1, 20))); break;
    case 3: reply.prepend(RandomBytes(rng, Uniform(rng, 1, 5))); break;
    case 4: reply = RandomBytes(rng, Uniform(rng, 0, 300)); break;
    case 5: // the length field of an MBAP header, or two bytes of the PDU
      if (reply.size() >= 6) {
        reply[4] = char(Uniform(rng, 0, 255));
        reply[5] = char(Uniform(rng, 0, 255));
      }
      break;
    case 6: reply = reply + reply; break;
    case 7: reply.chop(std::min<qsizetype>(reply.size(), Uniform(rng, 1, 4))); break;
    }
  }
  return reply;
}

void Fuzz(FuzzMaster &m, Rng &rng) {
  int successes = 0;
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    const FuzzRequest &request = kRequests[Uniform(rng, 0, int(std::size(kRequests)) - 1)];
    m.evaluations = 0;
    m.valueCounts.clear();
    m.Start(request.text, request.oldSet, rng);
    const bool exception = Uniform(rng, 0, 9) == 0;
    QByteArray pdu = request.reply(rng);
    if (exception) pdu = QByteArray(1, char(uint8_t(pdu[0]) | 0x80)) + RandomBytes(rng, 1);
    const QByteArray reply = Spoil(m.Wrap(pdu), rng);

    // Delivered in up to four chunks at random times; some come too late.
    qsizetype offset = 0;
    for (int chunks = Uniform(rng, 1, 4); chunks > 0 && offset < reply.size() && m.evaluations == 0; --chunks) {
      m.clock.Advance(Uniform(rng, 0, 120));
      if (m.evaluations) break;
      const qsizetype size = chunks == 1 ? reply.size() - offset : Uniform(rng, 1, int(reply.size() - offset));
      m.Deliver(reply.mid(offset, size));
      offset += size;
    }
    while (m.evaluations == 0 && m.clock.FireNext()) {
    }
    ASSERT_EQ(m.evaluations, 1) << "iteration " << iteration << " request " << request.text;
    ASSERT_GE(m.Result(), mrSuccess);
    ASSERT_LE(m.Result(), mrException);
    if (m.Result() == mrSuccess && request.values >= 0 && !m.valueCounts.isEmpty()) {
      ++successes;
      ASSERT_EQ(m.valueCounts, QList<int>{request.values})
          << "iteration " << iteration << " request " << request.text << " reply " << reply.toHex(' ').constData();
    }
  }
  // The spoiling leaves enough good replies for the check above to mean something.
  EXPECT_GT(successes, kIterations / 20);
}

TEST(ReplyFuzz, SerialMaster) {
  Rng rng(kSeed);
  SerialFuzzMaster master;
  Fuzz(master, rng);
}

TEST(ReplyFuzz, TcpMaster) {
  Rng rng(kSeed + 1);
  TcpFuzzMaster master;
  Fuzz(master, rng);
}

} // namespace
