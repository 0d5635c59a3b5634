// The -X declaration's reads of a logging cycle, as request texts.
#include "families/x/KelVroXFamily.h"
#include "families/x/KelVroXRegisters.h"
#include "support/KelVroXReadText.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The request texts of a cycle's reads, as the logging queue takes them.
QStringList LoggingTexts(std::initializer_list<int> Chosen) {
  TLogItems items{};
  // The list becomes flags, so its order and repeats are lost; the order of the texts comes from
  // LoggingReads alone.
  for (const int item : Chosen) items[size_t(item)] = true;
  QStringList texts;
  for (const TKelVroXBlock block : KelVroXFamily().LoggingReads(items, kmKelvroHZ - 1)) texts << KelVroXReadText(block, kmKelvroHZ);
  return texts;
}

// The last four bytes of a text are start register and word count, which shows that blocks abut:
// 404A plus 0066 words gives 40B0, the next start.
TEST(KelVroXLoggingReads, EachGroupReadsItsBlocksInTheOrderOfWork) {
  EXPECT_EQ(LoggingTexts({}), QStringList{});
  EXPECT_EQ(LoggingTexts({liEnergy}), QStringList{"00,03,11,B2,00,12"});
  EXPECT_EQ(LoggingTexts({liSpectrum}), (QStringList{"00,03,40,4A,00,66", "00,03,40,B0,00,63"}));
  EXPECT_EQ(LoggingTexts({liTHD}), (QStringList{"00,03,40,42,00,08", "00,03,40,4A,00,66", "00,03,40,B0,00,63"}));
  EXPECT_EQ(LoggingTexts({liDemand}), (QStringList{"00,03,41,24,00,6C", "00,03,41,90,00,56"}));
  // THD and spectrum share the blocks at 404A and 40B0; with both chosen each block is still read
  // once.
  EXPECT_EQ(LoggingTexts({liRealTime, liDemand, liTHD, liSpectrum, liEnergy}),
            (QStringList{"00,03,40,00,00,42", "00,03,41,24,00,6C", "00,03,41,90,00,56", "00,03,40,42,00,08",
                         "00,03,40,4A,00,66", "00,03,40,B0,00,63", "00,03,11,B2,00,12"}));
}

} // namespace
