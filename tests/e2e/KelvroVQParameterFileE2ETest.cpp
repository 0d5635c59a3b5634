// A VQT's parameter file with its mirror filled from pelora-sim over TCP:
// the settings pages' reads (General, I/O modules, alarm, network module,
// data logs, waveform triggers, time of use and holidays) fill the mirror,
// the file saved from it loads into a fresh window that saves the very same
// file, and saving twice changes nothing.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/vq/frmKelvroVQForm.h"
#include "support/FamilyLogicFixture.h"
#include "support/PageIndexUI.h"
#include "support/SimulatorFixture.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQParameterFileE2ETest {
namespace {

using H = Table;
namespace P = KelvroVQPage;
constexpr uint8_t kVQT = 3;

QByteArray FileBytes(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class KelvroVQParameterFileE2E : public TSimulatorFixture<TFormKelvroVQForm> {
protected:
  // The meter's settings beyond the profile's, word by word as its register tables give them.
  void FillMeter() {
    MeterBank &bank = sim->bank();
    // Time of use: 4 seasons, 8 segments, 3 day schedules, 3 tariffs, weekend
    // Sunday and Saturday (65) on schedule 2, 5 holidays, TOU on, no restore,
    // billing "assigned" on day 1 at 00:00:00.
    bank.write(kVQT, H::HoldingRegisters, 0x7800, {4, 8, 3, 3, 65, 2, 5, 1, 0, 1, 1, 0, 0, 0, 0});
    // Seasons: month, day, day schedule.
    bank.write(kVQT, H::HoldingRegisters, 0x7820, {1, 1, 1, 4, 1, 2, 7, 1, 3, 10, 1, 1});
    // Day schedule 1: hour, minute, tariff per segment.
    bank.write(kVQT, H::HoldingRegisters, 0x7844, {0, 0, 1, 8, 30, 2, 17, 0, 3, 22, 0, 1});
    // Holidays 1 and 16: month, day, day schedule.
    bank.write(kVQT, H::HoldingRegisters, 0x7A90, {1, 1, 3});
    bank.write(kVQT, H::HoldingRegisters, 0x7ABD, {12, 25, 3});
    // Daylight saving: on, format 1, from March 27 02:30 by 60 minutes to October 30 03:00.
    bank.write(kVQT, H::HoldingRegisters, 0x7700, {1, 0, 3, 27, 2, 30, 60, 10, 30, 3, 0, 60});
    // Ten-year holidays on, 2026 to 2035; the first table 2026 with two holidays.
    bank.write(kVQT, H::HoldingRegisters, 0x7AEA, {1, 2026, 2035});
    QList<quint16> year(92, 0);
    year[0] = 1, year[1] = 1, year[2] = 3, year[3] = 5, year[4] = 1, year[5] = 2, year[90] = 2026, year[91] = 2;
    bank.write(kVQT, H::HoldingRegisters, 0x7B00, year);
    // Waveform triggers: DI111 any change, DI112 OFF to ON; DI211 ON to OFF;
    // DI314 any change; rated 230 V; sag at 80 % for 10 half cycles; swell
    // off at 120 %; rated current 1.5 A (in mA); over-current on at 150 %.
    bank.write(kVQT, H::HoldingRegisters, 0x8001, {0x0007, 0x0002, 0x00C0, 230, 1, 80, 10, 0, 120, 0, 1500, 1, 150});
    // Network module: fixed address 192.168.1.20/255.255.255.0 via
    // 192.168.1.1, DNS 10.0.0.1 and 8.8.8.8, Modbus port 502, web port 80.
    bank.write(kVQT, H::HoldingRegisters, 0x0102,
               {0, 0xC0A8, 0x0114, 0xFFFF, 0xFF00, 0xC0A8, 0x0101, 0x0A00, 0x0001, 0x0808, 0x0808, 502, 80});
    // Second page: description; Chinese, password; sender and a recipient;
    // subject, server, SMTP user and password, every 60 minutes, energy and alarm events.
    bank.write(kVQT, H::HoldingRegisters, 0x0200, Text("Incomer north", 15));
    bank.write(kVQT, H::HoldingRegisters, 0x020F, QList<quint16>{1} + Text("4711", 6));
    bank.write(kVQT, H::HoldingRegisters, 0x0216, Text("meter@plant", 15) + Text("ops@plant", 20));
    bank.write(kVQT, H::HoldingRegisters, 0x0261,
               Text("Daily", 15) + Text("smtp.plant", 20) + Text("meter", 20) + Text("pw", 6) +
                   QList<quint16>{60, 0x0102});
    // Data log 1: 3 registers in 5 sectors every 15 minutes, Va, Vb and Vc,
    // timer on from 2026-12-15 09:30:00 to 2026-12-31 23:59:58; log 2: 2
    // registers in 3 sectors every 30 minutes, timer off.
    bank.write(kVQT, H::HoldingRegisters, 0x1100, {0x0305, 15, 0x4000, 0x4002, 0x4004});
    bank.write(kVQT, H::HoldingRegisters, 0x11B2, {1, 0x1A0C, 0x0F09, 0x1E00, 0x1A0C, 0x1F17, 0x3B3A, 0});
    bank.write(kVQT, H::HoldingRegisters, 0x11C0, {0x0203, 30, 0x4000, 0x4002});
  }

  // Text in the meter's form: two characters a word, zeros after.
  static QList<quint16> Text(const QByteArray &Characters, int Words) {
    QList<quint16> words(Words, 0);
    for (int i = 0; i < Characters.size(); ++i)
      words[i / 2] |= quint16(uint8_t(Characters[i]) << (i % 2 == 0 ? 8 : 0));
    return words;
  }

  TFormKelvroVQForm &Window() { return *windows.front(); }

  // Opens Page and waits until every read it queued has been answered and decoded.
  bool Read(int Page) {
    PageIndexUI(Window())->ShowPage(Page);
    Window().QueuePageReads();
    return WaitForQueueHandled(Window(), QStringLiteral("01,03,F0,00,00,06"));
  }
};

TEST_F(KelvroVQParameterFileE2E, AFileSavedFromTheMeterLoadsIntoAFreshWindowUnchanged) {
  ASSERT_TRUE(StartSimulator(Profiles({{kVQT, "kelvro-vqt"}}), TSimLine::Tcp));
  FillMeter();
  TFormKelvroVQForm &w = Attach(kVQT, "Incomer", nullptr, int(vqVQT), PageIndexUIClass());
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return !w.Block(TKelvroVQBlock::General).isEmpty(); }));
  for (const int page : {P::GeneralSettings, P::IOModules1Settings, P::AlarmSettings, P::NetModuleSettings,
                         P::NetModuleSettings2, P::DataLog1Settings, P::DataLog2Settings, P::DataLog3Settings,
                         P::WaveSettings, P::TOUSettings, P::TOUHolidaySettings})
    ASSERT_TRUE(Read(page)) << page;
  StopPolling();

  // What the meter holds is in the mirror.
  EXPECT_EQ(w.General.Address, "3");
  EXPECT_EQ(w.General.Parity2, 1);
  EXPECT_EQ(w.General.Baudrate2, "19200");
  EXPECT_EQ(w.Modules.M11.ROMomentaryOnTime, "500");
  EXPECT_TRUE(w.Alarm.AlarmEnabled);
  EXPECT_EQ(w.Tou.YearTimeZoneNo, "4");
  EXPECT_EQ(w.Tou.TimeZone[1], "04-01 02");
  EXPECT_TRUE(w.Tou.DSTEnable);
  EXPECT_EQ(w.Tou.YearHolidays[0].YearSettings, "2026");
  EXPECT_EQ(w.Waveform.DIWave[0], 3);
  EXPECT_EQ(w.Waveform.RatedIWave, "1.5");
  EXPECT_EQ(w.NetModule.MNet_IPAddr, "192.168.  1. 20");
  EXPECT_EQ(w.NetModule.MNet_DNS1, " 10.  0.  0.  1");
  EXPECT_EQ(w.NetModule2.MNet2_MailServer, "smtp.plant");
  EXPECT_EQ(w.NetModule2.MNet2_MailInterval, "60");
  EXPECT_EQ(w.DataLogs[0].Registers, "3");
  EXPECT_EQ(w.DataLogs[0].StartDate, QDate(2026, 12, 15));
  EXPECT_EQ(w.DataLogs[0].EndTime, "23:59:58");
  EXPECT_FALSE(w.DataLogs[0].DataLogSet.isEmpty());
  EXPECT_EQ(w.DataLogs[1].TrackBar, 8);

  const QString saved = TestDir() + QStringLiteral("/saved.pmt");
  w.SaveParameterFile(saved, false);
  const QByteArray file = FileBytes(saved);
  w.SaveParameterFile(saved, false);
  EXPECT_EQ(FileBytes(saved), file) << "saving twice";

  auto fresh = NewFamilyWindow<TFormKelvroVQForm>(vqVQT);
  ASSERT_TRUE(fresh->LoadParameterFile(saved));
  EXPECT_EQ(fresh->General.Address, "3");
  EXPECT_EQ(fresh->Tou.TimeZone[1], "04-01 02");
  EXPECT_EQ(fresh->Tou.YearHolidays[0].Hiliday[1], w.Tou.YearHolidays[0].Hiliday[1]);
  EXPECT_EQ(fresh->Waveform.DIWave[13], w.Waveform.DIWave[13]);
  EXPECT_EQ(fresh->NetModule.MNet_IPAddr, w.NetModule.MNet_IPAddr);
  EXPECT_EQ(fresh->NetModule.MNet_DNS1, " 10.  0.  0.  1") << "padded back";
  EXPECT_EQ(fresh->NetModule2.MNet2_SMTPUserPassword, "pw");
  EXPECT_EQ(fresh->DataLogs[0].StartDate, w.DataLogs[0].StartDate);
  EXPECT_EQ(fresh->DataLogs[0].DataLogSet, w.DataLogs[0].DataLogSet);
  EXPECT_EQ(fresh->DataLogs[1].TrackBar, 8);
  // Every key written from the fresh window's fields gives the same file.
  const QString again = TestDir() + QStringLiteral("/again.pmt");
  fresh->SaveParameterFile(again, false);
  EXPECT_EQ(FileBytes(again), file);
}

} // namespace
} // namespace KelvroVQParameterFileE2ETest
