/*
 * Shows the meter's identity, run times and clock, each read-out computed from the window's last
 * reply of one block. The table is static, so its texts are functions that get the window when
 * they are evaluated, and its handlers get the page. The constructor adds the clock group, which
 * is not part of the table, and hides the clock controls on a model without a clock. The reset
 * commands and the clock write both go through the window.
 */
#include "families/sj/frmYJ_MeterInfo.h"

#include "families/common/TouTexts.h"
#include "families/sj/KelvroSJCommands.h"
#include "families/sj/frmYJ_Fields.h"
#include "framework/DeviceClockGroup.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>

#include <array>

namespace {

using namespace KelvroSJFields;
using B = TKelvroSJBlock;

// Default frequency word 0: 1 means 60 Hz.
constexpr uint16_t kSixtyHertz = 1;
constexpr double kRunTimeScale = 10.0;

TPageField Info(const char *Caption, const char *Name, std::function<QString(const W &)> Text) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), std::move(Text));
}

// Characters First (from 0) to First + Count - 1 of the identity, without the unprintable ones.
TPageField IdentityPart(const char *Caption, const char *Name, int First, int Count) {
  // First and Count are captured by value, because the function stays in the static table long
  // after this call has returned.
  return Info(Caption, Name, [First, Count](const W &w) {
    const QVector<uint16_t> &words = w.Block(B::Identity);
    // mid() clips at the end of the text, so a short identity shows fewer characters or none.
    return words.isEmpty() ? QString() : PrintableText(KelvroSJIdentityText(words).mid(First, Count));
  });
}

// A run time of 0x0180: a signed dword of tenths of an hour.
TPageField RunTime(const char *Caption, const char *Name, int Word) {
  return Info(Caption, Name, [Word](const W &w) {
    const QVector<uint16_t> &words = w.Block(B::RunTimes);
    // Both words of the dword must be there: the load run-time, at word 2, needs a reply of at
    // least four words.
    if (Word + 1 >= words.size()) return QString();
    // A raw 12345 shows as 1234.5 Hours; the cast comes before the division, so 0xFFFFFFFF counts
    // as minus one tenth.
    return FormatNumber(int32_t(DWordAt(words, Word)) / kRunTimeScale, 1) + QStringLiteral(" Hours");
  });
}

// The handler keeps only the command and takes the window from the page that was clicked.
TPageButton Command(const char *Name, const char *Caption, TKelvroSJCommand Command, const char *Beside) {
  return {QString::fromLatin1(Name), QString::fromLatin1(Caption),
          [Command](TTablePage &Page) { Page.WindowAs<W>().RunCommand(Command); },
          QString(), true, QString::fromLatin1(Beside)};
}

} // namespace

QString TFrameYJ_MeterInfo::DeviceTypeText(const QString &Identity) {
  // The name depends on the model code alone. A code not listed here still shows its type
  // characters, followed by "(Unknown)".
  const QString model = Identity.left(kKelvroSJModelCodeLength);
  const QString name = model == QLatin1String("FE")   ? QStringLiteral("Kelvro-SJ")
                       : model == QLatin1String("FL") ? QStringLiteral("Kelvro-SG")
                                                      : QStringLiteral("Unknown");
  return PrintableText(Identity.left(kKelvroSJTypeCodeLength)) + QStringLiteral(" (") + name + QLatin1Char(')');
}

// Takes one value a word in the order year, month, day, hour, minute, second, weekday: 2024, 3, 9,
// 8, 5, 0, 6 gives "2024-03-09 08:05:00, SAT".
QString TFrameYJ_MeterInfo::DeviceTimeText(const QVector<uint16_t> &Clock) {
  if (Clock.size() < kKelvroSJClockWords) return QString();
  static const std::array<const char *, 7> weekdays{", SUN", ", MON", ", TUE", ", WED", ", THU", ", FRI", ", SAT"};
  // The first arg() fills %1; the second then fills the lowest markers left, %2 to %6, with its
  // five texts.
  QString text = QStringLiteral("%1-%2-%3 %4:%5:%6")
                     .arg(Clock[0])
                     .arg(TwoDigitText(Clock[1]), TwoDigitText(Clock[2]), TwoDigitText(Clock[3]),
                          TwoDigitText(Clock[4]), TwoDigitText(Clock[5]));
  // The weekday counts from Sunday as 0. A value above 6 adds nothing, and the date and time still
  // show.
  if (Clock[6] < weekdays.size()) text += QLatin1String(weekdays[Clock[6]]);
  return text;
}

TFrameYJ_MeterInfo::TFrameYJ_MeterInfo(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  ShowValuesInBlue(*this);
  GroupBox20 = new TDeviceClockGroup(this);
  GroupBox20->setObjectName(QStringLiteral("GroupBox20"));
  // The custom time starts at a fixed moment, not at the PC's present time.
  GroupBox20->DatePickerCustomTime->setDate(QDate(2000, 1, 1));
  GroupBox20->TimePickerCustomTime->setTime(QTime(0, 0));
  // Between the read-outs and the buttons.
  static_cast<QBoxLayout *>(layout())->insertWidget(1, GroupBox20, 0, Qt::AlignLeft);
  // The Kelvro-SG has no clock.
  if (WindowAs<W>().ModelIndex != sjKelvroSJ) {
    // The read-out and the button come from the shared table and the group from this constructor,
    // so each has to be hidden by itself.
    HideField(QStringLiteral("LabelDeviceTime"));
    GroupBox20->hide();
    Control(QStringLiteral("ButtonCaliClock"))->hide();
  }
}

void TFrameYJ_MeterInfo::ButtonCaliClockClick() {
  // The PC's time is taken when the write goes out, in the place of the next cyclic read.
  WindowAs<W>().SetDeviceClock(GroupBox20->UsePcTime(), GroupBox20->CustomTime());
}

const TPageTable &TFrameYJ_MeterInfo::Table() {
  static const TPageTable table{
      .Groups = {Group("Panel147",
                       {Info("Device Type", "LabelDevType",
                             [](const W &w) {
                               const QVector<uint16_t> &words = w.Block(B::Identity);
                               return words.isEmpty() ? QString() : DeviceTypeText(KelvroSJIdentityText(words));
                             }),
                        IdentityPart("Hardware Version", "LabelHardVersion", 4, 4),
                        IdentityPart("Software Version", "LabelSoftVersion", 8, 4),
                        Info("Release Date", "LabelReleaseDate",
                             [](const W &w) {
                               const QVector<uint16_t> &words = w.Block(B::Identity);
                               if (words.isEmpty()) return QString();
                               const QString identity = KelvroSJIdentityText(words);
                               // Characters 12 to 17 are two digits each of year, month and day,
                               // and the century is fixed: "120531" gives "2012-05-31".
                               return QStringLiteral("20") + identity.mid(12, 2) + QLatin1Char('-') +
                                      identity.mid(14, 2) + QLatin1Char('-') + identity.mid(16, 2);
                             }),
                        Info("Serial Number", "LabelSerialNo",
                             [](const W &w) {
                               // The characters as the meter keeps them; the zero bytes or
                               // blanks that pad a short number show nothing.
                               QString text = RegisterCharacters(w.Block(B::MeterInfo), 0, kKelvroSJSerialCharacters);
                               // A default QChar is the null character, so this removes zero bytes
                               // wherever they stand. It has to come before the blanks are cut: a
                               // blank in front of a padding zero would otherwise remain at the
                               // end.
                               text.remove(QChar());
                               while (text.endsWith(QLatin1Char(' '))) text.chop(1);
                               return text;
                             }),
                        Info("Default Frequency", "LabelSysFreq",
                             [](const W &w) {
                               const QVector<uint16_t> &words = w.Block(B::SystemFrequency);
                               if (words.isEmpty()) return QString();
                               // Every value other than 1 reads as 50 Hz; only a missing reply
                               // leaves the text empty.
                               return words[0] == kSixtyHertz ? QStringLiteral("60 Hz") : QStringLiteral("50 Hz");
                             })}),
                 Group("Panel116", {RunTime("Device Run-Time", "LabelDevRunTime", 0),
                                    RunTime("Load Run-Time", "LabelLoadRunTime", 2),
                                    Info("Device Clock", "LabelDeviceTime",
                                         [](const W &w) { return DeviceTimeText(w.Block(B::Clock)); })})},
      .Buttons = {Command("ButtonClearRunTime", "Reset Device Run-Time", TKelvroSJCommand::ResetDeviceRunTime,
                          "LabelDevRunTime"),
                  Command("ButtonResetLoadTime", "Reset Load Run-Time", TKelvroSJCommand::ResetLoadRunTime,
                          "LabelLoadRunTime"),
                  {QStringLiteral("ButtonCaliClock"), QStringLiteral("Set Device Clock"), [](TTablePage &Page) {
                     // The cast holds because this table is passed to the base by
                     // TFrameYJ_MeterInfo's constructor; a page of another class must not use it.
                     static_cast<TFrameYJ_MeterInfo &>(Page).ButtonCaliClockClick();
                   }}}};
  return table;
}
