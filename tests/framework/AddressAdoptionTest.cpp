// The address a write request carries at a meter's address register, the
// address a window moves to once the meter acknowledges that write.
#include "framework/AddressAdoption.h"
#include "support/TestFamily.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char *Request;
  uint16_t Register;
  std::optional<uint8_t> Address;
};

const Case kCases[] = {
    // The -L settings block: password, then the address at 0x0101.
    {"01,10,01,00,00,0D,1A,00,00,00,09,25,80,00,00,00,00,00,01,86,A0,0F,A0,00,"
     "C8,00,05,00,00,00,00,00,0F",
     0x0101, 9},
    {"05,10,01,01,00,01,02,00,F7", 0x0101, 247},
    {"01,10,01,00,00,02,04,00,00,00,01", 0x0101, 1},
    {"01,06,02,00,00,11", 0x0200, 17},
    // Writes that carry no address.
    {"01,10,01,00,00,01,02,01,41", 0x0101, std::nullopt}, // the password alone
    {"01,10,01,02,00,02,04,25,80,00,00", 0x0101, std::nullopt},
    {"01,06,02,01,00,11", 0x0200, std::nullopt},
    {"01,03,01,00,00,0D", 0x0101, std::nullopt},
    // Words that are no device address, or missing.
    {"01,10,01,01,00,01,02,00,00", 0x0101, std::nullopt},
    {"01,10,01,01,00,01,02,00,F8", 0x0101, std::nullopt},
    {"01,10,01,01,00,01,02,01,05", 0x0101, std::nullopt},
    {"01,10,01,00,00,02,04,00,00", 0x0101, std::nullopt},
    {"01,10,01,01,00,01,02,00,ZZ", 0x0101, std::nullopt},
    {"", 0x0101, std::nullopt},
};

TEST(AddressAdoption, AddressCarriedByAWriteAtTheAddressRegister) {
  for (const Case &c : kCases)
    EXPECT_EQ(WrittenAddress(QString::fromLatin1(c.Request), c.Register), c.Address) << c.Request;
}

TEST(AddressAdoption, WindowMovesOnlyWithAWriteThatCarriedAnAddress) {
  TTestFamilyForm window(3);
  window.CaptionRefreshPending = false;
  EXPECT_FALSE(AdoptWrittenAddress(window, "03,10,02,00,00,01,02,01,41", 0x0201));
  EXPECT_EQ(window.DevAddr, 3);
  EXPECT_FALSE(window.CaptionRefreshPending);
  EXPECT_TRUE(AdoptWrittenAddress(window, "03,10,02,00,00,02,04,01,41,00,09", 0x0201));
  EXPECT_EQ(window.DevAddr, 9);
  EXPECT_TRUE(window.CaptionRefreshPending);
}

} // namespace
