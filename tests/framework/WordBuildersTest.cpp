// The word builders and readers the families' writers and decoders share:
// write heads for every write function, IEEE singles and signed 32-bit
// values in two words (both directions), and text held in low bytes. The
// expected words are written out by hand from the IEEE 754 and two's
// complement layouts, never computed with the code under test.
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "shell/glbMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(WordBuilders, WriteHeadsOfEveryWriteFunction) {
  struct Case {
    uint8_t function;
    uint16_t start, count;
    const char *head;
  };
  // Each head is the device 01, the function, the start, the register count and the byte count,
  // the last being twice the register count: 13 registers give 1A (26) and 123 give F6 (246).
  const Case cases[] = {
      {kWriteMultipleRegisters, 0x0100, 13, "01,10,01,00,00,0D,1A"},
      {kWriteMultipleRegisters, 0x0300, 2, "01,10,03,00,00,02,04"},
      {kWriteRegisters6A, 0xF700, 100, "01,6A,F7,00,00,64,C8"},
      {kWriteRegisters6A, 0xF764, 50, "01,6A,F7,64,00,32,64"},
      {kWriteRegistersB0, 0x0200, 15, "01,B0,02,00,00,0F,1E"},
      {kWriteRegistersB0, 0x0216, 75, "01,B0,02,16,00,4B,96"},
      {kWriteMultipleRegisters, 0xFFFF, 1, "01,10,FF,FF,00,01,02"},
      {kWriteMultipleRegisters, 0x1000, 123, "01,10,10,00,00,7B,F6"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.head);
    EXPECT_EQ(WriteRegistersHead(c.function, c.start, c.count), c.head);
    // The overload without a function argument stands for function 10, so it is compared only in
    // those rows.
    if (c.function == kWriteMultipleRegisters) {
      EXPECT_EQ(WriteRegistersHead(c.start, c.count), c.head);
    }
  }
}

TEST(WordBuilders, WriteHeadRefusesOtherFunctionsAndCountsItsByteCannotHold) {
  // The rows with a wrong function ask for 1 register, a valid count, so that only the function
  // can be the reason for the refusal.
  const std::tuple<uint8_t, uint16_t, const char *> refused[] = {
      {kWriteMultipleRegisters, 0, "A write carries 1 to 123 registers, not 0."},
      {kWriteMultipleRegisters, 124, "A write carries 1 to 123 registers, not 124."},
      {kWriteRegisters6A, 128, "A write carries 1 to 123 registers, not 128."}, // byte count 256 would wrap to 00
      {0x06, 1, "Function 06 is not a register write."},
      {kReadHoldingRegisters.Code(), 1, "Function 03 is not a register write."},
  };
  for (const auto &[function, count, message] : refused) {
    SCOPED_TRACE(message);
    try {
      WriteRegistersHead(function, 0x0100, count);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << "not refused";
    } catch (const ERangeError &e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
  EXPECT_THROW(WriteRegistersHead(0x0100, 124), ERangeError) << "the function-10 head is checked as well";
}

// A value with the two halves of its single: high holds the sign, the 8 exponent bits and the top
// 7 fraction bits, low the other 16 fraction bits. For example, 1.5 is 3FC00000, split into 3FC0
// and 0000.
struct SingleCase {
  double value;
  uint16_t high, low;
};

TEST(WordBuilders, SinglesToWordsAndBack) {
  const float smallestSubnormal = std::numeric_limits<float>::denorm_min();
  // As a worked row, 230.5 is 1.80078125 times 2 to the 7th, so the exponent field is 127 + 7 =
  // 134 (86 hex). With the sign bit set, -230.5 becomes C366 8000.
  const SingleCase cases[] = {
      {1.5, 0x3FC0, 0x0000},
      {-1.5, 0xBFC0, 0x0000},
      {0.0, 0x0000, 0x0000},
      {-0.0, 0x8000, 0x0000},
      {1.0, 0x3F80, 0x0000},
      {-2.0, 0xC000, 0x0000},
      {0.1, 0x3DCC, 0xCCCD}, // rounded to the nearest single
      {123.456, 0x42F6, 0xE979},
      {-230.5, 0xC366, 0x8000},
      {std::numeric_limits<float>::max(), 0x7F7F, 0xFFFF},
      {-double(std::numeric_limits<float>::max()), 0xFF7F, 0xFFFF},
      {std::numeric_limits<float>::min(), 0x0080, 0x0000}, // smallest normal
      {smallestSubnormal, 0x0000, 0x0001},
      {-double(smallestSubnormal), 0x8000, 0x0001},
      {double(smallestSubnormal) * 0x7FFFFF, 0x007F, 0xFFFF}, // largest subnormal
  };
  for (const SingleCase &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SingleWords("Hight Limit", c.value), (TWordPair{c.high, c.low}));
    EXPECT_EQ(SingleWords("Hight Limit", c.value, TWordOrder::LowFirst), (TWordPair{c.low, c.high}));
    // The 0xAAAA in front is filler: a reader that ignored its index would take it as the high
    // word and return another value.
    const float back = SingleAt({0xAAAA, c.high, c.low}, 1);
    // Compared with the value rounded to a single, because 0.1 and 123.456 come back as the
    // nearest single and not as the original double.
    EXPECT_EQ(back, static_cast<float>(c.value));
    // Equality cannot tell -0.0 from 0.0, so the sign is checked separately.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
    EXPECT_EQ(SingleAt({c.low, c.high}, 0, TWordOrder::LowFirst), static_cast<float>(c.value));
  }
}

TEST(WordBuilders, SinglesRefuseWhatASingleCannotHold) {
  // NaN compares false with both bounds, so a plain "below or above" test would let it through.
  // 3.5e38 is an ordinary double just past the largest single, about 3.4028e38.
  const double refused[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 3.5e38, -1e39, 1e300};
  for (const double value : refused) {
    SCOPED_TRACE(value);
    try {
      SingleWords("Hight Limit", value);
      ADD_FAILURE() << "not refused";
    } catch (const ERangeError &e) {
      EXPECT_EQ(e.Message(), "Hight Limit must be from -3.4028235E38 to 3.4028235E38.");
    }
  }
}

// Reading has no range check, unlike writing: what the device sent is returned as it is. An
// exponent of all ones means infinity with a zero fraction and NaN with any other.
TEST(WordBuilders, SinglesReadAsSentIncludingNaNAndInfinity) {
  EXPECT_TRUE(std::isnan(SingleAt({0x7FC0, 0x0000}, 0)));
  EXPECT_TRUE(std::isnan(SingleAt({0xFFFF, 0xFFFF}, 0)));
  EXPECT_EQ(SingleAt({0x7F80, 0x0000}, 0), std::numeric_limits<float>::infinity());
  EXPECT_EQ(SingleAt({0xFF80, 0x0000}, 0), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(SingleAt({0x4366, 0x8000}, 0), 230.5f);
}

TEST(WordBuilders, SignedThirtyTwoBitsRead) {
  // The high word carries the sign: -100 is FFFFFF9C, so its words are FFFF and FF9C. The values
  // around 65536 show that both words count, and the last two are the limits of the type.
  const std::tuple<qint64, uint16_t, uint16_t> cases[] = {
      {0, 0x0000, 0x0000},           {1, 0x0000, 0x0001},          {-1, 0xFFFF, 0xFFFF},
      {-100, 0xFFFF, 0xFF9C},        {12346, 0x0000, 0x303A},      {65536, 0x0001, 0x0000},
      {-65536, 0xFFFF, 0x0000},      {2147483647, 0x7FFF, 0xFFFF}, {-2147483648LL, 0x8000, 0x0000},
  };
  for (const auto &[value, high, low] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Int32At({high, low}, 0), value);
    EXPECT_EQ(Int32At({0, low, high}, 1, TWordOrder::LowFirst), value);
    EXPECT_EQ(DWordAt({high, low}, 0), uint32_t(high) << 16 | low) << "the unsigned reading is unchanged";
  }
}

TEST(WordBuilders, TextHeldInTheLowByteOfEachWord) {
  // "1.00AA01" as a classic meter sends its identity, with noise in the high bytes.
  const QVector<uint16_t> identity{0x0031, 0x002E, 0xFF30, 0x0030, 0x0041, 0x1241, 0x0030, 0x0031, 0x00FA};
  // Only the low byte of each word is a character: 0xFF30 gives "0" and 0x1241 gives "A".
  EXPECT_EQ(LowByteCharacters(identity, 0, 8), "1.00AA01");
  EXPECT_EQ(LowByteCharacters(identity, 4, 2), "AA");
  // Five characters are asked for from index 7, but the block has nine words, so only indexes 7
  // and 8 are read. Starting at 9, just past the end, gives an empty text and not an error.
  EXPECT_EQ(LowByteCharacters(identity, 7, 5), QStringLiteral("1\u00FA")) << "words past the block are left out";
  EXPECT_EQ(LowByteCharacters(identity, 9, 1), "");
  // The zero word still yields a character, which PrintableText then removes, joining A and B.
  EXPECT_EQ(PrintableText(LowByteCharacters({0x0041, 0x0000, 0x0042}, 0, 3)), "AB");
}

} // namespace

namespace {

TEST(WordBuilders, CoilWritesSwitchOneCoil) {
  struct Case {
    uint16_t coil;
    bool on;
    const char *text;
  };
  // A coil write carries no count. Its last two bytes are the state, FF,00 for on and 00,00 for
  // off, and coil 0x1234 is split with the high byte first.
  const Case cases[] = {
      {0, true, "01,05,00,00,FF,00"},
      {1, false, "01,05,00,01,00,00"},
      {0x1234, true, "01,05,12,34,FF,00"},
  };
  for (const Case &c : cases) EXPECT_EQ(WriteCoilText(c.coil, c.on), QString::fromLatin1(c.text)) << c.text;
}

} // namespace
