// The small row kinds and helpers a family declaration and its windows use:
// routes of a page's reads, command rows that read blocks back or take a
// page's words, preset rows of a page, rows joined from two places,
// controls busy while a retrieval is pending, the node stamp of a stored
// data set, the write-all's entries (a bad address refuses the whole
// write-all, an address check skips its section), log values emptied by
// range and the meter's password kept from a settings block.
#include "framework/DeviceLogging.h"
#include "framework/FamilyDriver.h"
#include "framework/LogRuns.h"
#include "framework/NodeStamps.h"
#include "framework/PasswordGate.h"
#include "framework/SettingsSections.h"
#include "platform/SysUtils.h"
#include "support/HeldSettings.h"
#include "support/ScriptedDialogs.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace FamilyRowHelpersTest {
namespace {

// Builds small family declarations, feeds them to the row helpers and compares the exact request
// texts, node captions and values that come out. HelperMap and HelperTable supply HelperFamily,
// which the driver inside THelperWindow turns into commands and settings sections; section
// requests leave through the window's sink and gather in its Queue. PresetFamily puts other rows
// on the same map, and the remaining tests call a helper directly with a small owner or log. The
// declarations are shared const statics, so whatever a test changes lives in its own window, owner
// or log.
enum class THelperBlock { Main, Mode, Stamp };
using B = THelperBlock;
using THelperMap = TBlockMap<B, 1>;

// The blocks start 0x100 apart and hold 2, 1 and 6 words, so the start and count in an expected
// request tell which one is meant: 01,00,00,02 is Main, 02,00,00,01 is Mode and 03,00,00,06 is
// Stamp.
const THelperMap &HelperMap() {
  static const THelperMap map{
      THelperMap::Same(B::Main, kReadHoldingRegisters, 0x0100, 2),
      THelperMap::Same(B::Mode, kReadHoldingRegisters, 0x0200, 1),
      THelperMap::Same(B::Stamp, kReadHoldingRegisters, 0x0300, 6),
  };
  return map;
}

// The table takes any address up to 999: only a section's address rule refuses 300.
struct THelperRecord {
  QString Address = QStringLiteral("7");
  QString Value = QStringLiteral("5");
};

const TSettingsTable<THelperRecord> &HelperTable() {
  static const TSettingsTable<THelperRecord> table{
      2, {TSettingRow<THelperRecord>::Integer(0, "Address", &THelperRecord::Address, "Address", {0, 999}),
          TSettingRow<THelperRecord>::Integer(1, "Value", &THelperRecord::Value, "Value", {0, 100})}};
  return table;
}

const TParameterKeys<THelperRecord> &HelperKeys() {
  static const TParameterKeys<THelperRecord> keys = SettingParameterKeys(HelperTable());
  return keys;
}

enum THelperSection { hsRefusing, hsChecked, hsPlain };
enum THelperCommand { hcReset, hcBroadcast };

// Refusing and Checked write the same two words to Main and differ only in how a bad address is
// met: the Address rule throws for the whole write-all, the entry in Checks drops one section.
// Plain has neither, and its run {1, 1} sends one word from offset 1, so Value goes to 0x0201 and
// Address stays out. The reset is written with unit 01 but leaves with 00 through RequestAddress,
// while the broadcast is sent as written.
const TFamilyDescriptor<THelperRecord, B, 1> &HelperFamily() {
  using R = THelperRecord;
  static const TFamilyDescriptor<R, B, 1> family{
      .Map = HelperMap(),
      .Sections = {{.Section = hsRefusing,
                    .Caption = QStringLiteral("Refusing"),
                    .Models = kAllModels,
                    .Writes = {{.Block = B::Main, .Words = TableWords<R>(HelperTable)}},
                    .Address = [](const R &Record) { return Record.Address; }},
                   {.Section = hsChecked,
                    .Caption = QStringLiteral("Checked"),
                    .Models = kAllModels,
                    .Writes = {{.Block = B::Main, .Words = TableWords<R>(HelperTable)}},
                    .Checks = {AddressCheck<R>([](const R &Record) { return Record.Address; })}},
                   {.Section = hsPlain,
                    .Caption = QStringLiteral("Plain"),
                    .Models = kAllModels,
                    .Writes = {{.Block = B::Mode, .Words = TableWords<R>(HelperTable), .Runs = {{1, 1}}}}}},
      .Commands = JoinedRows(std::vector<TCommandRow>{{hcReset, kAllModels, QString(), QString(), "01,06,02,00,00,01",
                                                       {}, false, {int(B::Mode), int(B::Main)}}},
                             {{hcBroadcast, kAllModels, QString(), QString(), "00,06,80,00,FF,00", {}, true}}),
      .Parameters = {{.Name = QStringLiteral("Meter"), .Models = kAllModels, .Keys = HelperKeys}},
      // Written to address "00", as the -X kind's requests are.
      .RequestAddress = 0x00,
  };
  return family;
}

// A window of the -X kind, writing its requests to address "00".
class THelperWindow : public TFamilyHost<> {
public:
  // The record's values as a loaded file gives them.
  THelperWindow() { Driver.NoteLoaded(Record, FileHeldEveryField); }
  int FamilyModel() const override { return 0; }
  int FamilyPageOnShow() const override { return -1; }

  THelperRecord Record;
  QStringList Queue;
  TFamilyDriver<THelperRecord, B, 1> Driver{HelperFamily(), *this};
  TFamilyDriver<THelperRecord, B, 1>::TRequestSink Sink() {
    return [this](const QStringList &Requests) { Queue << Requests; };
  }
};

// The owner of a frame, with a counter of pending reads and a stamp block's words.
class THelperOwner : public QWidget, public TUIFrameOwner {
public:
  QWidget *FrameParent() override { return this; }
  const TFormPModbus *ConnectionPort() const override { return nullptr; }
  bool ConnectionPolling() const override { return false; }
  bool QueuePageReads() override { return false; }
  bool QueueConnectReads() override { return false; }
  bool AskWriteGate(const TWriteQuestion &) override { return true; }
  // Returns the stamp words whichever block is asked for, which is enough for an effect that reads
  // one block. The six words run year, month, day, hour, minute, second.
  const QVector<uint16_t> &Block(B) const { return Stamp; }

  int Pending = 0;
  QVector<uint16_t> Stamp{0, 0, 0, 0, 0, 0};
};

class THelperLog : public TDeviceLogging {
public:
  bool HasDeviceClock() const override { return false; }
  void RequestClockSet() override {}

protected:
  bool LogAttached() const override { return false; }
};

// A leading = marks a request that goes out as written, so one string comparison covers both the
// text and the flag.
QStringList Texts(const QList<TFamilyRequestText> &Requests) {
  QStringList texts;
  for (const TFamilyRequestText &request : Requests) texts << (request.SendAsWritten ? "=" : "") + request.Text;
  return texts;
}

TEST(FamilyRowHelpers, RoutesOfAPagesReadsKeepTheirOrderAndLeaveOutTheExceptions) {
  const QVector<TBlockRoute<B>> routes = RoutesOf<B>({B::Stamp, B::Main, B::Mode}, TRouteAction::LoadFromData, {B::Stamp});
  ASSERT_EQ(routes.size(), 2);
  EXPECT_EQ(routes[0].Block, B::Main);
  EXPECT_EQ(routes[1].Block, B::Mode);
  for (const auto &route : routes) EXPECT_EQ(route.Action, TRouteAction::LoadFromData);
}

TEST(FamilyRowHelpers, ACommandRowReadsItsBlocksBackAfterItsRequest) {
  THelperWindow window;
  ASSERT_EQ(window.Driver.Family().Commands.size(), 2u) << "rows joined from two places";
  // The row lists Mode before Main and the reads follow that order, 0x0200 first and then 0x0100.
  // Both the command and its reads carry unit 00.
  EXPECT_EQ(Texts(window.Driver.CommandRequests(hcReset)),
            (QStringList{"00,06,02,00,00,01", "00,03,02,00,00,01", "00,03,01,00,00,02"}));
  EXPECT_EQ(Texts(window.Driver.CommandRequests(hcBroadcast)), QStringList{"=00,06,80,00,FF,00"});
  EXPECT_TRUE(window.Driver.CommandRequests(99).isEmpty());
}

// A write whose word the page gives, and the energy presets: the family's
// counter, and three of a page (5) from a block of its own, read back.
const TFamilyDescriptor<THelperRecord, B, 1> &PresetFamily() {
  // The command's text stops after the byte count 02; CallerWords = 1 leaves one word for the
  // caller to give. The first preset row names no page and holds one counter. The second belongs
  // to page 5 and covers counters 0 to 2, two words each in the six-word Stamp block.
  static const TFamilyDescriptor<THelperRecord, B, 1> family{
      .Map = HelperMap(),
      .Commands = {{.Command = hcReset, .Models = kAllModels, .Request = "01,10,02,00,00,01,02", .CallerWords = 1}},
      .Presets = {{.Block = B::Main, .Counters = 1},
                  {.Block = B::Stamp, .Counters = 3, .Page = 5, .ReadBacks = {B::Stamp}}},
      .RequestAddress = 0x00,
  };
  return family;
}

TEST(FamilyRowHelpers, PresetRowsOfAPageWriteFromItsBlockAndACommandTakesThePagesWords) {
  const THelperWindow window;
  const TFamilyDriver<THelperRecord, B, 1> driver(PresetFamily(), window);
  const auto *family = driver.PresetOf(0);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(driver.PresetRequests(*family, 0, 0x12345), QStringList{"00,10,01,00,00,02,04,00,01,23,45"});
  const auto *page = driver.PresetOf(2, 5);
  ASSERT_NE(page, nullptr);
  // Counter 2 starts at 0x0300 + 2 * 2 = 0x0304, while the read back takes the whole six-word
  // block.
  EXPECT_EQ(driver.PresetRequests(*page, 2, 7), (QStringList{"00,10,03,04,00,02,04,00,00,00,07", "00,03,03,00,00,06"}));
  // Three lookups that must find nothing: counter 3 is past the page row's three, counter 1 is
  // past the family row's single one, and page 6 has no row and does not fall back on the
  // family's.
  EXPECT_EQ(driver.PresetOf(3, 5), nullptr);
  EXPECT_EQ(driver.PresetOf(1), nullptr);
  EXPECT_EQ(driver.PresetOf(0, 6), nullptr);
  EXPECT_EQ(Texts(driver.CommandRequests(hcReset, {0x0011})), QStringList{"00,10,02,00,00,01,02,00,11"});
}

TEST(FamilyRowHelpers, ControlsStayBusyWhileTheWindowsCounterIsPending) {
  const TPageControls controls = BusyWhilePending<THelperOwner>({"ButtonRead"}, &THelperOwner::Pending);
  THelperOwner owner;
  EXPECT_EQ(controls.Names, QStringList{"ButtonRead"});
  EXPECT_FALSE(controls.Busy(owner));
  owner.Pending = 3;
  EXPECT_TRUE(controls.Busy(owner));
}

TEST(FamilyRowHelpers, ANodeStampWritesTheSetsTimeIntoItsNodesUnderTheirParent) {
  THelperOwner owner;
  TFormDeviceUI frame(&owner);
  QTreeWidgetItem *energy = TFormDeviceUI::AddNode(frame.TreeViewData, nullptr, QStringLiteral("Energy"));
  QTreeWidgetItem *frozen = TFormDeviceUI::AddNode(frame.TreeViewData, energy, QStringLiteral("Frozen"));
  // Has the same caption as the node to be stamped but sits at the top level, so a search by
  // caption alone would reach it too.
  QTreeWidgetItem *other = TFormDeviceUI::AddNode(frame.TreeViewData, nullptr, QStringLiteral("Frozen"));
  const TFrameEffect<B> stamp = NodeStamp<THelperOwner>(B::Stamp, QStringLiteral("Frozen"), QStringLiteral("Energy"));
  EXPECT_EQ(stamp.Block, B::Stamp);

  stamp.Effect(frame);
  EXPECT_EQ(frozen->text(0), "Frozen") << "six zero words: no set yet";

  owner.Stamp = {2024, 3, 9, 14, 5, 7};
  stamp.Effect(frame);
  EXPECT_EQ(frozen->text(0), "Frozen(" + FormatDeviceDateTime(2024, 3, 9, 14, 5, 7) + ")");
  EXPECT_EQ(other->text(0), "Frozen") << "another parent";
}

TEST(FamilyRowHelpers, ABadAddressRefusesTheWholeWriteAllWhereACheckSkipsItsSection) {
  ScriptedDialogs dialogs;
  THelperWindow window;
  QString current;
  // Builds the entries anew at each call, so the second plan sees the address 300 set after the
  // first.
  const auto entries = [&] { return window.Driver.WriteAllEntries(window.Record, nullptr, window.Sink()); };
  ASSERT_EQ(entries().size(), 3u);

  const TSettingsSend sent = QueuePlannedSections(PlanSettingsSections(entries(), current, {}));
  EXPECT_EQ(sent.Sent, (QStringList{"Refusing", "Checked", "Plain"}));
  // Each section is a write followed by a read of its block. The first write puts two words, four
  // bytes, at 0x0100: address 7 and value 5. Plain writes at 0x0201 but reads its block from the
  // start, 0x0200.
  EXPECT_EQ(window.Queue, (QStringList{"00,10,01,00,00,02,04,00,07,00,05", "00,03,01,00,00,02",
                                               "00,10,01,00,00,02,04,00,07,00,05", "00,03,01,00,00,02",
                                               "00,10,02,01,00,01,02,00,05", "00,03,02,00,00,01"}));

  window.Queue.clear();
  window.Record.Address = QStringLiteral("300");
  // 300 is within the table's 0 to 999, so the refusal comes from the Address rule, and it also
  // holds back Plain, which has no address rule of its own.
  EXPECT_ANY_THROW(QueuePlannedSections(PlanSettingsSections(entries(), current, {})));
  EXPECT_TRUE(window.Queue.isEmpty()) << "nothing of the write-all queued";
}

TEST(FamilyRowHelpers, AnAddressCheckSkipsItsSectionWithItsMessage) {
  ScriptedDialogs dialogs;
  THelperWindow window;
  window.Record.Address = QStringLiteral("300");
  auto entries = window.Driver.WriteAllEntries(window.Record, nullptr, window.Sink());
  // Takes out Refusing, the first entry; left in, it would throw on 300 and the check could not be
  // observed.
  entries.erase(entries.begin());
  QString current;
  const TSettingsSend sent = QueuePlannedSections(PlanSettingsSections(entries, current, {}));
  EXPECT_EQ(sent.Sent, QStringList{"Plain"});
  EXPECT_EQ(sent.Skipped, QStringList{"Checked"});
  EXPECT_EQ(dialogs.Messages().size(), 1);
  // Plain goes out even with 300 in the record, because its run leaves the address word out.
  EXPECT_EQ(window.Queue, (QStringList{"00,10,02,01,00,01,02,00,05", "00,03,02,00,00,01"}));
}

TEST(FamilyRowHelpers, LogValuesAreEmptiedByRangeAndGrownToHoldThem) {
  THelperLog log;
  const TLogValueRange sizes[] = {{lcRealTime, 0, 4}, {lcDemand, 0, 2}};
  EmptyLogValues(sizes, log);
  ASSERT_EQ(log.LogValues[lcRealTime].size(), 4);
  ASSERT_EQ(log.LogValues[lcDemand].size(), 2);
  for (const double value : log.LogValues[lcRealTime]) EXPECT_TRUE(std::isnan(value));
  log.LogValues[lcRealTime] = {1, 2, 3, 4};
  // A range is a kind, a first index and a count: 1 and 2 empty indexes 1 and 2, where an end
  // index would have emptied only index 1. The values on either side must survive.
  const TLogValueRange middle[] = {{lcRealTime, 1, 2}};
  EmptyLogValues(middle, log);
  EXPECT_EQ(log.LogValues[lcRealTime][0], 1);
  EXPECT_TRUE(std::isnan(log.LogValues[lcRealTime][1]));
  EXPECT_TRUE(std::isnan(log.LogValues[lcRealTime][2]));
  EXPECT_EQ(log.LogValues[lcRealTime][3], 4);
}

TEST(FamilyRowHelpers, ThePasswordABlockCarriedIsKeptAsTheMetersOwn) {
  QString password = QStringLiteral("1234"), device;
  KeepDevicePassword(nullptr, password, device);
  EXPECT_EQ(device, "1234");
  EXPECT_EQ(password, "1234") << "not a network connection: the page shows it";
}

} // namespace
} // namespace FamilyRowHelpersTest
