// Every key a parameter file holds is checked when the user imports it: a
// file the window saved, with one key's value made bad, is refused whole
// for every family, and the window keeps every value it held (its own file
// saves the same before and after). The time-of-use keys are checked as
// their tables convert them: each of them alone set to a word is refused,
// and an empty time or count is refused with the writer's message where
// the writer sends its table.
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/tou/TouParameterKeys.h"
#include "families/tou/TouWriters.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/ParameterImport.h"
#include "support/FamilyLogicFixture.h"
#include "support/TouSettingsFixture.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QByteArray BadFileBytes(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BadFileWrite(const QString &Name, const QByteArray &Bytes) {
  QFile file(Name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Bytes);
}

// A window of a family, as the file sees it.
struct TFileWindow {
  std::function<void(const QString &)> Save;
  std::function<bool(const QString &, const TParameterReading &)> Load;
};

template <class TWindow> TFileWindow FileWindowOf(TWindow &Window) {
  return {[&Window](const QString &File) { Window.SaveParameterFile(File, false); },
          [&Window](const QString &File, const TParameterReading &Reading) {
            return Window.LoadParameterFile(File, Reading);
          }};
}

// Text with Key's line set to Value (the key must be in the text).
QByteArray WithValue(QByteArray Text, const QString &Key, const QString &Value) {
  const QRegularExpression line(QStringLiteral("(^|\\n)") + QRegularExpression::escape(Key) + QStringLiteral("=[^\\r\\n]*"));
  QString text = QString::fromUtf8(Text);
  EXPECT_TRUE(text.contains(line)) << Key.toStdString();
  text.replace(line, QStringLiteral("\\1") + Key + QLatin1Char('=') + Value);
  return text.toUtf8();
}

// The window's file with Key set to Value is refused, naming the key, and
// the window saves the same file after the refusal as before it. The
// refusal's message, or empty when the file was taken.
QString ExpectRefused(const TFileWindow &Window, const QString &Key, const QString &Value) {
  QString message;
  const QString own = TestDir() + QStringLiteral("/own.pmt");
  const QString bad = TestDir() + QStringLiteral("/bad.pmt");
  QFile::remove(own);
  Window.Save(own);
  const QByteArray before = BadFileBytes(own);
  [&] { ASSERT_NO_FATAL_FAILURE(BadFileWrite(bad, WithValue(before, Key, Value))); }();
  try {
    ImportParameterFile(bad, [&](const TParameterReading &Import) { return Window.Load(bad, Import); });
    ADD_FAILURE() << Key.toStdString() << "=" << Value.toStdString() << " was taken";
  } catch (const EParameterFileError &e) {
    message = e.Message();
    EXPECT_TRUE(message.contains(Key + QStringLiteral("=\"") + Value + QLatin1Char('"'))) << message.toStdString();
  }
  QFile::remove(own);
  Window.Save(own);
  EXPECT_EQ(BadFileBytes(own), before) << Key.toStdString() << "=" << Value.toStdString();
  return message;
}

struct TBadValue {
  const char *Key;
  const char *Value;
};

TEST(BadParameterFile, TheClassicAlarmRulesAreChecked) {
  auto window = NewFamilyWindow<TFormKelvroForm>(kmKelvroPlus);
  window->Alarm.Rules[0].Items = 2;
  window->Alarm.Rules[0].TargetValue = QStringLiteral("220");
  for (const TBadValue &c : {TBadValue{"AlarmRule1Items", "abc"}, TBadValue{"AlarmRule2Items", "70000"},
                             TBadValue{"AlarmRule3Operator", "x"}, TBadValue{"AlarmRule4Operator", "65536"},
                             TBadValue{"AlarmRule1TargetValue", "abc"}, TBadValue{"AlarmRule9TargetValue", "twelve"}})
    ExpectRefused(FileWindowOf(*window), c.Key, c.Value);
}

TEST(BadParameterFile, TheQuvexLimitsSetpointsAndUmaxAreChecked) {
  auto q220 = NewFamilyWindow<TFormQuvex200Form>(kmQuvex220);
  q220->General.HighLimit = QStringLiteral("100");
  for (const TBadValue &c : {TBadValue{"HighLimit", "abc"}, TBadValue{"LowLimit", "low"},
                             TBadValue{"AlarmSetpoint", "x12"}, TBadValue{"Umax", "70000"},
                             TBadValue{"Umax", "1.5"}, TBadValue{"Umax", "abc"}})
    ExpectRefused(FileWindowOf(*q220), c.Key, c.Value);
  auto q240 = NewFamilyWindow<TFormQuvex200Form>(kmQuvex240);
  for (const TBadValue &c : {TBadValue{"RO1AlarmSetpoint", "abc"}, TBadValue{"RO2AlarmSetpoint", "--1"}})
    ExpectRefused(FileWindowOf(*q240), c.Key, c.Value);
}

TEST(BadParameterFile, TheLFamilyListsAndRegistersAreChecked) {
  auto window = NewFamilyWindow<TFormKelvroLForm>(kmKelvroPY);
  for (const TBadValue &c : {TBadValue{"DO1AlarmItems", "abc"}, TBadValue{"DO1AlarmSetpoint", "abc"},
                             TBadValue{"BacklightTime", "65536"}, TBadValue{"VoltageWiring", "70000"}})
    ExpectRefused(FileWindowOf(*window), c.Key, c.Value);
}

TEST(BadParameterFile, TheXRecordIsChecked) {
  TFormKelVroXForm window(nullptr, kmKelvroHZ);
  for (const TBadValue &c : {TBadValue{"AlarmRule1Items", "70000"}, TBadValue{"AlarmRule2TargetValue", "abc"},
                             TBadValue{"DemandCalculationMethod", "16"}, TBadValue{"Password", "65536"},
                             TBadValue{"TOUSeason1FromMonth", "abc"}})
    ExpectRefused(FileWindowOf(window), c.Key, c.Value);
}

TEST(BadParameterFile, TheVQAlarmSetpointsAndTimeOfUseAreChecked) {
  auto window = NewFamilyWindow<TFormKelvroVQForm>(vqVQT);
  window->Tou.TariffNo = QStringLiteral("4");
  window->Tou.TimeZone[0] = QStringLiteral("03-21 02");
  for (const TBadValue &c :
       {TBadValue{"AlarmRule1TargetValue", "abc"}, TBadValue{"TariffNo.", "abc"},
        TBadValue{"YearTimeZoneNo.", "99999999"}, TBadValue{"TimeZone1", "-1"}, TBadValue{"DayTime3_4", "65536:00 01"},
        TBadValue{"BalanceTime", "abc"}, TBadValue{"BalanceType", "65536"}, TBadValue{"DSTStartMonth1", "65536"},
        TBadValue{"Year3Hiliday7", "12-31"}, TBadValue{"ActualDate1", "abc"}, TBadValue{"ActualDate4", "12/25/1999"},
        TBadValue{"HolidayCode2", "256"},
        TBadValue{"Sched3", "-2"}, TBadValue{"MNet_IPAddr", "300.1.1.1"}, TBadValue{"RatedIWave", "abc"}})
    ExpectRefused(FileWindowOf(*window), c.Key, c.Value);
}

// Each time-of-use key alone holding a word; a file of "-1" throughout is refused too.
TEST(BadParameterFile, EveryTimeOfUseKeyIsChecked) {
  auto window = NewFamilyWindow<TFormKelvroVQForm>(vqVQT);
  const QString own = TestDir() + QStringLiteral("/tou.pmt");
  window->SaveParameterFile(own, false);
  const QByteArray text = BadFileBytes(own);
  int keys = 0;
  for (const auto &key : TouParameterKeys()) {
    ExpectRefused(FileWindowOf(*window), key.Key, QStringLiteral("abc"));
    ++keys;
  }
  for (const auto &key : TouHolidayRuleKeys()) {
    ExpectRefused(FileWindowOf(*window), key.Key, QStringLiteral("abc"));
    ++keys;
  }
  EXPECT_EQ(keys, 596 + 150);

  QByteArray minusOnes = text;
  for (const auto &key : TouParameterKeys()) minusOnes = WithValue(minusOnes, key.Key, QStringLiteral("-1"));
  const QString bad = TestDir() + QStringLiteral("/minus-ones.pmt");
  ASSERT_NO_FATAL_FAILURE(BadFileWrite(bad, minusOnes));
  EXPECT_THROW(ImportParameterFile(bad, [&](const TParameterReading &Import) { return window->LoadParameterFile(bad, Import); }), EParameterFileError);
  window->SaveParameterFile(own, false);
  EXPECT_EQ(BadFileBytes(own), text);
}

// The refusal of the time-of-use writers for Tou, or empty.
QString TouWriterRefusal(const TTouSettings &Tou) {
  return ConversionRefusal([&] {
    for (const QVector<TTouWrite> *writes : {&TouProgrammeWrites(), &TouHolidayWrites()})
      for (const TTouWrite &write : *writes) TouWriteWords(write, Tou);
  });
}

// A file that holds a programme but an empty time or count is refused with
// the writer's message on the VQT and SJ windows alike; the window's file
// of a programme never read (every text empty) imports.
TEST(BadParameterFile, AnEmptyTimeOfUseTextTheWriterSendsIsRefused) {
  auto vqt = NewFamilyWindow<TFormKelvroVQForm>(vqVQT);
  auto sj = NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ);
  const QString never = TestDir() + QStringLiteral("/never-read.pmt");
  for (const auto &[name, window, tou] :
       {std::tuple{"VQT", FileWindowOf(*vqt), &vqt->Tou}, std::tuple{"SJ", FileWindowOf(*sj), &sj->Tou}}) {
    QFile::remove(never);
    window.Save(never);
    EXPECT_NO_THROW(ImportParameterFile(never, [&](const TParameterReading &Import) { return window.Load(never, Import); })) << name;
    *tou = TouFilledSettings();
    for (const char *key : {"TimeZone1", "OfficialHoliday30", "DayTime3_4", "BalanceTime", "TariffNo.", "DSTEndDay1",
                            "Year3Hiliday7", "YearSettings10", "ActualDate5"}) {
      TTouSettings empty = *tou;
      for (const auto &keys : {TouParameterKeys(), TouHolidayRuleKeys()})
        for (const auto &k : keys)
          if (k.Key == QLatin1String(key)) *std::get<QString *>(k.Field(empty)) = QString();
      const QString writer = TouWriterRefusal(empty);
      ASSERT_FALSE(writer.isEmpty()) << name << " " << key;
      const QString message = ExpectRefused(window, QLatin1String(key), QString());
      EXPECT_TRUE(message.contains(writer)) << name << " " << message.toStdString() << "\n" << writer.toStdString();
    }
  }
}

} // namespace
