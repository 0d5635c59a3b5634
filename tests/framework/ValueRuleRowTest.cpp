// A settings row converted by a value rule of its own value alone: the
// words the writer sends and the value a reply gives, a refusal naming the
// row (and, placed for a record, the record), and an imported text checked
// by converting it as the writer will. Expected words are written out by hand.
#include "framework/ValueRuleRow.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

namespace ValueRuleRowTest {
namespace {

// "high.low", two bytes of the first of Words words (the rest zero).
QVector<uint16_t> PairWords(const QString &Text, int Words, const QString &Caption) {
  const QStringList parts = Text.split(QLatin1Char('.'));
  if (parts.size() != 2) throw EConvertError(QStringLiteral("'%1' is no pair").arg(Text));
  QVector<uint16_t> words(Words, 0);
  words[0] = uint16_t(SettingInteger(Caption, parts[0], 0, 255) << 8 | SettingInteger(Caption, parts[1], 0, 255));
  return words;
}
QString PairText(const QVector<uint16_t> &Words) {
  return QStringLiteral("%1.%2").arg(Words[0] >> 8).arg(Words[0] & 0xFF);
}

struct TPort {
  int Mode = 0;
  QString Pair;
};
struct TPorts {
  TPort A;
  TPort B;
};
using SPort = TSettingRow<TPort>;

const TSettingsTable<TPort> kPortTable{
    3,
    {SPort::Code(0, "Mode", &TPort::Mode, "Port %1 Mode", {0, 3}),
     ValueRuleRow<TPort>(1, "Pair", &TPort::Pair, "Port %1 Pair", 2, PairWords, PairText)}};

QString Refusal(const std::function<void()> &Convert) {
  try {
    Convert();
  } catch (const ERangeError &e) {
    return e.Message();
  } catch (const EConvertError &e) {
    return e.Message();
  }
  return {};
}

TEST(ValueRuleRow, WritesAndReadsItsWordsByTheRule) {
  TPort port{2, QStringLiteral("10.255")};
  EXPECT_EQ(SettingsToWords(kPortTable, port), (QVector<uint16_t>{2, 0x0AFF, 0}));

  TPort read;
  WordsToSettings(kPortTable, {1, 0xC0A8, 0}, read);
  EXPECT_EQ(read.Mode, 1);
  EXPECT_EQ(read.Pair, QStringLiteral("192.168"));
}

TEST(ValueRuleRow, ARefusalNamesTheRowAndThePlacedRecord) {
  TPort port{0, QStringLiteral("1.256")};
  EXPECT_TRUE(Refusal([&] { SettingsToWords(kPortTable, port); }).contains(QStringLiteral("Port %1 Pair")));

  const TSettingsTable<TPorts> ports{
      6, JoinRows<TPorts>({PlacedRows(kPortTable.Rows, &TPorts::A, {0, "A_", "A"}),
                           PlacedRows(kPortTable.Rows, &TPorts::B, {3, "B_", "B"})})};
  TPorts both{{0, QStringLiteral("1.2")}, {3, QStringLiteral("300.1")}};
  const QString refusal = Refusal([&] { SettingsToWords(ports, both); });
  EXPECT_TRUE(refusal.contains(QStringLiteral("Port B Pair"))) << refusal.toStdString();

  both.B.Pair = QStringLiteral("3.4");
  EXPECT_EQ(SettingsToWords(ports, both), (QVector<uint16_t>{0, 0x0102, 0, 3, 0x0304, 0}));
}

TEST(ValueRuleRow, AnImportedTextIsCheckedByTheRule) {
  const TParameterKeys<TPort> keys = SettingParameterKeys(kPortTable);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].Key, QStringLiteral("Pair"));
  EXPECT_TRUE(keys[1].Check(QStringLiteral("7.8")).isEmpty());
  EXPECT_TRUE(keys[1].Check(QString()).isEmpty()); // a page never read exports it empty
  EXPECT_FALSE(keys[1].Check(QStringLiteral("7")).isEmpty());
  EXPECT_FALSE(keys[1].Check(QStringLiteral("7.800")).isEmpty());
}

} // namespace
} // namespace ValueRuleRowTest
