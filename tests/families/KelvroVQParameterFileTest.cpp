// The VQ family's parameter file: a hand-made file of every section (keys
// spelt and ordered as the file layout lists them) loaded and saved back
// byte for byte, the edge cases of loading and saving as one table, and
// owner-only files.
#include "KelvroVQEverySection.h"
#include "families/tou/TouParameterKeys.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/ParameterImport.h"
#include "support/FamilyLogicFixture.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using KelvroVQParameterFileW = TFormKelvroVQForm;

const QString kEverySection = kKelvroVQEverySectionFile;

QByteArray FileBytes(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &Name, const QByteArray &Bytes) {
  QFile file(Name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Bytes);
}

QString FileIn(const char *Name) { return TestDir() + QLatin1Char('/') + QLatin1String(Name); }

// The keys of Section in file order.
QStringList KeysOf(const QString &File, const QString &Section) { return TMemIniFile(File).ReadSection(Section); }

// Loaded into a VQT, the hand-made file saves into a new file exactly as it
// was written, and back over a copy of itself unchanged.
TEST(KelvroVQParameterFile, EverySectionLoadsAndSavesBackByteForByte) {
  const QByteArray fixture = FileBytes(kEverySection);
  ASSERT_FALSE(fixture.isEmpty());
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQT);
  EXPECT_TRUE(window->LoadParameterFile(kEverySection));
  EXPECT_EQ(window->General.Parity1, 2);
  EXPECT_EQ(window->Modules.M12.ROOutput, -1);
  EXPECT_EQ(window->NetModule.MNet_DNS1, " 10.  0.  0.  1");
  EXPECT_EQ(window->NetModule2.MNet2_Password, "k7#Qx=9");
  EXPECT_EQ(window->Alarm.Rules[3].TargetValue, "40.5");
  EXPECT_EQ(window->DataLogs[2].LoggingTimer, -1);
  EXPECT_EQ(window->DataLogs[0].StartDate, QDate(2026, 1, 2));
  EXPECT_EQ(window->DataLogs[0].StartTime, "01:05:09");
  EXPECT_EQ(window->Tou.YearTimeZoneNo, "04");
  EXPECT_EQ(window->Tou.BalanceType, -1);
  EXPECT_EQ(window->Tou.DayTime[13][13], "19:42 02");
  EXPECT_EQ(window->Tou.DSTEndMonth2, -1);
  EXPECT_EQ(window->Tou.EditDSTStartMinute1, "30");
  EXPECT_EQ(window->Tou.HolidayRules[9].Sched, -1);
  EXPECT_EQ(window->Waveform.RatedIWave, "1.5");
  EXPECT_EQ(window->Waveform.DIWave[13], 3);

  const QString fresh = FileIn("fresh.pmt");
  window->SaveParameterFile(fresh, false);
  EXPECT_EQ(FileBytes(fresh), fixture);

  const QString copy = FileIn("copy.pmt");
  WriteBytes(copy, fixture);
  window->SaveParameterFile(copy, false);
  EXPECT_EQ(FileBytes(copy), fixture);
}

// The same file imported as the user imports it: it holds what the
// write-all would refuse (KelvroVQEverySection.h), so the import refuses
// it, naming the first such key the write-all sends: a data log's count
// (the modules, whose input-type words no file holds, are sent only once
// the meter answered them, so their -1 is judged then). As it can be sent,
// every value in it is one the window takes, the -1s a register has a word
// for among them (a month counted from 1, the balance type, a rule's
// schedule).
TEST(KelvroVQParameterFile, EverySectionImports) {
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQT);
  try {
    ImportParameterFile(kEverySection, [&](const TParameterReading &Import) { return window->LoadParameterFile(kEverySection, Import); });
    ADD_FAILURE() << "Log1_Registers=3 was taken";
  } catch (const EParameterFileError &e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("[KelvroVQD] Log1_Registers=\"3\": ") +
                                     SKelvroVQDataLogCountDisagrees.arg("Log1_DataLogSet")))
        << e.Message().toStdString();
  }
  const QString toSend = FileIn("to-send.pmt");
  WriteBytes(toSend, KelvroVQEverySectionToSend());
  TParameterImportResult result;
  ASSERT_NO_THROW(result = ImportParameterFile(toSend, [&](const TParameterReading &Import) { return window->LoadParameterFile(toSend, Import); }));
  EXPECT_TRUE(result.Loaded);
  EXPECT_EQ(result.Missing, 0);
  EXPECT_EQ(window->Modules.M12.ROOutput, 1);
  EXPECT_EQ(window->Tou.DSTEndMonth2, -1);
  EXPECT_EQ(window->Tou.BalanceType, -1);
  EXPECT_EQ(window->Tou.HolidayRules[9].Sched, -1);
  EXPECT_NO_THROW(window->CheckAllSettings());
}

// The spellings the layout insists on, and where the first and the tenth
// year tables go.
TEST(KelvroVQParameterFile, KeySpellingsAndYearBlocks) {
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQT);
  window->Tou.YearHolidays[0].Hiliday[0] = "01-01 01";
  window->Tou.YearHolidays[0].YearSettings = "2026";
  window->Tou.YearHolidays[0].HolidayNum = "01";
  window->Tou.YearHolidays[9].Hiliday[29] = "12-25 02";
  window->Tou.YearHolidays[9].YearSettings = "2035";
  window->Tou.YearHolidays[9].HolidayNum = "30";
  const QString file = FileIn("spelling.pmt");
  window->SaveParameterFile(file, false);
  const QStringList tou = KeysOf(file, "KelvroVQT");
  ASSERT_EQ(tou.size(), 596);
  EXPECT_EQ(tou.mid(0, 7), (QStringList{"YearTimeZoneNo.", "TariffNo.", "DailyNo.", "DailyMeterNo.", "Weekend",
                                        "WeekendNo.", "SpecialDayNo."}));
  EXPECT_EQ(tou[254], "EditDSTStartMinute1");
  EXPECT_EQ(tou[259], "DSTEndMinute1");
  EXPECT_EQ(tou.mid(276, 1), QStringList{"Year0Hiliday1"});
  EXPECT_EQ(tou.mid(306, 2), (QStringList{"YearSettings1", "HolidayNum1"}));
  EXPECT_EQ(tou.mid(564, 1), QStringList{"Year9Hiliday1"});
  EXPECT_EQ(tou.mid(593, 3), (QStringList{"Year9Hiliday30", "YearSettings10", "HolidayNum10"}));
  const TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("KelvroVQT", "Year0Hiliday1", ""), "01-01 01");
  EXPECT_EQ(ini.ReadString("KelvroVQT", "YearSettings1", ""), "2026");
  EXPECT_EQ(ini.ReadString("KelvroVQT", "Year9Hiliday30", ""), "12-25 02");
  EXPECT_EQ(ini.ReadString("KelvroVQT", "HolidayNum10", ""), "30");
  const QStringList rules = KeysOf(file, kTouHolidayRuleSection);
  ASSERT_EQ(rules.size(), 150);
  EXPECT_EQ(rules[0], "ActualDate1");
  EXPECT_EQ(rules[50], "HolidayCode1");
  EXPECT_EQ(rules[149], "Sched50");
  EXPECT_EQ(KeysOf(file, "KelvroVQD").size(), 289 + 36);
  EXPECT_EQ(KeysOf(file, "KelvroVQF").size(), 23);
}

// ---- Edge cases of loading and saving ------------------------------------------

struct EdgeCase {
  const char *Name;
  std::function<void()> Check;
};

// A file written under one locale imports under another: dates and times
// take one form in the file, as reals do.
TEST(KelvroVQParameterFile, AFileTravelsBetweenLocales) {
  const QLocale pinned;
  const QLocale locales[] = {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)};
  for (const QLocale &from : locales) {
    for (const QLocale &to : locales) {
      SCOPED_TRACE((from.name() + " to " + to.name()).toStdString());
      const QString file = FileIn("Travels.pmt");
      QFile::remove(file);
      QLocale::setDefault(from);
      auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQD);
      window->DataLogs[0].StartDate = QDate(2026, 1, 2);
      window->DataLogs[0].StartTime = "13:05:09";
      window->SaveParameterFile(file, false);
      QLocale::setDefault(to);
      auto imported = NewFamilyWindow<KelvroVQParameterFileW>(vqVQD);
      try {
        ImportParameterFile(file, [&](const TParameterReading &Import) { return imported->LoadParameterFile(file, Import); });
      } catch (const EParameterFileError &error) {
        ADD_FAILURE() << error.Message().toStdString();
      }
      EXPECT_EQ(imported->DataLogs[0].StartDate, QDate(2026, 1, 2));
      EXPECT_EQ(imported->DataLogs[0].StartTime, "13:05:09");
      EXPECT_EQ(imported->DataLogs[1].StartDate, kKelvroVQNoDate);
    }
  }
  QLocale::setDefault(pinned);
}

class KelvroVQParameterEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(KelvroVQParameterEdge, Holds) { GetParam().Check(); }

QString EdgeFile() { return FileIn("edge.pmt"); }

void WriteFile(const QByteArray &Text) { WriteBytes(EdgeFile(), Text); }

void ModelZeroFileIntoVQD() {
  auto vq = NewFamilyWindow<KelvroVQParameterFileW>(vqVQ);
  vq->General.PT1 = "10000.0";
  vq->Alarm.Rules[0].Enabled = true;
  vq->DataLogs[0].Interval = "15";
  vq->Tou.TariffNo = "03";
  vq->Tou.HolidayRules[0].ActualDate = "01/01/2027";
  vq->Waveform.VSagLevel = "80";
  vq->SaveParameterFile(EdgeFile(), false);
  EXPECT_EQ(KeysOf(EdgeFile(), "KelVroVQ").size(), 287);
  EXPECT_EQ(KeysOf(EdgeFile(), "KelvroVQD").size(), 36);

  auto vqd = NewFamilyWindow<KelvroVQParameterFileW>(vqVQD);
  vqd->General.PT1 = "400.0";
  vqd->General.Parity2 = 1;
  vqd->Alarm.Rules[0].Enabled = true;
  EXPECT_FALSE(vqd->LoadParameterFile(EdgeFile()));
  EXPECT_EQ(vqd->General.PT1, "");
  EXPECT_EQ(vqd->General.Parity2, 0);
  EXPECT_FALSE(vqd->Alarm.Rules[0].Enabled);
  EXPECT_EQ(vqd->DataLogs[0].Interval, "15");
  EXPECT_EQ(vqd->Tou.TariffNo, "03");
  EXPECT_EQ(vqd->Tou.HolidayRules[0].ActualDate, "01/01/2027");
  EXPECT_EQ(vqd->Waveform.VSagLevel, "80");
  // The VQ loads its own file as a set of settings.
  EXPECT_TRUE(NewFamilyWindow<KelvroVQParameterFileW>(vqVQ)->LoadParameterFile(EdgeFile()));
}

// A VQ and a meter below "2.10" have no parities: none written, those in
// the file kept, and a load leaves the window's parities (read from the
// meter) as they were, whatever the file says: an import never puts a
// parity into a General write that no one read.
void NoParitiesOnVQOrOldFirmware() {
  for (const auto &[model, oldFirmware] : {std::pair{int(vqVQ), false}, std::pair{int(vqVQT), true}}) {
    SCOPED_TRACE(model);
    QFile::remove(EdgeFile());
    auto window = NewFamilyWindow<KelvroVQParameterFileW>(model);
    window->OldFirmware = oldFirmware;
    window->General.Parity1 = 1;
    window->General.Parity2 = 2;
    window->SaveParameterFile(EdgeFile(), false);
    const QString section = model == vqVQ ? "KelVroVQ" : "KelvroVQD";
    EXPECT_FALSE(KeysOf(EdgeFile(), section).contains("Parity1"));
    EXPECT_FALSE(KeysOf(EdgeFile(), section).contains("Parity2"));
    {
      TMemIniFile ini(EdgeFile());
      ini.WriteInteger(section, "Parity1", 3);
      ini.WriteInteger(section, "Parity2", 3);
      ini.UpdateFile();
    }
    window->SaveParameterFile(EdgeFile(), false);
    EXPECT_EQ(TMemIniFile(EdgeFile()).ReadInteger(section, "Parity1", 0), 3);
    EXPECT_EQ(TMemIniFile(EdgeFile()).ReadInteger(section, "Parity2", 0), 3);
    EXPECT_TRUE(window->LoadParameterFile(EdgeFile()));
    EXPECT_EQ(window->General.Parity1, 1);
    EXPECT_EQ(window->General.Parity2, 2);
  }
  // Where the meter has them, they load.
  auto vqt = NewFamilyWindow<KelvroVQParameterFileW>(vqVQT);
  EXPECT_TRUE(vqt->LoadParameterFile(EdgeFile()));
  EXPECT_EQ(vqt->General.Parity1, 3);
}

void AddressesPaddedBackTo15() {
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQF);
  window->NetModule.MNet_IPAddr = " 10.  0.  0. 20";
  window->NetModule.MNet_Gateway = "192.168.  1.  1";
  window->SaveParameterFile(EdgeFile(), false);
  EXPECT_EQ(TMemIniFile(EdgeFile()).ReadString("KelvroVQD", "MNet_IPAddr", ""), "10.  0.  0. 20");
  auto loaded = NewFamilyWindow<KelvroVQParameterFileW>(vqVQF);
  loaded->LoadParameterFile(EdgeFile());
  EXPECT_EQ(loaded->NetModule.MNet_IPAddr, " 10.  0.  0. 20");
  EXPECT_EQ(loaded->NetModule.MNet_Gateway, "192.168.  1.  1");
  EXPECT_EQ(loaded->NetModule.MNet_DNS2, "") << "no address read, none made";
}

void IntegersAndBooleansAsTheyRead() {
  WriteFile("[KelvroVQD]\r\nAlarmEnabled=2\r\nBacklightFlickerEnabled=yes\r\nVoltageWiring=0x1F\r\n"
            "CurrentWiring=$1F\r\nIaDirection=one\r\n");
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQD);
  window->General.IaDirection = 1;
  EXPECT_TRUE(window->LoadParameterFile(EdgeFile()));
  EXPECT_TRUE(window->Alarm.AlarmEnabled);
  EXPECT_FALSE(window->Alarm.BacklightFlickerEnabled);
  EXPECT_EQ(window->General.VoltageWiring, 31);
  EXPECT_EQ(window->General.CurrentWiring, 31);
  EXPECT_EQ(window->General.IaDirection, 0);
}

void ForeignSectionKeepsItsPlaceAndOrder() {
  WriteFile("[KelVro-L]\r\nZeta=1\r\nAlpha=2\r\n\r\n[KelvroVQD]\r\nMyNote=kept\r\nPassword=0001\r\n\r\n");
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQT);
  window->General.Password = "0042";
  window->SaveParameterFile(EdgeFile(), false);
  const QByteArray text = FileBytes(EdgeFile());
  EXPECT_TRUE(text.startsWith("[KelVro-L]\r\nZeta=1\r\nAlpha=2\r\n\r\n[KelvroVQD]\r\nMyNote=kept\r\nPassword=0042\r\n"
                              "Address=\r\n"));
  // Saving twice without changes gives the same file.
  window->SaveParameterFile(EdgeFile(), false);
  EXPECT_EQ(FileBytes(EdgeFile()), text);
}

// Dates and times read in the fixed form and in the user's; a date in
// neither gives the default, and a time of three numbers that is no time of
// day is kept as its numbers (the meter's hour 24, which an export writes).
void DatesInTheFixedOrTheUsersFormLoad() {
  WriteFile("[KelvroVQD]\r\nLog1_StartDate=2026-12-15\r\nLog1_EndDate=15.12.2026\r\nLog1_StartTime=25:61:00\r\n"
            "Log1_EndTime=1:05:09 PM\r\nLog2_StartDate=12/15/2026\r\nLog2_StartTime=13:05:09\r\n");
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQD);
  window->LoadParameterFile(EdgeFile());
  EXPECT_EQ(window->DataLogs[0].StartDate, QDate(2026, 12, 15));
  EXPECT_EQ(window->DataLogs[0].EndDate, QDate(2000, 1, 1));
  EXPECT_EQ(window->DataLogs[0].StartTime, "25:61:00");
  EXPECT_EQ(window->DataLogs[0].EndTime, "13:05:09");
  EXPECT_EQ(window->DataLogs[1].StartDate, QDate(2026, 12, 15));
  EXPECT_EQ(window->DataLogs[1].StartTime, "13:05:09");
  EXPECT_EQ(window->DataLogs[2].EndDate, QDate(2000, 1, 1)) << "missing";
}

// A VQ's file still carries the data-log and waveform keys, dates and times
// no one set at the zero date-time.
void ModelZeroKeepsDataLogAndWaveformKeys() {
  NewFamilyWindow<KelvroVQParameterFileW>(vqVQ)->SaveParameterFile(EdgeFile(), false);
  const QStringList log = KeysOf(EdgeFile(), "KelvroVQD");
  ASSERT_EQ(log.size(), 36);
  EXPECT_EQ(log.first(), "Log1_Registers");
  EXPECT_EQ(log.last(), "Log3_DataLogSet");
  EXPECT_EQ(KeysOf(EdgeFile(), "KelvroVQF").size(), 23);
  const TMemIniFile ini(EdgeFile());
  EXPECT_EQ(ini.ReadString("KelvroVQD", "Log2_StartDate", ""), "1899-12-30");
  EXPECT_EQ(ini.ReadString("KelvroVQD", "Log2_EndTime", ""), "00:00:00");
  EXPECT_EQ(ini.ReadString("KelvroVQF", "DI314Wave", "x"), "0");
}

void DataLogSetOnOneLine() {
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQD);
  QString set;
  for (int i = 0; i < 57; ++i) set += QStringLiteral("%1: Parameter %2;").arg(0x4000 + 2 * i, 4, 16, QChar('0')).arg(i);
  window->DataLogs[1].DataLogSet = set;
  window->SaveParameterFile(EdgeFile(), false);
  const QList<QByteArray> lines = FileBytes(EdgeFile()).split('\n');
  const auto line = std::find_if(lines.begin(), lines.end(), [](const QByteArray &l) { return l.startsWith("Log2_DataLogSet="); });
  ASSERT_NE(line, lines.end());
  EXPECT_EQ(*line, "Log2_DataLogSet=" + set.toUtf8() + "\r");
  EXPECT_TRUE(lines.contains("Log3_DataLogSet=\r"));
  auto loaded = NewFamilyWindow<KelvroVQParameterFileW>(vqVQD);
  loaded->LoadParameterFile(EdgeFile());
  EXPECT_EQ(loaded->DataLogs[1].DataLogSet, set);
}

// A rule file (the rule dialog's, or an SJ file's rule section): the 50
// rules load, everything else takes its default, and it is no set of meter
// settings. A Sched of -1 loads as -1, a missing one as 0.
void RulesOnlyFile() {
  QByteArray text = "[KelVro-SJ]\r\n";
  for (int r = 1; r <= 50; ++r) text += QByteArray("ActualDate") + QByteArray::number(r) + "=03/" + QByteArray::number(r % 28 + 1) + "/2027\r\n";
  for (int r = 1; r <= 50; ++r) text += QByteArray("HolidayCode") + QByteArray::number(r) + "=" + QByteArray::number(r % 7) + "\r\n";
  for (int r = 1; r <= 49; ++r) text += QByteArray("Sched") + QByteArray::number(r) + "=" + (r == 7 ? "-1" : QByteArray::number(r % 14)) + "\r\n";
  WriteFile(text);
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQT);
  window->General.Address = "5";
  window->Tou.TariffNo = "02";
  window->Tou.HolidayRules[49].Sched = 5;
  EXPECT_FALSE(window->LoadParameterFile(EdgeFile()));
  EXPECT_EQ(window->Tou.HolidayRules[0].ActualDate, "03/2/2027");
  EXPECT_EQ(window->Tou.HolidayRules[49].HolidayCode, 50 % 7);
  EXPECT_EQ(window->Tou.HolidayRules[6].Sched, -1);
  EXPECT_EQ(window->Tou.HolidayRules[49].Sched, 0) << "missing";
  EXPECT_EQ(window->General.Address, "");
  EXPECT_EQ(window->Tou.TariffNo, "");

  // Imported, the rules come in and the rest keeps the window's values; still no set of settings.
  auto imported = NewFamilyWindow<KelvroVQParameterFileW>(vqVQT);
  imported->General.Address = "5";
  const TParameterImportResult result =
      ImportParameterFile(EdgeFile(), [&](const TParameterReading &Import) { return imported->LoadParameterFile(EdgeFile(), Import); });
  EXPECT_FALSE(result.Loaded);
  EXPECT_EQ(result.Missing, result.Keys - 149);
  EXPECT_EQ(imported->General.Address, "5");
  EXPECT_EQ(imported->Tou.HolidayRules[6].Sched, -1);
}

// A file the window saved imports whole: every key passes its check and
// the meter section makes it a set of settings. The window holds General
// as a meter answered it, and the network module's addresses and ports (a
// section held with a value left empty would refuse the file: its writer
// refuses an empty value).
void OwnFileImportsAsASetOfSettings() {
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQF);
  QVector<uint16_t> general(29, 0);
  general[1] = 1;
  general[2] = 9600;
  general[8] = 100;
  general[9] = 5;
  general[14] = 1;
  window->DecodeRegisters(0x1000, general);
  window->DecodeRegisters(0x102F, {19200});
  window->General.PT1 = "10000.0";
  window->NetModule.MNet_IPAddr = "192.168.  1. 20";
  window->NetModule.MNet_SubnetMask = "255.255.255.  0";
  window->NetModule.MNet_Gateway = "192.168.  1.  1";
  window->NetModule.MNet_DNS1 = "192.168.  1.  1";
  window->NetModule.MNet_DNS2 = "192.168.  1.  1";
  window->NetModule.MNet_ModbusPort = "502";
  window->NetModule.MNet_WebPort = "80";
  window->DataLogs[0].StartDate = QDate(2026, 12, 15);
  window->SaveParameterFile(EdgeFile(), false);
  auto imported = NewFamilyWindow<KelvroVQParameterFileW>(vqVQF);
  const TParameterImportResult result =
      ImportParameterFile(EdgeFile(), [&](const TParameterReading &Import) { return imported->LoadParameterFile(EdgeFile(), Import); });
  EXPECT_TRUE(result.Loaded);
  // The VQF's settings: meter, data logs, waveform and the inputs' names; the
  // file's time-of-use and rule keys are the VQT's, no settings of a VQF.
  EXPECT_EQ(result.Keys, 289 + 36 + 23 + 112 + 20);
  EXPECT_EQ(result.Missing, 0);
  EXPECT_EQ(imported->General.PT1, "10000.0");
  EXPECT_EQ(imported->NetModule.MNet_IPAddr, "192.168.  1. 20");
  EXPECT_EQ(imported->DataLogs[0].StartDate, QDate(2026, 12, 15));
}

void SavedOwnerOnlyNewAndOverA0644File() {
  const QFileDevice::Permissions ownerOnly =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
  auto window = NewFamilyWindow<KelvroVQParameterFileW>(vqVQT);
  window->SaveParameterFile(EdgeFile(), false);
  EXPECT_EQ(QFile::permissions(EdgeFile()), ownerOnly);
  ASSERT_TRUE(QFile::setPermissions(EdgeFile(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  window->NetModule2.MNet2_SMTPUserPassword = "changed";
  window->SaveParameterFile(EdgeFile(), false);
  EXPECT_EQ(QFile::permissions(EdgeFile()), ownerOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KelvroVQParameterEdge,
    testing::Values(EdgeCase{"ModelZeroFileIntoVQD", ModelZeroFileIntoVQD},
                    EdgeCase{"NoParitiesOnVQOrOldFirmware", NoParitiesOnVQOrOldFirmware},
                    EdgeCase{"AddressesPaddedBackTo15", AddressesPaddedBackTo15},
                    EdgeCase{"IntegersAndBooleansAsTheyRead", IntegersAndBooleansAsTheyRead},
                    EdgeCase{"ForeignSectionKeepsItsPlaceAndOrder", ForeignSectionKeepsItsPlaceAndOrder},
                    EdgeCase{"DatesInTheFixedOrTheUsersFormLoad", DatesInTheFixedOrTheUsersFormLoad},
                    EdgeCase{"ModelZeroKeepsDataLogAndWaveformKeys", ModelZeroKeepsDataLogAndWaveformKeys},
                    EdgeCase{"DataLogSetOnOneLine", DataLogSetOnOneLine}, EdgeCase{"RulesOnlyFile", RulesOnlyFile},
                    EdgeCase{"OwnFileImportsAsASetOfSettings", OwnFileImportsAsASetOfSettings},
                    EdgeCase{"SavedOwnerOnlyNewAndOverA0644File", SavedOwnerOnlyNewAndOverA0644File}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
