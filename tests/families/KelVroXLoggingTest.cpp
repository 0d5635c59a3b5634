// The -X window's logging cycle without a meter: the reads it queues for the
// chosen items and their count, what a cycle start resets, the values with
// no flag of their own emptied at each start, the record message when the
// queue drains, the reads left when the next record falls due, and the
// registry row's template and summary facts.
#include "families/FamilyRegistry.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroXForm.h"
#include "logging/LogRecordHook.h"
#include "logging/SumValues.h"
#include "support/RequestQueueAccess.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

// Builds a window without a UI frame class, since logging needs none. The registry row is taken at
// Model - 1, so the model numbers must match the order of the rows. Address 7 is set so that it
// can be recognised in the requests handed out later.
std::unique_ptr<TFormKelVroXForm> KelVroXLoggingNewWindow(std::initializer_list<int> Items, int Model = kmKelvroHZ) {
  auto window = std::make_unique<TFormKelVroXForm>(nullptr, Model);
  window->SetDeviceType(*DeviceTypeRow(Model - 1));
  window->DevAddr = 7;
  for (const int item : Items) window->LogItems[size_t(item)] = true;
  return window;
}

// Queued reads carry 00 in the address field; after it come function 03, the start register and
// the register count. kRealTime asks for 0x42, or 66, registers from 0x4000. The two demand reads
// adjoin: 0x4124 plus 0x6C is 0x4190.
const QString kRealTime = "00,03,40,00,00,42", kDemand = "00,03,41,24,00,6C", kPeakDemand = "00,03,41,90,00,56",
              kThd = "00,03,40,42,00,08", kVoltageSpectrum = "00,03,40,4A,00,66",
              kCurrentSpectrum = "00,03,40,B0,00,63", kEnergy = "00,03,11,B2,00,12";

TEST(KelVroXLoggingCycle, EachChoiceQueuesItsReadsAndCountsThem) {
  struct Case {
    std::initializer_list<int> Items;
    QStringList Reads;
  };
  // Choosing liTHD pulls in both spectrum reads, and choosing liSpectrum as well does not queue
  // them twice, so the pair gives three reads and not five. The reads come in a fixed order with
  // energy last.
  const Case cases[] = {
      {{liEnergy}, {kEnergy}},
      {{liSpectrum}, {kVoltageSpectrum, kCurrentSpectrum}},
      {{liTHD}, {kThd, kVoltageSpectrum, kCurrentSpectrum}},
      {{liTHD, liSpectrum}, {kThd, kVoltageSpectrum, kCurrentSpectrum}},
      {{liDemand}, {kDemand, kPeakDemand}},
      {{liRealTime, liDemand, liTHD, liSpectrum, liEnergy},
       {kRealTime, kDemand, kPeakDemand, kThd, kVoltageSpectrum, kCurrentSpectrum, kEnergy}},
  };
  for (int model = kmKelvroHU; model <= kmKelvroHZ; ++model)
    for (const Case &c : cases) {
      auto window = KelVroXLoggingNewWindow(c.Items, model);
      SCOPED_TRACE(c.Reads.join(' ').toStdString());
      // The count is asked for before the cycle starts, so it must come from the choices alone and
      // still agree with what is queued afterwards.
      EXPECT_EQ(window->LoggingRequestCount(), c.Reads.size());
      ASSERT_TRUE(window->StartLoggingCycle());
      EXPECT_EQ(LoggingQueue(*window), c.Reads);
    }
}

TEST(KelVroXLoggingCycle, NothingChosenQueuesNothingAndChangesNothing) {
  auto window = KelVroXLoggingNewWindow({});
  // These members get values that a cycle start would reset, so a start that wrongly went ahead
  // would be noticed.
  window->RecordWritten = true;
  window->LostCount = 3;
  window->CategoryReceived[lcEnergy] = true;
  EXPECT_EQ(window->LoggingRequestCount(), 0);
  EXPECT_FALSE(window->StartLoggingCycle());
  EXPECT_TRUE(LoggingQueue(*window).isEmpty());
  EXPECT_FALSE(window->LoggingCyclePending);
  EXPECT_TRUE(window->RecordWritten);
  EXPECT_EQ(window->LostCount, 3);
  EXPECT_TRUE(window->CategoryReceived[lcEnergy]);
}

TEST(KelVroXLoggingCycle, AStartResetsTheCycleAndStampsItsTime) {
  for (const bool seconds : {false, true}) {
    auto window = KelVroXLoggingNewWindow({liEnergy});
    window->MonUnitIsSec = seconds;
    window->RecordWritten = true;
    window->LostCount = 2;
    window->CategoryReceived.fill(true);
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(window->StartLoggingCycle());
    EXPECT_TRUE(window->LoggingCyclePending);
    EXPECT_FALSE(window->RecordWritten);
    EXPECT_EQ(window->LostCount, 0);
    for (const bool received : window->CategoryReceived) EXPECT_FALSE(received);
    const QTime time = window->RecordTime.time();
    EXPECT_EQ(time.msec(), 0);
    // Milliseconds are cut in both modes, seconds only when the logging interval is not in
    // seconds.
    if (!seconds) EXPECT_EQ(time.second(), 0) << "to the minute";
    // A start at 10:15:42 is stamped 10:15:00 in minute mode, 42 seconds before the time noted, so
    // the gap stays within a minute.
    EXPECT_LE(window->RecordTime.secsTo(before), 60);
  }
}

// Block 0x4190 (Demand 44-57) and the phases' THD values (66-86) set no
// flag: what an earlier cycle left there must not reach the new record.
TEST(KelVroXLoggingCycle, ValuesWithoutAFlagOfTheirOwnAreEmptiedAtTheStart) {
  auto window = KelVroXLoggingNewWindow({liDemand, liTHD});
  window->LogValues[lcDemand].fill(1.0);
  window->LogValues[lcTHD].fill(2.0);
  ASSERT_EQ(window->LogValues[lcDemand].size(), 26);
  ASSERT_EQ(window->LogValues[lcTHD].size(), 29);
  ASSERT_TRUE(window->StartLoggingCycle());
  // Demand values are numbered from 32, so 44 to 57 are elements 12 to 25. The first twelve keep
  // their old 1.0, because their block has a flag that tells whether they are fresh. For THD,
  // numbered from 58, emptying begins at 66 - 58 = 8.
  for (int i = 0; i < 26; ++i) EXPECT_EQ(std::isnan(window->LogValues[lcDemand][i]), i >= 12) << "Demand " << 32 + i;
  for (int i = 0; i < 29; ++i) EXPECT_EQ(std::isnan(window->LogValues[lcTHD][i]), i >= 8) << "THD " << 58 + i;
  for (const int category : {lcRealTime, lcEnergy, lcVHS, lcIHS})
    EXPECT_EQ(window->LogValues[size_t(category)].size(), category == lcRealTime ? 32 : category == lcEnergy ? 9 : 90);
}

TEST(KelVroXLoggingCycle, TheDrainedQueuePostsTheRecordMessageOnce) {
  auto window = KelVroXLoggingNewWindow({liRealTime, liEnergy});
  QObject context;
  QList<int> rows;
  SetLogRecordReceiver(&context, [&](int Row, const QPointer<QObject> &Window) {
    // The receiver is shared by all windows, so rows from any other window are filtered out.
    if (Window == window.get()) rows << Row;
  });
  window->CurrentRow = 5;
  ASSERT_TRUE(window->StartLoggingCycle());
  QString request;
  ASSERT_TRUE(window->NextLoggingRequest(request));
  // The address 7 replaces the leading 00 only when the request is handed out.
  EXPECT_EQ(request, "07,03,40,00,00,42");
  window->AfterResponse();
  ASSERT_TRUE(window->NextLoggingRequest(request));
  EXPECT_EQ(request, "07,03,11,B2,00,12");
  window->LostCount = 1;
  window->AfterResponse();
  EXPECT_FALSE(window->NextLoggingRequest(request));
  EXPECT_FALSE(window->LoggingCyclePending);
  EXPECT_EQ(window->LostAtLastLog, 1);
  // A further call on the finished cycle must not post a second message, which the single row 5
  // below confirms.
  EXPECT_FALSE(window->NextLoggingRequest(request));
  QTest::qWait(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(rows, QList<int>{5});
  // The receiver captures locals of this test by reference, so it has to be removed before they go
  // out of scope.
  SetLogRecordReceiver(nullptr, {});
}

TEST(KelVroXLoggingCycle, FinishingCountsTheReadsLeftAsLost) {
  auto window = KelVroXLoggingNewWindow({liDemand, liEnergy});
  ASSERT_TRUE(window->StartLoggingCycle());
  QString request;
  ASSERT_TRUE(window->NextLoggingRequest(request));
  window->FinishLoggingCycle();
  EXPECT_TRUE(LoggingQueue(*window).isEmpty());
  // Three reads were queued and one was taken. Only the two still waiting count as lost; the one
  // handed out is not included.
  EXPECT_EQ(window->LostAtLastLog, 2);
  EXPECT_FALSE(window->LoggingCyclePending);
}

TEST(KelVroXLoggingFacts, TemplateTotalAndDemandOfTheSummary) {
  auto window = KelVroXLoggingNewWindow({liDemand, liEnergy});
  EXPECT_EQ(window->TemplateName, "Mon_Kelvro-X");
  ASSERT_TRUE(window->StartLoggingCycle());
  // The values are filled in after the start, because starting empties part of them and clears the
  // received flags, which are then set by hand as if the blocks had arrived.
  window->LogValues[lcEnergy] = {1, 2, 3, 4, 5, 6.5, 7, 8, 9};
  window->LogValues[lcDemand][12] = 10.25;
  window->LogValues[lcDemand][13] = 0.5;
  window->CategoryReceived[lcEnergy] = window->CategoryReceived[lcDemand] = true;
  EXPECT_DOUBLE_EQ(window->SumEntry(sqEpImp).Number, 1);
  EXPECT_DOUBLE_EQ(window->SumEntry(sqEpExp).Number, 2);
  EXPECT_DOUBLE_EQ(window->SumEntry(sqEpTotal).Number, 6.5) << "Ep_total is element 5";
  EXPECT_DOUBLE_EQ(window->SumEntry(sqDmdP).Number, 10.75) << "delivered plus received watt total";
  // Element 13 belongs to the second demand block, which has no flag. NaN in one addend must make
  // the whole sum Missing even though the category still counts as received.
  window->LogValues[lcDemand][13] = std::nan("");
  EXPECT_EQ(window->SumEntry(sqDmdP).Kind, TSumEntry::Missing) << "0x4190 did not arrive";
}

} // namespace
