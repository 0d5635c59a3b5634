// The classic (Kelvro, Kelvro+), Quvex (220, 240), VQ (VQ, VQD, VQT, VQF), SJ (Kelvro-SJ, -SG) and -X (Kelvro-HU to -HZ)
// meter profiles as a bare master sees them over TCP and over a pty: the identity each model answers
// with, one block of every kind the family reads, a write stored and read
// back, relays switched, the command registers, and the address register
// moving the meter.
// The expected words come from the families' register tables.
#include "LineClient.h"

#include "core/MeterBank.h"
#include "core/MeterProfiles.h"
#include "core/SimulatorThread.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kSlave = 5;
constexpr int kMovedTo = 9;

// A read and the words expected at some of its positions.
struct BlockCheck {
  quint8 function;
  quint16 start;
  quint16 count;
  std::vector<std::pair<int, quint16>> words; // index in the reply, value
};

// A write (function 10) that a family's command sends, and a block it leaves
// zero; or a write of a value that is no command, which leaves the block as it was.
struct CommandCheck {
  const char *request; // after the slave address
  quint16 clearedStart;
  quint16 clearedCount;
  bool clears = true;
};

struct ProfileCase {
  const char *profile;
  std::vector<BlockCheck> blocks; // the first is the identity
  const char *write;              // function 10 after the slave address; its words are read back
  std::vector<CommandCheck> commands;
  quint16 addressRegister = 0x0101; // the meter's own address
};

// Characters one a word in the low byte.
std::vector<std::pair<int, quint16>> LowBytes(const char *text) {
  std::vector<std::pair<int, quint16>> words;
  for (int i = 0; text[i]; ++i)
    words.emplace_back(i, quint8(text[i]));
  return words;
}

// The words the classic map places, per block (identity varies by model).
std::vector<BlockCheck> ClassicBlocks(const char *identity) {
  auto id = LowBytes(identity);
  id.emplace_back(8, 312); // temperature 31.2
  return {
      {0x03, 0x0510, 9, id},
      {0x03, 0x0100, 19, {{0, 0}, {1, kSlave}, {2, 9600}, {5, 0}, {6, 400}, {7, 400}, {8, 100}, {12, 5}, {18, 5}}},
      {0x03, 0x0113, 1, {{0, 15}}},
      {0x03, 0x0130, 36, {{0, 5002}, {1, 2301}, {9, 5000}, {17, 3283}, {28, 0xFC19}, {32, 'L'}, {35, 3400}}},
      {0x03, 0x0156, 16, {{0, 0x00BC}, {1, 0x614E}, {2, 0}, {3, 1234}}},
      {0x03, 0x0168, 8, {{0, 235}, {4, 1250}}},
      {0x03, 0x0170, 102, {{30, 230}, {31, 40}, {32, 1414}, {33, 310}, {64, 231}}},
      {0x03, 0x01D6, 99, {{30, 1240}, {31, 90}, {32, 15}, {98, 17}}},
      {0x03, 0x0239, 120, {{0, 2450}, {1, 2026}, {2, 11}, {98, 3400}, {112, 3600}}},
      {0x03, 0x02B0, 119, {{0, 2200}, {1, 2026}, {84, 850}, {91, 4990}}},
      {0x03, 0x032A, 6, {{0, 2026}, {1, 12}, {2, 15}}},
      {0x03, 0x0330, 31, {{0, 7}, {1, 10}, {4, 1}, {5, 1}, {6, 2530}, {7, 17}, {10, 0}, {12, 4950}, {30, 0}}},
      {0x03, 0x0354, 73, {{1, 0x8001}, {2, 2541}, {3, 2026}, {9, 0x0001}, {17, 0x8011}}},
      {0x03, 0x039D, 8, {{0, 0xFB50}, {1, 1200}, {7, 718}}},
      {0x03, 0x052D, 3, {{0, 0}}},
      {0x01, 0x0000, 2, {{0, 1}, {1, 0}}},
      {0x02, 0x0000, 4, {{0, 1}, {1, 0}, {2, 0}, {3, 1}}},
  };
}

// The -X map's blocks: the identity (model code, then "11"), the general
// block with the address and the PT and CT, demand, the clock, a readings
// block, relays and inputs.
std::vector<BlockCheck> XBlocks(quint16 modelCode) {
  return {
      {0x03, 0x0400, 10, {{0, modelCode}, {1, 0x3131}}},
      {0x03, 0x1000, 19, {{0, 0}, {1, kSlave}, {2, 9600}, {3, 0}, {5, 0}, {6, 40000}, {7, 1000}, {8, 100}, {18, 5}}},
      {0x03, 0x1009, 22, {{1, 1}, {3, 1}, {8, 500}}},
      {0x03, 0x1013, 7, {{0, 15}, {5, 1}, {6, 1}}},
      {0x03, 0x1027, 2, {{0, 15}}},
      {0x03, 0x1080, 6, {{0, 2026}, {1, 3}, {2, 14}}},
      // Delivered watt A: prior period, present demand, the peak's year.
      {0x03, 0x4124, 108, {{0, 125}, {1, 130}, {3, 2026}}},
      {0x01, 0x0000, 2, {{0, 1}, {1, 0}}},
      {0x02, 0x0000, 4, {{0, 1}, {1, 0}, {2, 1}, {3, 0}}},
  };
}
// The words the VQ map places; identity "<code>-VQ-012.21".
std::vector<BlockCheck> VQBlocks(quint16 code) {
  std::vector<BlockCheck> blocks{
      {0x03, 0xF000, 6, {{0, code}, {1, 0x2D56}, {4, 0x322E}, {5, 0x3231}}},
      {0x03, 0x1000, 29, {{0, 0}, {1, kSlave}, {2, 9600}, {5, 0}, {6, 4000}, {7, 4000}, {8, 100}, {9, 5}, {14, 1}}},
      {0x03, 0x0FFF, 1, {{0, 0}}},
      {0x03, 0x101D, 1, {{0, 0}}},
      // Run time 1234.56 h, modules 11, 21, 31, -5.5 degC.
      {0x03, 0x102E, 10, {{6, 0x0001}, {7, 0xE240}, {8, 0x0015}, {9, 0xFFC9}}},
      {0x03, 0x102F, 1, {{0, 19200}}},
      {0x03, 0x1030, 1, {{0, 1}}},
      {0x03, 0x103F, 7, {{0, 2}, {1, 2026}, {2, 12}, {3, 15}}},
      {0x03, 0x1040, 6, {{0, 2026}, {3, 9}, {4, 30}}},
      {0x03, 0x1046, 88, {{0, 1}, {2, 0x0003}, {3, 0x0001}, {8, 1}, {10, 2530}, {11, 100}, {14, 3}, {17, 1}}},
      {0x03, 0x109E, 40, {{0, 0x0003}, {4, 500}, {5, 0x0001}, {11, 1}, {17, 2}, {36, 3}, {37, 4}}},
      {0x03, 0x801E, 1, {{0, 3}}},
      {0x03, 0x8CFD, 1, {{0, 12}}},
      // Metering: frequency 50.02 as a single, Ep_imp 123456, THD 2.15 %, V BN at -120.0 degrees.
      {0x03, 0x4000, 72, {{0, 0x4248}, {1, 0x147B}}},
      {0x03, 0x4048, 18, {{0, 0x0001}, {1, 0xE240}}},
      {0x03, 0x405A, 8, {{0, 215}}},
      {0x03, 0x42A0, 9, {{0, 0xFB50}, {1, 1200}}},
      {0x03, 0x4349, 56, {{3, 1001}}},
      {0x03, 0x4600, 6, {{0, 0x401C}}},
      // Network module: 192.168.1.100, port 502; "Fe" of the description; the MAC.
      {0x03, 0x0102, 13, {{0, 0}, {1, 0xC0A8}, {2, 0x0164}, {11, 502}, {12, 80}}},
      {0x03, 0x0200, 15, {{0, 0x4665}, {6, 0xE900}}},
      {0x03, 0x0261, 63, {{61, 60}, {62, 0xC401}}},
      {0x03, 0xF060, 3, {{0, 0x0012}, {1, 0x34AB}, {2, 0xCDEF}}},
      // Device information: "A0100101" in slot 0, an empty slot 1, "P0" in slot 7; "SN"; 60 Hz; Profibus 12.
      {0x03, 0xF009, 32, {{0, 0x4130}, {3, 0x3031}, {4, 0}, {7, 0}, {28, 0x5030}}},
      {0x03, 0xF040, 16, {{0, 0x534E}}},
      {0x03, 0xF112, 3, {{0, 1}}},
      {0x03, 0xFF00, 1, {{0, 12}}},
  };
  // The on-board data logs of the VQD, VQT and VQF: log 1's header, list and timer.
  if (code != 0x4341)
    blocks.insert(blocks.end(), {{0x03, 0x1100, 2, {{0, 0x0305}, {1, 15}}},
                                 {0x03, 0x1102, 117, {{0, 0x4002}, {2, 0x405A}, {3, 0}}},
                                 {0x03, 0x11B2, 8, {{0, 1}, {1, 0x1A01}, {6, 0x3B3B}}},
                                 {0x03, 0x1332, 8, {{1, 0xFFFF}}}});
  // The VQT's time of use: tariff energies, parameters, a season, a rule.
  if (code == 0x4347)
    blocks.insert(blocks.end(), {{0x03, 0x7200, 50, {{1, 1234}}},
                                 {0x03, 0x7800, 15, {{0, 2}, {14, 0}}}, // a clean fault word
                                 {0x03, 0x7820, 36, {{0, 3}, {1, 21}, {2, 2}}},
                                 {0x03, 0xF700, 100, {{0, 0x0C19}, {1, 0x1003}}}});
  // The logs: max/min records (value, then the stamp from the year), SOE
  // records and the module code, alarm records (flags, item, value, stamp),
  // the alarm flags and the status's new-alarm bit and pointers.
  blocks.insert(blocks.end(), {{0x03, 0x4136, 91, {{0, 2450}, {1, 2026}, {2, 12}, {84, 999}}},
                               {0x03, 0x4240, 84, {{0, 4990}, {77, 320}}},
                               {0x03, 0x4606, 21, {{0, 2550}, {1, 2026}}},
                               {0x03, 0x4399, 80, {{0, 2026}, {6, 0}, {7, 0x0022}, {15, 0x0001}}},
                               {0x03, 0x43E9, 81, {{0, 2026}, {80, 1}}},
                               {0x03, 0x42A9, 81, {{0, 0x0101}, {1, 1}, {2, 2512}, {20, 0x0503}}},
                               {0x03, 0x42F9, 80, {{0, 0}, {3, 2026}}},
                               {0x03, 0x101E, 16, {{0, 1}, {3, 0}}},
                               {0x03, 0x102E, 10, {{0, 1}, {4, 3}, {5, 12}}}});
  return blocks;
}
// Clearing the waveforms, the events and the run time (0 at 0x1011, as the
// General block's write puts there, keeps it); 0x000A to 0x1010 clears the
// maxima and minima; zero alarm flags clear the status's new-alarm bit.
const std::vector<CommandCheck> kVQCommands{{"10800E0001020001", 0x801E, 1},
                                            {"10800F0001020001", 0x8CFD, 1},
                                            {"1010110001020000", 0x1034, 2, false},
                                            {"1010110001020001", 0x1034, 2},
                                            {"101010000102000A", 0x4136, 91},
                                            {"10101E001020" "0000000000000000" "0000000000000000"
                                             "0000000000000000" "0000000000000000",
                                             0x102E, 1}};

// The words the SJ map places; identity "FE..." (SJ) or "FL..." (SG). The
// SG has the General block's first 19 words, the readings, the energy
// totals, the run times and the device information; the SJ also the
// per-phase energies, its clock with the weekday last, the tariff energies,
// the counters, the DO, module and DI blocks and the inputs.
std::vector<BlockCheck> SJBlocks(bool SG) {
  std::vector<BlockCheck> blocks{
      {0x03, 0xF000, 9, {{0, quint16(SG ? 0x464C : 0x4645)}}},
      {0x03, 0x0100, quint16(SG ? 19 : 20),
       {{0, 0}, {1, kSlave}, {2, 9600}, {3, 0}, {5, 0}, {6, 4000}, {7, 4000}, {8, 100}, {9, 5}, {12, 15}, {18, 3}}},
      {0x03, 0x0130, 37, {{0, 5002}, {1, 2301}, {7, 5000}, {17, 0xFFF4}, {22, 0xFC19}, {26, 'L'}, {32, 3230}, {36, 4950}}},
      {0x03, 0x0156, 10, {{0, 0x00BC}, {1, 0x614E}, {2, 0}, {3, 1234}}},
      {0x03, 0x0180, 4, {{0, 1}, {1, 0x86A0}}},
      {0x03, 0xF040, 16, {{0, 0x534A}}},
      {0x03, 0xF100, 3, {{0, 0}}},
  };
  if (!SG)
    blocks.insert(blocks.end(), {{0x03, 0x0160, 30, {{0, 0x003E}, {1, 0xCB1A}}},
                                 {0x03, 0x0184, 7, {{0, 2026}, {1, 3}, {2, 15}, {6, 0}}},
                                 {0x03, 0x0200, 50, {{1, 1000}, {49, 5004}}},
                                 {0x03, 0x0232, 50, {{1, 100}}},
                                 {0x03, 0x03A0, 8, {{1, 1000}, {3, 250}, {4, 0xFFFF}, {5, 0xFFFF}, {7, 42}}},
                                 {0x03, 0x03C0, 13, {{0, 0}, {1, 1}, {2, 10}, {3, 5}, {6, 10}, {7, 7}, {9, 5000}, {12, 1500}}},
                                 {0x03, 0x03CD, 3, {{0, 9600}, {1, 3}, {2, 0}}},
                                 {0x03, 0x03D0, 2, {{0, 0x000D}, {1, 1}}},
                                 {0x03, 0x0800, 15, {{0, 3}, {14, 0}}}, // a clean fault word
                                 {0x02, 0x0000, 4, {{0, 1}, {1, 0}, {2, 1}, {3, 1}}}});
  return blocks;
}

const ProfileCase kCases[] = {
    {"kelvro", ClassicBlocks("V1.2AB01"), "10011300010200" "1E", {{"10011400010200" "0A", 0x0239, 119}}},
    {"kelvro-plus",
     ClassicBlocks("V1.2AA01"),
     "10015800020400" "00" "1234",
     {{"10011400010200" "0A", 0x02B0, 119}}},
    {"quvex-220",
     {
         {0x03, 0xF000, 9, {{0, 0x4741}, {1, 0x3031}}}, // "GA01"
         {0x03, 0x0100, 21, {{1, kSlave}, {3, 100}, {4, 75}, {15, 0x4382}, {16, 0}, {17, 0}, {19, 0x4396}}},
         {0x03, 0x0115, 2, {{0, 0x0012}, {1, 0xD687}}},
         {0x03, 0x0117, 2, {{0, 500}, {1, 5}}},
         {0x03, 0x0200, 8, {{0, 0x435C}, {1, 0x8000}, {2, 0x4235}, {4, 0x4160}, {6, 0x411F}, {7, 0xA45A}}},
         {0x03, 0xF200, 6, {{0, 0}, {5, 1}}},
         {0x01, 0x0000, 2, {{0, 0}, {1, 1}}},
         {0x02, 0x0000, 4, {{0, 1}, {1, 0}, {2, 1}, {3, 0}}},
     },
     "10011700020402580014",
     {{"10011500020400000000", 0x0115, 2}}},
    {"quvex-240",
     {
         {0x03, 0xF000, 9, {{0, 0x4846}, {1, 0x3031}}}, // "HF01"
         {0x03, 0x0100, 34, {{1, kSlave}, {3, 0}, {4, 200}, {13, 100}, {24, 0x4409}, {25, 0x8000}, {31, 0x4334}, {33, 3}}},
         {0x03, 0x0200, 10, {{0, 0x435C}, {2, 0x4235}, {4, 0x411F}, {6, 0x4160}, {8, 0x4148}}},
         {0x03, 0x0280, 4, {{0, 0x0012}, {1, 0xD687}, {2, 0x000D}, {3, 0x5FFF}}},
         {0x03, 0x0300, 8, {{0, 0x0012}, {1, 0xD687}, {3, 2345}}},
         {0x03, 0xF040, 16, {{0, 0x5158}, {15, 0x2020}}}, // "QX", blank padded
         {0x03, 0xF200, 9, {{0, 1}, {1, 1}, {6, 0}}},
         {0x01, 0x0000, 2, {{0, 0}, {1, 1}}},
         {0x02, 0x0000, 2, {{0, 0}, {1, 1}}},
     },
     "10030000020400000064",
     {{"10012200010200" "0A", 0x0300, 8}, {"10012300010200" "0A", 0x0280, 2}, {"10012400010200" "0A", 0x0282, 2}}},
    {"kelvro-sj", SJBlocks(false), "1003C0000D1A" "0000" "0001" "000A" "0005" "0001" "0000" "000A" "0007" "0001"
     "1388" "000E" "0001" "05DC", {}},
    {"kelvro-sg", SJBlocks(true), "10010B000102" "000A", {}},
    {"kelvro-hu", XBlocks(0x4241), "10101300010200" "1E", {}, 0x1001}, // "BA"
    {"kelvro-hv", XBlocks(0x4242), "10101300010200" "1E", {}, 0x1001},
    {"kelvro-hw", XBlocks(0x4243), "10101300010200" "1E", {}, 0x1001},
    {"kelvro-hz", XBlocks(0x4244), "10108000060C07EA00030014000C00000000", {}, 0x1001},
    {"kelvro-vq", VQBlocks(0x4341), "101046000102" "0000", kVQCommands, 0x1001},  // "CA"
    {"kelvro-vqd", VQBlocks(0x4342), "10102F000102" "2580", kVQCommands, 0x1001}, // "CB"
    {"kelvro-vqt", VQBlocks(0x4347), "100FFF000102" "0003", kVQCommands, 0x1001}, // "CG"
    {"kelvro-vqf", VQBlocks(0x434D), "10103F00070E" "0000" "07EA" "000C" "000F" "0009" "001E" "0000", kVQCommands,
     0x1001}, // "CM"
};

struct Param {
  const ProfileCase *meter;
  bool tcp;
};
void PrintTo(const Param &param, std::ostream *os) { *os << param.meter->profile << (param.tcp ? " over TCP" : " on a pty"); }

class FamilyProfiles : public testing::TestWithParam<Param> {
protected:
  void SetUp() override {
    SimulatorConfig config{.slaves = {}, .profiles = {{kSlave, QString::fromLatin1(meter().profile)}}};
    QString error;
    sim = ServeOnLine(config, GetParam().tcp, pty, master, &error);
    ASSERT_TRUE(sim) << qPrintable(error);
  }

  const ProfileCase &meter() const { return *GetParam().meter; }

  QByteArray Frame(const QByteArray &hex) const { return GetParam().tcp ? Tcp(7, hex.constData()) : Rtu(hex.constData()); }

  // The PDU of the reply to `pdu` sent to `slave`; empty when none came or
  // it was not from `slave`.
  QByteArray Exchange(int slave, const QByteArray &pdu, int replyPduSize, int limitMs = LineClient::kReplyLimitMs) {
    const QByteArray hex = QByteArray::number(slave, 16).rightJustified(2, '0') + pdu;
    EXPECT_TRUE(master.send(Frame(hex)));
    const int header = GetParam().tcp ? 7 : 1, trailer = GetParam().tcp ? 0 : 2;
    const QByteArray reply = master.receive(header + replyPduSize + trailer, limitMs).bytes();
    if (reply.size() != header + replyPduSize + trailer || quint8(reply.at(header - 1)) != slave)
      return {};
    return reply.mid(header, replyPduSize);
  }

  // The words (or bits) of a read, as the master decodes a reply by hand.
  QList<quint16> Read(int slave, quint8 function, quint16 start, quint16 count) {
    const bool bits = function == 0x01 || function == 0x02;
    const int bytes = bits ? (count + 7) / 8 : 2 * count;
    const QByteArray pdu = QByteArray::number(function, 16).rightJustified(2, '0') +
                           QByteArray::number(start, 16).rightJustified(4, '0') +
                           QByteArray::number(count, 16).rightJustified(4, '0');
    const QByteArray reply = Exchange(slave, pdu, 2 + bytes);
    QList<quint16> values;
    if (reply.size() != 2 + bytes || quint8(reply.at(0)) != function || quint8(reply.at(1)) != bytes)
      return values;
    for (int i = 0; i < count; ++i)
      values.append(bits ? (quint8(reply.at(2 + i / 8)) >> (i % 8)) & 1
                         : quint16(quint8(reply.at(2 + 2 * i)) << 8 | quint8(reply.at(3 + 2 * i))));
    return values;
  }

  // Sends a function-10 write and checks the meter's echo of its head.
  void Write(const char *pdu) {
    const QByteArray request(pdu);
    EXPECT_EQ(Exchange(kSlave, request, 5), QByteArray::fromHex(request.left(10))) << pdu;
  }

  PtyPair pty;
  std::unique_ptr<SimulatorThread> sim;
  LineClient master;
};

TEST_P(FamilyProfiles, EveryBlockHoldsTheWordsOfTheMap) {
  for (const BlockCheck &block : meter().blocks) {
    SCOPED_TRACE(testing::Message() << "function " << int(block.function) << " at 0x" << std::hex << block.start);
    const QList<quint16> words = Read(kSlave, block.function, block.start, block.count);
    ASSERT_EQ(words.size(), block.count);
    for (const auto &[index, value] : block.words)
      EXPECT_EQ(words[index], value) << "word " << std::dec << index;
  }
}

TEST_P(FamilyProfiles, WritesAreStoredAndCommandsClearTheirBlocks) {
  const QByteArray write(meter().write);
  Write(meter().write);
  const quint16 start = write.mid(2, 4).toUShort(nullptr, 16);
  const quint16 count = write.mid(6, 4).toUShort(nullptr, 16);
  QList<quint16> written;
  for (int i = 0; i < count; ++i)
    written.append(write.mid(12 + 4 * i, 4).toUShort(nullptr, 16));
  EXPECT_EQ(Read(kSlave, 0x03, start, count), written);

  // Relay 2 switched with function 05 (on FF00, off 0000), the echo and the coil read back.
  for (const char *relay : {"050001FF00", "0500010000"}) {
    EXPECT_EQ(Exchange(kSlave, relay, 5), QByteArray::fromHex(relay));
    EXPECT_EQ(Read(kSlave, 0x01, 1, 1), QList<quint16>{relay[6] == 'F'}) << relay;
  }

  for (const CommandCheck &command : meter().commands) {
    SCOPED_TRACE(command.request);
    const QList<quint16> zeros(command.clearedCount, 0);
    const QList<quint16> before = Read(kSlave, 0x03, command.clearedStart, command.clearedCount);
    ASSERT_NE(before, zeros) << "the block holds readings before";
    Write(command.request);
    EXPECT_EQ(Read(kSlave, 0x03, command.clearedStart, command.clearedCount), command.clears ? zeros : before);
  }
}

TEST_P(FamilyProfiles, TheAddressRegisterMovesTheMeter) {
  // Write single register the meter's own address: answered from the old
  // address, then served at the new one.
  const QByteArray reg = QByteArray::number(meter().addressRegister, 16).rightJustified(4, '0');
  EXPECT_EQ(Exchange(kSlave, "06" + reg + "0009", 5), QByteArray::fromHex("06" + reg + "0009"));
  const BlockCheck &identity = meter().blocks.front();
  const QList<quint16> moved = Read(kMovedTo, identity.function, identity.start, identity.count);
  ASSERT_EQ(moved.size(), identity.count);
  EXPECT_EQ(moved[0], identity.words.front().second) << "the same meter";
  EXPECT_EQ(Read(kMovedTo, 0x03, meter().addressRegister, 1), QList<quint16>{kMovedTo});
  EXPECT_TRUE(Exchange(kSlave, "03" + reg + "0001", 4, LineClient::kSilenceMs).isEmpty()) << "nobody at the old address";
}

std::vector<Param> Params() {
  std::vector<Param> params;
  for (const ProfileCase &meter : kCases)
    for (bool tcp : {true, false})
      params.push_back({&meter, tcp});
  return params;
}

INSTANTIATE_TEST_SUITE_P(Meters, FamilyProfiles, testing::ValuesIn(Params()),
                         [](const testing::TestParamInfo<Param> &info) {
                           std::string name = info.param.meter->profile;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name + (info.param.tcp ? "_Tcp" : "_Pty");
                         });

} // namespace
