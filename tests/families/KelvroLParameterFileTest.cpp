// The "KelVro-L" parameter file as written byte for byte: a fixed settings
// mirror saved into a new file must give exactly the committed file, so a
// change in how the section is declared cannot change what users' files hold.
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "support/PageIndexUI.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using KelvroLParameterFileW = TFormKelvroLForm;

QByteArray KelvroLParameterFileFileBytes(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every field set, with an empty text, a setpoint with its sign, a padded
// password and an index of -1 (no selection) among them.
void FixedMirror(KelvroLParameterFileW &w) {
  w.General.Password = "0042";
  w.General.Address = "17";
  w.General.Baudrate = "38400";
  w.General.VoltageWiring = 3;
  w.General.CurrentWiring = -1;
  w.General.PT1 = "1000000.0";
  w.General.PT2 = "57.7";
  w.General.CT1 = "50000";
  w.General.CT2 = "5";
  w.General.PowerQCalculationMethod = 1;
  w.General.BacklightTime = "";
  w.General.DemandWndInterval = "30";
  w.DigitalIO.DO1Type = 1;
  w.DigitalIO.DO2Type = 0;
  w.DigitalIO.DO1Output = 4;
  w.DigitalIO.DO2Output = 2;
  w.DigitalIO.DOPulseWidth = "1000";
  w.DigitalIO.DOPulseConst = "6000";
  w.DigitalIO.DO1AlarmItems = 34;
  w.DigitalIO.DO1AlarmOperator = 1;
  w.DigitalIO.DO1AlarmSetpoint = "253.0";
  w.DigitalIO.DO2AlarmItems = 20;
  w.DigitalIO.DO2AlarmOperator = 0;
  w.DigitalIO.DO2AlarmSetpoint = "-0.500";
  w.DigitalIO.DOAlarmDelay = "75000";
  w.DigitalIO.Baudrate2 = "1200";
}

struct GoldenCase {
  const char *Name;
  int Model;
  std::function<void(KelvroLParameterFileW &)> Mirror;
  const char *Golden;
};

class KelvroLParameterFile : public testing::TestWithParam<GoldenCase> {};

TEST_P(KelvroLParameterFile, SavedFileIsTheCommittedOne) {
  const GoldenCase &c = GetParam();
  KelvroLParameterFileW window(nullptr, c.Model, PageIndexUIClass());
  c.Mirror(window);
  const QString saved = TestDir() + QStringLiteral("/saved.pmt");
  window.SaveParameterFile(saved, false);
  const QByteArray golden = KelvroLParameterFileFileBytes(QStringLiteral(PELORA_SOURCE_DIR "/tests/families/golden/") + c.Golden);
  ASSERT_FALSE(golden.isEmpty()) << c.Golden;
  EXPECT_EQ(KelvroLParameterFileFileBytes(saved), golden);

  // Loaded into a fresh window and saved again, the file stays the same.
  KelvroLParameterFileW loaded(nullptr, c.Model, PageIndexUIClass());
  ASSERT_TRUE(loaded.LoadParameterFile(saved));
  const QString again = TestDir() + QStringLiteral("/again.pmt");
  loaded.SaveParameterFile(again, false);
  EXPECT_EQ(KelvroLParameterFileFileBytes(again), golden);
}

INSTANTIATE_TEST_SUITE_P(Mirrors, KelvroLParameterFile,
                         testing::Values(GoldenCase{"FixedPY", kmKelvroPY, FixedMirror, "KelvroL-fixed.pmt"},
                                         GoldenCase{"FixedPJ", kmKelvroPJ, FixedMirror, "KelvroL-fixed.pmt"},
                                         GoldenCase{"FreshWindow", kmKelvroPY, [](KelvroLParameterFileW &) {}, "KelvroL-fresh.pmt"}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
