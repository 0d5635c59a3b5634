// Meter profiles chosen per slave, and the meters that keep their own address
// in a register: a write there is answered from the old address and moves
// the meter, unless the new address is not one a meter can have or is taken.
#include "LineClient.h"

#include "core/MeterBank.h"
#include "core/MeterProfiles.h"
#include "core/SimulatorConfig.h"

#include <gtest/gtest.h>

namespace {

QByteArray Answer(MeterBank &bank, const QByteArray &request) {
  const Delivery delivery = bank.answer(Framing::Tcp, request, QStringLiteral("test"));
  return delivery.action == Delivery::Action::Send ? delivery.chunks.join() : QByteArray();
}

TEST(MeterProfiles, ConfigGivesEachSlaveItsProfile) {
  MeterBank bank;
  SimulatorConfig config;
  config.slaves = {1};
  config.profiles = {{2, QStringLiteral("kelvro-pj")}, {3, QStringLiteral("kelvro-py")}};
  QString error;
  ASSERT_TRUE(PopulateMeterBank(bank, config, &error)) << error.toStdString();
  EXPECT_EQ(bank.slaves(), (QList<int>{1, 2, 3}));
  EXPECT_EQ(bank.read(2, Table::HoldingRegisters, 0xF000, 2), (QList<quint16>{0x4643, 0x3130})) << "FC10";
  EXPECT_EQ(bank.read(3, Table::HoldingRegisters, 0xF000, 2), (QList<quint16>{0x4644, 0x3130})) << "FD10";
  EXPECT_EQ(bank.read(3, Table::HoldingRegisters, 0x0101, 1), QList<quint16>{3}) << "its own address";
  EXPECT_EQ(bank.read(2, Table::DiscreteInputs, 0, 4), (QList<quint16>{0, 0, 0, 0})) << "a Kelvro-PJ has no inputs";
  EXPECT_EQ(bank.read(3, Table::DiscreteInputs, 0, 4), (QList<quint16>{1, 0, 1, 0}));

  config.profiles = {{4, QStringLiteral("kelvro-px")}};
  EXPECT_FALSE(PopulateMeterBank(bank, config, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("kelvro-px"))) << error.toStdString();
}

TEST(MeterProfiles, AddressWriteIsAnsweredFromTheOldAddressThenServedAtTheNew) {
  MeterBank bank;
  for (int slave : {2, 5}) {
    bank.addSlave(slave);
    ASSERT_TRUE(ApplyMeterProfile(bank, slave, QStringLiteral("kelvro-py")));
  }
  // Write multiple registers 0x0100, 2 words: password 0, address 9.
  EXPECT_EQ(Answer(bank, Tcp(1, "021001000002040000" "0009")), Tcp(1, "02100100" "0002"));
  EXPECT_FALSE(bank.hasSlave(2));
  ASSERT_TRUE(bank.hasSlave(9));
  EXPECT_EQ(bank.read(9, Table::HoldingRegisters, 0xF000, 1), QList<quint16>{0x4644}) << "the same meter";
  EXPECT_TRUE(Answer(bank, Tcp(2, "020301000001")).isEmpty()) << "nobody at the old address";

  // An address that is taken, or that no meter can have, is stored only.
  for (const char *address : {"0005", "0000", "00F8"}) {
    const QByteArray request = Tcp(3, (QByteArray("09060101") + address).constData());
    EXPECT_EQ(Answer(bank, request), request) << address;
    EXPECT_TRUE(bank.hasSlave(9)) << address;
  }
  EXPECT_EQ(bank.slaves(), (QList<int>{5, 9}));
}

TEST(MeterProfiles, ProfilesWithoutAnAddressRegisterStayWhereTheyAre) {
  MeterBank bank;
  bank.addSlave(1);
  ASSERT_TRUE(ApplyMeterProfile(bank, 1, QStringLiteral("demo")));
  EXPECT_EQ(Answer(bank, Tcp(1, "0106010100" "09")), Tcp(1, "0106010100" "09"));
  EXPECT_EQ(bank.slaves(), QList<int>{1});
  EXPECT_FALSE(ApplyMeterProfile(bank, 7, QStringLiteral("demo"))) << "no slave 7";
}

} // namespace
