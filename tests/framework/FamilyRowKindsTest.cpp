// Row kinds of a family's declaration that a framework window takes from its
// bases: a block only some models read (TBlockMap::On), a read sent as
// written to its own unit (AtUnit, the VQ MAC read at 254), one action for
// a run of routes (RoutesOf), a page listed only from a firmware
// (FromFirmware: its node follows the identity, FollowFirmwareNodes), a
// member of the page on show as a frame effect (PageEffect), the address
// register a window takes from its rows, and a write that clears a log's
// records (TRecordsClear).
#include "framework/FamilyLogic.h"
#include "framework/FamilyUI.h"
#include "framework/FrameEffects.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"

#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace FamilyRowKindsTest {
namespace {

enum class TKindBlock { Identity, Readings, Mac };
using B = TKindBlock;
using TKindMap = TBlockMap<TKindBlock, 2>;

const TKindMap &KindMap() {
  static const TKindMap map{
      TKindMap::Same(B::Identity, kReadHoldingRegisters, 0x0000, 2),
      TKindMap::On(B::Readings, {1}, kReadHoldingRegisters, 0x0100, 4),
      TKindMap::Same(B::Mac, kReadHoldingRegisters, 0xF060, 3).AtUnit(0xFE),
  };
  return map;
}

// A page that counts its blocks and the runs of its frame effect.
class TKindPage : public TPageFrame {
public:
  explicit TKindPage(TFormDeviceUI *AOwner) : TPageFrame(AOwner) {}
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &) override { Shown << StartAddr; }
  void Mark() { ++Marks; }
  QList<uint16_t> Shown;
  int Marks = 0;
};

class TKindForm : public TFamilyLogic<TKindForm, TKindBlock, 2> {
public:
  using TFamilyLogic::TFamilyLogic;
  static const TFamily &Family();
  int Records = 5;
};

const TKindForm::TFamily &TKindForm::Family() {
  static const TFamily family{
      .Map = KindMap(),
      .Pages = {PageRow<B>(0, TPageTree::Readings, QStringLiteral("Readings"), kAllModels, {B::Readings}, {B::Mac},
                           NewPage<TKindPage>, RoutesOf<B>({B::Readings, B::Mac})),
                PageRow<B>(1, TPageTree::Settings, QStringLiteral("Meter > General"), kAllModels, {}),
                PageRow<B>(2, TPageTree::Settings, QStringLiteral("Meter > Extra"), kAllModels, {})
                    .FromFirmware(QStringLiteral("2.00")),
                PageRow<B>(3, TPageTree::Settings, QStringLiteral("Meter > Last"), kAllModels, {})},
      .FrameEffects = {{B::Identity, kAllModels, FollowFirmwareNodes<TKindForm>},
                       {B::Identity, kAllModels, PageEffect(&TKindPage::Mark)}},
      .AddressRegisters = {{{0x0200, 1}}},
      .RecordsClears = {{0x0300, &TKindForm::Records}},
  };
  return family;
}

class TKindUI : public TFamilyUI<TKindForm> {
public:
  using TFamilyUI::TFamilyUI;
};

QStringList SettingsNodes(const TFormDeviceUI &Frame) {
  QStringList paths;
  for (QTreeWidgetItemIterator it(Frame.TreeViewSettings); *it; ++it)
    paths << TFormDeviceUI::GetNodePath(*it) + QStringLiteral(" #%1").arg(TFormDeviceUI::NodePageIndex(*it));
  return paths;
}

TEST(FamilyRowKinds, ABlockOfSomeModelsAndAReadSentAsWrittenToItsUnit) {
  EXPECT_FALSE(KindMap().Read(B::Readings, 0));
  EXPECT_EQ(KindMap().Read(B::Readings, 1)->RequestText(), "01,03,01,00,00,04");
  EXPECT_EQ(KindMap().Read(B::Mac, 0)->RequestText(), "FE,03,F0,60,00,03");

  // The page's opening read goes out as written, and its reply is the block, routed to the page.
  TKindForm window(nullptr, 1, UIFrameClassOf<TKindUI>());
  window.DevAddr = 5;
  auto *frame = dynamic_cast<TKindUI *>(window.UIFrame);
  ASSERT_NE(frame, nullptr);
  frame->ShowPage(0);
  QueueRequests(window, QStringList() << window.Driver().OpenRequests());
  QString request;
  window.NextRequest(request);
  EXPECT_EQ(request, "FE,03,F0,60,00,03") << "not put to the window's address 5";
  window.DecodeRegisters(0xF060, {0x0012, 0x3456, 0x789A});
  window.DecodeRegisters(0x0100, {1, 2, 3, 4});
  EXPECT_EQ(window.Block(B::Mac), (QVector<uint16_t>{0x0012, 0x3456, 0x789A}));
  EXPECT_EQ(static_cast<TKindPage *>(frame->CurrentPage)->Shown, (QList<uint16_t>{0xF060, 0x0100}));
}

TEST(FamilyRowKinds, APageListedFromAFirmwareFollowsTheIdentity) {
  TKindForm window(nullptr, 0, UIFrameClassOf<TKindUI>());
  auto *frame = dynamic_cast<TKindUI *>(window.UIFrame);
  ASSERT_NE(frame, nullptr);
  const QStringList all{"Meter #-1", "Meter > General #1", "Meter > Extra #2", "Meter > Last #3"};
  EXPECT_EQ(SettingsNodes(*frame), all) << "listed while the firmware is unknown";
  frame->ShowPage(0);

  window.FirmwareVersion = QStringLiteral("1.50");
  window.DecodeRegisters(0x0000, {0, 0});
  EXPECT_EQ(SettingsNodes(*frame), (QStringList{"Meter #-1", "Meter > General #1", "Meter > Last #3"}));
  EXPECT_EQ(static_cast<TKindPage *>(frame->CurrentPage)->Marks, 1) << "the page on show's member ran";

  window.FirmwareVersion = QStringLiteral("2.00");
  window.DecodeRegisters(0x0000, {0, 0});
  EXPECT_EQ(SettingsNodes(*frame), all) << "back right after the row before it";
  window.DecodeRegisters(0x0000, {0, 0});
  EXPECT_EQ(SettingsNodes(*frame), all) << "once";

  // A frame built again (the window restored) lists the nodes of the firmware known.
  window.FirmwareVersion = QStringLiteral("1.50");
  window.FreeUIFrame();
  window.CreateUIFrame();
  ASSERT_NE(window.UIFrame, nullptr);
  EXPECT_EQ(SettingsNodes(*window.UIFrame), (QStringList{"Meter #-1", "Meter > General #1", "Meter > Last #3"}));
}

TEST(FamilyRowKinds, TheAddressRegisterOfTheRowsAndAWriteThatClearsRecords) {
  auto window = NewFamilyWindow<TKindForm>(0);
  ASSERT_TRUE(window->AddressRegister());
  EXPECT_EQ(window->AddressRegister()->Register(), 0x0201);

  QueueRequests(*window, QStringList() << QStringLiteral("01,03,03,01,00,10"));
  window->OnWriteDone(0x0301, 1);
  EXPECT_EQ(window->Records, 5);
  EXPECT_EQ(QueuedRequests(*window).size(), 1) << "another write keeps the reads queued";
  window->OnWriteDone(0x0300, 1);
  EXPECT_EQ(window->Records, -1) << "the count is unknown";
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
}

} // namespace
} // namespace FamilyRowKindsTest
