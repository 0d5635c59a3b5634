// The tariff-energy pages of the VQT and the Kelvro-SJ on their own frames
// without a meter: the texts of energies and demands by family, reading
// type and ratios; blocks of another length left alone; the cyclic reads;
// the exact requests of a preset and a Clear, entries refused before
// anything is queued; and the rows a Save writes.
#include "families/sj/KelvroSJRegisters.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/tou/frmSumTimeEnergy.h"
#include "families/tou/frmUltimoTimeEnergy.h"
#include "families/vq/KelvroVQRegisters.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace TariffEnergyPagesTest {
namespace {

// Each call builds a separate window whose lambda supplies the frame for its owner. A reading type
// or ratio set on one window therefore does not carry over to the next, and the cases can run in
// one loop.
std::unique_ptr<TFormKelvroVQForm> NewVQT() {
  return NewFamilyWindow<TFormKelvroVQForm>(vqVQT, [](TFormDeviceLogic *Owner) -> TFormDeviceUI * { return new TFormKelvroVQ(Owner); });
}

std::unique_ptr<TFormKelvroSJForm> NewSJ() {
  return NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ, [](TFormDeviceLogic *Owner) -> TFormDeviceUI * { return new TFormKelvroSJ(Owner); });
}

// The page on show, its cells and Clear buttons enabled as while polling.
template <class TPage> TPage *Open(TFormDeviceLogic &Window, int Index) {
  Window.UIFrame->ShowPage(Index);
  // The cast gives null when Index leads to a frame of another type than TPage, so a mismatch
  // shows up as a null page for the caller to assert on.
  auto *page = qobject_cast<TPage *>(Window.UIFrame->CurrentPage);
  if (page) page->UpdatePageControls(true);
  return page;
}

QString Text(const QWidget *Page, const QString &Name) {
  const auto *label = Page->findChild<QLabel *>(Name);
  return label ? label->text() : QStringLiteral("<none>");
}

// Words Count long, Words at Offset.
QVector<uint16_t> Block(int Count, int Offset = 0, const QVector<uint16_t> &Words = {}) {
  // Offset counts 16-bit words from the start of the block, and Offset plus the number of Words
  // must not exceed Count. Block(50, 10, {0x0000, 0x04D2}) is zero except for 1234 in word 11.
  QVector<uint16_t> block(Count, 0);
  for (int i = 0; i < Words.size(); ++i) block[Offset + i] = Words[i];
  return block;
}

// ASSERT_NE needs a function returning void and leaves only this helper, so after a missing label
// the calling test goes on to its own checks.
void Click(TTariffEnergyPage &Page, const QString &Name) {
  auto *label = Page.findChild<QLabel *>(Name);
  ASSERT_NE(label, nullptr) << Name.toStdString();
  QTest::mouseClick(label, Qt::LeftButton);
}

// An energy is an unsigned pair of words, high word first. 0x0000, 0x04D2 is 1234, shown in tenths
// as 123.4 for reading types 0 and 2 and in thousandths as 1.234 for type 1; 0xFFFF, 0xFFFF is
// 4294967295, which must not turn negative.
TEST(TariffEnergyPages, EnergyTextsByFamilyAndReadingType) {
  struct Case {
    int ReadingType;
    QVector<uint16_t> Words;
    QString Text;
  };
  // Cell Peak Ep_imp: offset 10.
  for (const Case &c : {Case{0, {0xFFFF, 0xFFFF}, "429496729.5 kWh"}, Case{1, {0x0000, 0x04D2}, "1.234 kWh"},
                        Case{0, {0x0000, 0x04D2}, "123.4 kWh"}, Case{2, {0x0000, 0x04D2}, "123.4 kWh"}}) {
    SCOPED_TRACE(c.Text.toStdString());
    auto window = NewVQT();
    window->MeterEnergyReadingType = c.ReadingType;
    auto *page = Open<TFrameYQT_SumTimeEnergy>(*window, KelvroVQPage::SumTimeEnergy);
    ASSERT_NE(page, nullptr);
    // The 50 words are five tariffs of five energies at two words each, so a tariff takes 10 words
    // and Peak, the second one, starts at offset 10.
    page->ShowRegisters(0x7200, Block(50, 10, c.Words));
    EXPECT_EQ(Text(page, "LabelEp_pos_peak"), c.Text);
    // Sharp stays zero in this block, which shows that the number of decimals follows the reading
    // type and not the value.
    EXPECT_EQ(Text(page, "LabelEp_pos_sharp"), c.ReadingType == 1 ? "0.000 kWh" : "0.0 kWh");
  }
  auto sj = NewSJ();
  auto *prior = Open<TFrameYJ_UltimoTimeEnergy>(*sj, KelvroSJPage::UltimoTimeEnergy);
  ASSERT_NE(prior, nullptr);
  // Total Es (offset 48) and Sharp Eq_exp (offset 6).
  QVector<uint16_t> words = Block(50, 48, {0xFFFF, 0xFFFF});
  // Eq_exp is the fourth energy of Sharp, words 6 and 7, and its low word is word 7: 25 tenths
  // give 2.5 kvarh.
  words[7] = 25;
  prior->ShowRegisters(0x0232, words);
  EXPECT_EQ(Text(prior, "LabelEs_total_last"), "429496729.5 kVAh");
  EXPECT_EQ(Text(prior, "Eq_C_sharp_last"), "2.5 kvarh");
  // The current month's block is not this page's.
  prior->ShowRegisters(0x0200, Block(50));
  // The block at 0x0200 has the right length but holds zeros, so the text would have become 0.0
  // kvarh had the page taken it.
  EXPECT_EQ(Text(prior, "Eq_C_sharp_last"), "2.5 kvarh");
}

TEST(TariffEnergyPages, DemandTextsAndStamps) {
  // A demand record is four words: a signed value in thousandths, then a stamp of two numbers per
  // word. 0xFFFF is -1, shown as -0.001; 0x0C05 is year 12 and month 5, 0x1E0D day 30 and hour 13,
  // 0x2A09 minute 42 and second 9.
  const QVector<uint16_t> record{0xFFFF, 0x0C05, 0x1E0D, 0x2A09};
  auto vqt = NewVQT();
  auto *page = Open<TFrameYQT_SumTimeEnergy>(*vqt, KelvroVQPage::SumTimeEnergy);
  ASSERT_NE(page, nullptr);
  // Sharp Watt (imp) first; Valley's I C is the block's last record.
  page->ShowRegisters(0x7500, Block(96, 0, record));
  EXPECT_EQ(Text(page, "labelWattSharp_imp"), "-0.001 kW");
  EXPECT_EQ(Text(page, "labelWattSharpDate_imp"), "2012-05-30");
  EXPECT_EQ(Text(page, "labelWattSharpTime_imp"), "13:42:09");
  EXPECT_EQ(Text(page, "labelWattPeak_imp"), "0.000 kW");
  EXPECT_EQ(Text(page, "labelIcValley"), "0.000 A");
  // A stamp of zeros is shown as it stands, with month 00 and day 00, and is neither left blank
  // nor checked as a calendar date.
  EXPECT_EQ(Text(page, "labelIcValleyDate"), "2000-00-00");
  EXPECT_EQ(Text(page, "labelIcValleyTime"), "00:00:00");
  // Normal is not among the 96 words, which hold three tariffs of eight records of four words. Its
  // label stays empty until the block at 0x7560 arrives.
  EXPECT_EQ(Text(page, "labelWattNormal_imp"), "");
  // Normal and Total: Total's VA (record 4 of its 8) and I A.
  QVector<uint16_t> second = Block(64);
  // Total is the second tariff of this block and starts at word 32, after eight records of four
  // words. VA is record 4, at 16 words from there, and I A is record 5, at 20.
  second[32 + 16] = 2000;
  second[32 + 20] = 1500;
  page->ShowRegisters(0x7560, second);
  EXPECT_EQ(Text(page, "labelVATotal"), "2.000 kVA");
  EXPECT_EQ(Text(page, "labelIATotal"), "1.500 A");
  EXPECT_EQ(Text(page, "labelVARNormal_C"), "0.000 kvar");

  // Blocks of another length change nothing.
  for (const auto &[start, count] : std::vector<std::pair<uint16_t, int>>{{0x7500, 95}, {0x7500, 97}, {0x7560, 63}})
    page->ShowRegisters(start, Block(count));
  // The blocks just refused were all zeros, so accepting one of them would have changed these
  // texts to 0.000.
  EXPECT_EQ(Text(page, "labelWattSharp_imp"), "-0.001 kW");
  EXPECT_EQ(Text(page, "labelVATotal"), "2.000 kVA");

  auto sj = NewSJ();
  auto *sjPage = Open<TFrameYJ_SumTimeEnergy>(*sj, KelvroSJPage::SumTimeEnergy);
  ASSERT_NE(sjPage, nullptr);
  // Sharp VA (record 2), Total Watt (tariff 4, record 0).
  QVector<uint16_t> demands = Block(120, 8, {2000});
  // Here a tariff has six records of four words, 24 in all, so Total, tariff 4, starts at word 96
  // and the five tariffs fill 120 words.
  demands[96] = 0xFFFF;
  sjPage->ShowRegisters(0x0500, demands);
  EXPECT_EQ(Text(sjPage, "labelVaSharp"), "2.000 kVA");
  EXPECT_EQ(Text(sjPage, "labelWattTotal"), "-0.001 kW");
  // The same block is shown again under the new ratio. 2.000 kVA times 1000 is 2000 kVA and moves
  // up to 2.000 MVA, while -0.001 kW becomes -1.000 kW and keeps its unit, so the unit depends on
  // the scaled value.
  sj->CtRatio = 1000;
  sjPage->ShowRegisters(0x0500, demands);
  EXPECT_EQ(Text(sjPage, "labelVaSharp"), "2.000 MVA");
  EXPECT_EQ(Text(sjPage, "labelWattTotal"), "-1.000 kW");
  sjPage->ShowRegisters(0x0500, Block(119));
  EXPECT_EQ(Text(sjPage, "labelVaSharp"), "2.000 MVA");
}

// A request holds the address 01, function 03, the start register and the number of registers, in
// hexadecimal bytes. The counts 32, 60, 40 and 78 are 50, 96, 64 and 120 words, the same lengths
// the pages accept in ShowRegisters, so a change to one side needs the other.
TEST(TariffEnergyPages, CyclicReadsInTurn) {
  auto vqt = NewVQT();
  QStringList requests;
  vqt->UIFrame->ShowPage(KelvroVQPage::SumTimeEnergy);
  // One request more than the page has blocks is taken, to show that the cycle starts again at the
  // energies.
  for (int i = 0; i < 4; ++i) {
    QString request;
    vqt->NextRequest(request);
    requests << request;
  }
  EXPECT_EQ(requests,
            (QStringList{"01,03,72,00,00,32", "01,03,75,00,00,60", "01,03,75,60,00,40", "01,03,72,00,00,32"}));
  auto sj = NewSJ();
  requests.clear();
  sj->UIFrame->ShowPage(KelvroSJPage::SumTimeEnergy);
  for (int i = 0; i < 3; ++i) {
    QString request;
    sj->NextRequest(request);
    requests << request;
  }
  EXPECT_EQ(requests, (QStringList{"01,03,02,00,00,32", "01,03,05,00,00,78", "01,03,02,00,00,32"}));
}

TEST(TariffEnergyPages, PresetAndClearRequests) {
  {
    auto vqt = NewVQT();
    auto *page = Open<TFrameYQT_SumTimeEnergy>(*vqt, KelvroVQPage::SumTimeEnergy);
    ASSERT_NE(page, nullptr);
    // The value on show is what the dialog offers: 0x3039 is 12345, so 1234.5 is expected there,
    // without its unit.
    page->ShowRegisters(0x7200, Block(50, 10, {0x0000, 0x3039}));
    ScriptedDialogs dialogs;
    dialogs.AnswerText("12.5");
    // The queue is emptied right before the click, so the comparison sees just what the click
    // queued.
    ClearRequests(*vqt);
    Click(*page, "LabelEp_pos_peak");
    ASSERT_EQ(dialogs.Shown.size(), 1);
    EXPECT_EQ(dialogs.Shown[0].Caption, "Initializing energy (Are you sure?)");
    EXPECT_EQ(dialogs.Shown[0].Text, "Please input new value: (kWh/kvarh/kVAh)");
    EXPECT_EQ(dialogs.Shown[0].Offered, "1234.5");
    // The write goes to 0x720A, the block start plus Peak's offset of 10, with two registers in
    // four bytes: 12.5 is 125 tenths, 0x7D. Reading the whole block afterwards brings the page up
    // to date with the meter.
    EXPECT_EQ(QueuedRequests(*vqt), (QStringList{"01,10,72,0A,00,02,04,00,00,00,7D", "01,03,72,00,00,32"}));
    // Clear Normal reads back the first demand block.
    ClearRequests(*vqt);
    dialogs.Answer(TMsgResult::Yes);
    page->findChild<QPushButton *>("ButtonClearNormal")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to reset the normal demand?"});
    EXPECT_EQ(QueuedRequests(*vqt), (QStringList{"01,10,10,3D,00,01,02,00,0A", "01,03,75,00,00,60"}));
  }
  {
    auto vqt = NewVQT();
    vqt->MeterEnergyReadingType = 1;
    auto *page = Open<TFrameYQT_UltimoTimeEnergy>(*vqt, KelvroVQPage::UltimoTimeEnergy);
    ASSERT_NE(page, nullptr);
    ScriptedDialogs dialogs;
    dialogs.AnswerText("1.5");
    ClearRequests(*vqt);
    Click(*page, "LabelEp_pos_sharp_last");
    // With reading type 1 the entry is scaled to thousandths, as in the display: 1.5 becomes 1500,
    // 0x05DC. Sharp Ep_imp is the first pair, so the write address is the block start itself.
    EXPECT_EQ(QueuedRequests(*vqt), (QStringList{"01,10,72,32,00,02,04,00,00,05,DC", "01,03,72,32,00,32"}));
  }
  auto sj = NewSJ();
  auto *prior = Open<TFrameYJ_UltimoTimeEnergy>(*sj, KelvroSJPage::UltimoTimeEnergy);
  ASSERT_NE(prior, nullptr);
  // An empty Queued marks an entry that must be refused.
  struct Entry {
    QString Text;
    QStringList Queued;
  };
  // Total Es is at 0x0232 plus 48, which is 0x0262. Halves go to the even neighbour: 0.25 is 2.5
  // tenths and is sent as 2, 0.75 is 7.5 and is sent as 8. 429496729.5 fills all 32 bits, and one
  // tenth more no longer fits.
  for (const Entry &entry :
       {Entry{"100", {"01,10,02,62,00,02,04,00,00,03,E8", "01,03,02,32,00,32"}},
        Entry{"0.25", {"01,10,02,62,00,02,04,00,00,00,02", "01,03,02,32,00,32"}},
        Entry{"0.75", {"01,10,02,62,00,02,04,00,00,00,08", "01,03,02,32,00,32"}},
        Entry{"429496729.5", {"01,10,02,62,00,02,04,FF,FF,FF,FF", "01,03,02,32,00,32"}},
        Entry{"-1", {}}, Entry{"429496729.6", {}}, Entry{"abc", {}}}) {
    SCOPED_TRACE(entry.Text.toStdString());
    // A new script for each entry keeps the message count below to that entry alone.
    ScriptedDialogs dialogs;
    dialogs.AnswerText(entry.Text);
    ClearRequests(*sj);
    Click(*prior, "LabelEs_total_last");
    EXPECT_EQ(QueuedRequests(*sj), entry.Queued);
    // A refused entry is named in an error box.
    EXPECT_EQ(dialogs.Messages().size(), entry.Queued.isEmpty() ? 1 : 0) << dialogs.Messages().join('\n').toStdString();
  }

  auto *current = Open<TFrameYJ_SumTimeEnergy>(*sj, KelvroSJPage::SumTimeEnergy);
  ASSERT_NE(current, nullptr);
  ScriptedDialogs dialogs;
  // The answers are used in the order given: the first click is declined and must queue nothing,
  // the second is confirmed and queues the write and the read of the demand block.
  dialogs.Answer(TMsgResult::No);
  dialogs.Answer(TMsgResult::Yes);
  ClearRequests(*sj);
  current->findChild<QPushButton *>("ButtonClearValley")->click();
  EXPECT_TRUE(QueuedRequests(*sj).isEmpty());
  current->findChild<QPushButton *>("ButtonClearValley")->click();
  EXPECT_EQ(dialogs.Messages(), QStringList(2, "Confirm: Are you sure you want to reset the valley demand?"));
  EXPECT_EQ(QueuedRequests(*sj), (QStringList{"01,10,01,16,00,01,02,00,0A", "01,03,05,00,00,78"}));
}

TEST(TariffEnergyPages, ExportRowsOfEachPage) {
  auto vqt = NewVQT();
  auto *prior = Open<TFrameYQT_UltimoTimeEnergy>(*vqt, KelvroVQPage::UltimoTimeEnergy);
  ASSERT_NE(prior, nullptr);
  // The rows are taken before any block has been shown, so the captions must be there while the
  // cells are still empty.
  const TExportRows empty = prior->ExportRows();
  ASSERT_EQ(empty.size(), 6);
  EXPECT_EQ(empty[0], (QStringList{"(Prior Month TOU)", "Sharp", "Peak", "Valley", "Normal", "Total"}));
  EXPECT_EQ(empty[5], (QStringList{"Es", "", "", "", "", ""}));
  // As text: the heading, then each caption and five TABs.
  const QString file = QDir(TestDir()).filePath("empty.txt");
  ASSERT_TRUE(ExportRows(empty, file));
  QFile read(file);
  // The file is opened without text mode, so the line ends are compared as the CR LF pairs that
  // were written.
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(read.readAll()),
            "(Prior Month TOU)\tSharp\tPeak\tValley\tNormal\tTotal\r\nEp_imp\t\t\t\t\t\r\nEp_exp\t\t\t\t\t\r\n"
            "Eq_imp\t\t\t\t\t\r\nEq_exp\t\t\t\t\t\r\nEs\t\t\t\t\t\r\n");

  auto *current = Open<TFrameYQT_SumTimeEnergy>(*vqt, KelvroVQPage::SumTimeEnergy);
  // Offset 32 + 28 is record 7 of Total, I C. As the block at 0x7500 is never shown, Sharp, Peak
  // and Valley stay empty in that row, while Normal reads zero.
  current->ShowRegisters(0x7560, Block(64, 32 + 28, {1500}));
  const TExportRows rows = current->ExportRows();
  // Sixteen rows are the energy heading and its five rows, an empty row, the demand heading and
  // eight demand rows.
  ASSERT_EQ(rows.size(), 16);
  EXPECT_TRUE(rows[6].isEmpty());
  EXPECT_EQ(rows[7], (QStringList{"(Demand)", "Sharp", "Peak", "Valley", "Normal", "Total"}));
  EXPECT_EQ(rows[13][0], "I A ");
  EXPECT_EQ(rows[15], (QStringList{"I C", "", "", "", "0.000 A", "1.500 A"}));

  auto sj = NewSJ();
  auto *sjCurrent = Open<TFrameYJ_SumTimeEnergy>(*sj, KelvroSJPage::SumTimeEnergy);
  ASSERT_NE(sjCurrent, nullptr);
  const TExportRows sjRows = sjCurrent->ExportRows();
  // This family has six demand rows where the other has eight, so the count is 14 and the demands
  // take rows 8 to 13.
  ASSERT_EQ(sjRows.size(), 14);
  QStringList captions;
  for (int r = 8; r < 14; ++r) captions << sjRows[r][0];
  EXPECT_EQ(captions, (QStringList{"Watt Total", "VAR Total", "VA Total", "I A ", "I B", "I C"}));
}


// Replies reach the page through the window: only its blocks at their exact lengths.
TEST(TariffEnergyPages, RepliesOfAnotherLengthChangeNothing) {
  auto vqt = NewVQT();
  auto *page = Open<TFrameYQT_SumTimeEnergy>(*vqt, KelvroVQPage::SumTimeEnergy);
  ASSERT_NE(page, nullptr);
  // Unlike the tests that call ShowRegisters on the page, this one goes through the window's
  // DecodeRegisters, so the passing on to the page is covered too.
  vqt->DecodeRegisters(0x7500, Block(96, 0, {0xFFFF}));
  vqt->DecodeRegisters(0x7200, Block(50, 0, {0, 7}));
  EXPECT_EQ(Text(page, "labelWattSharp_imp"), "-0.001 kW");
  EXPECT_EQ(Text(page, "LabelEp_pos_sharp"), "0.7 kWh");
  for (const int count : {95, 97}) vqt->DecodeRegisters(0x7500, Block(count, 0, {5}));
  vqt->DecodeRegisters(0x7200, Block(49, 0, {0, 9}));
  // This block has a valid length but belongs to the prior month's page, so the page on show must
  // not take its 9 as 0.9 kWh.
  vqt->DecodeRegisters(0x7232, Block(50, 0, {0, 9}));
  EXPECT_EQ(Text(page, "labelWattSharp_imp"), "-0.001 kW");
  EXPECT_EQ(Text(page, "LabelEp_pos_sharp"), "0.7 kWh");

  auto *prior = Open<TFrameYQT_UltimoTimeEnergy>(*vqt, KelvroVQPage::UltimoTimeEnergy);
  ASSERT_NE(prior, nullptr);
  vqt->DecodeRegisters(0x7232, Block(49, 0, {0, 9}));
  EXPECT_EQ(Text(prior, "LabelEp_pos_sharp_last"), "");
  vqt->DecodeRegisters(0x7232, Block(50, 0, {0, 9}));
  EXPECT_EQ(Text(prior, "LabelEp_pos_sharp_last"), "0.9 kWh");
}

// Under a decimal comma a value stays one CSV field.
TEST(TariffEnergyPages, DecimalCommaIsQuotedInCsv) {
  // A default-constructed QLocale holds the default in force at this moment, which is put back at
  // the end so that later tests format with it.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  auto vqt = NewVQT();
  vqt->MeterEnergyReadingType = 1;
  auto *page = Open<TFrameYQT_UltimoTimeEnergy>(*vqt, KelvroVQPage::UltimoTimeEnergy);
  ASSERT_NE(page, nullptr);
  page->ShowRegisters(0x7232, Block(50, 0, {0x0000, 0x04D2}));
  EXPECT_EQ(Text(page, "LabelEp_pos_sharp_last"), "1,234 kWh");
  const QString file = QDir(TestDir()).filePath("comma.csv");
  ASSERT_TRUE(ExportRows(page->ExportRows(), file));
  QFile read(file);
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(read.readAll()).split("\r\n");
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[1], "Ep_imp,\"1,234 kWh\",\"0,000 kWh\",\"0,000 kWh\",\"0,000 kWh\",\"0,000 kWh\"");
  QLocale::setDefault(before);
}

} // namespace
} // namespace TariffEnergyPagesTest
