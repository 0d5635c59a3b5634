// The VQ family's system status and device information texts, and the
// clock write in the layout each model and firmware takes. Blocks are
// written out word by word as the meter's register tables give them.
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQ_MeterInfo.h"
#include "families/vq/frmYQ_SystemStatus.h"
#include "platform/SysUtils.h"
#include "support/FamilyLogicFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using W = TFormKelvroVQForm;
using Page = TFrameYQ_SystemStatus;
using Info = TFrameYQ_MeterInfo;

// A pair fills one word, first character in the high byte. A last character without a partner is
// dropped, as the loop needs i + 1 inside the text; the callers here pass even lengths.
QVector<uint16_t> Text(const QByteArray &Characters) {
  QVector<uint16_t> words;
  for (int i = 0; i + 1 < Characters.size(); i += 2)
    words << uint16_t(uint8_t(Characters[i]) << 8 | uint8_t(Characters[i + 1]));
  return words;
}

TEST(KelvroVQSystemStatus, TheClockTakesItsWeekdayFromTheSevenWordForm) {
  const QString stamp = FormatDeviceDateTime(2024, 3, 5, 14, 7, 9);
  const QString weekdays[] = {", SUN", ", MON", ", TUE", ", WED", ", THU", ", FRI", ", SAT"};
  // The leading word alone chooses the suffix: one and the same stamp, 5 March 2024, takes seven
  // weekday names in turn, so the name is not worked out from the date. Word 2 gives TUE.
  for (uint16_t day = 0; day < 7; ++day)
    EXPECT_EQ(Page::ClockText({day, 2024, 3, 5, 14, 7, 9}), stamp + weekdays[day]) << day;
  EXPECT_EQ(Page::ClockText({7, 2024, 3, 5, 14, 7, 9}), stamp) << "no weekday beyond Saturday";
  EXPECT_EQ(Page::ClockText({2024, 3, 5, 14, 7, 9}), stamp) << "the 6-word form has none";
  EXPECT_EQ(Page::ClockText({}), "");
}

TEST(KelvroVQSystemStatus, RunTimeAndTemperatureComeFromTheStatusBlock) {
  QVector<uint16_t> status(10, 0);
  // 0x0001E240 = 123456 hundredths of an hour; 0xFFC9 = -55 tenths of a degree.
  status[6] = 0x0001, status[7] = 0xE240, status[9] = 0xFFC9;
  // The run time is in words 6 and 7 with the high word first. Word 9 is signed, so 0xFFC9 = 65481
  // stands for 65481 - 65536 = -55 and shows as -5.5.
  EXPECT_EQ(Page::RunTimeText(status), "1234.56 Hours");
  EXPECT_EQ(Page::TemperatureText(status), "-5.5 " + CelsiusText());
  status[6] = 0, status[7] = 5, status[9] = 245;
  EXPECT_EQ(Page::RunTimeText(status), "0.05 Hours");
  EXPECT_EQ(Page::TemperatureText(status), "24.5 " + CelsiusText());
  // Without words the result is an empty text, not a reading of zero.
  EXPECT_EQ(Page::RunTimeText({}), "");
  EXPECT_EQ(Page::TemperatureText({}), "");
}

TEST(KelvroVQSystemStatus, TheDeviceNameNamesTheModelAndItsCurrentRating) {
  struct Case {
    QString Identity;
    QString Name;
  };
  // The name starts with the first four characters, and the first two choose the model. On a CA or
  // CD the third decides the rating: 1 gives 1A, as in CD1-, while the control character of the
  // last row gives 5A and is left out of the shown name. That row's literal is split because the
  // characters after \x01 would otherwise be read as more digits of the escape.
  const Case cases[] = {
      {"CA1A1.002.21", "CA1A (Kelvro VQ 1A)"}, {"CA5A1.002.21", "CA5A (Kelvro VQ 5A)"},
      {"CD1-1.002.21", "CD1- (Kelvro VQ 1A)"}, {"CB1A1.002.21", "CB1A (Kelvro VQD)"},
      {"CC1A1.002.21", "CC1A (Kelvro VQD)"},   {"CG1A1.002.21", "CG1A (Kelvro VQT)"},
      {"CH5A1.002.21", "CH5A (Kelvro VQT)"},   {"CM5A1.002.21", "CM5A (Kelvro VQF)"},
      {"CN5A1.002.21", "CN5A (Kelvro VQF)"},   {"XY1A1.002.21", "XY1A (Unknown)"},
      {QString("CA\x01" "A1.002.21"), "CAA (Kelvro VQ 5A)"},
  };
  for (const Case &c : cases) EXPECT_EQ(Info::DeviceNameText(c.Identity), c.Name) << c.Identity.toStdString();
}

TEST(KelvroVQSystemStatus, EachModuleSlotShowsItsTypeAndVersions) {
  const QByteArray none(8, '\0');
  // Eight entries of eight characters: two for the type and three for each of two versions.
  // A0100101 splits into A0, 100 and 101, shown as 1.00 and 1.01. Entry n starts at character 8n,
  // so the zero bytes of the empty slot have to be there for the later ones to keep their places.
  const QVector<uint16_t> modules =
      Text("A0100101" "B0100102" "C1110120" "D2100101" + none + "Z0100100" "E0200210" "Q0100100");
  struct Case {
    int Entry;
    QStringList Row;
  };
  const Case cases[] = {
      {0, {"A0 (ZEM-DQ1A)", "1.00", "1.01"}},      {1, {"B0 (ZEM-DQ2A (V))", "1.00", "1.02"}},
      {2, {"C1 (ZEM-DQ3A (A))", "1.10", "1.20"}},  {3, {"D2 (ZEM-DQ1B)", "1.00", "1.01"}},
      {4, {"", "", ""}},                           {5, {"Z0 (Unknown)", "1.00", "1.00"}},
      {6, {"E0 (ZEM-Net)", "2.00", "2.10"}},       {7, {"Q0 (Unknown)", "1.00", "1.00"}},
  };
  for (const Case &c : cases) EXPECT_EQ(Info::ModuleRow(modules, c.Entry), c.Row) << c.Entry;
  // The network slots know "E" and "P" only; an I/O slot's letter "E" is a ZEM-DQ2B.
  EXPECT_EQ(Info::ModuleRow(Text(QByteArray(48, '\0') + "P0100100" + none), 6).first(), "P0 (ZEM-Profi)");
  EXPECT_EQ(Info::ModuleRow(Text("E2100100" + QByteArray(56, '\0')), 0).first(), "E2 (ZEM-DQ2B)");
  EXPECT_EQ(Info::ModuleRow(Text("F1100100" + QByteArray(56, '\0')), 0).first(), "F1 (ZEM-DQ3B (A))");
}

TEST(KelvroVQSystemStatus, TheSerialNumberShowsFromFirmware140) {
  // Twelve characters and twenty zero bytes make up the 32; the zeros must not reach the shown
  // text.
  const QVector<uint16_t> serial = Text(QByteArray("SN 2026-0001") + QByteArray(20, '\0'));
  EXPECT_EQ(Info::SerialNumberText(serial, "1.40"), "SN 2026-0001");
  EXPECT_EQ(Info::SerialNumberText(serial, "2.21"), "SN 2026-0001");
  EXPECT_EQ(Info::SerialNumberText(serial, "1.39"), "");
  EXPECT_EQ(Info::SerialNumberText(serial, ""), "") << "before the identity";
  // Blanks are the meter's characters and stay.
  EXPECT_EQ(Info::SerialNumberText(Text(QByteArray(" 42").leftJustified(32, ' ')), "2.21"),
            QByteArray(" 42").leftJustified(32, ' '));
}

TEST(KelvroVQSystemStatus, TheClockWriteTakesTheLayoutOfTheModelAndFirmware) {
  const QDateTime tuesday(QDate(2024, 3, 5), QTime(14, 7, 9));
  // Weekday 2, 0x07E8 = 2024, month 3, day 5, then 14:07:09. The second request of a pair reads
  // back the registers just written, so its start and count have to change with the layout.
  const QString seven = "01,10,10,3F,00,07,0E,00,02,07,E8,00,03,00,05,00,0E,00,07,00,09";
  const QString six = "01,10,10,40,00,06,0C,07,E8,00,03,00,05,00,0E,00,07,00,09";
  struct Case {
    int Model;
    QString Code;
    QString Firmware;
    QStringList Requests;
  };
  const Case cases[] = {
      {vqVQT, "CG", "2.10", {seven, "01,03,10,3F,00,07"}}, {vqVQF, "CM", "2.21", {seven, "01,03,10,3F,00,07"}},
      {vqVQD, "CB", "2.10", {seven, "01,03,10,3F,00,07"}}, {vqVQT, "CG", "2.09", {six, "01,03,10,40,00,06"}},
      {vqVQD, "CB", "1.40", {six, "01,03,10,40,00,06"}},   {vqVQ, "CA", "2.21", {six, "01,03,10,40,00,06"}},
  };
  for (const Case &c : cases) {
    auto window = NewFamilyWindow<W>(c.Model);
    // CG, 1A0100 and 2.10 make the twelve characters of the identity, with the version in the last
    // four.
    window->DecodeRegisters(0xF000, Text((c.Code + "1A0100" + c.Firmware).toLatin1()));
    // Stops the test if the identity was not taken up, since the requests would then not belong to
    // the firmware of the row.
    ASSERT_EQ(window->FirmwareVersion, c.Firmware);
    EXPECT_EQ(window->Driver().ClockRequests(tuesday), c.Requests) << c.Model << " " << c.Firmware.toStdString();
  }
  // A Sunday is weekday 0.
  auto window = NewFamilyWindow<W>(vqVQT);
  window->DecodeRegisters(0xF000, Text("CG1A01002.21"));
  EXPECT_TRUE(window->Driver().ClockRequests(QDateTime(QDate(2024, 3, 3), QTime(0, 0))).first().startsWith(
      "01,10,10,3F,00,07,0E,00,00,07,E8,00,03,00,03,"));
}

} // namespace
