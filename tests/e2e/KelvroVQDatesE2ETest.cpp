// The data-log timers of the VQD, VQT and VQF: a start or end that the meter
// holds as no date (a timer never set up, its words all 0, or erased, all
// 0xFFFF) is read, exported, imported and sent with Import and Update, and
// the meter's words are as they were; the second export equals the first.
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "SettingsRoundTrip.h"
#include "support/LogPrinters.h"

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

INSTANTIATE_TEST_SUITE_P(Models, KelvroVQDatesE2E,
                         testing::Values(TDatesModel{"kelvro-vqd", 9, "Kelvro VQD", 1},
                                         TDatesModel{"kelvro-vqt", 10, "Kelvro VQT", 2},
                                         TDatesModel{"kelvro-vqf", 11, "Kelvro VQF", 3}),
                         [](const testing::TestParamInfo<TDatesModel> &Info) {
                           return QString::fromLatin1(Info.param.DevTypeName).remove(' ').toStdString();
                         });

} // namespace
} // namespace KelvroVQDatesE2ETest
