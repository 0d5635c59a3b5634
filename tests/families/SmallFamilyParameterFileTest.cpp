// The classic ("KelVro") and Quvex ("Ortan", "Quvex 240") parameter files
// as written byte for byte: a fixed settings mirror saved into a new file
// must give exactly the committed file, fresh and after the file has been
// loaded into another window and saved again, so a change in how a family
// declares its sections cannot change what users' files hold.
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "support/PageIndexUI.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray SmallFamilyParameterFileFileBytes(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <class TWindow> struct GoldenCase {
  const char *Name;
  int Model;
  std::function<void(TWindow &)> Mirror;
  const char *Golden;
};

// Saves a window of Case's model holding Case's mirror, loads the file into
// a fresh window and saves that again: both files must be the golden one.
template <class TWindow> void ExpectGoldenFile(const GoldenCase<TWindow> &Case) {
  TWindow window(nullptr, Case.Model, PageIndexUIClass());
  Case.Mirror(window);
  const QString saved = TestDir() + QStringLiteral("/saved.pmt");
  window.SaveParameterFile(saved, false);
  const QByteArray golden = SmallFamilyParameterFileFileBytes(QStringLiteral(PELORA_SOURCE_DIR "/tests/families/golden/") + Case.Golden);
  if (golden.isEmpty()) {
    QFile::copy(saved, QCoreApplication::applicationDirPath() + "/" + Case.Golden + ".actual");
    FAIL() << "no golden file " << Case.Golden;
  }
  EXPECT_EQ(SmallFamilyParameterFileFileBytes(saved), golden);

  TWindow loaded(nullptr, Case.Model, PageIndexUIClass());
  ASSERT_TRUE(loaded.LoadParameterFile(saved));
  const QString again = TestDir() + QStringLiteral("/again.pmt");
  loaded.SaveParameterFile(again, false);
  EXPECT_EQ(SmallFamilyParameterFileFileBytes(again), golden);
}

// ---- Classic family ----------------------------------------------------------

// Every field set: an empty text, a padded password, an index of -1 (no
// selection), rules on and off, both relay targets.
void FixedKelvroMirror(TFormKelvroForm &w) {
  w.General.Password = "0042";
  w.General.Address = "17";
  w.General.Baudrate = "19200";
  w.General.VoltageWiring = 2;
  w.General.CurrentWiring = -1;
  w.General.PT1 = "10000.0";
  w.General.PT2 = "100.0";
  w.General.CT1 = "2500";
  w.General.DOWorking = 1;
  w.General.DO1Output = 3;
  w.General.DO2Output = 0;
  w.General.PulseWidth = "80";
  w.General.PulseConst = "";
  w.General.RO1Output = 1;
  w.General.RO1OnTime = "25";
  w.General.RO2Output = 2;
  w.General.RO2OnTime = "0";
  w.General.BacklightTime = "5";
  w.General.DemandWndInterval = "15";
  for (int k = 0; k < kKelvroAlarmRules; ++k) {
    TKelvroAlarmRule &rule = w.Alarm.Rules[size_t(k)];
    rule.Enabled = k % 2 == 0;
    rule.Items = 3 * k + 1;
    rule.Operator = k % 2;
    rule.TargetValue = k == 4 ? QString() : QString::number(100.5 * k, 'f', 1);
    rule.ToDO1 = k % 3 == 0;
    rule.ToDO2 = k % 3 == 1;
  }
  w.Alarm.Delay = 200;
}

using KelvroCase = GoldenCase<TFormKelvroForm>;
class KelvroParameterFile : public testing::TestWithParam<KelvroCase> {};

TEST_P(KelvroParameterFile, SavedFileIsTheCommittedOne) { ExpectGoldenFile(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Mirrors, KelvroParameterFile,
                         testing::Values(KelvroCase{"FixedPlus", kmKelvroPlus, FixedKelvroMirror, "Kelvro-fixed.pmt"},
                                         KelvroCase{"Fixed", kmKelvro, FixedKelvroMirror, "Kelvro-fixed.pmt"},
                                         KelvroCase{"FreshWindow", kmKelvro, [](TFormKelvroForm &) {},
                                                    "Kelvro-fresh.pmt"}),
                         [](const auto &info) { return std::string(info.param.Name); });

// ---- Quvex family ------------------------------------------------------------

// Every field of both models set; each model saves the keys of its section.
void FixedQuvexMirror(TFormQuvex200Form &w) {
  w.General.Password = "0007";
  w.General.Address = "33";
  w.General.Baudrate = "4800";
  w.General.Imax = "50";
  w.General.Umax = "300 V";
  w.General.VSensorInput = "500";
  w.General.VSensorOutput = "";
  w.General.RO1Output = 2;
  w.General.RO1MomentaryOnTime = "12";
  w.General.RO2Output = -1;
  w.General.RO2MomentaryOnTime = "3";
  w.General.AOObject = 1;
  w.General.HighLimit = "45.5";
  w.General.LowLimit = "-2.25";
  w.General.BacklightTime = "60";
  w.General.AlarmItems = 2;
  w.General.AlarmOperator = 1;
  w.General.AlarmSetpoint = "-10.75";
  w.General.AlarmDelay = "30";
  w.General.AlarmOutput = 1;
  w.General.Parity = 2;
  w.General.VMaxInput = "1000";
  w.General.VSensorType = 1;
  w.General.IMaxInput = "200";
  w.General.IDividerOutput = "75";
  w.General.ISensorType = 0;
  w.General.RO1AlarmVar = 3;
  w.General.RO1AlarmOperator = 0;
  w.General.RO1AlarmSetpoint = "180.5";
  w.General.RO1AlarmDelay = "4";
  w.General.RO2AlarmVar = 1;
  w.General.RO2AlarmOperator = 1;
  w.General.RO2AlarmSetpoint = "";
  w.General.RO2AlarmDelay = "0";
  w.General.AO1Channel = 2;
  w.General.AO1HLOpt = 1;
  w.General.AO1HighLimit = "20.0";
  w.General.AO1LLOpt = 0;
  w.General.AO1LowLimit = "4.0";
  w.General.AO2Channel = 1;
  w.General.AO2HLOpt = 0;
  w.General.AO2HighLimit = "-5.5";
  w.General.AO2LLOpt = 1;
  w.General.AO2LowLimit = "-20";
}

using QuvexCase = GoldenCase<TFormQuvex200Form>;
class Quvex200ParameterFile : public testing::TestWithParam<QuvexCase> {};

TEST_P(Quvex200ParameterFile, SavedFileIsTheCommittedOne) { ExpectGoldenFile(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Mirrors, Quvex200ParameterFile,
    testing::Values(QuvexCase{"Fixed220", kmQuvex220, FixedQuvexMirror, "Quvex220-fixed.pmt"},
                    QuvexCase{"Fixed240", kmQuvex240, FixedQuvexMirror, "Quvex240-fixed.pmt"},
                    QuvexCase{"Fresh220", kmQuvex220, [](TFormQuvex200Form &) {}, "Quvex220-fresh.pmt"},
                    QuvexCase{"Fresh240", kmQuvex240, [](TFormQuvex200Form &) {}, "Quvex240-fresh.pmt"}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
