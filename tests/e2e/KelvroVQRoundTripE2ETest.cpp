// What a Kelvro VQ, VQD, VQT or VQF window read it writes back word for
// word, and what it exported it imports: pelora-sim serves unusual words
// (alarm items past the channel list, alarm delays past the page's 30000 ms,
// a data-log interval of 1500 and a timer word of 2, parities 1 and 2, the
// energy mode 1 that firmware 2.21 keeps at 0x1017, bits no page shows,
// texts the file cannot hold as read, data-log lists of registers no
// parameter names), every settings page is opened, and the round trip of
// SettingsRoundTrip.h follows. The settings pages' own "Update Device"
// sends such words back unchanged too.
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQD_DataLogSettings.h"
#include "KelvroVQRoundTripModels.h"
#include "SettingsRoundTrip.h"
#include "support/LogPrinters.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <vector>

namespace KelvroVQRoundTripE2ETest {
namespace {

using namespace SettingsRoundTrip;
using namespace KelvroVQRoundTripModels;

struct TVQRoundTripModel {
  const char *Name;
  const char *Profile;
  int DevTypeIndex;
  const char *DevTypeName;
  int Model;
};

void PrintTo(const TVQRoundTripModel &Model, std::ostream *Out) { *Out << Model.Name; }

const TVQRoundTripModel kVQ{"VQ", "kelvro-vq", 8, "Kelvro VQ", vqVQ};
const TVQRoundTripModel kVQD{"VQD", "kelvro-vqd", 9, "Kelvro VQD", vqVQD};
const TVQRoundTripModel kVQT{"VQT", "kelvro-vqt", 10, "Kelvro VQT", vqVQT};
const TVQRoundTripModel kVQF{"VQF", "kelvro-vqf", 11, "Kelvro VQF", vqVQF};

constexpr uint8_t kVQRoundTripAddress = 3;
constexpr quint16 kVQGeneralStart = 0x1000;
// Rule n (1 to 16) of the alarm block: item, operator, setpoint, delay, relay.
constexpr quint16 AlarmRule(int n) { return quint16(0x104E + 5 * (n - 1)); }
quint16 Bytes(int High, int Low) { return quint16(High << 8 | Low); }

// Every model: General with the voltage wiring past its list, the current
// wiring all ones, baud rate 0, demand method 0 (a list counted from 1), a
// direction past its list and SOE module 9; the parities Odd and None 2;
// alarm rule 12 on I A > 12346 (its text rounds the word at CT 100/5);
// alarm rules 13 to 16 on item 51 (past the 51 channels of firmware 2.21,
// its setpoint the raw word) and on the demand currents 48 to 50, rules 13
// and 14 delayed by the longest word (655350 ms) and by 30010 ms; the alarm
// and backlight-flashing flags 2 and all ones; the AND word of the rule
// pairs with bit 8, past the eight pairs; the DI type words of modules 11
// and 12 with bits past the six inputs the page shows (all ones, bit 6); on
// the second network-module page a description whose first byte is zero
// with a 1 after it, a sender holding the bytes 0x7F and 0x80, a subject
// ending in a blank, and the mail-content word with bit 3, which no flag names.
std::vector<TPoke> CommonPokes() {
  QList<quint16> general(29, 0);
  general[1] = kVQRoundTripAddress;
  general[3] = 9;
  general[4] = kOnes;
  general[7] = 1000;
  general[8] = 100;
  general[9] = 5;
  general[18] = 2;
  general[27] = 9;
  return {{0x1000, general},
          {0x0FFF, {1}},
          {0x1030, {2}},
          {AlarmRule(12), {9, 1, 12346, 0, 0}},
          {AlarmRule(13), {51, 1, 4321, 65535, 0}},
          {AlarmRule(14), {48, 2, 500, 3001, 8}},
          {AlarmRule(15), {50, 3, 100, 0, 0}},
          {AlarmRule(16), {49, 1, 50, 0, 0}},
          {0x1046, {2, kOnes}},
          {0x1049, {0x0101}},
          {0x109E, {kOnes}},
          {0x10B0, {64}},
          {0x0200, {0x0001}},
          {0x0216, {Bytes('a', 0x7F), Bytes(0x80, 'b')}},
          {0x0269, {Bytes('s', ' ')}},
          {0x029F, {0x0008}}};
}

// Each model's own words: on the VQ the energy mode 1 at 0x1017; on the
// data-log models log 1's interval of 1500 minutes and timer word 2, the
// start and end of logs 2 and 3 never set (all 0, all ones), log 2's
// register list all ones (117 times register 1, which no parameter is, more
// than a record keeps) and log 3's with a gap and registers the catalogue
// does not name (0x1234, and 0x4041 without the register before it), each
// header counting them; on the VQT
// billing mode 2, past the page's pair, TOU enabled by a word of 2 and no
// time-of-use fault (a fault word is reported in a message box when the TOU
// page shows it); on the VQF the sag and swell triggers 2 and all ones.
std::vector<TPoke> ModelPokes(int Model) {
  const std::vector<TPoke> dataLogs{{0x1101, {1500}},
                                    {0x11B2, {2}},
                                    {0x11C0, {Bytes(117, 3)}},
                                    {0x11C2, QList<quint16>(117, 1)},
                                    {0x1273, QList<quint16>(6, 0)},
                                    {0x1280, {Bytes(4, 2)}},
                                    {0x1282, {0x4294, 0, 0x1234, 0x4041}},
                                    {0x1333, QList<quint16>(6, kOnes)}};
  if (Model == vqVQ) return {{0x1017, {1}}};
  std::vector<TPoke> pokes;
  if (Model == vqVQT) pokes = {{0x7807, {2}}, {0x7809, {2}}, {0x780E, {0}}};
  if (Model == vqVQF) pokes = {{0x8005, {2}}, {0x8008, {kOnes}}};
  pokes.insert(pokes.end(), dataLogs.begin(), dataLogs.end());
  return pokes;
}

TRoundTripCase ModelCase(const TVQRoundTripModel &Model, const QStringList &Pages) {
  std::vector<TPoke> pokes = CommonPokes();
  for (const TPoke &poke : ModelPokes(Model.Model)) pokes.push_back(poke);
  return {kVQRoundTripAddress, Model.Profile, Model.DevTypeIndex, Model.DevTypeName, Model.Model, Pages,
          pokes,               WrittenRanges(Model.Model), kVQGeneralStart};
}

class KelvroVQRoundTrip : public TSettingsRoundTrip<TFormKelvroVQForm, TFormKelvroVQ>,
                          public ::testing::WithParamInterface<TVQRoundTripModel> {
protected:
  // The meter polled and identified: its firmware decides the pages' nodes
  // and reads, and the identity opens the page on show again.
  void StartMeter(const TRoundTripCase &Case) {
    ASSERT_NO_FATAL_FAILURE(Start(Case));
    ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
    ASSERT_TRUE(Settled());
  }
  // Update Device of the page on show, the password and the questions answered Yes; the
  // messages shown, once its read-backs are answered.
  QStringList UpdateDevice(const QString &Button, int Questions) {
    ScriptedDialogs dialogs;
    for (int q = 0; q < Questions; ++q) dialogs.Answer(TMsgResult::Yes);
    auto *push = Find<QPushButton>(window, Button);
    if (!push) return {"no button " + Button};
    push->click();
    return Settled() ? dialogs.Messages() : QStringList{"not settled"};
  }
  qsizetype Writes() const {
    return Received().filter(QRegularExpression(QStringLiteral("^%1,10,").arg(Hex(kVQRoundTripAddress, 2)))).size();
  }
};

TEST_P(KelvroVQRoundTrip, UnusualWordsGoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(ModelCase(GetParam(), SettingsPages(GetParam().Model))));
  // No restart of the network module after either of its pages; Yes to the data logs' notice.
  SectionAnswers = {TMsgResult::No, TMsgResult::No};
  if (GetParam().Model != vqVQ) SectionAnswers << TMsgResult::Yes;
  RoundTrip();
}

// Reals (PT1, alarm setpoints, the VQF's rated current) travel between locales.
TEST_P(KelvroVQRoundTrip, AFileTravelsBetweenLocales) {
  const LocaleScope comma(CommaLocale());
  ASSERT_NO_FATAL_FAILURE(StartMeter(ModelCase(GetParam(), SettingsPages(GetParam().Model))));
  SectionAnswers = {TMsgResult::No, TMsgResult::No};
  if (GetParam().Model != vqVQ) SectionAnswers << TMsgResult::Yes;
  LocaleRoundTrip(CommaLocale(), {"AlarmRule2TargetValue=49.50", "AlarmRule12TargetValue=246.9"});
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroVQRoundTrip, ::testing::Values(kVQ, kVQD, kVQT, kVQF),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// An erased time-of-use programme on the VQT: every season, segment,
// holiday and the billing time shows its words of 65535 as their numbers,
// and the file and the write-all send them back as read.
TEST_F(KelvroVQRoundTrip, AVQTsErasedTimeOfUseProgrammeGoesBackAsRead) {
  TRoundTripCase erased = ModelCase(kVQT, SettingsPages(vqVQT));
  for (const TPoke &poke : ErasedTouProgramme(0x7700)) erased.Pokes.push_back(poke);
  ASSERT_NO_FATAL_FAILURE(StartMeter(erased));
  SectionAnswers = {TMsgResult::No, TMsgResult::No, TMsgResult::Yes};
  RoundTrip();
  EXPECT_EQ(window->Tou.TimeZone[0], "65535-65535 65535");
  EXPECT_EQ(window->Tou.DayTime[13][13], "65535:65535 65535");
}

// ---- The pages' own Update Device ------------------------------------------------------
using KelvroVQPageWriteBack = KelvroVQRoundTrip;

// An item past the channel list shows no item and goes back as the meter
// held it; delays past the page's 30000 ms are shown and go back as read.
TEST_F(KelvroVQPageWriteBack, TheAlarmPageSendsAnItemPastItsListAsRead) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(ModelCase(kVQ, {"Alarm"})));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  auto *item = Find<QComboBox>(window, "ComboAlarmVar13");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->currentIndex(), -1);
  EXPECT_EQ(Find<QComboBox>(window, "ComboAlarmVar14")->currentIndex(), 48);
  EXPECT_EQ(Find<QLineEdit>(window, "EditAlarmDelay13")->text().toStdString(), "655350");
  EXPECT_EQ(Find<QLineEdit>(window, "EditAlarmDelay14")->text().toStdString(), "30010");
  const QList<QList<quint16>> before = WrittenRegisters();
  const qsizetype writes = Writes();
  EXPECT_EQ(Errors(UpdateDevice("ButtonSetAlarmSettings", 1)).join('\n').toStdString(), "");
  EXPECT_GT(Writes(), writes);
  EXPECT_EQ(WrittenRegisters(), before);
  EXPECT_EQ(window->Alarm.Rules[12].Items, 51);
  EXPECT_EQ(item->currentIndex(), -1);
}

// The type bits of inputs the page has no box for go back as read.
TEST_F(KelvroVQPageWriteBack, TheIOModulesPageSendsTypeBitsItDoesNotShowAsRead) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(ModelCase(kVQ, {"I/O Modules *1"})));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QList<QList<quint16>> before = WrittenRegisters();
  const qsizetype writes = Writes();
  EXPECT_EQ(Errors(UpdateDevice("ButtonSetIOModules1Settings", 1)).join('\n').toStdString(), "");
  EXPECT_GT(Writes(), writes);
  EXPECT_EQ(sim->bank().read(kVQRoundTripAddress, RoundTripH::HoldingRegisters, 0x109E, 1), QList<quint16>{kOnes});
  EXPECT_EQ(sim->bank().read(kVQRoundTripAddress, RoundTripH::HoldingRegisters, 0x10B0, 1), QList<quint16>{64});
  EXPECT_EQ(WrittenRegisters(), before);
}

// An interval past the page's 1440 and a timer word past Enable: shown, and sent back as read.
TEST_F(KelvroVQPageWriteBack, TheDataLogPageSendsIntervalAndTimerAsRead) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(ModelCase(kVQD, {"Data Log 1"})));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  auto *page = Page<TFrameYQD_DataLogSettings>(window);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->EditInterval->text().toStdString(), "1500");
  EXPECT_TRUE(page->RadioButtonEnable->isChecked());
  const QList<QList<quint16>> before = WrittenRegisters();
  const qsizetype writes = Writes();
  EXPECT_EQ(Errors(UpdateDevice("ButtonUpdate", 2)).join('\n').toStdString(), "");
  EXPECT_GT(Writes(), writes);
  EXPECT_EQ(window->DataLogs[0].Interval.toStdString(), "1500");
  EXPECT_EQ(window->DataLogs[0].LoggingTimer, 2);
  EXPECT_EQ(WrittenRegisters(), before);
}

// ---- A file's "no item chosen" ------------------------------------------------------------
// A file may name no item (-1) where the register has a word for none (a
// list counted from 1: the demand method, a rule's operator, as the meter's
// 0 exports), or a code past a list: such keys import and export again as
// the file had them. A -1 in a section the window holds where the register
// has no word for none (an RO output) would refuse Import and Update: the
// import refuses it, naming the key, and the window keeps its values.
TEST_F(KelvroVQPageWriteBack, AFileWithNoItemChosenImportsWhereTheWriteAllCanSendIt) {
  // The pages whose keys the file edits are read: an export holds only what the window read.
  ASSERT_NO_FATAL_FAILURE(
      StartMeter(ModelCase(kVQT, {"General", "I/O Modules *1", "I/O Modules *2", "Alarm", "TOU"})));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QString file = TestDir() + QStringLiteral("/VQT.pmt");
  EXPECT_EQ(Errors(Export(file)).join('\n').toStdString(), "");
  const QByteArray read = FileBytes(file);
  EXPECT_TRUE(read.contains("\r\nDemandCalculationMethod=-1\r\n"));
  EXPECT_TRUE(read.contains("\r\nVoltageWiring=9\r\n"));
  const auto importEdited = [&](const QByteArray &Text) {
    QFile edited(file);
    EXPECT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edited.write(Text);
    edited.close();
    return Import(file);
  };
  const QStringList refused = importEdited(QByteArray(read).replace("\r\nM12_ROOutput=0\r\n", "\r\nM12_ROOutput=-1\r\n"));
  ASSERT_EQ(refused.size(), 1) << refused.join('\n').toStdString();
  EXPECT_TRUE(refused[0].contains("M12_ROOutput=\"-1\": M12 RO Output: no item is chosen.")) << refused[0].toStdString();
  const QString kept = TestDir() + QStringLiteral("/VQT-kept.pmt");
  EXPECT_EQ(Errors(Export(kept)).join('\n').toStdString(), "");
  EXPECT_EQ(FileBytes(kept).toStdString(), read.toStdString()) << "a refused file changes nothing";

  const QByteArray exported = QByteArray(read).replace("\r\nM11_ROOutput=1\r\n", "\r\nM11_ROOutput=5\r\n");
  ASSERT_NE(exported, read) << "the meter's M11 RO output is Momentary (1)";
  const QStringList imported = importEdited(exported);
  EXPECT_TRUE(Loaded(imported)) << imported.join('\n').toStdString();
  const QString again = TestDir() + QStringLiteral("/VQT-again.pmt");
  EXPECT_EQ(Errors(Export(again)).join('\n').toStdString(), "");
  const QByteArray reexported = FileBytes(again);
  EXPECT_EQ(reexported.toStdString(), exported.toStdString());
  EXPECT_TRUE(reexported.contains("\r\nAlarmRule3Operator=-1\r\n"));
  EXPECT_TRUE(reexported.contains("\r\nM11_ROOutput=5\r\n"));
}

} // namespace
} // namespace KelvroVQRoundTripE2ETest
