// A relay switched by hand: the gate and the question come first, the
// question names the relay and the direction its label does not show, and
// the coil write is followed by the read of the coils.
#include "framework/CoilSwitch.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace CoilSwitchTest {
namespace {

enum class TBlock { Coils };

// What SwitchCoil asks of a window: its gate, its queue and its reads.
struct TWindow {
  bool GatePasses = true;
  QStringList Queued;
  TWriteOriginRef Origin;
  void QueueRequests(const QStringList &Requests, const TWriteOriginRef &For) {
    Queued << Requests;
    Origin = For;
  }
  QStringList QueuedRequests() const { return Queued; }
  bool AskWriteGate(const TWriteQuestion &Question) {
    return AskWritePrompts([this] { return GatePasses; }, Question);
  }
  QString ReadText(TBlock) const { return QStringLiteral("01,01,00,00,00,08"); }
};

const TCoilSwitch<TBlock> kRow{TBlock::Coils, QStringLiteral("Switch %1 on?"), QStringLiteral("Switch %1 off?")};

TEST(CoilSwitch, TheLabelsOtherStateIsWrittenOnceAnsweredYes) {
  struct Case {
    QString Shown, Question, Write;
  };
  for (const Case &c : {Case{"ON", "Confirm: Switch R 3 off?", "01,05,00,03,00,00"},
                        Case{"OFF", "Confirm: Switch R 3 on?", "01,05,00,03,FF,00"},
                        Case{"", "Confirm: Switch R 3 on?", "01,05,00,03,FF,00"}}) {
    SCOPED_TRACE(c.Shown.toStdString());
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    TWindow window;
    EXPECT_TRUE(SwitchCoil(window, kRow, 3, c.Shown, QStringLiteral("R 3")));
    EXPECT_EQ(dialogs.Messages(), QStringList{c.Question});
    EXPECT_EQ(window.QueuedRequests(), (QStringList{c.Write, "01,01,00,00,00,08"}));
    ASSERT_NE(window.Origin, nullptr) << "queued for the relay, which a refusal names";
    EXPECT_EQ(window.Origin->Kind, TWriteKind::Relay);
    EXPECT_EQ(window.Origin->Name, QStringLiteral("R 3"));
  }
}

TEST(CoilSwitch, ARefusedGateOrANoQueuesNothing) {
  ScriptedDialogs dialogs;
  TWindow shut{.GatePasses = false};
  EXPECT_FALSE(SwitchCoil(shut, kRow, 0, QStringLiteral("ON"), QStringLiteral("R")));
  EXPECT_TRUE(dialogs.Shown.isEmpty()) << "no question without the gate";
  TWindow window;
  dialogs.Answer(TMsgResult::No);
  EXPECT_FALSE(SwitchCoil(window, kRow, 0, QStringLiteral("ON"), QStringLiteral("R")));
  EXPECT_TRUE(window.QueuedRequests().isEmpty());
}

} // namespace
} // namespace CoilSwitchTest
