// The over-limit report: which exception replies it reports, that the
// message comes only after the reply has been handled, and, through a real
// port object, that a refused function-10 write is reported once and not
// sent again.
#include "PortFixture.h"

#include "framework/OverLimitReport.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>

#include <memory>

namespace {

const QString kOverLimitMessage = QStringLiteral("Confirm: Parameters are over limit. Writing failed.");

TEST(OverLimitReport, OnlyAFunctionTenWriteRefusedWithCodeFourIsReported) {
  struct Case {
    uint8_t function;
    int code;
    bool reported;
  };
  // Only function 0x10 together with code 4 is reported; the other cases change either the
  // function or the code. 0x90 is 0x10 with the exception bit set, as it stands in the reply
  // itself.
  const Case cases[] = {
      {0x10, 4, true},  {0x10, 1, false}, {0x10, 2, false}, {0x10, 3, false}, {0x10, 6, false},
      {0x06, 4, false}, {0x05, 4, false}, {0x6A, 4, false}, {0xB0, 4, false}, {0x03, 4, false},
      {0x90, 4, false}, // the reply's function byte is never what the window is told
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "function " << int(c.function) << " code " << c.code);
    ScriptedDialogs dialogs;
    QObject window;
    EXPECT_EQ(IsOverLimitRefusal(c.function, c.code), c.reported);
    EXPECT_EQ(ReportOverLimit(&window, c.function, c.code), c.reported);
    EXPECT_TRUE(dialogs.Shown.isEmpty()) << "nothing is shown inside the reply";
    // The message is queued for the event loop, so it appears only once events are processed here.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Messages(), c.reported ? QStringList{kOverLimitMessage} : QStringList{});
    if (c.reported) {
      EXPECT_EQ(dialogs.Shown[0].Buttons, TMsgButtons::OK);
    }
  }
}

TEST(OverLimitReport, NothingIsShownForAWindowThatIsGoneBeforeTheMessage) {
  ScriptedDialogs dialogs;
  auto window = std::make_unique<QObject>();
  // True means that the refusal was recognised, not that a message was shown: here the window is
  // destroyed before the queued message can run, and the message is dropped with it.
  EXPECT_TRUE(ReportOverLimit(window.get(), 0x10, 4));
  window.reset();
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  // Without a window nothing is reported, even for the function and code that otherwise are.
  EXPECT_FALSE(ReportOverLimit(nullptr, 0x10, 4));
}

// A UI frame that reports exception replies as the Quvex, VQ and SJ frames do.
class OverLimitUI : public TTestFamilyUI {
public:
  explicit OverLimitUI(TFormDeviceLogic *Owner) : TTestFamilyUI(Owner) {}
  // The count is taken after the base class has handled the exception and before the report is
  // made; the test's own check after Turn() covers the report. dialogsShown must be set before a
  // reply arrives, as calling an empty std::function throws.
  void ShowException(uint8_t FuncCode, int ExceptionCode) override {
    TTestFamilyUI::ShowException(FuncCode, ExceptionCode);
    shownInsideReply = dialogsShown();
    ReportOverLimit(Owner(), FuncCode, ExceptionCode);
  }
  std::function<qsizetype()> dialogsShown;
  // -1 stands for no exception reply seen, so the test can tell that from a reply with 0 dialogs.
  qsizetype shownInsideReply = -1;
};

using OverLimitThroughThePort = PortFixture;

TEST_F(OverLimitThroughThePort, ARefusedWriteIsReportedOnceAfterTheReplyAndNotSentAgain) {
  ScriptedDialogs dialogs;
  // The factory makes the window's UI an OverLimitUI, which is what makes the static_cast below
  // valid.
  windows.push_back(std::make_unique<TTestFamilyForm>(
      nullptr, 0, [](TFormDeviceLogic *Window) -> TFormDeviceUI * { return new OverLimitUI(Window); }));
  TTestFamilyForm &window = *windows.back();
  window.DevAddr = 1;
  auto *ui = static_cast<OverLimitUI *>(window.UI());
  ui->dialogsShown = [&dialogs] { return dialogs.Shown.size(); };
  port->AddDevice(&window);
  window.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
  window.WriteGeneral(5);
  // Set before polling starts, so that the very first exchange, the queued write, is answered with
  // the refusal.
  exceptionCode = 4;

  ASSERT_TRUE(port->StartPolling());
  // Device 1, function 0x10, one register at 0x0200, two data bytes, value 5.
  ASSERT_EQ(texts.last(), "01,10,02,00,00,01,02,00,05");
  Turn();
  // Function 0x10 is written in decimal here, as 16.
  EXPECT_EQ(window.UI()->Shown, QStringList{"exception 16 code 4"});
  EXPECT_EQ(ui->shownInsideReply, 0) << "no message box inside the reply event";
  EXPECT_TRUE(dialogs.Shown.isEmpty()) << "the message waits for the event loop";
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages(), QStringList{kOverLimitMessage});

  EXPECT_EQ(window.DevAddr, 1) << "a refused address write is not adopted";
  EXPECT_EQ(window.CommStatus, csNormal) << "an exception reply is an answered exchange";
  EXPECT_TRUE(QueuedRequests(window).isEmpty()) << "the refused write is not retried";
  // Two more turns give the port the chance to send the write again, and the events processed
  // after them would bring up a second message if one had been queued.
  Turns(2);
  QCoreApplication::processEvents();
  // The first text is the write itself, so the search begins after it.
  EXPECT_FALSE(texts.mid(1).contains("01,10,02,00,00,01,02,00,05"));
  EXPECT_EQ(dialogs.Messages(), QStringList{kOverLimitMessage}) << "shown once";
}

} // namespace
