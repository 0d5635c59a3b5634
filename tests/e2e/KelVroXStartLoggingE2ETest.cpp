// Start Data Logging in the running main window with an -X (Kelvro-HZ) and
// an -L (Kelvro-PY) window on one connection to pelora-sim, each showing a
// settings page: both windows turn to their Readings tab with the first
// Readings page on show, and both log.
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "logging/LogScheduler.h"
#include "shell/frmDevice.h"
#include "shell/frmMain.h"
#include "support/FamilyWindowFixture.h"
#include "support/LogHost.h"
#include "support/LogTemplates.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QTreeWidget>

namespace {

constexpr int kKelVroXStartLoggingHZ = 3;

class KelVroXStartLoggingE2E : public TFamilyWindowFixture<TFormKelVroXForm, TFormKelVroX> {
protected:
  void SetUp() override {
    TFamilyWindowFixture::SetUp();
    // The -X rows get their window with the family's UI frame.
    SetDeviceWindowClassForTests(kKelVroXStartLoggingHZ, [](QWidget *Owner, const TDeviceTypeRow &Type) -> TDeviceWindow * {
      return new TFormKelVroXForm(Owner, Type.ModelIndex, UIFrameClassOf<TFormKelVroX>());
    });
  }
  void TearDown() override {
    if (main && main->LoggingActive) main->LogScheduler->StopLogging();
    TFamilyWindowFixture::TearDown();
    SetDeviceWindowClassForTests(kKelVroXStartLoggingHZ, {});
  }

  static void LogEnergy(TDeviceWindow *Window, const QString &Name) {
    TLogDevice *log = Window->LogDevice();
    TDeviceLogOptions options = log->GetLogOptions();
    options.MonEnabled = true;
    options.LogItems = {};
    options.LogItems[liEnergy] = true;
    options.MonIntervalMin = 5;
    options.MonUnitIsSec = true;
    options.LogFileFormat = lfText;
    options.LogFilePath = TestDir() + "/MonData";
    options.LogFileName = Name;
    log->SetLogOptions(options);
  }

  // The first leaf of a tree: first children down from the first root.
  static QTreeWidgetItem *FirstLeaf(QTreeWidget *Tree) {
    QTreeWidgetItem *node = Tree->topLevelItem(0);
    while (node && node->childCount() > 0) node = node->child(0);
    return node;
  }
};

TEST_F(KelVroXStartLoggingE2E, BothWindowsShowTheirFirstReadingsPage) {
  ASSERT_NO_FATAL_FAILURE(StartSimulator(
      {{5, "kelvro-hz", kKelVroXStartLoggingHZ, "Kelvro-HZ", "HZ"}, {2, "kelvro-py", 5, "Kelvro-PY", "PY"}}, TSimLine::Tcp));
  ASSERT_TRUE(InstallProgramTemplates({"Mon_Kelvro-X", "Mon_Kelvro-L"}));
  ASSERT_NO_FATAL_FAILURE(StartMainWindow("LAN", {}));
  TFormKelVroXForm *x = Window(kmKelvroHZ);
  TFormKelvroLForm *l = nullptr;
  for (TDeviceWindow *w : main->DeviceWindows())
    if (auto *window = dynamic_cast<TFormKelvroLForm *>(w)) l = window;
  ASSERT_TRUE(x && l);
  ASSERT_TRUE(WaitFor([&] { return x->UIFrame && l->UIFrame; }));
  const auto frameOf = [&](QWidget *UIFrame) { return dynamic_cast<TFormDeviceUI *>(UIFrame); };
  const QList<TFormDeviceUI *> frames{frameOf(x->UIFrame), l->UIFrame};
  for (TFormDeviceUI *frame : frames) {
    ASSERT_NE(frame, nullptr);
    frame->PageControlIndex->setCurrentWidget(frame->TabSheetParaSet);
    frame->TreeViewSettings->setCurrentItem(FirstLeaf(frame->TreeViewSettings));
    ASSERT_TRUE(WaitFor([&] { return frame->CurrentPage != nullptr; }));
  }
  LogEnergy(x, "HZ");
  LogEnergy(l, "PY");
  ASSERT_NO_FATAL_FAILURE(StartPolling());
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  main->OperateStartMonitorExecute();
  ASSERT_TRUE(main->LoggingActive) << dialogs.Messages().join(" | ").toStdString();
  // The pages are shown in the passes of the start, before its sets open.
  ASSERT_TRUE(LoggingStarted(*main->LogScheduler)) << dialogs.Messages().join(" | ").toStdString();
  for (TFormDeviceUI *frame : frames) {
    EXPECT_EQ(frame->PageControlIndex->currentWidget(), frame->TabSheetDataView);
    QTreeWidgetItem *first = FirstLeaf(frame->TreeViewData);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frame->TreeViewData->currentItem(), first) << first->text(0).toStdString();
    EXPECT_EQ(frame->PageIndex(), TFormDeviceUI::NodePageIndex(first));
  }
  EXPECT_EQ(x->PageIndex, 0) << "the -X window polls its Real-Time Metering page";
  ASSERT_TRUE(WaitFor([&] { return x->RecordWritten && l->RecordWritten; }));
  EXPECT_TRUE(x->CategoryReceived[lcEnergy]);
  EXPECT_TRUE(l->CategoryReceived[lcEnergy]);
}

} // namespace
