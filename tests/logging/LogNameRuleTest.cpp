// A log name begins the names of the set files: one that would make them
// hidden files (a name of dots and separators such as "../../Tiny", which
// the cleaning turns into "....Tiny") is refused with the rule, in the rule
// itself and in the Data Log Settings dialog, and nothing is changed.
#include "LogFixture.h"
#include "logging/MonitorParaRules.h"
#include "logging/frmMonitorPara.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

TEST(LogNameRule, ANameThatBeginsWithADotIsRefused) {
  struct Case {
    const char *name;
    bool refused;
  };
  const Case cases[] = {{"....Tiny", true}, {"..", true}, {".hidden", true}, {" .x", true},
                        {"Tiny", false},    {"a.b", false}, {"Feeder (Kelvro-PY,Demo,2)", false}, {"", false}};
  for (const Case &c : cases) {
    const QString fault = LogNameFault(c.name);
    EXPECT_EQ(!fault.isEmpty(), c.refused) << c.name;
    if (c.refused) {
      EXPECT_TRUE(fault.contains("cannot begin with \".\"")) << fault.toStdString();
    }
  }
}

class LogNameDialog : public LogFixture {};

TEST_F(LogNameDialog, DotsAndSeparatorsAreRefusedWithTheRuleWhenLeftAndOnOk) {
  TTestFamilyForm &a = Add(1, "A");
  const auto form = std::make_unique<TFormMonitorPara>(host.Windows, false, 2);
  ScriptedDialogs dialogs;
  form->EditFilename->setText("../../Tiny");
  EXPECT_FALSE(form->EditFilenameExit(form->EditFilename));
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.Messages()[0].startsWith("Prompt: Invalid log name \"....Tiny\"")) << dialogs.Messages()[0].toStdString();
  EXPECT_EQ(form->EditFilename->text(), "A") << "the edit is undone";

  // Pasted and never left: OK refuses it too and changes nothing.
  form->EditFilename->setText("..");
  form->ButtonOkClick();
  EXPECT_NE(form->result(), QDialog::Accepted);
  EXPECT_EQ(dialogs.Messages().size(), 2);
  EXPECT_EQ(a.LogFileName, "A");
}

} // namespace
