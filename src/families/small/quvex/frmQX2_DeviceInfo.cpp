/*
 * Describes the device information page as one static table and then adjusts the built controls to
 * the model. The rows hold callbacks that turn a block of the window's data into text when they
 * are called, so the table itself holds no meter values. The constructor moves the reset buttons
 * into the run-time panel and hides what only a Quvex 240 has. A reset button runs a window
 * command with its question and a name for reports.
 */
#include "families/small/quvex/frmQX2_DeviceInfo.h"

#include "families/small/quvex/cstQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "platform/Dialogs.h"

#include <QGridLayout>

namespace {

using W = TFormQuvex200Form;
using B = TQuvex200Block;

// Name becomes the name by which the constructor looks a row up to hide it, so the two spellings
// must agree.
TPageField Info(const char *Caption, const char *Name, std::function<QString(const W &)> Text) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), std::move(Text));
}

// Piece selects one text of the decoded identity. The lambda returns a copy, so nothing refers to
// the temporary struct afterwards.
TPageField Identity(const char *Caption, const char *Name, QString TQuvex200IdentityTexts::*Piece) {
  return Info(Caption, Name, [Piece](const W &w) { return Quvex200IdentityTexts(w.Block(B::Identity)).*Piece; });
}

// Word is a position in the RunTimes block: the table passes 0 for the device and 2 for the load.
TPageField RunTime(const char *Caption, const char *Name, int Word) {
  return Info(Caption, Name, [Word](const W &w) { return Quvex200RunTimeText(w.Block(B::RunTimes), Word); });
}

// A run-time reset of the 240, after the password gate and its question.
void ResetRunTime(TTablePage &Page, const QString &Question, TQuvex200Command Command) {
  // Every command but ClearDeviceRunTime gets the load's text, so a further reset would need its
  // own case here.
  const QString action = Command == TQuvex200Command::ClearDeviceRunTime ? SQuvex200ResetDeviceRunTime
                                                                          : SQuvex200ResetLoadRunTime;
  Page.WindowAs<W>().RunCommand(Command, {Question, {}, {}, action});
}

const QString kRunTimePanel = QStringLiteral("PanelRunTime");
// The order counts: entry 0 is the device's reset and entry 1 the load's, in the button table as
// well as in the panel's columns.
const QStringList kRunTimeButtons{QStringLiteral("ButtonClearRunTime"), QStringLiteral("ButtonResetLoadTime")};

} // namespace

TFrameQX2_DeviceInfo::TFrameQX2_DeviceInfo(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The resets stand in the run-time panel, under the run times.
  auto *panel = findChild<QWidget *>(kRunTimePanel);
  // The cast is unchecked: the panel must exist under this name and have a grid layout.
  auto *grid = static_cast<QGridLayout *>(panel->layout());
  // Read once before the loop, because adding the first button raises the count. With run times in
  // rows 0 and 1, both buttons go to row 2.
  const int row = grid->rowCount();
  for (int i = 0; i < kRunTimeButtons.size(); ++i)
    grid->addWidget(Control(kRunTimeButtons[i]), row, i, Qt::AlignLeft);
  if (WindowAs<W>().ModelIndex == kmQuvex240) return;
  HideField(QStringLiteral("ModifyDate"));
  HideField(QStringLiteral("labelSerial"));
  // The reset buttons were moved into this panel above, so hiding it hides them too.
  panel->hide();
}

// Built on the first call and shared by both models, which is why differences between them are
// left to the callbacks and the constructor.
const TPageTable &TFrameQX2_DeviceInfo::Table() {
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelInfo"),
                  {Identity("Device Type", "LabelDevType", &TQuvex200IdentityTexts::DeviceType),
                   Identity("Software Version", "LabelSoftVersion", &TQuvex200IdentityTexts::SoftwareVersion),
                   Identity("Hardware Version", "LabelHardVersion", &TQuvex200IdentityTexts::HardwareVersion),
                   Info("AO Type", "LabelAOType",
                        [](const W &w) { return Quvex200AOTypeText(w.ModelIndex, w.Block(B::AnalogOutput)); }),
                   Identity("Release Date", "ModifyDate", &TQuvex200IdentityTexts::ReleaseDate),
                   Info("Serial Number", "labelSerial",
                        [](const W &w) { return Quvex200SerialText(w.Block(B::SerialNumber)); })}},
                 {QString(),
                  kRunTimePanel,
                  {RunTime("Device Run-Time", "LabelDevRunTime", 0), RunTime("Load Run-Time", "LabelLoadRunTime", 2)}}},
      .Buttons = {{kRunTimeButtons[0], QStringLiteral("Reset Device Run-Time"),
                   [](TTablePage &Page) {
                     ResetRunTime(Page, SQuvex200ConfirmResetDeviceRunTime, TQuvex200Command::ClearDeviceRunTime);
                   }},
                  {kRunTimeButtons[1], QStringLiteral("Reset Load Run-Time"), [](TTablePage &Page) {
                     ResetRunTime(Page, SQuvex200ConfirmResetLoadRunTime, TQuvex200Command::ClearLoadRunTime);
                   }}}};
  return table;
}
