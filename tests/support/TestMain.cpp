// Test main: a QApplication on the offscreen platform, a pinned locale and a
// fresh temporary folder for every test, so no test writes into the source tree
// or depends on the machine's settings.
#include "platform/Dialogs.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> currentDir;

// The dialogs while no test scripts them: a Qt dialog would wait for a
// click that never comes, so one shown fails the test and answers at once.
class UnscriptedDialogs final : public TDialogs {
public:
  using TDialogs::MessageBox;
  TMsgResult MessageBox(const QString &Text, const QString &Caption, TMsgButtons Buttons, TMsgIcon,
                        TMsgResult) override {
    ADD_FAILURE() << "a message box no test scripted: " << Caption.toStdString() << ": " << Text.toStdString();
    return Buttons == TMsgButtons::OK ? TMsgResult::OK : Buttons == TMsgButtons::YesNo ? TMsgResult::No
                                                                                       : TMsgResult::Cancel;
  }
  bool InputQuery(const QString &Caption, const QString &, QString &, const QFont *) override {
    return Unscripted(Caption), false;
  }
  bool PasswordQuery(const QString &Caption, const QString &, const QString &, int, QString &) override {
    return Unscripted(Caption), false;
  }
  QString OpenFileName(const QString &Caption, const QString &, const QString &) override {
    return Unscripted(Caption), QString();
  }
  QString SaveFileName(const QString &Caption, const QString &, const QString &, int &) override {
    return Unscripted(Caption), QString();
  }
  QString BrowseFolder(const QString &Caption, const QString &) override { return Unscripted(Caption), QString(); }

private:
  static void Unscripted(const QString &Caption) {
    ADD_FAILURE() << "a dialog no test scripted: " << Caption.toStdString();
  }
};

class TempDirListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override {
    currentDir = std::make_unique<QTemporaryDir>();
    SetTestDir(currentDir->path());
  }
  void OnTestEnd(const testing::TestInfo &) override {
    SetTestDir(QString());
    currentDir.reset();
  }
};
} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QApplication app(argc, argv);
  testing::InitGoogleMock(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TempDirListener);
  UnscriptedDialogs unscripted;
  SetDialogs(&unscripted);
  return RUN_ALL_TESTS();
}
