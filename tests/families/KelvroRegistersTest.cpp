// The classic family's register map: every block's read per model as the
// family's documentation lists it, the exact-count rule of replies, each
// page's rotation, the reads queued on opening a page, on connecting and per
// logging item, and the identity rules.
#include "families/small/kelvro/KelvroRegisters.h"
#include "families/small/kelvro/frmKelvroForm.h"

#include <gtest/gtest.h>

namespace {

using B = TKelvroBlock;

// The reads the family declares (its page, connect and logging rows).
std::optional<TKelvroPollRead> KelvroPollRead(int Page, int Model, int PollStep) {
  // The result is empty when the page has no cyclic read. Otherwise it names the block and says
  // through Restarts whether the caller must put its step back to 0.
  return TFormKelvroForm::Family().PollRead(Page, Model, PollStep);
}
QVector<B> KelvroPageOpenReads(int Page) { return TFormKelvroForm::Family().OpenReads(Page, kmKelvroPlus); }
QVector<B> KelvroConnectReads() { return TFormKelvroForm::Family().ConnectReadsOf(kmKelvro); }
QVector<B> KelvroLoggingReads(const TLogItems &Items) {
  return TFormKelvroForm::Family().LoggingReads(Items, kmKelvroPlus);
}

struct BlockCase {
  B Block;
  const char *Request; // the same on both models
};

// Reads as function, start and count: "03,01,30,00,24" is 36 registers from 0x0130. Relays and
// digital inputs use functions 01 and 02 and count bits from 0.
const BlockCase kBlockCases[] = {
    {B::General, "01,03,01,00,00,13"},          {B::DemandWindow, "01,03,01,13,00,01"},
    {B::RealTime, "01,03,01,30,00,24"},         {B::Energy, "01,03,01,56,00,10"},
    {B::Thd, "01,03,01,68,00,08"},              {B::VoltageHarmonics, "01,03,01,70,00,66"},
    {B::CurrentHarmonics, "01,03,01,D6,00,63"}, {B::Maxima, "01,03,02,39,00,78"},
    {B::Minima, "01,03,02,B0,00,77"},           {B::Clock, "01,03,03,2A,00,06"},
    {B::AlarmSettings, "01,03,03,30,00,1F"},    {B::AlarmLog, "01,03,03,54,00,49"},
    {B::PhaseAngles, "01,03,03,9D,00,08"},      {B::Identity, "01,03,05,10,00,09"},
    {B::DefaultFrequency, "01,03,05,2D,00,03"}, {B::Relays, "01,01,00,00,00,02"},
    {B::DigitalInputs, "01,02,00,00,00,04"},
};

TEST(KelvroRegisters, EveryBlockIsReadAsListedOnBothModels) {
  // A block added to the family without a row here fails at once instead of going unchecked.
  ASSERT_EQ(std::size(kBlockCases), size_t(kKelvroBlockCount));
  for (const int model : {kmKelvro, kmKelvroPlus})
    for (const BlockCase &c : kBlockCases) {
      SCOPED_TRACE(testing::Message() << "model " << model << ", " << c.Request);
      const std::optional<TRegisterRead> read = KelvroRead(c.Block, model);
      // Must be fatal, as the next line dereferences the read.
      ASSERT_TRUE(read);
      EXPECT_EQ(read->RequestText(), QString::fromLatin1(c.Request));
    }
}

TEST(KelvroRegisters, AReplyIsABlockOnlyAtItsStartWithItsExactCount) {
  for (const int model : {kmKelvro, kmKelvroPlus})
    for (const BlockCase &c : kBlockCases) {
      const TRegisterRead read = *KelvroRead(c.Block, model);
      SCOPED_TRACE(c.Request);
      // The words are all zero because the match rests on function, start and length. The
      // real-time block is accepted with 36 words from 0x0130 and rejected with 35 or 37.
      const std::optional<B> exact = KelvroMap().BlockOf(kReadHoldingRegisters, read.Start, QVector<uint16_t>(read.Count), model);
      // Relays and digital inputs also have a start and a count, but a holding-register reply with
      // those figures must not be mistaken for them.
      if (read.Function != kReadHoldingRegisters) {
        EXPECT_FALSE(exact) << "coils and inputs come back through their own replies";
        continue;
      }
      EXPECT_EQ(exact, c.Block);
      EXPECT_FALSE(KelvroMap().BlockOf(kReadHoldingRegisters, read.Start, QVector<uint16_t>(read.Count - 1), model));
      EXPECT_FALSE(KelvroMap().BlockOf(kReadHoldingRegisters, read.Start, QVector<uint16_t>(read.Count + 1), model));
    }
  // The max/min reset register is written, never read.
  EXPECT_FALSE(KelvroMap().BlockOf(kReadHoldingRegisters, kKelvroMaxMinResetRegister, QVector<uint16_t>(1), kmKelvro));
}

// An empty list stands for a page that reads nothing cyclically.
struct KelvroRegistersRotationCase {
  int Page;
  std::vector<const char *> Requests; // at poll steps 0, 1, 2, ...; then the turn starts again
};

const KelvroRegistersRotationCase kRotations[] = {
    {KelvroPage::RealTime, {"01,03,01,30,00,24"}},
    {KelvroPage::DigitalIO, {"01,01,00,00,00,02", "01,02,00,00,00,04"}},
    {KelvroPage::Energy, {"01,03,01,56,00,10"}},
    {KelvroPage::Thd, {"01,03,01,68,00,08", "01,03,01,70,00,66", "01,03,01,D6,00,63"}},
    {KelvroPage::VoltageSpectrum, {"01,03,01,70,00,66"}},
    {KelvroPage::CurrentSpectrum, {"01,03,01,D6,00,63"}},
    {KelvroPage::PhaseAngles, {"01,03,03,9D,00,08"}},
    {KelvroPage::MaxMin, {"01,03,02,39,00,78", "01,03,02,B0,00,77"}},
    {KelvroPage::AlarmLog, {"01,03,03,54,00,49"}},
    {KelvroPage::DeviceInformation, {"01,03,05,10,00,09", "01,03,03,2A,00,06"}},
    {KelvroPage::General, {}},
    {KelvroPage::Alarm, {}},
    {-1, {}},
};

// Runs each rotation twice and one turn more, so the restart is crossed two times. On the THD
// page, steps 0, 1 and 2 give the three reads and step 3 must give the first one again.
TEST(KelvroRegisters, EachPageRotatesThroughItsReads) {
  for (const int model : {kmKelvro, kmKelvroPlus})
    for (const KelvroRegistersRotationCase &c : kRotations) {
      SCOPED_TRACE(testing::Message() << "model " << model << ", page " << c.Page);
      if (c.Requests.empty()) {
        EXPECT_FALSE(KelvroPollRead(c.Page, model, 0)) << "nothing cyclic";
        continue;
      }
      // The window's poll step as it runs: a restart puts it to 0, then every request adds 1.
      int step = 0;
      for (size_t turn = 0; turn < 2 * c.Requests.size() + 1; ++turn) {
        const std::optional<TKelvroPollRead> read = KelvroPollRead(c.Page, model, step);
        ASSERT_TRUE(read);
        EXPECT_EQ(KelvroRead(read->Block, model)->RequestText(),
                  QString::fromLatin1(c.Requests[turn % c.Requests.size()]))
            << "turn " << turn;
        // The step is reset before it is advanced, because the restarting read is itself the first
        // of the new turn: the next step is 1, not 0.
        step = (read->Restarts ? 0 : step) + 1;
      }
    }
}

// Turns blocks into request texts so that a mismatch prints readable reads. It dereferences
// without a check, relying on every block having a read on both models.
QStringList Requests(const QVector<B> &Blocks) {
  QStringList texts;
  for (const B block : Blocks) texts << KelvroRead(block, kmKelvroPlus)->RequestText();
  return texts;
}

// The General page needs a second read for the demand window at 0x0113, the register right after
// the 19 words of the General block. Connecting reads the identity first and leaves the demand
// window out.
TEST(KelvroRegisters, PagesQueueTheirOneShotReadsOnOpening) {
  EXPECT_EQ(Requests(KelvroPageOpenReads(KelvroPage::DeviceInformation)), QStringList{"01,03,05,2D,00,03"});
  EXPECT_EQ(Requests(KelvroPageOpenReads(KelvroPage::General)),
            (QStringList{"01,03,01,00,00,13", "01,03,01,13,00,01"}));
  EXPECT_EQ(Requests(KelvroPageOpenReads(KelvroPage::Alarm)), QStringList{"01,03,03,30,00,1F"});
  EXPECT_TRUE(KelvroPageOpenReads(KelvroPage::RealTime).isEmpty());
  EXPECT_TRUE(KelvroPageOpenReads(-1).isEmpty());
  EXPECT_EQ(Requests(KelvroConnectReads()), (QStringList{"01,03,05,10,00,09", "01,03,01,00,00,13"}));
}

// Items may be listed in any order; Requests is compared in order.
struct LoggingCase {
  std::vector<TLogItem> Items;
  QStringList Requests;
};

// Items that share a block cause one read: real-time and demand values both lie in the block at
// 0x0130. THD also needs both harmonic blocks, and together with the spectrum these are still read
// once. The order is fixed whatever was chosen, with real time first.
TEST(KelvroRegisters, LoggingReadsFollowTheChosenItems) {
  const QString realTime = "01,03,01,30,00,24", energy = "01,03,01,56,00,10", thd = "01,03,01,68,00,08",
                voltage = "01,03,01,70,00,66", current = "01,03,01,D6,00,63";
  const LoggingCase cases[] = {
      {{}, {}},
      {{liRealTime}, {realTime}},
      {{liDemand}, {realTime}},
      {{liRealTime, liDemand}, {realTime}},
      {{liEnergy}, {energy}},
      {{liTHD}, {thd, voltage, current}},
      {{liSpectrum}, {voltage, current}},
      {{liTHD, liSpectrum, liDemand, liEnergy}, {realTime, energy, thd, voltage, current}},
      {{liPhaseAngle, liEnergyTou}, {}}, // items the family does not log
  };
  for (const LoggingCase &c : cases) {
    // The braces start every flag at false, so just the listed items are on.
    TLogItems items{};
    for (const TLogItem item : c.Items) items[item] = true;
    EXPECT_EQ(Requests(KelvroLoggingReads(items)), c.Requests) << c.Requests.join(' ').toStdString();
  }
}

// These sums tie the word layouts to the block lengths, so a layout and its read cannot drift
// apart. The voltage harmonics have 102 words, 34 for each of three groups, and the current
// harmonics 99, 33 for each.
TEST(KelvroRegisters, TablesCoverTheirBlocks) {
  // The real-time log words and the demand words lie in the real-time block;
  // the max/min and alarm layouts fill their blocks.
  for (const int word : KelvroRealTimeLogWords) EXPECT_LT(word, kKelvroRealTimeWords);
  EXPECT_EQ(KelvroDemandLogWords, (std::array<int, 3>{33, 34, 35}));
  EXPECT_EQ(kKelvroMaxMinRecords * kKelvroMaxMinRecordWords, KelvroRead(B::Minima, kmKelvro)->Count);
  // The last setpoint is the final word of the block, so its index plus 1 is the count, 31. The
  // alarm log line does the same with the index one past the last record, 73.
  EXPECT_EQ(KelvroAlarmWord::Setpoint(kKelvroAlarmRules - 1) + 1, KelvroRead(B::AlarmSettings, kmKelvro)->Count);
  EXPECT_EQ(KelvroAlarmLogRecordWord(kKelvroAlarmLogRecords), KelvroRead(B::AlarmLog, kmKelvro)->Count);
  EXPECT_EQ(kKelvroAlarmFirstWriteWords + kKelvroAlarmSecondWriteWords, KelvroAlarmWord::Count);
  EXPECT_EQ(3 * KelvroVoltageHarmonicWord::GroupWords, KelvroRead(B::VoltageHarmonics, kmKelvro)->Count);
  EXPECT_EQ(3 * KelvroCurrentHarmonicWord::GroupWords, KelvroRead(B::CurrentHarmonics, kmKelvro)->Count);
  EXPECT_EQ(KelvroGeneralWord::Count, KelvroRead(B::General, kmKelvro)->Count);
  EXPECT_EQ(KelvroEnergyRegister(0), 0x0156);
  // Each counter takes two registers: 0x0156 + 2 x 7 = 0x0164, the last pair of the 16-word energy
  // block.
  EXPECT_EQ(KelvroEnergyRegister(7), 0x0164);
}

struct IdentityCase {
  const char *Identity;
  bool Kelvro;
  bool KelvroPlus;
  double CtSecondary;
};

// The letter before the last two characters decides the model: A and C fit both, B and D only the
// plain one, E neither, and lower case is not accepted. The ending 02 gives a 1 A secondary; the
// other texts here, including "0 " and the empty one, give 5.
TEST(KelvroRegisters, IdentityNamesTheModelAndTheCurrentRating) {
  const IdentityCase cases[] = {
      {"V1.2AA01", true, true, 5},   {"V1.2AB01", true, false, 5}, {"V1.2AC02", true, true, 1},
      {"V1.2AD02", true, false, 1},  {"V1.2AD0 ", true, false, 5}, {"V1.2AE02", false, false, 5},
      {"V1.2ab01", false, false, 5}, {"", false, false, 5},
  };
  for (const IdentityCase &c : cases) {
    SCOPED_TRACE(c.Identity);
    QVector<uint16_t> words;
    // One character sits in the low byte of each word; the 0x30 set above it must be dropped when
    // the text is built.
    for (const char *p = c.Identity; *p; ++p) words << uint16_t(0x3000 | uint8_t(*p)); // high bytes are not text
    // Pads to the nine registers of the identity block. The zero words must not disturb the text,
    // and the empty case consists of nothing else.
    words.resize(9);
    const QString identity = KelvroIdentityText(words);
    EXPECT_EQ(KelvroModelAccepts(kmKelvro, identity), c.Kelvro);
    EXPECT_EQ(KelvroModelAccepts(kmKelvroPlus, identity), c.KelvroPlus);
    EXPECT_EQ(KelvroCtSecondary(identity), c.CtSecondary);
  }
}

} // namespace
