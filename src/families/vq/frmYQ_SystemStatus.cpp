/*
 * Shows the meter's state as read-outs and offers four commands: set the clock, clear the run
 * time, reset a module's input counters and restart the network module. The static table describes
 * the read-outs and buttons; the constructor then moves the buttons into the panels beside
 * controls it creates itself. On a reply the read-outs are formatted again from the blocks the
 * window holds, not from the values passed in, and the module labels are coloured from their new
 * texts. The button handlers only hand their request to the window.
 */
#include "families/vq/frmYQ_SystemStatus.h"

#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/DeviceClockGroup.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>

#include <array>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

// Also serves as the state itself: ShowModuleColors() compares a label's text with this constant,
// so the read-out and the colouring must use the same one.
const QString kAvailable = QStringLiteral("Available");
const QString kNotAvailable = QStringLiteral("Not Available");
const QColor kLime(0x00, 0xFF, 0x00);
// The clock value stands out: blue, in a larger font (16 px at the design's 11).
constexpr double kClockFontScale = 16.0 / 11.0;
constexpr double kRunTimeScale = 100.0;
constexpr double kTemperatureScale = 10.0;

// The module labels in the order of the status word's bits: 11, 12, 21, 22, 31, 32.
const std::array<QString, kKelvroVQSlots> kModuleLabels{
    QStringLiteral("LabelM11Status"), QStringLiteral("LabelM12Status"), QStringLiteral("LabelM21Status"),
    QStringLiteral("LabelM22Status"), QStringLiteral("LabelM31Status"), QStringLiteral("LabelM32Status")};
// ComboDIModule's items; item i resets the counters of module i + 1 at 0x101C.
const QStringList kDIModules{QStringLiteral("ZEM-DQ1A"), QStringLiteral("ZEM-DQ2A"), QStringLiteral("ZEM-DQ3A"),
                             QStringLiteral("ZEM-DQ1B"), QStringLiteral("ZEM-DQ2B"), QStringLiteral("ZEM-DQ3B")};

// Fixes the window type for the table's read-outs and copies both plain strings into QStrings, so
// a caller may pass pointers to temporary data, as Module() does.
TPageField Status(const char *Caption, const char *Name, std::function<QString(const W &)> Text) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), std::move(Text));
}

// Reads one bit of the status block's module word. With a word of 5 (binary 000101), slots 0 and 2
// read "Available" and the other four "Not Available". The text stays empty while the block is too
// short to hold the word.
TPageField Module(const char *Caption, int Slot) {
  return Status(Caption, kModuleLabels[size_t(Slot)].toLatin1().constData(), [Slot](const W &w) {
    const QVector<uint16_t> &words = w.Block(B::Status);
    if (words.size() <= kKelvroVQModuleWord) return QString();
    return words[kKelvroVQModuleWord] & (1u << Slot) ? kAvailable : kNotAvailable;
  });
}

// The clock block the window reads now (by model and firmware); the other
// one until that has come, so a firmware learnt late blanks nothing.
QString DeviceClock(const W &w) {
  // Only whether the weekday block is among those read matters here; its contents are fetched on
  // the next line.
  const bool weekday = w.Read(B::ClockWithWeekday).has_value();
  const QVector<uint16_t> &now = w.Block(weekday ? B::ClockWithWeekday : B::Clock);
  // If the weekday block is the one in use but still empty, the 6-word block is shown instead, and
  // the other way round. With both empty, ClockText() returns an empty string.
  return TFrameYQ_SystemStatus::ClockText(now.isEmpty() ? w.Block(weekday ? B::Clock : B::ClockWithWeekday) : now);
}

// Changes a copy of the widget's own palette, so its other colours are kept.
void SetTextColor(QWidget *Widget, const QColor &Color) {
  QPalette palette = Widget->palette();
  palette.setColor(QPalette::WindowText, Color);
  Widget->setPalette(palette);
}

// Puts a table button into a panel's grid, on a row of its own under the fields.
void PlaceBelow(QWidget *Panel, QWidget *Widget) {
  // The cast is unchecked, so the panel must exist and be laid out by a QGridLayout.
  auto *grid = static_cast<QGridLayout *>(Panel->layout());
  // rowCount() is taken at each call, so successive calls stack downwards in call order. The
  // widget spans all the columns the grid has at that moment.
  grid->addWidget(Widget, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
}

} // namespace

QString TFrameYQ_SystemStatus::ClockText(const QVector<uint16_t> &Clock) {
  static const std::array<QString, 7> weekdays{QStringLiteral(", SUN"), QStringLiteral(", MON"),
                                               QStringLiteral(", TUE"), QStringLiteral(", WED"),
                                               QStringLiteral(", THU"), QStringLiteral(", FRI"),
                                               QStringLiteral(", SAT")};
  // The number of words alone tells the two layouts apart; a block of another length, an empty one
  // included, gives an empty text.
  const bool withWeekday = Clock.size() == 7;
  if (!withWeekday && Clock.size() != 6) return QString();
  // Skips the weekday word, so the same six indexes serve both layouts: words 1 to 6 of the long
  // block, 0 to 5 of the short one.
  const int f = withWeekday ? 1 : 0;
  QString text = FormatDeviceDateTime(Clock[f], Clock[f + 1], Clock[f + 2], Clock[f + 3], Clock[f + 4], Clock[f + 5]);
  // The comparison guards the array: 3 appends ", WED", while 7 or more would lie outside it.
  if (withWeekday && Clock[0] < weekdays.size()) text += weekdays[Clock[0]];
  return text;
}

QString TFrameYQ_SystemStatus::RunTimeText(const QVector<uint16_t> &Status) {
  // The run time takes two words, so the second one must be present as well.
  if (Status.size() <= KelvroVQStatusWord::RunTime + 1) return QString();
  // The double word counts hundredths of an hour: 123456 becomes "1234.56 Hours".
  return FormatNumber(DWordAt(Status, KelvroVQStatusWord::RunTime) / kRunTimeScale, 2) + QStringLiteral(" Hours");
}

QString TFrameYQ_SystemStatus::TemperatureText(const QVector<uint16_t> &Status) {
  if (Status.size() <= KelvroVQStatusWord::Temperature) return QString();
  // The word is signed and in tenths of a degree: 0xFFCE is -50 and shows as -5.0, where an
  // unsigned reading would give 6548.6.
  return FormatNumber(SignedWord(Status[KelvroVQStatusWord::Temperature]) / kTemperatureScale, 1) +
         QLatin1Char(' ') + CelsiusText();
}

// The base class receives the table first, so the labels, panels and buttons looked up below by
// name already exist. The names used here must match those in Table().
TFrameYQ_SystemStatus::TFrameYQ_SystemStatus(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  auto *clockLabel = Control(QStringLiteral("LabelDevClock"));
  QFont clockFont = clockLabel->font();
  // Scales the label's present font size instead of setting a fixed one: 11 points would become
  // 16.
  clockFont.setPointSizeF(clockFont.pointSizeF() * kClockFontScale);
  clockLabel->setFont(clockFont);
  SetTextColor(clockLabel, Qt::blue);

  GroupBox20 = new TDeviceClockGroup(this);
  GroupBox20->setObjectName(QStringLiteral("GroupBox20"));
  GroupBox20->setTitle(QString());
  GroupBox20->RadioButtonCustomTime->setText(QString());
  const QDate designDate(2000, 1, 1);
  GroupBox20->DatePickerCustomTime->setDate(designDate);
  GroupBox20->TimePickerCustomTime->setTime(QTime(0, 0));
  auto *clockPanel = findChild<QWidget *>(QStringLiteral("Panel121"));
  // The clock group goes in before its button, which therefore stands below it.
  PlaceBelow(clockPanel, GroupBox20);
  PlaceBelow(clockPanel, Control(QStringLiteral("ButtonCaliClock")));

  PlaceBelow(findChild<QWidget *>(QStringLiteral("Panel116")), Control(QStringLiteral("ButtonClearRunTime")));
  // Only the VQ model measures its temperature.
  if (WindowAs<W>().ModelIndex != vqVQ) HideField(QStringLiteral("LabelDevTemp"));

  // Puts the module chooser and its reset button side by side in one box, which is then placed
  // under the network panel's fields as a single widget.
  auto *diGroup = new QGroupBox(this);
  diGroup->setObjectName(QStringLiteral("GroupBox21"));
  auto *diRow = new QHBoxLayout(diGroup);
  ComboDIModule = new QComboBox(diGroup);
  ComboDIModule->setObjectName(QStringLiteral("ComboDIModule"));
  ComboDIModule->addItems(kDIModules);
  diRow->addWidget(ComboDIModule);
  // Adding the table's button to this layout also moves it into the group box; its click handler
  // stays the one from the table.
  diRow->addWidget(Control(QStringLiteral("ButtonResetDICounters")));
  diRow->addStretch(1);
  auto *netPanel = findChild<QWidget *>(QStringLiteral("Panel39"));
  PlaceBelow(netPanel, diGroup);
  PlaceBelow(netPanel, Control(QStringLiteral("ButtonRestartNetModule")));
}

// The order matters: the colours are derived from the label texts, so the read-outs must be
// refreshed first. The arguments are unused because the texts come from the window's stored
// blocks.
void TFrameYQ_SystemStatus::ShowRegisters(uint16_t, const QVector<uint16_t> &) {
  ShowReadouts();
  ShowModuleColors();
}

// Any text other than "Available" gets red, including the empty text shown before the status block
// has come, where no colour is visible.
void TFrameYQ_SystemStatus::ShowModuleColors() {
  for (const QString &name : kModuleLabels)
    if (auto *label = ControlAs<QLabel>(name))
      SetTextColor(label, label->text() == kAvailable ? kLime : QColor(Qt::red));
}

void TFrameYQ_SystemStatus::ButtonCaliClockClick() {
  W &window = WindowAs<W>();
  // The PC's time is taken when the write goes out, as the next cyclic request.
  window.SetDeviceClock(GroupBox20->UsePcTime(), GroupBox20->CustomTime());
}

void TFrameYQ_SystemStatus::ButtonClearRunTimeClick() {
  WindowAs<W>().RunCommand(TKelvroVQCommand::ResetRunTime);
}

void TFrameYQ_SystemStatus::ButtonResetDICountersClick() {
  W &window = WindowAs<W>();
  // The meter's modules count from 1: the first item, index 0, sends 1, and the sixth sends 6.
  const QVector<uint16_t> module{uint16_t(ComboDIModule->currentIndex() + 1)};
  window.RunCommand(TKelvroVQCommand::ResetDICounters,
                    {SKelvroVQConfirmResetDICounters.arg(ComboDIModule->currentText()), [&module] { return module; }});
}

void TFrameYQ_SystemStatus::ButtonRestartNetModuleClick() {
  WindowAs<W>().RunCommand(TKelvroVQCommand::RestartNetModule);
}

const TPageTable &TFrameYQ_SystemStatus::Table() {
  // Turns a member function into the callback a table button needs. The cast to this class is
  // unchecked, so the table may only be used by pages of this class.
  const auto click = [](void (TFrameYQ_SystemStatus::*Handler)()) {
    return [Handler](TTablePage &Page) { (static_cast<TFrameYQ_SystemStatus &>(Page).*Handler)(); };
  };
  // Built once and shared by every page of this class, so its entries capture no page or window;
  // each callback is given the one it works on.
  static const TPageTable table{
      .Groups = {{QString(), QStringLiteral("Panel121"), {Status("Device Clock", "LabelDevClock", DeviceClock)}},
                 {QString(),
                  QStringLiteral("Panel116"),
                  {Status("Device Run-Time", "LabelDevRunTime", [](const W &w) { return RunTimeText(w.Block(B::Status)); }),
                   Status("Device Temperature", "LabelDevTemp",
                          [](const W &w) { return TemperatureText(w.Block(B::Status)); })}},
                 {QString(),
                  QStringLiteral("Panel38"),
                  {Module("ZEM-DQ1A Status", vqSlot11), Module("ZEM-DQ1B Status", vqSlot12),
                   Module("ZEM-DQ2A Status", vqSlot21), Module("ZEM-DQ2B Status", vqSlot22),
                   Module("ZEM-DQ3A Status", vqSlot31), Module("ZEM-DQ3B Status", vqSlot32)},
                  2},
                 {QString(),
                  QStringLiteral("Panel39"),
                  {Status("ZEM-Profi Address", "LabelProfibusAddr", [](const W &w) {
                     const QVector<uint16_t> &words = w.Block(B::SystemFlag);
                     // The address is the block's first word; the read-out stays empty until the
                     // block holds one.
                     return words.isEmpty() ? QString() : QString::number(words[0]);
                   })}}},
      .Buttons = {{QStringLiteral("ButtonCaliClock"), QStringLiteral("Set Device Clock"),
                   click(&TFrameYQ_SystemStatus::ButtonCaliClockClick)},
                  {QStringLiteral("ButtonClearRunTime"), QStringLiteral("Reset Device Run-Time"),
                   click(&TFrameYQ_SystemStatus::ButtonClearRunTimeClick)},
                  {QStringLiteral("ButtonResetDICounters"), QStringLiteral("Reset DI Counters"),
                   click(&TFrameYQ_SystemStatus::ButtonResetDICountersClick)},
                  {QStringLiteral("ButtonRestartNetModule"), QStringLiteral("Restart ZEM-Net"),
                   click(&TFrameYQ_SystemStatus::ButtonRestartNetModuleClick)}}};
  return table;
}
