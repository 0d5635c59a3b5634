// A write-all that stops asks nothing more and sends nothing more; nor does
// a page's Update Device whose write fails before the command that follows it. A Kelvro
// VQ, VQD, VQT or VQF on pelora-sim, every settings page read and exported;
// the file with PT1 changed goes back with "Import and Update Device" while
// the meter spoils its General write (no reply, an acknowledgement of
// another start, exception 04 at the section's second write). The user
// answers Yes to every question and takes their time with each, so the
// meter answers whatever was queued while a question is open. Every
// question comes before the failure's one report; after it, nothing is
// asked; the report names every section planned after General as not sent;
// nothing but the spoiled write goes out, so the meter's network module is
// not restarted (0x101A) and its data logs keep their set-up.
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "KelvroVQRoundTripModels.h"
#include "SettingsRoundTrip.h"
#include "core/FaultPlan.h"
#include "support/LogPrinters.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QPushButton>

namespace KelvroVQWriteAllStopE2ETest {
namespace {

using namespace SettingsRoundTrip;
using namespace KelvroVQRoundTripModels;

constexpr uint8_t kAddress = 3;
// The network module's restart command, which follows each network-module section.
constexpr quint16 kRestartNetModule = 0x101A;

struct TModel {
  const char *Name;
  const char *Profile;
  int DevTypeIndex;
  const char *DevTypeName;
  int Model;
};
struct TFailure {
  const char *Name;
  Fault Spoiled;
  quint16 At;            // the General write the meter spoils
  QStringList Written;   // the starts of every write that goes out
  QString Why;           // how the report begins
};
struct TStopCase {
  TModel Model;
  TFailure Failure;
};
void PrintTo(const TStopCase &Case, std::ostream *Out) { *Out << Case.Model.Name << "/" << Case.Failure.Name; }

const TModel kModels[] = {{"VQ", "kelvro-vq", 8, "Kelvro VQ", vqVQ},
                          {"VQD", "kelvro-vqd", 9, "Kelvro VQD", vqVQD},
                          {"VQT", "kelvro-vqt", 10, "Kelvro VQT", vqVQT},
                          {"VQF", "kelvro-vqf", 11, "Kelvro VQF", vqVQF}};

std::vector<TFailure> Failures() {
  const QString unknown = QStringLiteral("Error: The device did not acknowledge the settings of Power Meter > General: ");
  return {{"NoReply", Fault::noReply(), 0x0FFF, {"0FFF"}, unknown + "no reply came to the write to register 0x0FFF."},
          {"WrongStart", Fault::wrongStart(), 0x0FFF, {"0FFF"},
           unknown + "the reply to the write to register 0x0FFF did not match it."},
          // The VQ family's meters mean exception 04 to a settings write as over limit.
          {"Refused", Fault::exception(4), 0x101D, {"0FFF", "101D"},
           QStringLiteral("Confirm: Parameters are over limit. Writing failed.\nThe device refused the settings of "
                          "Power Meter > General (exception 04")}};
}

std::vector<TStopCase> Cases() {
  std::vector<TStopCase> cases;
  for (const TModel &model : kModels)
    for (const TFailure &failure : Failures()) cases.push_back({model, failure});
  return cases;
}

class KelvroVQWriteAllStop : public TSettingsRoundTrip<TFormKelvroVQForm, TFormKelvroVQ>,
                             public ::testing::WithParamInterface<TStopCase> {
protected:
  QList<quint16> Words(quint16 Start, int Count) const {
    return sim->bank().read(kAddress, RoundTripH::HoldingRegisters, Start, Count);
  }
  // The restart word and the data logs' set-ups (header, list, timer).
  QList<quint16> GuardedWords() const {
    QList<quint16> words = Words(kRestartNetModule, 1);
    if (GetParam().Model.Model != vqVQ)
      for (int k = 0; k < 3; ++k) words << Words(DataLogBase(k), 0xC0);
    return words;
  }
};

TEST_P(KelvroVQWriteAllStop, NothingIsAskedOrSentAfterTheFailure) {
  const TModel &model = GetParam().Model;
  const TFailure &failure = GetParam().Failure;
  ASSERT_NO_FATAL_FAILURE(Start({kAddress, model.Profile, model.DevTypeIndex, model.DevTypeName, model.Model,
                                 SettingsPages(model.Model), {}, WrittenRanges(model.Model), 0x1000}));
  ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
  ASSERT_TRUE(Settled());
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());

  const QString file = TestDir() + QStringLiteral("/Changed.pmt");
  EXPECT_EQ(Errors(Export(file)).join('\n').toStdString(), "");
  const QByteArray changed = WithValue(SettingsRoundTrip::FileBytes(file), "PT1", "1000.0");
  ASSERT_FALSE(changed.isEmpty());
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(changed);
  out.close();

  const QStringList planned = window->CheckAllSettings().Sent;
  ASSERT_EQ(planned.value(0), QStringLiteral("Power Meter > General"));
  const QList<quint16> guarded = GuardedWords();
  sim->bank().addFault(Fault(failure.Spoiled).forSlave(kAddress).forFunction(0x10).forStart(failure.At));
  sim->bank().clearRequests();

  // Yes to every restart of a network module and to the data logs' notice,
  // each answered only once the meter has answered what was queued so far.
  ScriptedDialogs dialogs;
  dialogs.WhileAsked = [&] { WhileAnswering([&] { return QueuedRequests(*window).isEmpty(); }); };
  dialogs.AnswerPath(file);
  dialogs.Answer(TMsgResult::Yes);
  for (int q = 0; q < (model.Model == vqVQ ? 2 : 3); ++q) dialogs.Answer(TMsgResult::Yes);
  main->UpdateActions();
  main->ToolsDeviceAllPara->trigger();
  ASSERT_TRUE(Settled());

  const QStringList shown = dialogs.Messages();
  const auto report = std::find_if(dialogs.Shown.cbegin(), dialogs.Shown.cend(), [](const auto &Dialog) {
    return Dialog.Text.contains(QStringLiteral("Sending the settings of all pages stopped there."));
  });
  ASSERT_NE(report, dialogs.Shown.cend()) << shown.join('\n').toStdString();
  EXPECT_EQ(shown.filter(QStringLiteral("stopped there")).size(), 1) << shown.join('\n').toStdString();
  const QString text = report->Caption + QStringLiteral(": ") + report->Text;
  EXPECT_TRUE(text.startsWith(failure.Why)) << text.toStdString();
  for (auto after = report + 1; after != dialogs.Shown.cend(); ++after)
    EXPECT_EQ(after->Buttons, TMsgButtons::OK) << "asked after the failure: " << after->Text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Not sent: %1.").arg(planned.mid(1).join(QStringLiteral(", ")))))
      << text.toStdString() << "\nplanned: " << planned.join(", ").toStdString();

  QStringList written;
  for (const QString &request : Received())
    if (request.mid(3, 2) == QStringLiteral("10") || request.mid(3, 2) == QStringLiteral("6A"))
      written << request.mid(6, 2) + request.mid(9, 2);
  EXPECT_EQ(written, failure.Written);
  EXPECT_EQ(GuardedWords(), guarded) << "the network module restarted or a data log set up";
}

// The Net Module page's Update Device, its write unanswered while the user
// takes their time with the question of the restart that follows it: Yes to
// it sends no restart, and the failure is told once.
using KelvroVQPageUpdateStop = TSettingsRoundTrip<TFormKelvroVQForm, TFormKelvroVQ>;

TEST_F(KelvroVQPageUpdateStop, TheRestartAfterAFailedNetModuleWriteNeverGoes) {
  ASSERT_NO_FATAL_FAILURE(
      Start({kAddress, "kelvro-vq", 8, "Kelvro VQ", vqVQ, {"Net Module"}, {}, WrittenRanges(vqVQ), 0x1000}));
  ASSERT_TRUE(WaitFor([&] { return window->FirmwareVersion == QStringLiteral("2.21"); }));
  ASSERT_TRUE(Settled());
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const quint16 netModule = 0x0102;
  sim->bank().addFault(Fault::noReply().forSlave(kAddress).forFunction(0x10).forStart(netModule));
  sim->bank().clearRequests();

  ScriptedDialogs dialogs;
  dialogs.WhileAsked = [&] { WhileAnswering([&] { return QueuedRequests(*window).isEmpty(); }); };
  dialogs.Answer(TMsgResult::Yes); // send these parameters
  dialogs.Answer(TMsgResult::Yes); // restart the network module
  auto *update = Find<QPushButton>(window, QStringLiteral("ButtonSetNetModuleSettings"));
  ASSERT_NE(update, nullptr);
  update->click();
  ASSERT_TRUE(Settled());

  const QStringList shown = dialogs.Messages();
  EXPECT_EQ(shown.filter(QStringLiteral("no reply came to the write to register 0x0102")).size(), 1)
      << shown.join('\n').toStdString();
  EXPECT_EQ(shown.filter(QRegularExpression(QStringLiteral("^Confirm: .*restart"))).size(), 1)
      << shown.join('\n').toStdString();
  for (const QString &request : Received())
    EXPECT_NE(request.mid(6, 5), QStringLiteral("10,1A")) << "the restart went out: " << request.toStdString();
  EXPECT_EQ(sim->bank().read(kAddress, RoundTripH::HoldingRegisters, kRestartNetModule, 1), QList<quint16>{0});
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroVQWriteAllStop, ::testing::ValuesIn(Cases()),
                         [](const auto &Info) { return std::string(Info.param.Model.Name) + Info.param.Failure.Name; });

} // namespace
} // namespace KelvroVQWriteAllStopE2ETest
