// The password row of every family's General section takes digits alone: a
// letter, a sign or a blank inside, which the number conversion would drop
// or read ("12a" as 12), is refused by the writer and by the import check,
// so the meter never gets a password other than the one the user typed.
#include "families/sj/KelvroSJSettings.h"
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvrol/KelvroLSettings.h"
#include "families/small/quvex/Quvex200Settings.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/x/KelVroXSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace PasswordRowsTest {
namespace {

template <class W> void ExpectDigitsOnly(const TSettingsTable<W> &Table, const char *Family) {
  SCOPED_TRACE(Family);
  const auto row = std::find_if(Table.Rows.begin(), Table.Rows.end(),
                                [](const TSettingRow<W> &Row) { return Row.Key == QStringLiteral("Password"); });
  ASSERT_NE(row, Table.Rows.end());
  const TParameterKey<W> key = SettingParameterKey(*row);
  for (const char *taken : {"0042", "42", "9999", " 7 "}) {
    EXPECT_NO_THROW(SettingWords(SettingSpec(*row), QString::fromLatin1(taken))) << taken;
    EXPECT_EQ(key.Check(QString::fromLatin1(taken)), "") << taken;
  }
  for (const char *refused : {"12a", "+12", "1 2", "12.0"}) {
    try {
      SettingWords(SettingSpec(*row), QString::fromLatin1(refused));
      ADD_FAILURE() << refused << " taken";
    } catch (const EConvertError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Password: '%1' is not a valid integer value").arg(QString::fromLatin1(refused)));
    }
    EXPECT_NE(key.Check(QString::fromLatin1(refused)), "") << refused;
  }
}

TEST(PasswordRows, TakeDigitsAlone) {
  ExpectDigitsOnly(KelvroGeneralSettings(), "classic");
  ExpectDigitsOnly(KelvroSJGeneralSettings(), "Kelvro-SJ");
  ExpectDigitsOnly(KelvroSGGeneralSettings(), "Kelvro-SG");
  ExpectDigitsOnly(KelvroLGeneralSettings(), "-L");
  ExpectDigitsOnly(Quvex200GeneralSettings(kmQuvex220), "Quvex 220");
  ExpectDigitsOnly(Quvex200GeneralSettings(kmQuvex240), "Quvex 240");
  ExpectDigitsOnly(KelvroVQGeneralSettings(), "VQ");
  ExpectDigitsOnly(KelVroXGeneralSettings(), "-X");
}

} // namespace
} // namespace PasswordRowsTest
