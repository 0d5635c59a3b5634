// The program body: splash, instance check, main window, event loop, and the
// silent end of a copy that may not run.
#include "shell/frmLogo.h"

#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QSettings>
#include <QTimer>

namespace {

// Checks the program's start and end through the slot store in the test folder, which SlotValue
// opens afresh for each look. A second TInstanceSlots on that store plays another copy started
// from the same folder. PeloraMain returns only when its run is over, so what happens during the
// run is watched from a timer.
class ProgramStartTest : public MainWindowFixture {
protected:
  QString SlotValue(int Slot) const {
    const auto settings = TestInstanceStore(TestDir()).OpenSettings();
    // A missing key also reads as an empty string, so a freed slot compares equal to QString().
    return settings->value(QStringLiteral("Instance/%1").arg(Slot)).toString();
  }

  static bool SplashShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](QWidget *w) { return qobject_cast<TFormLogo *>(w) && w->isVisible(); });
  }
};

TEST_F(ProgramStartTest, TheMainWindowHoldsTheFirstSlotAndTheSameFolderDoesNotStartAgain) {
  Start();
  EXPECT_EQ(SlotValue(1), AppDir());

  TInstanceSlots again(TestInstanceStore(TestDir()));
  ScriptedDialogs dialogs;
  EXPECT_EQ(StartInstance(again), nullptr);
  EXPECT_TRUE(dialogs.Shown.isEmpty());

  main.reset();
  EXPECT_EQ(SlotValue(1), QString());
}

TEST_F(ProgramStartTest, TheProgramShowsTheSplashThenRunsTheMainWindowUntilItCloses) {
  ScriptedDialogs dialogs;
  // Queued beforehand, because the close below asks its question while PeloraMain is still
  // running.
  dialogs.Answer(TMsgResult::Yes);
  bool splashBeforeMain = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!FormPelora) {
      // Latched, since the splash is gone again by the time the result is checked.
      splashBeforeMain = splashBeforeMain || SplashShown();
      return;
    }
    if (!FormPelora->isVisible()) return;
    // Stopped before closing, so no later tick can close the window and ask again.
    watch.stop();
    EXPECT_EQ(SlotValue(1), AppDir()) << "the first slot holds the running copy";
    EXPECT_FALSE(SplashShown());
    FormPelora->close();
  });
  watch.start();
  EXPECT_EQ(PeloraMain(instanceSlots, 50), 0);
  EXPECT_TRUE(splashBeforeMain);
  EXPECT_EQ(FormPelora, nullptr);
  EXPECT_EQ(SlotValue(1), QString());
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to quit the application?"});
}

TEST_F(ProgramStartTest, ACopyThatMayNotRunEndsAfterTheSplashWithoutAMessage) {
  Start();
  TInstanceSlots again(TestInstanceStore(TestDir()));
  ScriptedDialogs dialogs;
  // Kept to show that the refused copy neither replaces nor clears the running window's pointer.
  const TFormPelora *running = FormPelora;
  EXPECT_EQ(PeloraMain(again, 0), 0);
  EXPECT_EQ(FormPelora, running);
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  EXPECT_FALSE(SplashShown());
}

} // namespace
