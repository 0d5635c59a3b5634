// The data-log timers of the VQD, VQT and VQF: a start or end that the meter
// holds as no date (a timer never set up, its words all 0, or erased, all
// 0xFFFF), or as a date with an hour, minute or second that is no time of
// day, is read, exported, imported and sent with Import and Update and with
// the set-up pages' Update Device, and the meter's words are as they were;
// the second export equals the first.
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQD_DataLogSettings.h"
#include "SettingsRoundTrip.h"
#include "support/LogPrinters.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQDatesE2ETest {
namespace {

using namespace SettingsRoundTrip;

using KelvroVQDatesRoundTrip = TSettingsRoundTrip<TFormKelvroVQForm, TFormKelvroVQ>;

struct TDatesModel {
  const char *Profile;
  int DevTypeIndex;
  const char *DevTypeName;
  int Model;
};

class KelvroVQDatesE2E : public KelvroVQDatesRoundTrip, public testing::WithParamInterface<TDatesModel> {};

TEST_P(KelvroVQDatesE2E, UnsetTimerDatesGoBackAsTheyCame) {
  const TDatesModel &model = GetParam();
  // Log 1's timer set; log 2's never set up (all 0); log 3's start erased
  // (all ones) and its end never set up; the eighth word is not written.
  const QList<quint16> log1{1, 0x1A01, 0x0100, 0x0000, 0x1B01, 0x0117, 0x3B3B};
  const QList<quint16> log2(7, 0);
  const QList<quint16> log3{0, kOnes, kOnes, kOnes, 0, 0, 0};
  ASSERT_NO_FATAL_FAILURE(Start({1,
                                 QString::fromLatin1(model.Profile),
                                 model.DevTypeIndex,
                                 QString::fromLatin1(model.DevTypeName),
                                 model.Model,
                                 {"Data Log 1", "Data Log 2", "Data Log 3"},
                                 {{0x11B2, log1}, {0x1272, log2}, {0x1332, log3}},
                                 {{0x11B2, 7}, {0x1272, 7}, {0x1332, 7}},
                                 0x1000}));
  // The identity's firmware decides the General page's reads (a VQD's second
  // baud rate from "2.01"): the pages open once the meter is identified.
  ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
  ASSERT_TRUE(Settled());
  SectionAnswers = {TMsgResult::Yes}; // the notice that the data logs are erased
  RoundTrip();
  EXPECT_EQ(sim->bank().read(1, RoundTripH::HoldingRegisters, 0x1332, 7), log3);
}

// A start or end the meter holds as a date and three bytes that are no time
// of day, and one that is: the page shows the bytes as their numbers, and
// what the user did not change goes back word for word.
struct TTimerPoint {
  int Log;     // 0 to 2
  bool End;    // the end, else the start
  QList<quint16> Words; // year and month, day and hour, minute and second
  const char *Date;
  const char *Time;
};
const TTimerPoint kPoints[] = {
    {0, false, {0x1003, 0x0F18, 0x0000}, "2016-03-15", "24:00:00"},    // hour 24
    {0, true, {0x1103, 0x0F1F, 0x1E2D}, "2017-03-15", "31:30:45"},     // hour 31
    {1, false, {0x1A01, 0x010C, 0x3C00}, "2026-01-01", "12:60:00"},    // minute 60
    {1, true, {0x1A0C, 0x1F17, 0x3B3C}, "2026-12-31", "23:59:60"},     // second 60
    {2, false, {0x1A06, 0x0F0C, 0x1E2D}, "2026-06-15", "12:30:45"},    // a time of day
    {2, true, {0x1B0C, 0x1FFF, 0xFFFF}, "2027-12-31", "255:255:255"}}; // all ones
constexpr quint16 kTimerBlocks[] = {0x11B2, 0x1272, 0x1332};

TEST_P(KelvroVQDatesE2E, TimesThePageCannotShowGoBackAsRead) {
  const TDatesModel &model = GetParam();
  std::vector<TPoke> pokes;
  for (int log = 0; log < 3; ++log) pokes.push_back({kTimerBlocks[log], {quint16(log == 0 ? 1 : 0)}});
  for (const TTimerPoint &point : kPoints)
    pokes.push_back({quint16(kTimerBlocks[point.Log] + (point.End ? 4 : 1)), point.Words});
  ASSERT_NO_FATAL_FAILURE(Start({1,
                                 QString::fromLatin1(model.Profile),
                                 model.DevTypeIndex,
                                 QString::fromLatin1(model.DevTypeName),
                                 model.Model,
                                 {"Data Log 1", "Data Log 2", "Data Log 3"},
                                 pokes,
                                 {{0x11B2, 7}, {0x1272, 7}, {0x1332, 7}},
                                 0x1000}));
  ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
  ASSERT_TRUE(Settled());
  const auto timerWords = [&](int Log) { return sim->bank().read(1, RoundTripH::HoldingRegisters, kTimerBlocks[Log], 7); };
  QList<QList<quint16>> served;
  for (int log = 0; log < 3; ++log) served << timerWords(log);
  for (const TTimerPoint &point : kPoints)
    ASSERT_EQ(served[point.Log].mid(point.End ? 4 : 1, 3), point.Words) << "the meter serves the case";

  // The export holds the numbers, and the file and the write-all send them back.
  SectionAnswers = {TMsgResult::Yes}; // the notice that the data logs are erased
  RoundTrip();
  const QByteArray exported = SettingsRoundTrip::FileBytes(TestDir() + QStringLiteral("/RoundTrip.pmt"));
  for (const TTimerPoint &point : kPoints) {
    const QByteArray key = QStringLiteral("Log%1_%2Time=").arg(point.Log + 1).arg(point.End ? "End" : "Start").toLatin1();
    EXPECT_TRUE(exported.contains("\r\n" + key + point.Time + "\r\n")) << key.toStdString() << point.Time;
  }

  // Each page shows its log's points and sends them back with its Update Device.
  for (int log = 0; log < 3; ++log) {
    SCOPED_TRACE(log + 1);
    TFormKelvroVQ *ui = Ui(window);
    ui->TreeViewSettings->setCurrentItem(nullptr);
    ui->TreeViewSettings->setCurrentItem(Node(ui->TreeViewSettings, QStringLiteral("Data Log %1").arg(log + 1)));
    ASSERT_TRUE(Settled());
    auto *page = Page<TFrameYQD_DataLogSettings>(window);
    ASSERT_NE(page, nullptr);
    for (const TTimerPoint &point : kPoints) {
      if (point.Log != log) continue;
      const QDateEdit *date = point.End ? page->DatePickerEndTime : page->DatePickerStartTime;
      const QTimeEdit *time = point.End ? page->TimePickerEndTime : page->TimePickerStartTime;
      EXPECT_EQ(date->date().toString(Qt::ISODate).toStdString(), point.Date);
      EXPECT_EQ(time->text().toStdString(), point.Time);
    }
    const QString write =
        QStringLiteral("01,10,%1,%2,00,07,").arg(Hex(kTimerBlocks[log] >> 8, 2), Hex(kTimerBlocks[log] & 0xFF, 2));
    const auto writes = [&] { return Received().filter(QRegularExpression("^" + write)).size(); };
    const qsizetype before = writes();
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes); // the write
    dialogs.Answer(TMsgResult::Yes); // the notice that the data logs are erased
    auto *update = Find<QPushButton>(window, "ButtonUpdate");
    ASSERT_NE(update, nullptr);
    update->click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Errors(dialogs.Messages()).join('\n').toStdString(), "");
    EXPECT_EQ(writes(), before + 1) << "the page wrote its timer block";
    EXPECT_EQ(timerWords(log), served[log]) << ChangedWords(kTimerBlocks[log], served[log], timerWords(log));
  }
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroVQDatesE2E,
                         testing::Values(TDatesModel{"kelvro-vqd", 9, "Kelvro VQD", 1},
                                         TDatesModel{"kelvro-vqt", 10, "Kelvro VQT", 2},
                                         TDatesModel{"kelvro-vqf", 11, "Kelvro VQF", 3}),
                         [](const testing::TestParamInfo<TDatesModel> &Info) {
                           return QString::fromLatin1(Info.param.DevTypeName).remove(' ').toStdString();
                         });

} // namespace
} // namespace KelvroVQDatesE2ETest
