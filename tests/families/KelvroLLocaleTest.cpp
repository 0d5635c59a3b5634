// Negative values of the -L family under system locales whose own minus sign
// is not "-" (sv_SE: U+2212; ar_EG and fa_IR: a direction mark and a minus)
// or whose decimal separator is not ".": the shown text, a setpoint text and
// the logged text all read back with TextToFloat to the same number.
#include "families/small/kelvrol/KelvroLScaling.h"
#include "logging/LogText.h"
#include "shell/glbMain.h"

#include <QLocale>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using KelvroLLocaleK = TQuantityKind;

class KelvroLNegativeTexts : public testing::TestWithParam<const char *> {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
  void TearDown() override { QLocale::setDefault(previous_); }

  // Only ASCII digits, "-" and the locale's decimal separator.
  static bool PlainNumber(const QString &Text) {
    const QString point = QLocale().decimalPoint();
    QString rest = Text;
    rest.remove(point);
    return std::all_of(rest.begin(), rest.end(), [](QChar c) { return (c >= '0' && c <= '9') || c == '-'; });
  }

private:
  QLocale previous_;
};

TEST_P(KelvroLNegativeTexts, ShownTextsReadBackToTheSameNumber) {
  struct Case {
    KelvroLLocaleK Kind;
    uint16_t Raw;
    TKelvroLRatios Ratios;
    double Value;
  };
  const Case cases[] = {
      {KelvroLLocaleK::ActivePower, 0xFF38, {1, 1}, -0.2},      {KelvroLLocaleK::ActivePower, 0x8000, {1, 1}, -32.77},
      {KelvroLLocaleK::ActivePower, 0xFF38, {100, 40}, -800},   {KelvroLLocaleK::ReactivePower, 0xFFFF, {1, 1}, -0.001},
      {KelvroLLocaleK::ReactivePower, 0xD8F0, {10, 10}, -1000}, {KelvroLLocaleK::PowerFactor, 0xFC18, {1, 1}, -1},
      {KelvroLLocaleK::PowerFactor, 0xFE0C, {1, 1}, -0.5},      {KelvroLLocaleK::PowerFactor, 0xFFFF, {1, 1}, -0.001},
  };
  for (const Case &c : cases) {
    const QString text = QuantityText(c.Kind, c.Raw, c.Ratios, TQuantityUnit::None);
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(PlainNumber(text));
    EXPECT_EQ(TextToFloat(text), c.Value);
    EXPECT_EQ(TextToFloat(QuantityText(c.Kind, c.Raw, c.Ratios)), c.Value) << "with its unit";
    // The log holds the shown value parsed back.
    const QString logged = LogNumberText(TextToFloat(text));
    EXPECT_TRUE(PlainNumber(logged)) << logged.toStdString();
    EXPECT_EQ(TextToFloat(logged), c.Value);
  }
}

TEST_P(KelvroLNegativeTexts, PowerAndPowerFactorSetpointsReadBackToTheirRegister) {
  // Items 14 (Watt Total), 18 (VAR Total) and 20 to 23 (power factors).
  struct Case {
    int Item;
    uint16_t Raw;
    double Value;
  };
  const Case cases[] = {{14, 0xFF38, -0.2}, {18, 0xD8F0, -10}, {20, 0xFE0C, -0.5},
                        {21, 0xFC18, -1},   {22, 0xFF9C, -0.1},   {23, 0xFFFF, -0.001}};
  for (const Case &c : cases) {
    const QString text = AlarmItemToText(c.Item, c.Raw, {1, 1});
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(PlainNumber(text));
    EXPECT_EQ(TextToFloat(text), c.Value);
    EXPECT_EQ(ParseAlarmItem(c.Item, text, {1, 1}), c.Raw);
  }
  // What a user types in the locale's own form is read too.
  const QString typed = QStringLiteral("-0") + QLocale().decimalPoint() + QStringLiteral("5");
  EXPECT_EQ(ParseAlarmItem(20, typed, {1, 1}), 0xFE0C);
}

INSTANTIATE_TEST_SUITE_P(Locales, KelvroLNegativeTexts, testing::Values("C", "de_DE", "sv_SE", "ar_EG", "fa_IR"),
                         [](const testing::TestParamInfo<const char *> &Info) { return std::string(Info.param); });

} // namespace
