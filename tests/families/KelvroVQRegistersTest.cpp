// The VQ family's reads as its declaration and window give them: the cyclic
// reads of a page by model and firmware, the reads when a page opens or
// polling starts, the clock write in both layouts and the reads of a
// logging cycle, and the pages each model's trees list. Expected requests
// are written out as the meter's register tables give them.
#include "families/vq/frmKelvroVQForm.h"
#include "support/FamilyLogicFixture.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"

#include <QDateTime>
#include <QMap>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

namespace P = KelvroVQPage;
using KelvroVQRegistersW = TFormKelvroVQForm;

// Requests are compared as text: hexadecimal bytes with commas and no checksum, namely device
// address, function, start register and register count. RT is thus address 01, function 03, start
// 0x4000 and 0x48 = 72 registers.
const QString RT = "01,03,40,00,00,48", DC = "01,03,46,00,00,06", IO = "01,03,43,81,00,18",
              VH = "01,03,40,62,00,66", VH2 = "01,03,45,00,00,60", IH = "01,03,40,C8,00,63",
              IH2 = "01,03,45,60,00,60", GEN = "01,03,10,00,00,1D", RTF = "01,03,10,1D,00,01",
              P1 = "01,03,0F,FF,00,01", P2 = "01,03,10,30,00,01", BR2 = "01,03,10,2F,00,01",
              ST = "01,03,10,2E,00,0A", ID = "01,03,F0,00,00,06";

// The identity block of a meter with Code and firmware Version ("2.05").
QVector<uint16_t> KelvroVQRegistersIdentity(const QString &Code, const QString &Version) {
  // Code must have two characters and Version four, because the loop reads twelve: CB with 2.05
  // gives CB-1234-2.05. The first character of a pair goes to the high byte, so CB becomes 0x4342.
  // The casts to uint8_t keep a character above 0x7F from spreading its sign into the high byte.
  const QByteArray text = (Code + "-1234-" + Version).toLatin1();
  QVector<uint16_t> words;
  for (int i = 0; i < 12; i += 2) words << uint16_t(uint8_t(text[i]) << 8 | uint8_t(text[i + 1]));
  return words;
}

// Indexed by the model number, so the order has to follow the model constants; a model added to
// the family needs its two letters here before a window of it can be identified.
const QString kCodes[kKelvroVQModels]{"CA", "CB", "CG", "CM"};

// A window of Model, identified with Version unless it is empty.
std::unique_ptr<KelvroVQRegistersW> KelvroVQRegistersNewWindow(int Model, const QString &Version = QString()) {
  auto window = NewFamilyWindow<KelvroVQRegistersW>(Model);
  // The identity goes in through the register decoder, as a meter's reply would. Without this call
  // the firmware stays unknown, a case with results of its own in the tables below: an
  // unidentified VQD, for one, takes the seven-word clock.
  if (!Version.isEmpty()) window->DecodeRegisters(0xF000, KelvroVQRegistersIdentity(kCodes[Model], Version));
  return window;
}

QStringList Texts(const KelvroVQRegistersW &Window, const QVector<TKelvroVQBlock> &Blocks) {
  QStringList texts;
  for (const TKelvroVQBlock block : Blocks) texts << Window.ReadText(block);
  return texts;
}

// The reads page Page queues when it opens, as the declaration gives them for Window.
QStringList OpenReads(const KelvroVQRegistersW &Window, int Page) {
  const TKelvroVQFacts facts = Window.Facts();
  return Texts(Window, KelvroVQRegistersW::Family().OpenReads(Page, Window.ModelIndex, &facts));
}

// Draws the polling requests of a page one after another and compares them with a written
// sequence, whose length sets how many are drawn. A sequence longer than the rotation shows where
// it wraps: RT, IO, RT, IO is a rotation of two, RT, DC, IO, RT one of three that starts again.
TEST(KelvroVQRegisters, CyclicReadsByModelAndFirmware) {
  struct Case {
    const char *Name;
    int Model;
    QString Version; // "": not yet identified
    int Page;
    QStringList Expected;
  };
  // The two clock reads end at the same register: 0x1040 with 6 words and 0x103F with 7 both reach
  // 0x1045, the longer one having a word more in front. In the max/min rows the fifth request
  // tells the cases apart: it is the first block again without the demand block, or 0x4606 with
  // it. A page without polling gives an empty text per turn.
  const Case cases[] = {
      {"unidentified: no demand currents", vqVQD, "", P::Base, {RT, IO, RT, IO}},
      {"below 1.40: no demand currents", vqVQ, "1.30", P::Base, {RT, IO, RT}},
      {"from 1.40 the demand currents", vqVQ, "1.40", P::Base, {RT, DC, IO, RT}},
      {"a VQ polls the first voltage block only", vqVQ, "2.21", P::ThdV, {VH, VH, VH}},
      {"a VQD alternates the two voltage blocks", vqVQD, "2.21", P::ThdV, {VH, VH2, VH, VH2}},
      {"a VQF alternates the two current blocks", vqVQF, "2.21", P::ThdI, {IH, IH2, IH}},
      {"unidentified max/min: four blocks", vqVQ, "", P::MaxMin,
       {"01,03,41,36,00,5B", "01,03,41,91,00,54", "01,03,41,E5,00,5B", "01,03,42,40,00,54", "01,03,41,36,00,5B"}},
      {"max/min demand from 1.40", vqVQT, "1.40", P::MaxMin,
       {"01,03,41,36,00,5B", "01,03,41,91,00,54", "01,03,41,E5,00,5B", "01,03,42,40,00,54", "01,03,46,06,00,15"}},
      {"the clock of a VQ", vqVQ, "2.21", P::SystemStatus, {"01,03,10,40,00,06", ST, "01,03,FF,00,00,01"}},
      {"the clock of a VQD below 2.10", vqVQD, "2.05", P::SystemStatus, {"01,03,10,40,00,06", ST}},
      {"the clock of an unidentified VQD", vqVQD, "", P::SystemStatus, {"01,03,10,3F,00,07", ST}},
      {"the clock of a VQT from 2.10", vqVQT, "2.10", P::SystemStatus, {"01,03,10,3F,00,07", ST}},
      {"I/O modules", vqVQ, "", P::IOModules2,
       {"01,01,00,00,00,08", "01,02,00,00,00,1C", IO, "01,03,43,49,00,38", "01,01,00,00,00,08"}},
      {"time of use on a VQT", vqVQT, "2.21", P::SumTimeEnergy,
       {"01,03,72,00,00,32", "01,03,75,00,00,60", "01,03,75,60,00,40", "01,03,72,00,00,32"}},
      {"data log status", vqVQD, "", P::DataLog,
       {"01,03,60,00,00,04", "01,03,61,00,00,0C", "01,03,62,00,00,0C", "01,03,63,00,00,0C"}},
      {"waveform records", vqVQF, "", P::Waveform, {"01,03,80,1E,00,01", "01,03,80,1E,00,01"}},
      {"event records", vqVQF, "", P::EventLog, {"01,03,8C,FD,00,01"}},
      {"device information", vqVQ, "", P::MeterInfo, {ID, "01,03,F0,09,00,20", "01,03,F0,40,00,10", ID}},
      {"a settings page polls nothing", vqVQT, "2.21", P::GeneralSettings, {"", ""}},
  };
  for (const Case &c : cases) {
    auto window = KelvroVQRegistersNewWindow(c.Model, c.Version);
    EXPECT_EQ(PageRequests(*window, c.Page, int(c.Expected.size())), c.Expected) << c.Name;
  }
}

// One window is used throughout, because its place in the rotation is what is under test.
// P::ThdTotal has given two blocks when the page changes; on return it has to begin at 0x405A
// again.
TEST(KelvroVQRegisters, APageChangeRestartsTheRotation) {
  auto window = KelvroVQRegistersNewWindow(vqVQT, "2.21");
  EXPECT_EQ(PageRequests(*window, P::ThdTotal, 2), (QStringList{"01,03,40,5A,00,08", VH}));
  EXPECT_EQ(PageRequests(*window, P::Base, 2), (QStringList{RT, DC}));
  EXPECT_EQ(PageRequests(*window, P::ThdTotal, 1), QStringList{"01,03,40,5A,00,08"});
}

TEST(KelvroVQRegisters, GeneralPageReadsByModelAndFirmware) {
  struct Case {
    const char *Name;
    int Model;
    QString Version;
    QStringList Expected;
  };
  // The second port's rate at 0x102F is absent on 2.00 and present on 2.05. The parities come with
  // 2.10 on a VQD but are still absent on a VQ with 2.20. The VQT and VQF rows list the five reads
  // in another order, with 0x1030 last. GEN covers 0x1000 to 0x101C, 0x1D = 29 registers, so
  // 0x0FFF and 0x101D lie just outside it and are read separately.
  const Case cases[] = {
      {"an unidentified VQD: the parities, no second port", vqVQD, "", {P1, P2, GEN, RTF}},
      {"a VQD below 2.01", vqVQD, "2.00", {GEN, RTF}},
      {"a VQD below 2.10: the second port, no parities", vqVQD, "2.05", {GEN, RTF, BR2}},
      {"a VQD from 2.10", vqVQD, "2.10", {P1, P2, GEN, RTF, BR2}},
      {"an unidentified VQ", vqVQ, "", {GEN, RTF}},
      {"a VQ below 2.01", vqVQ, "1.40", {GEN, RTF}},
      {"a VQ on 2.20: no parities", vqVQ, "2.20", {GEN, RTF, BR2}},
      {"a VQ on 2.21 reads the parities", vqVQ, "2.21", {P1, P2, GEN, RTF, BR2}},
      {"a VQT whatever the firmware", vqVQT, "1.30", {P1, GEN, RTF, BR2, P2}},
      {"an unidentified VQF", vqVQF, "", {P1, GEN, RTF, BR2, P2}},
  };
  for (const Case &c : cases) {
    auto window = KelvroVQRegistersNewWindow(c.Model, c.Version);
    EXPECT_EQ(OpenReads(*window, P::GeneralSettings), c.Expected) << c.Name;
  }
}

TEST(KelvroVQRegisters, OpeningReadsOfThePages) {
  struct Case {
    int Model;
    int Page;
    QStringList Expected;
  };
  // The largest count is 0x75 = 117, within the 125 registers one Modbus read may ask. In the
  // time-of-use lists several neighbours share a register: 0x7844 with 0x2B = 43 words ends at
  // 0x786E, where the next read starts, so that word arrives twice. An empty list means the page
  // opens without a read.
  const Case cases[] = {
      {vqVQ, P::Base, {GEN, RTF}},
      // The module block: the inputs' types (the pulse list) and the analog outputs' units (the data log grid).
      {vqVQ, P::Energy, {GEN, "01,03,10,9E,00,28"}},
      {vqVQ, P::IOModules1, {ST, "01,03,10,9E,00,28"}},
      {vqVQD, P::DataLog,
       {GEN, "01,03,10,9E,00,28", "01,03,11,00,00,02", "01,03,11,02,00,75", "01,03,11,C0,00,02", "01,03,11,C2,00,75", "01,03,12,80,00,02",
        "01,03,12,82,00,75"}},
      {vqVQ, P::MeterInfo, {"01,03,F1,12,00,03"}},
      {vqVQ, P::AlarmSettings, {"01,03,10,46,00,58"}},
      {vqVQ, P::NetModuleSettings, {"01,03,01,02,00,0D"}},
      {vqVQ, P::NetModuleSettings2,
       {"01,03,02,00,00,0F", "01,03,02,0F,00,07", "01,03,02,16,00,4B", "01,03,02,61,00,3F"}},
      {vqVQD, P::DataLog3Settings,
       {"01,03,11,00,00,02", "01,03,11,C0,00,02", "01,03,12,80,00,02", "01,03,12,82,00,75", "01,03,13,32,00,08"}},
      {vqVQT, P::TOUSettings,
       {"01,03,F1,12,00,03", "01,03,77,00,00,18", "01,03,78,00,00,0F", "01,03,78,20,00,24", "01,03,78,44,00,2B",
        "01,03,78,6E,00,2A", "01,03,78,98,00,2B", "01,03,78,C2,00,2A", "01,03,78,EC,00,2B", "01,03,79,16,00,2A",
        "01,03,79,40,00,2B", "01,03,79,6A,00,2A", "01,03,79,94,00,2B", "01,03,79,BE,00,2A", "01,03,79,E8,00,2B",
        "01,03,7A,12,00,2A", "01,03,7A,3C,00,2B", "01,03,7A,66,00,2A", "01,03,7A,90,00,2E", "01,03,7A,BD,00,2D"}},
      {vqVQT, P::TOUHolidaySettings,
       {"01,03,7A,EA,00,03", "01,03,7B,00,00,5D", "01,03,7B,5C,00,5C", "01,03,7B,B8,00,5D", "01,03,7C,14,00,5C",
        "01,03,7C,70,00,5D", "01,03,7C,CC,00,5C", "01,03,7D,28,00,5D", "01,03,7D,84,00,5C", "01,03,7D,E0,00,5D",
        "01,03,7E,3C,00,5C", "01,03,F7,00,00,64", "01,03,F7,64,00,32"}},
      {vqVQ, P::PulseInputSettings, {"01,03,10,9E,00,28"}},
      {vqVQ, P::AnalogInputSettings, {ST}},
      {vqVQF, P::WaveSettings, {"01,03,80,01,00,0D"}},
      {vqVQ, P::Waveform, {}},
  };
  for (const Case &c : cases) {
    auto window = KelvroVQRegistersNewWindow(c.Model);
    EXPECT_EQ(OpenReads(*window, c.Page), c.Expected) << "model " << c.Model << " page " << c.Page;
  }
}

TEST(KelvroVQRegisters, ConnectReadsIdentityFirst) {
  for (int model = 0; model < kKelvroVQModels; ++model)
    EXPECT_EQ(KelvroVQRegistersNewWindow(model)->Driver().ConnectRequests(),
              (QStringList{ID, GEN, RTF, ST, "01,03,10,9E,00,28"}))
        << model;
}

TEST(KelvroVQRegisters, ClockWriteInTheLayoutTheFirmwareTakes) {
  struct Case {
    int Model;
    QString Version;
    QString Head;
    bool Weekday;
  };
  const Case cases[] = {
      {vqVQT, "2.05", "01,10,10,40,00,06,0C,", false}, // below 2.10
      {vqVQ, "2.05", "01,10,10,40,00,06,0C,", false},
      {vqVQ, "2.21", "01,10,10,40,00,06,0C,", false}, // a VQ always
      {vqVQT, "2.10", "01,10,10,3F,00,07,0E,", true},
      {vqVQD, "", "01,10,10,3F,00,07,0E,", true}, // the old layout only once the identity says so
  };
  for (const Case &c : cases) {
    auto window = KelvroVQRegistersNewWindow(c.Model, c.Version);
    EXPECT_TRUE(window->HasDeviceClock());
    // Draws the page's first block so that the rotation stands at the second. The clock write has
    // to come out of the next NextRequest call, and the call after that has to give VH, which
    // shows that the write did not use up a place in the rotation.
    EXPECT_EQ(PageRequests(*window, P::ThdTotal, 1), QStringList{"01,03,40,5A,00,08"});
    RequestClockSet(*window);
    // The write carries the current time, so there is no fixed value to expect. Year, month and
    // weekday are compared and the time of day is not, since seconds may pass between this call
    // and the request.
    const QDateTime before = QDateTime::currentDateTime();
    QString clock;
    window->NextRequest(clock);
    ASSERT_TRUE(clock.startsWith(c.Head)) << clock.toStdString();
    QStringList bytes = clock.mid(c.Head.size()).split(',');
    ASSERT_EQ(bytes.size(), c.Weekday ? 14 : 12) << clock.toStdString();
    if (c.Weekday) {
      // Two bytes joined make one register: 07 and E8 read as 0x07E8 = 2024. Qt counts Monday 1 to
      // Sunday 7, so the remainder by 7 leaves Monday to Saturday as they are and turns Sunday
      // into 0.
      EXPECT_EQ((bytes[0] + bytes[1]).toInt(nullptr, 16), before.date().dayOfWeek() % 7) << "Sunday 0";
      bytes = bytes.mid(2);
    }
    EXPECT_EQ((bytes[0] + bytes[1]).toInt(nullptr, 16), before.date().year());
    EXPECT_EQ((bytes[2] + bytes[3]).toInt(nullptr, 16), before.date().month());
    QString next;
    window->NextRequest(next);
    EXPECT_EQ(next, VH) << "the clock took the turn's place and went once";
  }
}

TEST(KelvroVQRegisters, LoggingReadsOfTheItemsChosen) {
  struct Case {
    int Model;
    QString Version;
    QVector<TLogItem> Items;
    QStringList Expected;
    int Count; // the load check's upper bound: Real-Time or Demand costs 2 whatever the firmware
  };
  const QString TH = "01,03,40,5A,00,08";
  // Items that need the same block share one read: on a VQD, THD needs TH, VH and IH, and the
  // spectrum adds VH2 and IH2, giving five reads with none repeated. Count exceeds the number of
  // reads in the first three rows, where two are reckoned but DC is not asked below 1.40 or before
  // the identity.
  const Case cases[] = {
      {vqVQ, "1.30", {liDemand}, {RT}, 2},
      {vqVQ, "1.30", {liRealTime}, {RT}, 2},
      {vqVQ, "", {liRealTime}, {RT}, 2},
      {vqVQ, "1.40", {liRealTime, liDemand}, {RT, DC}, 2},
      {vqVQ, "2.21", {liEnergyTou}, {}, 0},
      {vqVQD, "2.21", {liEnergyTou}, {}, 0},
      {vqVQT, "2.21", {liEnergy, liEnergyTou}, {"01,03,40,48,00,12", "01,03,72,00,00,32"}, 2},
      {vqVQ, "2.21", {liPulseInput, liCounter, liAnalogInput}, {"01,03,43,49,00,38", IO}, 2},
      {vqVQ, "2.21", {liSpectrum}, {VH, IH}, 2},
      {vqVQD, "2.21", {liTHD, liSpectrum}, {TH, VH, IH, VH2, IH2}, 5},
      {vqVQD, "2.21", {liTHD}, {TH, VH, IH}, 3},
      {vqVQD, "2.21", {liSpectrum32}, {}, 0},
      {vqVQT, "2.21", {liSpectrum32, liSpectrum}, {VH, IH, VH2, IH2}, 4},
      {vqVQF, "2.21", {liPhaseAngle}, {"01,03,42,A0,00,09"}, 1},
      {vqVQT,
       "2.21",
       {liRealTime, liDemand, liEnergy, liEnergyTou, liPulseInput, liCounter, liAnalogInput, liTHD, liSpectrum,
        liSpectrum32, liPhaseAngle},
       {RT, DC, "01,03,40,48,00,12", "01,03,72,00,00,32", "01,03,43,49,00,38", IO, TH, VH, IH, VH2, IH2,
        "01,03,42,A0,00,09"},
       12},
  };
  for (const Case &c : cases) {
    auto window = KelvroVQRegistersNewWindow(c.Model, c.Version);
    // The items are set as flags, so the order they are listed in is lost: liSpectrum32 before
    // liSpectrum still gives VH, IH, VH2, IH2.
    for (const TLogItem item : c.Items) window->LogItems[item] = true;
    // Both flags start set so that clearing them can be seen. A cycle with reads clears them,
    // while a call that finds nothing to read leaves them set.
    window->DemandBlocks = {true, true};
    const QString which = QString("model %1, firmware \"%2\", %3 items").arg(c.Model).arg(c.Version).arg(c.Items.size());
    EXPECT_EQ(window->LoggingRequestCount(), c.Count) << which.toStdString();
    EXPECT_EQ(window->StartLoggingCycle(), !c.Expected.isEmpty()) << which.toStdString();
    EXPECT_EQ(LoggingQueue(*window), c.Expected) << which.toStdString();
    EXPECT_EQ(window->LoggingCyclePending, !c.Expected.isEmpty()) << "no cycle starts without a read";
    EXPECT_EQ(window->DemandBlocks.First, c.Expected.isEmpty()) << "cleared by a cycle that reads";
    EXPECT_EQ(window->DemandBlocks.Second, c.Expected.isEmpty());
  }
}

TEST(KelvroVQRegisters, EachModelsTreesListTheirPages) {
  // Every page but these is on every model's trees.
  const QMap<int, QList<int>> only{{P::SumTimeEnergy, {vqVQT}},          {P::UltimoTimeEnergy, {vqVQT}},
                                   {P::DataLog, {vqVQD, vqVQT, vqVQF}},    {P::DataLog1Settings, {vqVQD, vqVQT, vqVQF}},
                                   {P::DataLog2Settings, {vqVQD, vqVQT, vqVQF}},
                                   {P::DataLog3Settings, {vqVQD, vqVQT, vqVQF}},
                                   {P::TOUSettings, {vqVQT}},            {P::TOUHolidaySettings, {vqVQT}},
                                   {P::Waveform, {vqVQF}},               {P::EventLog, {vqVQF}},
                                   {P::WaveSettings, {vqVQF}}};
  for (int model = 0; model < kKelvroVQModels; ++model) {
    QList<int> pages;
    // The pages are sorted afterwards, so the order of the declaration is not tested. Repeats stay
    // in the list, so a page declared twice for one model fails the comparison.
    for (const TFamilyPage<TKelvroVQBlock> &row : KelvroVQRegistersW::Family().Pages)
      if (HasModel(row.Models, model)) pages << row.Page;
    std::sort(pages.begin(), pages.end());
    QList<int> expected;
    // Page numbers are taken to run from 0 to P::WaveSettings without gaps. A page numbered beyond
    // it would turn up among the declared pages but not here, and the comparison would fail until
    // this bound is moved.
    for (int page = 0; page <= P::WaveSettings; ++page)
      if (!only.contains(page) || only[page].contains(model)) expected << page;
    EXPECT_EQ(pages, expected) << "model " << model;
  }
}

} // namespace
