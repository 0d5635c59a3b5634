// The VQ family's pulse- and analog-input sections of the parameter file
// and the logging channel records a load leaves: every channel keeps its own
// values (the hand-made file of every section), a file without the
// sections gives ratio 1 and offset 0, reals under a decimal-comma locale,
// and the records of inputs that do not count or whose module is missing;
// an import refused late leaves the records and the addresses as they were.
#include "KelvroVQEverySection.h"
#include "families/vq/KelvroVQInputs.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/ParameterImport.h"
#include "platform/TMemIniFile.h"
#include "support/FamilyLogicFixture.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

using KelvroVQInputFileW = TFormKelvroVQForm;

const QString kEverySectionFile = kKelvroVQEverySectionFile;

QString InputFileIn(const char *Name) { return TestDir() + QLatin1Char('/') + QLatin1String(Name); }

void WriteInputFile(const QString &Name, const QByteArray &Text) {
  QFile file(Name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Text);
}

QByteArray InputFileBytes(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every input of the hand-made file holds its own name, category, unit and
// ratio (code / 100), whatever input's keys sit beside its own.
TEST(KelvroVQInputFile, EachChannelKeepsItsOwnValues) {
  auto window = NewFamilyWindow<KelvroVQInputFileW>(vqVQT);
  ASSERT_TRUE(window->LoadParameterFile(kEverySectionFile));
  for (size_t k = 0; k < kKelvroVQPulseInputs; ++k) {
    const QString code = KelvroVQPulseChannels()[k].Code;
    SCOPED_TRACE(code.toStdString());
    const TKelvroVQPulseInput &input = window->Inputs.Pulse[k];
    EXPECT_EQ(input.Name, "Meter " + code);
    EXPECT_EQ(input.Category, "Cat" + code);
    EXPECT_EQ(input.Unit, "u" + code);
    EXPECT_DOUBLE_EQ(input.Ratio, code.toInt() / 100.0);
  }
  EXPECT_EQ(window->Inputs.Pulse[9].Category, "Cat214");
  EXPECT_EQ(window->Inputs.Pulse[13].Category, "Cat314");
  EXPECT_EQ(window->Inputs.Pulse[23].Unit, "u224");
  EXPECT_EQ(window->Inputs.Pulse[27].Unit, "u324");
  for (size_t k = 0; k < kKelvroVQAnalogInputs; ++k) {
    const QString code = KelvroVQAnalogChannels()[k].Code;
    SCOPED_TRACE(code.toStdString());
    const TKelvroVQAnalogInput &input = window->Inputs.Analog[k];
    EXPECT_EQ(input.Name, "Sensor " + code);
    EXPECT_EQ(input.Category, "Level" + code);
    EXPECT_EQ(input.Unit, "a" + code);
    EXPECT_DOUBLE_EQ(input.Ratio, code.toInt() / 1000.0);
    EXPECT_DOUBLE_EQ(input.Offset, -(code.toInt() % 10 + 0.25));
  }
  // No module read yet: every record has its texts but no name.
  EXPECT_EQ(window->PulseChannels[9].Category, "Cat214");
  EXPECT_EQ(window->PulseChannels[9].Ratio, "2.14");
  EXPECT_EQ(window->PulseChannels[9].Name, "");
  EXPECT_EQ(window->AnalogChannels[3].Offset, "-2.25");
}

// A file without the input sections gives ratios of 1 and offsets of 0, also
// in the records, over values the window held before.
TEST(KelvroVQInputFile, AFileWithoutTheSectionsGivesRatioOneAndOffsetZero) {
  auto window = NewFamilyWindow<KelvroVQInputFileW>(vqVQ);
  window->Inputs.Pulse[4].Ratio = 7.5;
  window->Inputs.Analog[1].Ratio = 3;
  window->Inputs.Analog[1].Offset = 4;
  window->RefreshInputChannels();
  ASSERT_EQ(window->AnalogChannels[1].Offset, "4");
  const QString file = InputFileIn("meter-only.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteInputFile(file, "[KelVroVQ]\r\nAddress=1\r\n"));
  window->LoadParameterFile(file);
  EXPECT_DOUBLE_EQ(window->Inputs.Pulse[4].Ratio, 1.0);
  EXPECT_DOUBLE_EQ(window->Inputs.Analog[1].Offset, 0.0);
  for (const TLogChannel &record : window->PulseChannels) EXPECT_EQ(record.Ratio, "1");
  for (const TLogChannel &record : window->AnalogChannels) {
    EXPECT_EQ(record.Ratio, "1");
    EXPECT_EQ(record.Offset, "0");
  }
}

// After a load a pulse input is named in its record only while it counts
// and its module is fitted, an analog input while its module is fitted; the
// mirror and the next file keep every name.
TEST(KelvroVQInputFile, RecordsOfStateInputsAndMissingModulesHaveNoName) {
  auto window = NewFamilyWindow<KelvroVQInputFileW>(vqVQD);
  window->ModulePresent[vqSlot11] = true;
  window->ModulePresent[vqSlot31] = true;
  window->Modules.M11.DIType = {1, 0, 1, 1, 1, 1};
  window->Modules.M21.DIType = {1, 1, 1, 1}; // module 21 is not fitted
  ASSERT_TRUE(window->LoadParameterFile(kEverySectionFile));
  EXPECT_EQ(window->PulseChannels[0].Name, "Meter 111");
  EXPECT_EQ(window->PulseChannels[1].Name, "") << "a state input";
  EXPECT_EQ(window->PulseChannels[6].Name, "") << "module 21 missing";
  EXPECT_EQ(window->AnalogChannels[1].Name, "Sensor 312");
  EXPECT_EQ(window->AnalogChannels[2].Name, "") << "module 32 missing";
  EXPECT_EQ(window->Inputs.Pulse[1].Name, "Meter 112");
  const QString saved = InputFileIn("saved.pmt");
  window->SaveParameterFile(saved, false);
  EXPECT_EQ(TMemIniFile(saved).ReadString("KelVroVQ_PulseInput", "DI112_Name", ""), "Meter 112");
}

// Under a decimal comma a ratio is written with "." and a file holding
// "2,5" reads 2.5; the record holds the number as the user's locale writes it.
TEST(KelvroVQInputFile, RealsUnderADecimalCommaLocale) {
  struct TRestoreLocale {
    QLocale Previous;
    ~TRestoreLocale() { QLocale::setDefault(Previous); }
  } restore;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  auto window = NewFamilyWindow<KelvroVQInputFileW>(vqVQ);
  window->Inputs.Pulse[0].Ratio = 2.5;
  window->Inputs.Analog[0].Offset = -0.75;
  const QString saved = InputFileIn("comma.pmt");
  window->SaveParameterFile(saved, false);
  const TMemIniFile ini(saved);
  EXPECT_EQ(ini.ReadString("KelVroVQ_PulseInput", "DI111_Ratio", ""), "2.5");
  EXPECT_EQ(ini.ReadString("KelVroVQ_AnalogInput", "AI311_Offset", ""), "-0.75");

  const QString comma = InputFileIn("comma-held.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteInputFile(
      comma, "[KelVroVQ_PulseInput]\r\nDI111_Ratio=2,5\r\nDI112_Ratio=x\r\n[KelVroVQ_AnalogInput]\r\nAI311_Offset=1,25\r\n"));
  auto other = NewFamilyWindow<KelvroVQInputFileW>(vqVQ);
  other->LoadParameterFile(comma);
  EXPECT_DOUBLE_EQ(other->Inputs.Pulse[0].Ratio, 2.5);
  EXPECT_DOUBLE_EQ(other->Inputs.Pulse[1].Ratio, 1.0) << "an unreadable ratio gives its default";
  EXPECT_DOUBLE_EQ(other->Inputs.Analog[0].Offset, 1.25);
  EXPECT_EQ(other->PulseChannels[0].Ratio, "2,5");
  EXPECT_EQ(other->AnalogChannels[0].Offset, "1,25");
}

// The full file saved twice over itself gives the same bytes.
TEST(KelvroVQInputFile, AFullFileSavedTwiceIsByteIdentical) {
  auto window = NewFamilyWindow<KelvroVQInputFileW>(vqVQT);
  ASSERT_TRUE(window->LoadParameterFile(kEverySectionFile));
  const QString first = InputFileIn("first.pmt"), second = InputFileIn("second.pmt");
  window->SaveParameterFile(first, false);
  auto again = NewFamilyWindow<KelvroVQInputFileW>(vqVQT);
  ASSERT_TRUE(again->LoadParameterFile(first));
  again->SaveParameterFile(second, false);
  EXPECT_EQ(InputFileBytes(second), InputFileBytes(first));
  EXPECT_EQ(InputFileBytes(first), InputFileBytes(kEverySectionFile));
}

// An import refused at its last section puts every value back and the
// records follow the inputs put back; taken whole, the records follow the
// file and the address read trimmed gets back its fixed width.
TEST(KelvroVQInputFile, AnImportRefusedLateLeavesTheRecordsAndAddressesAsTheyWere) {
  auto window = NewFamilyWindow<KelvroVQInputFileW>(vqVQT);
  window->ModulePresent[vqSlot11] = true;
  window->Modules.M11.DIType = {1, 0, 1, 1, 1, 1};
  ASSERT_TRUE(window->LoadParameterFile(kEverySectionFile));
  ASSERT_EQ(window->PulseChannels[0].Name, "Meter 111");
  ASSERT_EQ(window->NetModule.MNet_IPAddr, "192.168.  1. 20");
  QByteArray text = KelvroVQEverySectionToSend();
  text.replace("DI111_Name=Meter 111", "DI111_Name=Other 111")
      .replace("MNet_IPAddr=192.168.  1. 20", "MNet_IPAddr= 10.  0.  0.  1")
      .replace("AI311_Ratio=0.311", "AI311_Ratio=abc");
  const QString file = InputFileIn("refused-late.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteInputFile(file, text));
  EXPECT_THROW(ImportParameterFile(file, [&](const TParameterReading &Import) { return window->LoadParameterFile(file, Import); }), EParameterFileError);
  EXPECT_EQ(window->Inputs.Pulse[0].Name, "Meter 111");
  EXPECT_EQ(window->PulseChannels[0].Name, "Meter 111") << "the record follows the input put back";
  EXPECT_EQ(window->NetModule.MNet_IPAddr, "192.168.  1. 20");

  ASSERT_NO_FATAL_FAILURE(WriteInputFile(file, text.replace("AI311_Ratio=abc", "AI311_Ratio=0.311")));
  EXPECT_TRUE(ImportParameterFile(file, [&](const TParameterReading &Import) { return window->LoadParameterFile(file, Import); }).Loaded);
  EXPECT_EQ(window->PulseChannels[0].Name, "Other 111");
  EXPECT_EQ(window->NetModule.MNet_IPAddr, " 10.  0.  0.  1");
}

} // namespace
