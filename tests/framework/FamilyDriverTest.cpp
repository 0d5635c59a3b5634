// One small family declared here on the driver (two pages, one section, one
// command) and driven with the same rows through both kinds of device
// window: a framework window (TFamilyLogic, its frame a TFamilyUI) and a
// window of the -X kind, which holds the driver itself and writes its
// requests to address "00". Both put the same reads, writes and commands
// on their queues but for the address byte, name a reply's block once, and
// build the same trees.
#include "framework/FamilyDriver.h"
#include "framework/FamilyLogic.h"
#include "framework/FamilyUI.h"
#include "framework/ParameterImport.h"
#include "support/HeldSettings.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

enum class TDrvBlock { Identity, Readings, General, Relays };
enum TDrvSection { dsGeneral };
enum TDrvCommand { dcReset, dcBroadcast, dcUnit254, dcSelect };

using TDrvMap = TBlockMap<TDrvBlock, 1>;

const TDrvMap &DrvMap() {
  static const TDrvMap map{
      TDrvMap::Same(TDrvBlock::Identity, kReadHoldingRegisters, 0x0000, 2),
      TDrvMap::Same(TDrvBlock::Readings, kReadHoldingRegisters, 0x0100, 4),
      TDrvMap::Same(TDrvBlock::General, kReadHoldingRegisters, 0x0200, 3),
      TDrvMap::Same(TDrvBlock::Relays, kReadCoils, 0x0010, 2),
  };
  return map;
}

// The settings the declaration's table is over, held by either window.
struct TDrvRecord {
  QString Address = QStringLiteral("7");
  QString Limit = QStringLiteral("42");
};

// A page that counts the blocks it was shown, with two relay labels and a command button.
class TDrvPage : public TPageFrame {
public:
  explicit TDrvPage(TFormDeviceUI *AOwner) : TPageFrame(AOwner) {
    for (const char *name : {"LabelDO1", "LabelDO2"}) (new QLabel(this))->setObjectName(QLatin1String(name));
    (new QPushButton(this))->setObjectName(QStringLiteral("ButtonReset"));
  }
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &) override { Shown << StartAddr; }
  void LoadFromData() override { ++Loaded; }
  QString Text(const char *Label) const { return findChild<QLabel *>(QLatin1String(Label))->text(); }
  bool ResetEnabled() const { return findChild<QWidget *>(QStringLiteral("ButtonReset"))->isEnabled(); }
  QList<uint16_t> Shown;
  int Loaded = 0;
};

// Whether the readings page's command control waits for something.
bool DrvBusy = false;
// The runs of the general block's frame effect.
int DrvEffects = 0;

// The rows, the same for a mirror of either kind of window (M derives from TDrvRecord).
template <class M> const TSettingsTable<M> &DrvGeneral() {
  static const TSettingsTable<M> table{
      3,
      {TSettingRow<M>::Integer(0, "Address", &M::Address, "Address", {1, 247}),
       TSettingRow<M>::Integer(2, "Limit", &M::Limit, "Limit", {0, 100})}};
  return table;
}

template <class M> const TFamilyDescriptor<M, TDrvBlock, 1> &DrvFamily() {
  using B = TDrvBlock;
  static const TFamilyDescriptor<M, TDrvBlock, 1> family{
      .Map = DrvMap(),
      .Pages = {{0, TPageTree::Readings, QStringLiteral("Meter > Readings"), NewPage<TDrvPage>, kAllModels,
                 {B::Readings, B::Identity}, {},
                 {{B::Readings, TRouteAction::ShowRegisters}, BitRoute(B::Relays, OnOffLabels("LabelDO%1", 2))},
                 {{{"ButtonReset"}, [](const TUIFrameOwner &) { return DrvBusy; }}}},
                {1, TPageTree::Settings, QStringLiteral("General"), NewPage<TDrvPage>, kAllModels, {},
                 {B::General}, {{B::General, TRouteAction::ShowRegisters}}}},
      .ConnectReads = {B::Identity, B::General},
      .Sections = {{dsGeneral, QStringLiteral("General"), kAllModels,
                    {{.Block = B::General, .Words = TableWords<M>(DrvGeneral<M>), .Runs = {{0, 1}, {2, 1}}}},
                    [](const M &Mirror) { return Mirror.Address; }}},
      .Commands = {{dcReset, kAllModels, QString(), QString(), WriteRegistersText(0x0300, {1})},
                   {dcBroadcast, kAllModels, QString(), QString(), "00,10,80,00,00,01,02,FF,00", {}, true},
                   {dcUnit254, kAllModels, QString(), QString(), "FE,03,00,20,00,03", {}, true},
                   // The page gives the word after the head (the choice of a combo box).
                   {.Command = dcSelect, .Models = kAllModels, .Request = WriteRegistersHead(0x0301, 1),
                    .CallerWords = 1}},
      .Parameters = {{.Name = QStringLiteral("Meter"), .Models = kAllModels, .KeyRows = SettingParameterKeys(DrvGeneral<M>())}},
      .FrameEffects = {{B::General, kAllModels, [](TFormDeviceUI &) { ++DrvEffects; }, true}},
      // The -X kind's declaration (over its record) writes its requests to "00".
      .RequestAddress = std::is_same_v<M, TDrvRecord> ? std::optional<uint8_t>(0x00) : std::nullopt,
  };
  return family;
}

// The framework kind: the window is the mirror.
class TDrvForm : public TFamilyLogic<TDrvForm, TDrvBlock, 1>, public TDrvRecord {
public:
  using TFamilyLogic::TFamilyLogic;
  static const TFamily &Family() { return DrvFamily<TDrvForm>(); }
  QStringList Decoded;

protected:
  void DecodeBlock(TDrvBlock Which, const QVector<uint16_t> &) override { Decoded << QString::number(int(Which)); }
};

class TDrvUI : public TFamilyUI<TDrvForm> {
public:
  using TFamilyUI::TFamilyUI;
};

// The -X kind: a window of its own that holds the driver over its record.
class TDrvXWindow : public TDrvRecord, public TFamilyHost<> {
public:
  int FamilyModel() const override { return 0; }
  int FamilyPageOnShow() const override { return PageIndex; }

  int PageIndex = 0;
  TFamilyDriver<TDrvRecord, TDrvBlock, 1> Driver{DrvFamily<TDrvRecord>(), *this};
};

// A frame of the -X kind: it answers FrameRows() with its window's driver
// and leaves the rest to the frame base.
class TDrvXFrame : public TFormDeviceUI {
public:
  TDrvXFrame(TUIFrameOwner *AOwner, const TDrvXWindow &Window) : TFormDeviceUI(AOwner), window_(Window) {}
  const TFrameRows *FrameRows() const override { return &window_.Driver; }

private:
  const TDrvXWindow &window_;
};

// The request texts without their address byte.
QStringList DriverBodies(const QStringList &Requests) {
  QStringList bodies;
  for (const QString &request : Requests) bodies << request.mid(2);
  return bodies;
}

QStringList DriverNodePaths(QTreeWidget *Tree) {
  QStringList paths;
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    paths << TFormDeviceUI::GetNodePath(*it) + QStringLiteral(" #%1").arg(TFormDeviceUI::NodePageIndex(*it));
  return paths;
}

TEST(FamilyDriver, OneDeclarationDrivesAFrameworkWindowAndAnXKindWindowAlike) {
  ScriptedDialogs dialogs;
  auto framework = NewFamilyWindow<TDrvForm>(0);
  TDrvXWindow x;

  // The cyclic reads of page 0 in turn, and the opening reads of page 1.
  const QStringList rotation = PageRequests(*framework, 0, 3);
  EXPECT_EQ(rotation, (QStringList{"01,03,01,00,00,04", "01,03,00,00,00,02", "01,03,01,00,00,04"}));
  QStringList xRotation;
  int step = 0;
  for (int i = 0; i < 3; ++i) xRotation << x.Driver.PollRequest(step).value_or(QString());
  EXPECT_EQ(xRotation.first().left(2), "00");
  EXPECT_EQ(DriverBodies(xRotation), DriverBodies(rotation));
  PageIndexUI(*framework)->ShowPage(1);
  x.PageIndex = 1;
  EXPECT_EQ(framework->Driver().OpenRequests(), QStringList{"01,03,02,00,00,03"});
  EXPECT_EQ(DriverBodies(x.Driver.OpenRequests()), DriverBodies(framework->Driver().OpenRequests()));
  EXPECT_FALSE(x.Driver.PollRequest(step)) << "a settings page reads once, when it opens";
  EXPECT_EQ(DriverBodies(x.Driver.ConnectRequests()), DriverBodies(framework->Driver().ConnectRequests()));

  // The section, its values as a loaded file gives them: its runs at their
  // place, then the read-back; a refused address queues nothing on either.
  ImportOwnSettings(*framework);
  ASSERT_TRUE(framework->WriteSection(GatePassed(), dsGeneral));
  const QStringList written = QueuedRequests(*framework);
  EXPECT_EQ(written, (QStringList{"01,10,02,00,00,01,02,00,07", "01,10,02,02,00,01,02,00,2A", "01,03,02,00,00,03"}));
  QStringList xWritten;
  const auto xSink = [&xWritten](const QStringList &Requests) { xWritten << Requests; };
  x.Driver.NoteLoaded(x, FileHeldEveryField);
  ASSERT_TRUE(x.Driver.SendSection(*x.Driver.SectionOf(dsGeneral), x, nullptr, xSink));
  EXPECT_EQ(DriverBodies(xWritten), DriverBodies(written));
  framework->Address = x.Address = QStringLiteral("300");
  ClearRequests(*framework);
  EXPECT_FALSE(framework->WriteSection(GatePassed(), dsGeneral));
  EXPECT_FALSE(x.Driver.SendSection(*x.Driver.SectionOf(dsGeneral), x, nullptr, xSink));
  EXPECT_TRUE(QueuedRequests(*framework).isEmpty());
  EXPECT_EQ(dialogs.Shown.size(), 2) << "each refusal says so";

  // The command.
  EXPECT_TRUE(framework->RunCommand(dcReset));
  EXPECT_EQ(QueuedRequests(*framework), QStringList{"01,10,03,00,00,01,02,00,01"});
  EXPECT_EQ(x.Driver.CommandOf(dcReset)->Request, framework->Driver().CommandOf(dcReset)->Request);
  // A command that takes the caller's words: they follow its head; a count
  // other than the row's queues nothing, on a command that takes none too.
  ClearRequests(*framework);
  EXPECT_FALSE(framework->RunCommand(dcSelect));
  EXPECT_FALSE(framework->RunCommand(dcSelect, {3, 4}));
  EXPECT_FALSE(framework->RunCommand(dcReset, {1}));
  EXPECT_TRUE(QueuedRequests(*framework).isEmpty());
  EXPECT_FALSE(x.Driver.CommandText(dcSelect));
  EXPECT_TRUE(framework->RunCommand(dcSelect, {3}));
  EXPECT_EQ(QueuedRequests(*framework), QStringList{"01,10,03,01,00,01,02,00,03"});
  EXPECT_EQ(x.Driver.CommandText(dcSelect, {3}), (TFamilyRequestText{"00,10,03,01,00,01,02,00,03"}));

  // A reply is named once and kept on both.
  const QVector<uint16_t> readings{1, 2, 3, 4};
  framework->DecodeRegisters(0x0100, readings);
  EXPECT_EQ(framework->Decoded, QStringList{"1"});
  EXPECT_EQ(framework->Block(TDrvBlock::Readings), readings);
  EXPECT_EQ(x.Driver.Match(0x0100, readings), TDrvBlock::Readings);
  EXPECT_EQ(x.Driver.Block(TDrvBlock::Readings), readings);
  EXPECT_FALSE(x.Driver.Match(0x0100, {1, 2, 3})) << "only the exact count is the block";
}

// A section is held by what the meter answered since polling last started:
// a new connection holds none of it until it is read again (the meter may
// have been replaced), though the words stay for the pages.
TEST(FamilyDriver, ASectionReadOnAnEarlierConnectionIsNotHeld) {
  TDrvXWindow x;
  const auto *section = x.Driver.SectionOf(dsGeneral);
  ASSERT_NE(section, nullptr);
  EXPECT_FALSE(x.Driver.SectionHeld(*section, x));
  ASSERT_TRUE(x.Driver.Match(0x0200, {7, 0, 42}));
  EXPECT_TRUE(x.Driver.SectionHeld(*section, x));
  x.Driver.ConnectionStarted();
  EXPECT_FALSE(x.Driver.BlockRead(TDrvBlock::General));
  EXPECT_FALSE(x.Driver.SectionHeld(*section, x));
  EXPECT_EQ(x.Driver.Block(TDrvBlock::General), (QVector<uint16_t>{7, 0, 42}));
  ASSERT_TRUE(x.Driver.Match(0x0200, {7, 0, 42}));
  EXPECT_TRUE(x.Driver.SectionHeld(*section, x));
}

// A file holds a section for the write-all when it holds every key of it;
// one that holds some (a small file that pushes one setting) holds it only
// over the meter's reply on the present connection, and till then the
// write-all asks for the page to be read; the window's own file loaded at
// start (TParameterLoad) holds none, though it holds every key.
TEST(FamilyDriver, AFileHoldsASectionWholeOrOnlyOverWhatThisConnectionRead) {
  const struct {
    const char *Name;
    QByteArray Text;
    bool AtStart;
    bool Held;
    bool WantsRead;
  } cases[] = {
      {"whole", "[Meter]\r\nAddress=7\r\nLimit=42\r\n", false, true, false},
      {"in part", "[Meter]\r\nLimit=50\r\n", false, false, true},
      {"own file at start", "[Meter]\r\nAddress=7\r\nLimit=42\r\n", true, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TDrvXWindow x;
    const auto *section = x.Driver.SectionOf(dsGeneral);
    ASSERT_NE(section, nullptr);
    const QString file = TestDir() + QStringLiteral("/drv.pmt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(c.Text);
    out.close();
    if (c.AtStart) {
      TParameterLoad load;
      x.Driver.LoadParameters(file, x, load);
    } else {
      ImportParameterFile(file, [&](const TParameterReading &Import) { return x.Driver.LoadParameters(file, x, Import); });
    }
    EXPECT_EQ(x.Driver.SectionHeld(*section, x), c.Held);
    EXPECT_EQ(x.Driver.SectionWantsRead(*section, x), c.WantsRead);
    ASSERT_TRUE(x.Driver.Match(0x0200, {7, 0, 42}));
    EXPECT_TRUE(x.Driver.SectionHeld(*section, x)) << "read on this connection";
    EXPECT_FALSE(x.Driver.SectionWantsRead(*section, x));
  }
}

TEST(FamilyDriver, BothKindsOfFrameBuildTheSameTreesAndRouteABlockToItsPage) {
  TDrvForm framework(nullptr, 0, UIFrameClassOf<TDrvUI>());
  auto *frame = dynamic_cast<TDrvUI *>(framework.UIFrame);
  ASSERT_NE(frame, nullptr);

  TDrvXWindow x;
  TPageIndexUI xFrame(&framework);
  xFrame.TreeViewData->clear();
  xFrame.TreeViewSettings->clear();
  x.Driver.BuildTrees(xFrame);
  EXPECT_EQ(DriverNodePaths(frame->TreeViewData), (QStringList{"Meter #-1", "Meter > Readings #0"}));
  EXPECT_EQ(DriverNodePaths(xFrame.TreeViewData), DriverNodePaths(frame->TreeViewData));
  EXPECT_EQ(DriverNodePaths(xFrame.TreeViewSettings), DriverNodePaths(frame->TreeViewSettings));

  // The readings page takes the readings block, and not the general block.
  frame->ShowPage(0);
  framework.DecodeRegisters(0x0100, {1, 2, 3, 4});
  framework.DecodeRegisters(0x0200, {7, 0, 42});
  EXPECT_EQ(static_cast<TDrvPage *>(frame->CurrentPage)->Shown, QList<uint16_t>{0x0100});

  std::unique_ptr<TPageFrame> page(x.Driver.CreatePage(xFrame, 0));
  ASSERT_TRUE(x.Driver.Match(0x0100, {1, 2, 3, 4}));
  int family = 0;
  EXPECT_EQ(x.Driver.Route(page.get(), 0, 0x0100, {1, 2, 3, 4}, [&](TDrvBlock) { ++family; }), TDrvBlock::Readings);
  EXPECT_EQ(x.Driver.Route(page.get(), 0, 0x0200, {7, 0, 42}, [&](TDrvBlock) { ++family; }), TDrvBlock::General);
  EXPECT_EQ(static_cast<TDrvPage *>(page.get())->Shown, QList<uint16_t>{0x0100});
  EXPECT_EQ(family, 0);
}

TEST(FamilyDriver, RowsSentAsWrittenCoilRoutesAndPageControls) {
  ScriptedDialogs dialogs;
  TDrvXWindow x;
  // A row sent as written keeps its address byte; another is the window's.
  using T = TFamilyRequestText;
  EXPECT_EQ(x.Driver.CommandText(dcBroadcast), (T{"00,10,80,00,00,01,02,FF,00", true}));
  EXPECT_EQ(x.Driver.CommandText(dcUnit254), (T{"FE,03,00,20,00,03", true}));
  EXPECT_EQ(x.Driver.CommandText(dcReset), (T{"00,10,03,00,00,01,02,00,01", false}));

  // A coil reply of the routed read shows on the page on show, through the frame of either kind.
  TDrvForm framework(nullptr, 0, UIFrameClassOf<TDrvUI>());
  auto *frame = dynamic_cast<TDrvUI *>(framework.UIFrame);
  ASSERT_NE(frame, nullptr);
  frame->ShowPage(0);
  auto *page = static_cast<TDrvPage *>(frame->CurrentPage);
  framework.OnCoilsResponse(0x0010, {true, false});
  EXPECT_EQ(page->Text("LabelDO1"), SStateOn);
  EXPECT_EQ(page->Text("LabelDO2"), SStateOff);
  framework.OnInputsResponse(0x0010, {false, false});
  framework.OnCoilsResponse(0x0011, {false, false});
  EXPECT_EQ(page->Text("LabelDO1"), SStateOn) << "inputs, or coils of another read, are not the route's";
  EXPECT_TRUE(x.Driver.RouteBits(page, 0, kReadCoils, 0x0010, {false, true}));
  EXPECT_EQ(page->Text("LabelDO1"), SStateOff);
  EXPECT_FALSE(x.Driver.RouteBits(page, 1, kReadCoils, 0x0010, {true, true})) << "page 1 routes no coils";

  // The page's command control follows polling and its Busy.
  const TFamilyDriver<TDrvForm, TDrvBlock, 1> &driver = framework.Driver();
  driver.EnableControls(page, 0, false, framework);
  EXPECT_FALSE(page->ResetEnabled());
  driver.EnableControls(page, 0, true, framework);
  EXPECT_TRUE(page->ResetEnabled());
  DrvBusy = true;
  driver.EnableControls(page, 0, true, framework);
  DrvBusy = false;
  EXPECT_FALSE(page->ResetEnabled());
}

TEST(FamilyDriver, AFrameOnTheRowsTakesTreesPagesRoutesControlsAndEffectsFromTheBase) {
  TDrvForm framework(nullptr, 0, UIFrameClassOf<TDrvUI>());
  auto *frameworkFrame = dynamic_cast<TDrvUI *>(framework.UIFrame);
  ASSERT_NE(frameworkFrame, nullptr);
  TDrvXWindow x;
  TDrvXFrame frame(&framework, x);
  frame.BuildTrees();
  EXPECT_EQ(DriverNodePaths(frame.TreeViewData), DriverNodePaths(frameworkFrame->TreeViewData));
  EXPECT_EQ(DriverNodePaths(frame.TreeViewSettings), DriverNodePaths(frameworkFrame->TreeViewSettings));

  // A page opened runs the opening effects once.
  DrvEffects = 0;
  frame.ShowPage(0);
  auto *page = dynamic_cast<TDrvPage *>(frame.CurrentPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(DrvEffects, 1);
  // The page row's control follows polling (the owner does not poll).
  EXPECT_FALSE(page->ResetEnabled());

  // A reply goes to the page when its row routes it there; the general
  // block's effect runs whatever page shows.
  for (const auto &[start, words] : {std::pair<uint16_t, QVector<uint16_t>>{0x0100, {1, 2, 3, 4}}, {0x0200, {7, 0, 42}}}) {
    ASSERT_TRUE(x.Driver.Match(start, words));
    frame.ShowRegisters(start, words);
  }
  EXPECT_EQ(page->Shown, QList<uint16_t>{0x0100});
  EXPECT_EQ(DrvEffects, 2);
  frame.ShowCoils(0x0010, {true, false});
  EXPECT_EQ(page->Text("LabelDO1"), SStateOn);
  frame.ShowDiscreteInputs(0x0010, {false, false});
  EXPECT_EQ(page->Text("LabelDO1"), SStateOn) << "no input route";

  // A parameter file's values reach a Settings page only.
  frame.ParametersToPage();
  EXPECT_EQ(page->Loaded, 0);
  frame.ShowPage(1);
  page = dynamic_cast<TDrvPage *>(frame.CurrentPage);
  ASSERT_NE(page, nullptr);
  frame.ParametersToPage();
  EXPECT_EQ(page->Loaded, 1);
}

} // namespace
