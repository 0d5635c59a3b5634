// Test main: a QApplication on the offscreen platform, a pinned locale and a
// fresh temporary folder for every test, so no test writes into the source tree
// or depends on the machine's settings.
#include "support/TestEnv.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> currentDir;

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
  return RUN_ALL_TESTS();
}
