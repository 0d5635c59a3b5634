// The address a write request carries at a meter's address register, the
// address a window moves to once the meter acknowledges that write, and the
// device window's own step that moves it at the register its type declares.
#include "PortFixture.h"
#include "framework/AddressAdoption.h"
#include "framework/DeviceType.h"
#include "support/RequestQueueAccess.h"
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

// A type whose meters keep their address in word 1 of the block at 0x0200.
const TDeviceTypeRow kDeclaringRow{.Name = QStringLiteral("Declaring"), .AddressRegister = TAddressRegister{0x0200, 1}};
const TDeviceTypeRow kSilentRow{.Name = QStringLiteral("No address register")};
const QString kAddressAdoptionMarker = QStringLiteral("01,03,0A,0A,00,01");
const char kAddressWrite[] = "01,10,02,00,00,02,04,01,41,00,09";

struct StepCase {
  const char *Name;
  const TDeviceTypeRow *Row;
  const char *Write;
  int ExceptionCode;
  uint8_t Address; // the window's address afterwards
  bool Held;       // the next exchange waits for the meter
};

const StepCase kStepCases[] = {
    {"AddressWritten", &kDeclaringRow, kAddressWrite, 0, 9, true},
    // The meter applies the whole block (a password, a baud rate) before it answers again.
    {"BlockWrittenWithoutTheAddress", &kDeclaringRow, "01,10,02,00,00,01,02,01,41", 0, 1, true},
    {"WriteElsewhere", &kDeclaringRow, "01,10,03,00,00,02,04,01,41,00,09", 0, 1, false},
    {"AddressWriteRefused", &kDeclaringRow, kAddressWrite, 2, 1, false},
    {"TypeWithoutAnAddressRegister", &kSilentRow, kAddressWrite, 0, 1, false},
};

class AddressStep : public PortFixture, public testing::WithParamInterface<StepCase> {};

TEST_P(AddressStep, WindowFollowsAnAcknowledgedWriteAtItsTypesAddressRegister) {
  const StepCase &c = GetParam();
  const std::unique_ptr<TFormDeviceLogic> bare = TRequestQueueAccess::BareWindow();
  TFormDeviceLogic &window = *bare;
  window.SetDeviceType(*c.Row);
  window.DevAddr = 1;
  window.DevMemo = QStringLiteral("W");
  port->AddDevice(&window);
  window.SetCaption(window.BuildCaption(QString()));
  QueueRequests(window, QStringList() << QString::fromLatin1(c.Write) << kAddressAdoptionMarker);
  exceptionCode = c.ExceptionCode;

  ASSERT_TRUE(port->StartPolling());
  ASSERT_EQ(texts.last(), QString::fromLatin1(c.Write));
  Evaluate();
  const qint64 answeredAt = evaluatedAt;
  NextQuery();
  EXPECT_EQ(window.DevAddr, c.Address);
  EXPECT_EQ(texts.last(), SubstituteAddress(kAddressAdoptionMarker, c.Address)) << "the next request goes to the window's address";
  EXPECT_EQ(queriedAt - answeredAt, (c.Held ? TFormDeviceLogic::kAddressChangeHoldMs : 0) + kFrameGapMs);
  Turn();
  EXPECT_EQ(window.Caption(), QStringLiteral("W (COM4,%1)").arg(c.Address));
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressStep, testing::ValuesIn(kStepCases),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
