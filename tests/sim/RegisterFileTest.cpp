// Register files loaded with pelora-sim --load.
#include "core/MeterBank.h"
#include "core/RegisterFile.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Loads a two-line file whose second value, 70000, does not fit a 16-bit register, and expects an
// error naming path and line, counted from 1.
TEST(RegisterFile, NamesTheBadLine) {
  const QString path = TestDir() + QStringLiteral("/bad.txt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("1 holding 0x10 5\n1 holding 0x10 70000\n");
  file.close();
  MeterBank bank;
  QString error;
  EXPECT_FALSE(LoadRegisterFile(path, bank, &error));
  EXPECT_TRUE(error.startsWith(path + QStringLiteral(":2: "))) << qPrintable(error);
  EXPECT_EQ(bank.read(1, Table::HoldingRegisters, 0x10, 1), QList<quint16>{5});
}

} // namespace
