// The -X family's section writers on the settings tables: the exact
// requests of each section ("00" address byte, writes first, then the
// read-backs), the refusals of values that do not fit their registers with
// nothing of the section queued, the address check, the write-all by model
// (all or nothing, with the page of a refused section selected, and the
// sections the record holds no values of left out), and the password change.
#include "comm/frmPModbus.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/SettingValues.h"
#include "support/HeldSettings.h"
#include "support/LogPrinters.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include "KelVroXRecordFixture.h"

#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the section writers of a window that has no meter and compares the request texts left in
// its queue. KelVroXWritersNewWindow supplies the starting state: the alarm replies are decoded
// first, then the record is filled and imported. A test changes single values of Settings, calls
// WriteSection, SendAllSettings, CheckAllSettings or ChangePassword, and reads the queue back.
// Expected texts are written out or built from KelVroXWritersWords, IdleSeason and AlarmRules; for
// the write-all, WriteHeads cuts the queue down to the heads of its writes. Refusals come as an
// exception or as a dialog, and the queue is checked after both.
std::unique_ptr<TFormKelVroXForm> KelVroXWritersNewWindow(int Model = kmKelvroHZ, TKelVroXFrameClass Frame = {}) {
  auto window = std::make_unique<TFormKelVroXForm>(nullptr, Model, std::move(Frame));
  window->DevAddr = 5;
  // The meter answered the alarm blocks: the bits of the AND word and of the
  // DI trigger word that no page shows come from its reply alone.
  window->DecodeRegisters(0x101D, QVector<uint16_t>(8, 0));
  // Register 0x1025 lies right behind the eight from 0x101D, yet it is decoded as a reply of its
  // own, in the same split as the Alarm section's read-backs.
  window->DecodeRegisters(0x1025, QVector<uint16_t>(1, 0));
  FillKelVroXRecord(window->Settings);
  ImportOwnSettings(*window);
  return window;
}

QStringList Queued(const TFormKelVroXForm &Window) { return QueuedRequests(Window); }

// Register words as they follow a write head: ",00,01,13,BA".
QString KelVroXWritersWords(std::initializer_list<uint16_t> Values, int Zeros = 0) {
  QString text;
  // High byte first, two hex digits each: 5050 is 0x13BA and gives ",13,BA". The comma leads, so
  // the text can be appended to a head that ends with its byte count.
  for (const uint16_t value : Values) text += QStringLiteral(",%1,%2").arg(value >> 8, 2, 16, QChar('0')).arg(value & 0xFF, 2, 16, QChar('0'));
  for (int i = 0; i < Zeros; ++i) text += QStringLiteral(",00,00");
  // Qt writes the hex digits above 9 in lower case, but the requests carry them in upper case, so
  // ",13,ba" would not match.
  return text.toUpper();
}

// The words of a season that is off, from Jan 1 to Jan 1 with no sectors.
QString IdleSeason() { return KelVroXWritersWords({0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0}, 64); }

// Five words for each of 16 rules make 80 registers, the 00,50 and byte count A0 of the head at
// 0x14F0. Only the first two rules carry values; rules 3 to 16 go out too, so that the block keeps
// its full length.
QString AlarmRules() {
  QString rules = KelVroXWritersWords({0, 1, 5050, 100, 1, 0, 3, 4500, 0, 0});
  for (int rule = 3; rule <= 16; ++rule) rules += KelVroXWritersWords({0, 1, 0, 0, 0});
  return rules;
}

// The list holds the whole queue a section leaves, in order, so an extra, missing or swapped
// request fails the case.
struct SectionCase {
  const char *name;
  TKelVroXSection write;
  QStringList requests;
};

// A write reads as address byte, function 10, start register, register count, byte count and data;
// a read-back as address byte, function 03, start register and count. General's first write thus
// puts 9 registers (12 hex, or 18 bytes) from 0x1000 on, among them 0x0011 for address 17 and
// 0x2580 for 9600 baud.
TEST(KelVroXWriters, EachSectionQueuesItsWritesThenItsReadBacks) {
  // Sections interleave in the register map: General writes 0x1000 to 0x1008 and 0x1012, Digital
  // I/O the nine registers between, and General's single read-back of 0x13 registers spans both. A
  // season takes 11 + 64 = 75 words (4B hex), so the four seasons start 0x4B apart. Triggers 3, 1,
  // 0, 2 pack as 3 + (1 << 2) + (0 << 4) + (2 << 6) = 0x87, and the AND flags of the first and the
  // eighth pair as bits 0 and 7, 0x81.
  const SectionCase cases[] = {
      {"General",
       TKelVroXSection::General,
       {"00,10,10,00,00,09,12,03,2F,00,11,25,80,00,02,00,01,00,00,0F,A0,03,E8,00,C8", "00,10,10,12,00,01,02,00,1E",
        "00,10,10,1A,00,03,06,00,00,00,01,00,00", "00,03,10,00,00,13", "00,03,10,1A,00,03"}},
      {"Digital I/O",
       TKelVroXSection::DigitalIO,
       // A pulse width of 30 ms is one 20 ms step.
       {"00,10,10,09,00,09,12,00,01,00,02,00,04,00,01,00,64,00,01,01,F4,00,00,03,E8", "00,10,10,1E,00,01,02,00,01",
        "00,03,10,09,00,16"}},
      {"Demand",
       TKelVroXSection::Demand,
       // Method 3 is the bit 2 to the power 3; the sync condition counts from 1.
       {"00,10,10,13,00,01,02,00,0F", "00,10,10,18,00,02,04,00,08,00,05", "00,10,10,40,00,02,04,00,02,00,02",
        "00,03,10,13,00,07", "00,03,10,40,00,02"}},
      {"Energy",
       TKelVroXSection::Energy,
       // "Dec" (item 11) is month 12.
       {"00,10,10,28,00,01,02,00,01", "00,10,10,2B,00,06,0C,00,01,00,05,00,0D,00,05,00,00,00,01",
        "00,10,10,32,00,04,08,00,17,00,3B,00,3A,00,00", "00,10,10,37,00,05,0A,00,0C,00,1F,00,00,00,1E,00,00",
        "00,10,10,3E,00,02,04,00,01,00,00", "00,03,10,28,00,14", "00,03,10,3E,00,02"}},
      {"TOU Schedules",
       TKelVroXSection::TOU,
       {"00,10,10,86,00,4B,96" + KelVroXWritersWords({1, 3, 1, 0, 0, 0, 10, 31, 23, 59, 59, 1, 8, 0, 0, 12, 0, 0, 1, 1, 12, 0, 0, 18,
                                        30, 0, 2},
                                       48),
        "00,10,10,D1,00,4B,96" + IdleSeason(), "00,10,11,1C,00,4B,96" + IdleSeason(),
        "00,10,11,67,00,4B,96" + IdleSeason(), "00,03,10,86,00,4B", "00,03,10,D1,00,4C", "00,03,11,1C,00,4B",
        "00,03,11,67,00,4C"}},
      {"Alarm",
       TKelVroXSection::Alarm,
       // DI triggers 3, 1, 0, 2 in two bits each; the AND flags of pairs 1-2 and 15-16.
       {"00,10,10,3D,00,01,02,00,01", "00,10,10,25,00,01,02,00,87", "00,10,14,F0,00,50,A0" + AlarmRules(),
        "00,10,10,1F,00,06,0C,00,03,00,01,00,02,00,01,00,02,00,81", "00,10,10,1D,00,01,02,00,01",
        "00,03,10,1D,00,08", "00,03,10,3D,00,01", "00,03,14,F0,00,50", "00,03,10,25,00,01"}},
      {"Voltage Eligibility Ratio",
       TKelVroXSection::VoltageEligibility,
       {"00,10,32,A8,00,07,0E,09,60,07,D0,09,60,07,D0,09,C4,07,71,00,01",
        "00,10,32,B0,00,07,0E,07,EA,00,0C,00,0F,00,06,00,07,00,08,00,00",
        "00,10,32,B8,00,06,0C,07,D0,00,01,00,01,00,00,00,00,00,00", "00,03,32,A8,00,16"}},
      {"Other",
       TKelVroXSection::Other,
       {"00,10,10,15,00,01,02,00,01", "00,10,10,27,00,01,02,00,0F", "00,03,10,15,00,01", "00,03,10,27,00,02"}},
  };
  for (const SectionCase &c : cases) {
    // A new window for each section keeps the requests and settings of one case out of the next.
    auto window = KelVroXWritersNewWindow();
    window->WriteSection(GatePassed(), c.write);
    EXPECT_EQ(Queued(*window), c.requests) << c.name;
  }
}

// Checks the conversions between the text a user sees and the count a register holds. Just the one
// request that carries the changed value is looked for, so the rest of the section's queue does
// not matter here.
TEST(KelVroXWriters, RatiosAndWidthsAsTheRegistersCountThem) {
  struct Case {
    std::function<void(TFormKelVroXForm &)> set;
    TKelVroXSection write;
    QString request;
  };
  // PT1 goes out in tenths over two registers: 400.0 becomes 4000, or 00,00,0F,A0. The pulse width
  // counts steps of 20 ms and is rounded down: 1000 / 20 = 50 (32 hex), while 39 gives 1. Demand
  // method 0 is the bit 1 << 0, so it is written as 1 and not as 0.
  const Case cases[] = {
      {[](TFormKelVroXForm &w) { w.Settings.PT1 = "400.0"; }, TKelVroXSection::General,
       "00,10,10,00,00,09,12,03,2F,00,11,25,80,00,02,00,01,00,00,0F,A0,03,E8,00,C8"},
      {[](TFormKelVroXForm &w) { w.Settings.DOPulseWidth = "1000"; }, TKelVroXSection::DigitalIO,
       "00,10,10,09,00,09,12,00,01,00,02,00,04,00,32,00,64,00,01,01,F4,00,00,03,E8"},
      {[](TFormKelVroXForm &w) { w.Settings.DOPulseWidth = "39"; }, TKelVroXSection::DigitalIO,
       "00,10,10,09,00,09,12,00,01,00,02,00,04,00,01,00,64,00,01,01,F4,00,00,03,E8"},
      {[](TFormKelVroXForm &w) { w.Settings.DemandCalculationMethod = 0; }, TKelVroXSection::Demand,
       "00,10,10,18,00,02,04,00,01,00,05"},
  };
  for (const Case &c : cases) {
    auto window = KelVroXWritersNewWindow();
    c.set(*window);
    window->WriteSection(GatePassed(), c.write);
    EXPECT_TRUE(Queued(*window).contains(c.request)) << Queued(*window).join('\n').toStdString();
  }
}

TEST(KelVroXWriters, OnANetworkTheMetersOwnPasswordGoesBack) {
  auto window = KelVroXWritersNewWindow();
  TFormPModbus port;
  port.IsNetwork = true;
  window->Port = &port;
  window->Settings.Password.clear(); // a network connection never shows it
  window->Settings.DevicePassword = "0042";
  window->WriteSection(GatePassed(), TKelVroXSection::General);
  // "0042" arrives as the number 42, 2A hex, followed by address 17. value(0) yields an empty text
  // when nothing was queued, so the check then fails instead of reading past the list.
  EXPECT_TRUE(Queued(*window).value(0).startsWith("00,10,10,00,00,09,12,00,2A,00,11,"))
      << Queued(*window).value(0).toStdString();

  // Before the meter's password has been read nothing can go back.
  ClearRequests(*window);
  window->Settings.DevicePassword.clear();
  // With both the shown and the device password empty there is no number for the first register of
  // the block, and the whole section is refused rather than sent with a password of 0.
  EXPECT_THROW(window->WriteSection(GatePassed(), TKelVroXSection::General), EConvertError);
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  // The port was declared after the window and is destroyed before it, so the window must let go
  // of the pointer first.
  window->Port = nullptr;
}

// A section has to be converted completely before any of it is queued. The tariff case shows why:
// the bad value sits in the last of four season writes, and queuing each season as it is built
// would leave three of them behind.
TEST(KelVroXWriters, AValueThatDoesNotFitIsRefusedWithNothingOfTheSectionQueued) {
  struct Case {
    const char *what;
    std::function<void(TFormKelVroXForm &)> set;
    TKelVroXSection write;
    const char *named; // the setting the message names
  };
  // The limit applies to the register count, not to the number typed: PT1 = 500000000 would fit 32
  // bits, but in tenths it is 5000000000 and does not. A demand method may be at most 15, as 1 <<
  // 16 leaves the word. Messages count seasons and sectors from 1, so Seasons[3].Sectors[7] is
  // named as TOUSeason4Sector8.
  const Case cases[] = {
      {"a choice left at -1", [](TFormKelVroXForm &w) { w.Settings.CurrentWiring = -1; },
       TKelVroXSection::General, "Current Wiring"},
      {"a choice past its register", [](TFormKelVroXForm &w) { w.Settings.ROType = 65536; },
       TKelVroXSection::DigitalIO, "RO Type"},
      {"a demand method of -1", [](TFormKelVroXForm &w) { w.Settings.DemandCalculationMethod = -1; },
       TKelVroXSection::Demand, "Demand Calculation Method"},
      {"70000 in a 16-bit word", [](TFormKelVroXForm &w) { w.Settings.DOPulseConst = "70000"; },
       TKelVroXSection::DigitalIO, "Pulse Constant"},
      {"a negative value", [](TFormKelVroXForm &w) { w.Settings.CT1 = "-5"; }, TKelVroXSection::General, "CT1"},
      {"PT1 beyond 32 bits", [](TFormKelVroXForm &w) { w.Settings.PT1 = "500000000"; },
       TKelVroXSection::General, "PT1"},
      {"a password beyond 16 bits", [](TFormKelVroXForm &w) { w.Settings.Password = "65536"; },
       TKelVroXSection::General, "Password"},
      {"a demand method past the register's sixteen bits", [](TFormKelVroXForm &w) { w.Settings.DemandCalculationMethod = 16; },
       TKelVroXSection::Demand, "Demand Calculation Method"},
      {"a letter", [](TFormKelVroXForm &w) { w.Settings.DemandPeriod = "1x5"; }, TKelVroXSection::Demand,
       "Averaging Interval Window"},
      {"a season's tariff of -1", [](TFormKelVroXForm &w) { w.Settings.Seasons[3].Sectors[7].Tariff = -1; },
       TKelVroXSection::TOU, "TOUSeason4Sector8 Tariff"},
      {"a setpoint beyond its word", [](TFormKelVroXForm &w) { w.Settings.AlarmRules[15].TargetValue = "700"; },
       TKelVroXSection::Alarm, "Frequency"},
      {"an eligibility limit beyond its word", [](TFormKelVroXForm &w) { w.Settings.UcEligibleLowerLimit = "7000"; },
       TKelVroXSection::VoltageEligibility, "Low Limit V C"},
      {"a trend interval of 70000", [](TFormKelVroXForm &w) { w.Settings.TrendRecordTimeInterval = "70000"; },
       TKelVroXSection::Other, "Trend Record Interval"},
  };
  for (const Case &c : cases) {
    auto window = KelVroXWritersNewWindow();
    // A request that was waiting beforehand tells two outcomes apart: a refusal must add nothing,
    // but it must not empty the queue either.
    QueueRequests(*window, QList<TFamilyRequestText>() << TFamilyRequestText{"00,03,04,00,00,0A"});
    c.set(*window);
    try {
      window->WriteSection(GatePassed(), c.write);
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const std::exception &e) {
      // The exception's type is left open here; what counts is that its message names the setting,
      // so that the user can find the field.
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.named))) << c.what << ": " << e.what();
    }
    EXPECT_EQ(Queued(*window), QStringList{"00,03,04,00,00,0A"}) << c.what;
  }
}

// A single section reports a bad address in a dialog and returns normally, with nothing queued.
// The write-all handles the same values differently: it throws and shows nothing itself.
TEST(KelVroXWriters, AnAddressOutsideOneTo247IsRefusedWithTheMessage) {
  for (const char *address : {"0", "248", "-1"}) {
    auto window = KelVroXWritersNewWindow();
    window->Settings.Address = QString::fromLatin1(address);
    ScriptedDialogs dialogs;
    window->WriteSection(GatePassed(), TKelVroXSection::General);
    EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << address;
    EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Invalid device address"}) << address;
  }
}

// The sections the write-all queues, by the head of each write.
QStringList WriteHeads(const TFormKelVroXForm &Window) {
  QStringList heads;
  // Fourteen characters cover the address byte, the function, the start register and the high byte
  // of the count, as in "00,10,10,00,00". That identifies a write by its start register without
  // its data; read-backs begin with "00,03," and are dropped.
  for (const QString &request : Queued(Window))
    if (request.startsWith("00,10,")) heads << request.left(14);
  return heads;
}

// Heads of each section's writes, in the order its writer queues them. A write added to a section
// or moved within it has to be changed here as well as in the full requests above.
const QStringList kGeneralWrites{"00,10,10,00,00", "00,10,10,12,00", "00,10,10,1A,00"};
const QStringList kDigitalIOWrites{"00,10,10,09,00", "00,10,10,1E,00"};
const QStringList kDemandWrites{"00,10,10,13,00", "00,10,10,18,00", "00,10,10,40,00"};
const QStringList kEnergyWrites{"00,10,10,28,00", "00,10,10,2B,00", "00,10,10,32,00", "00,10,10,37,00",
                                "00,10,10,3E,00"};
const QStringList kTouWrites{"00,10,10,86,00", "00,10,10,D1,00", "00,10,11,1C,00", "00,10,11,67,00"};
const QStringList kAlarmWrites{"00,10,10,3D,00", "00,10,10,25,00", "00,10,14,F0,00", "00,10,10,1F,00",
                               "00,10,10,1D,00"};
const QStringList kEligibilityWrites{"00,10,32,A8,00", "00,10,32,B0,00", "00,10,32,B8,00"};
const QStringList kOtherWrites{"00,10,10,15,00", "00,10,10,27,00"};

// Sections must come in tree order, since the lists are compared as a whole and not as sets.
TEST(KelVroXWriters, TheWriteAllSendsTheSectionsOfTheModelsSettingsTree) {
  struct Case {
    int model;
    QStringList heads;
  };
  // The first four sections are common to the four models. After them HU has only TOU, HW has
  // Alarm and Other, HV adds the eligibility section to those two, and HZ has them all.
  const Case cases[] = {
      {kmKelvroHU, kGeneralWrites + kDigitalIOWrites + kDemandWrites + kEnergyWrites + kTouWrites},
      {kmKelvroHV, kGeneralWrites + kDigitalIOWrites + kDemandWrites + kEnergyWrites + kAlarmWrites +
                       kEligibilityWrites + kOtherWrites},
      {kmKelvroHW, kGeneralWrites + kDigitalIOWrites + kDemandWrites + kEnergyWrites + kAlarmWrites + kOtherWrites},
      {kmKelvroHZ, kGeneralWrites + kDigitalIOWrites + kDemandWrites + kEnergyWrites + kTouWrites + kAlarmWrites +
                       kEligibilityWrites + kOtherWrites},
  };
  for (const Case &c : cases) {
    auto window = KelVroXWritersNewWindow(c.model);
    window->SendAllSettings();
    EXPECT_EQ(WriteHeads(*window), c.heads) << "model " << c.model;
  }
}

TEST(KelVroXWriters, AnInvalidAddressSendsNothingOfTheWriteAll) {
  for (const char *address : {"0", "248"}) {
    auto window = KelVroXWritersNewWindow(kmKelvroHV);
    window->Settings.Address = QString::fromLatin1(address);
    ScriptedDialogs dialogs;
    // ERangeError sets a bad address apart from a text that is no number, which raises
    // EConvertError in the tests around this one.
    EXPECT_THROW(window->SendAllSettings(), ERangeError) << address;
    EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << address;
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << "the caller shows the refusal";
  }
}

// Needs a real frame, because the refusal also has to select the tree item and the page. General
// and Digital I/O come before Demand and are valid, so an empty queue proves that sections are
// checked before the first one is queued.
TEST(KelVroXWriters, ARefusedSectionSendsNothingAndOpensItsPage) {
  auto window = KelVroXWritersNewWindow(kmKelvroHZ, UIFrameClassOf<TFormKelVroX>());
  auto *frame = dynamic_cast<TFormKelVroX *>(window->UIFrame);
  ASSERT_NE(frame, nullptr);
  // The frame sets its current page only once events are processed, so the test runs the event
  // loop for up to 5 seconds before it goes on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->CurrentPage != nullptr; }, 5000));
  window->Settings.DemandPeriod = "1x5";
  // The check goes first and the real send second; both must refuse in the same way. The first
  // pass is the one that proves the change of page, as Demand is already selected when the second
  // begins.
  for (const bool send : {false, true}) {
    try {
      if (send) window->SendAllSettings();
      else window->CheckAllSettings();
      ADD_FAILURE() << "the letter was not refused";
    } catch (const EConvertError &e) {
      // The write-all puts the section's name in front of the setting's, since its caller did not
      // pick a section and could not tell where the text stands.
      EXPECT_TRUE(e.Message().startsWith("Demand: Averaging Interval Window")) << e.Message().toStdString();
    }
    EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << "neither General nor Digital I/O";
    EXPECT_EQ(window->CurrentSection, "Demand");
    ASSERT_NE(frame->TreeViewSettings->currentItem(), nullptr);
    EXPECT_EQ(frame->TreeViewSettings->currentItem()->text(0), "Demand");
    EXPECT_EQ(frame->PageIndex(), 45);
  }
}

TEST(KelVroXWriters, TheWriteAllLeavesOutTheSectionsTheRecordHoldsNoValuesOf) {
  // Loaded from a file of a window that never read the Demand page: its texts are empty.
  auto window = KelVroXWritersNewWindow(kmKelvroHV);
  // Both texts of the section have to be empty for it to be left out; with one of them still
  // filled it would be refused.
  window->Settings.DemandPeriod.clear();
  window->Settings.DemandSubperiod.clear();
  // The helper's own import ran while the texts were still filled, so it is repeated on the record
  // without them.
  ImportOwnSettings(*window);
  const TSettingsSend checked = window->CheckAllSettings();
  EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << "the check queues nothing";
  const TSettingsSend sent = window->SendAllSettings();
  // The check must announce the same sections that the send then queues; otherwise a caller would
  // promise the user something else.
  EXPECT_EQ(sent.Sent, checked.Sent);
  EXPECT_EQ(sent.Sent, QStringList({"General", "Digital I/O", "Energy", "Alarm", "Voltage Eligibility Ratio", "Other"}));
  EXPECT_EQ(sent.LeftOut, QStringList{"Demand"});
  EXPECT_EQ(WriteHeads(*window),
            kGeneralWrites + kDigitalIOWrites + kEnergyWrites + kAlarmWrites + kEligibilityWrites + kOtherWrites);

  // One text of a section empty is a refusal, not a section left out.
  auto half = KelVroXWritersNewWindow(kmKelvroHV);
  half->Settings.DemandPeriod.clear();
  EXPECT_THROW(half->SendAllSettings(), EConvertError);
  EXPECT_TRUE(QueuedRequests(*half).isEmpty());

  // A window whose record was never filled: every section of the model is left out, and the call
  // returns without an exception, not even one for the address.
  auto fresh = std::make_unique<TFormKelVroXForm>(nullptr, kmKelvroHU);
  const TSettingsSend none = fresh->SendAllSettings();
  EXPECT_TRUE(none.Sent.isEmpty());
  EXPECT_EQ(none.LeftOut, QStringList({"General", "Digital I/O", "Demand", "Energy", "TOU Schedules"}));
  EXPECT_TRUE(QueuedRequests(*fresh).isEmpty());
}

// The new password is written as one register of two bytes at 0x1000, so none of the other general
// settings goes out with it. The read-back still fetches the whole general block of 0x13
// registers.
TEST(KelVroXPasswordChange, QueuesTheWordAloneAndTheReadBack) {
  auto window = KelVroXWritersNewWindow();
  window->PasswordEntered = true;
  window->ChangePassword("0042");
  EXPECT_EQ(Queued(*window), QStringList({"00,10,10,00,00,01,02,00,2A", "00,03,10,00,00,13"}));
  EXPECT_FALSE(window->PasswordEntered) << "the next write asks for the new password";

  // Four digits are the Change Password dialog's check; the window refuses what the register cannot hold.
  for (const char *refused : {"65536", "-1", "1a2", ""}) {
    auto other = KelVroXWritersNewWindow();
    other->PasswordEntered = true;
    EXPECT_ANY_THROW(other->ChangePassword(QString::fromLatin1(refused))) << refused;
    EXPECT_TRUE(QueuedRequests(*other).isEmpty()) << refused;
    // A refused change leaves the meter's password as it was, so the one already entered must go
    // on counting as entered.
    EXPECT_TRUE(other->PasswordEntered) << refused;
  }
}

} // namespace
