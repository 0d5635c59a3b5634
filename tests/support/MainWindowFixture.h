#pragma once
// A main window started the way the program starts it (instance check, then
// the window), in the test's folder with its own instance slots, and quit the
// way a user quits it.
#include "platform/SerialPortMap.h"
#include "shell/InstanceSlots.h"
#include "shell/ProgramStart.h"
#include "shell/frmMain.h"
#include "shell/glbMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"
#include "support/TestShell.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

class MainWindowFixture : public testing::Test {
protected:
  void SetUp() override { SetAppDirForTests(TestDir()); }

  void TearDown() override {
    main.reset();
    SetAppDirForTests(QString());
    SerialPortMap::Clear();
    MaxMDIChildCount = 12;
  }

  // Starts the program's main window on the "Pelora.ini" of the test folder.
  // The start-up dialogs stay off unless asked for, so no dialog opens in a
  // test that does not script it (a test may run TimerShowDialogTimer itself).
  TFormPelora &Start(bool StartupDialogs = false) {
    main = StartInstance(instanceSlots);
    EXPECT_NE(main, nullptr);
    main->show();
    if (!StartupDialogs) main->TimerShowDialog->stop();
    return *main;
  }

  // Quits as a user does: "Yes" to the question, then the window goes.
  void Quit() {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    EXPECT_TRUE(main->close());
    main.reset();
  }

  TInstanceSlots instanceSlots{TestInstanceStore(TestDir())};
  std::unique_ptr<TFormPelora> main;
};
