// An -X alarm setpoint goes back to the meter as the word it read while its
// item and text are as read: the text has fewer digits than the register,
// so parsing it again can give another word. A setpoint the user changed,
// or one of another item, is parsed from its text.
#include "families/x/KelVroXScaling.h"
#include "families/x/KelVroXSettings.h"
#include "framework/SettingsTable.h"

#include <gtest/gtest.h>

namespace KelVroXAlarmSetpointTest {
namespace {

constexpr int kRule = 3;

// A record whose rule kRule was read from the words Items and Word at PT 40, CT 20.
TKelVroXSettingsRecord ReadRule(int Items, uint16_t Word) {
  TKelVroXSettingsRecord record;
  record.PtRatio = 40;
  record.CtRatio = 20;
  QVector<uint16_t> block(80, 0);
  block[5 * kRule] = uint16_t(Items);
  block[5 * kRule + 1] = 1;
  block[5 * kRule + 2] = Word;
  WordsToSettings(KelVroXTable<XAlarmRules>(), block, record);
  HoldAlarmSetpoints(block, record);
  return record;
}

uint16_t SentSetpoint(const TKelVroXSettingsRecord &Record) {
  return SettingsToWords(KelVroXTable<XAlarmRules>(), Record, Record.Ratios()).at(5 * kRule + 2);
}

TEST(KelVroXAlarmSetpoint, AWordWhoseTextParsesToAnotherGoesBackAsRead) {
  // The words of a few scaled items whose shown text parses to another word.
  int found = 0;
  for (const int item : {1, 9, 17, 21, 25, 242}) {
    for (uint32_t word = 1; word <= 0xFFFF && found < 12; word += 97) {
      const TKelVroXSettingsRecord record = ReadRule(item, uint16_t(word));
      const QString text = record.AlarmRules[kRule].TargetValue;
      uint16_t parsed = 0;
      try {
        parsed = KelVroX::ParseAlarmItem(item, text, record.Ratios());
      } catch (const std::exception &) {
        parsed = uint16_t(word + 1);
      }
      if (parsed == word) continue;
      ++found;
      EXPECT_EQ(SentSetpoint(record), word) << "item " << item << " text " << text.toStdString();
    }
  }
  EXPECT_GT(found, 0) << "no word of these items loses digits in its text";
}

TEST(KelVroXAlarmSetpoint, AChangedTextOrItemIsParsed) {
  TKelVroXSettingsRecord record = ReadRule(17, 40001);
  record.AlarmRules[kRule].TargetValue = "-12.500";
  EXPECT_EQ(SentSetpoint(record), KelVroX::ParseAlarmItem(17, "-12.500", record.Ratios()));
  TKelVroXSettingsRecord other = ReadRule(17, 40001);
  other.AlarmRules[kRule].Items = 14;
  EXPECT_EQ(SentSetpoint(other), KelVroX::ParseAlarmItem(14, other.AlarmRules[kRule].TargetValue, other.Ratios()));
}

} // namespace
} // namespace KelVroXAlarmSetpointTest
