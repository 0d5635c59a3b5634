/*
 * Turns the register blocks kept by the window into the texts of the information page and sends
 * its resets and clock setting back through the window. One table describes the rows and buttons
 * of both models; the constructor builds them all, then hides those of the other model. Each row's
 * function reads its block afresh from the window, and the size checks give an empty text while a
 * block has not arrived or is too short.
 */
#include "families/small/kelvrol/frmYL_MeterInfo.h"

#include "families/small/kelvrol/cstKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "framework/DeviceClockGroup.h"
#include "framework/RegisterWords.h"
#include "platform/SysUtils.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using W = TFormKelvroLForm;
using B = TKelvroLBlock;

// Identity characters, 0 being the high byte of word 0.
constexpr int kHardwareFirst = 4, kSoftwareFirst = 8, kVersionLength = 4;
// Two characters share a word, so the year is in word 6, the month in word 7 and the day in word
// 8.
constexpr int kReleaseYearFirst = 12, kReleaseMonthFirst = 14, kReleaseDayFirst = 16;
// This index counts words, not characters: the temperature follows the day's word in the same
// block.
constexpr int kTemperatureWord = 9;
// Default frequency word 0: 1 means 60 Hz.
constexpr uint16_t kSixtyHertz = 1;

QString IdentityCharacters(const W &w, int First, int Count) {
  return PrintableText(RegisterCharacters(w.Block(B::Identity), First, Count));
}

// A run time in tenths of an hour, as a dword at Word of Block.
QString RunTimeText(const W &w, B Block, int Word) {
  const QVector<uint16_t> &words = w.Block(Block);
  // A dword takes two words: the load run time at word 2 needs a block of at least four. A dword
  // of 12345 reads as 1234.5 hours.
  if (words.size() < Word + 2) return QString();
  return FormatNumber(DWordAt(words, Word) / 10.0, 1) + QLatin1Char(' ') + SHours;
}

TPageField Info(const char *Caption, const char *Name, std::function<QString(const W &)> Text) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), std::move(Text));
}

// The rows and buttons only one model has.
const QStringList kPJOnly{QStringLiteral("LabelDevTemp")};
// These names must match the object names in the table below, since the constructor finds the
// controls to hide by them.
const QStringList kPYOnly{QStringLiteral("LabelReleaseDate"), QStringLiteral("LabelSerialNo"),
                          QStringLiteral("LabelLoadRunTime"), QStringLiteral("LabelDeviceTime"),
                          QStringLiteral("ButtonResetLoadRunTime"), QStringLiteral("ButtonSetDeviceClock")};

} // namespace

// The model name comes from the prefix of the code the meter sent, not from the window's model, so
// a different meter shows under its own name or as unknown. The current input is added only when
// both agree on a Kelvro-PJ: "FC10" has '1' as its third character and gives 1A; another
// character, or a code of two characters, gives 5A.
QString TFrameYL_MeterInfo::DeviceTypeText(const QVector<uint16_t> &Identity, int Model) {
  if (Identity.isEmpty()) return QString();
  const QString code = RegisterCharacters(Identity, 0, kKelvroLTypeCodeLength);
  const QString pj = KelvroLTypeCodePrefix(kmKelvroPJ), py = KelvroLTypeCodePrefix(kmKelvroPY);
  QString name = code.startsWith(pj) ? SKelvroPJ : code.startsWith(py) ? SKelvroPY : SUnknownModel;
  // A Kelvro-PJ's third character tells its current input: 1 A or 5 A.
  if (Model == kmKelvroPJ && code.startsWith(pj))
    name += code.size() > 2 && code.at(2) == QLatin1Char('1') ? QStringLiteral(" 1A") : QStringLiteral(" 5A");
  return PrintableText(code) + QStringLiteral(" (") + name + QLatin1Char(')');
}

TFrameYL_MeterInfo::TFrameYL_MeterInfo(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The clock group must exist before its visibility is set at the end of this constructor.
  BuildClockSource();
  const bool py = WindowAs<W>().ModelIndex == kmKelvroPY;
  // The caption is a separate label and has to be hidden with its control, or it would stay behind
  // alone. Both lookups are checked for null, as a name need not have both.
  for (const QString &name : py ? kPJOnly : kPYOnly) {
    if (QWidget *control = Control(name)) control->hide();
    if (QLabel *caption = CaptionLabel(name)) caption->hide();
  }
  ClockSource->setVisible(py);
}

void TFrameYL_MeterInfo::BuildClockSource() {
  // Index 1 puts the group after the first item of the page's layout. The cast relies on the base
  // having installed a QVBoxLayout.
  ClockSource = new TDeviceClockGroup(this);
  // Between the read-outs and the buttons.
  static_cast<QVBoxLayout *>(layout())->insertWidget(1, ClockSource, 0, Qt::AlignLeft);
}

const TPageTable &TFrameYL_MeterInfo::Table() {
  // Built once and shared by the pages of both models, so the row functions take the window as an
  // argument and capture nothing.
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelInfo"),
                  {Info("Device Type", "LabelDevName",
                        [](const W &w) { return DeviceTypeText(w.Block(B::Identity), w.ModelIndex); }),
                   Info("Hardware Version", "LabelFirmVersion",
                        [](const W &w) { return IdentityCharacters(w, kHardwareFirst, kVersionLength); }),
                   Info("Software Version", "LabelSoftVersion",
                        [](const W &w) { return IdentityCharacters(w, kSoftwareFirst, kVersionLength); }),
                   Info("Release Date", "LabelReleaseDate",
                        [](const W &w) {
                          // Without this check the fixed "20" and the dashes would show as a
                          // broken date before the identity block arrives.
                          if (w.Block(B::Identity).isEmpty()) return QString();
                          return QStringLiteral("20") + IdentityCharacters(w, kReleaseYearFirst, 2) +
                                 QLatin1Char('-') + IdentityCharacters(w, kReleaseMonthFirst, 2) + QLatin1Char('-') +
                                 IdentityCharacters(w, kReleaseDayFirst, 2);
                        }),
                   Info("Serial Number", "LabelSerialNo",
                        [](const W &w) { return RegisterCharacters(w.Block(B::SerialNumber), 0, kKelvroLSerialCharacters); }),
                   Info("Default Frequency", "LabelSysFreq",
                        [](const W &w) {
                          const QVector<uint16_t> &words = w.Block(B::DefaultFrequency);
                          if (words.isEmpty()) return QString();
                          // Only the value 1 gives 60 Hz; every other value shows as 50 Hz.
                          return words[0] == kSixtyHertz ? QStringLiteral("60 Hz") : QStringLiteral("50 Hz");
                        }),
                   Info("Device Run-Time", "LabelDevRunTime",
                        [](const W &w) {
                          // A Kelvro-PY has both run times in one block, the device's at word 0
                          // and the load's at word 2; a Kelvro-PJ has a block for the device run
                          // time alone.
                          return w.ModelIndex == kmKelvroPY ? RunTimeText(w, B::RunTimes, 0)
                                                            : RunTimeText(w, B::DeviceRunTime, 0);
                        }),
                   Info("Device Temperature", "LabelDevTemp",
                        [](const W &w) {
                          const QVector<uint16_t> &words = w.Block(B::Identity);
                          if (words.size() <= kTemperatureWord) return QString();
                          // The word is signed tenths of a degree: 0xFFF6 is -10 and shows as
                          // -1.0, where an unsigned reading would give 6552.6.
                          return FormatNumber(SignedWord(words[kTemperatureWord]) / 10.0, 1) + QLatin1Char(' ') +
                                 CelsiusText();
                        }),
                   Info("Load Run-Time", "LabelLoadRunTime", [](const W &w) { return RunTimeText(w, B::RunTimes, 2); }),
                   Info("Device Clock", "LabelDeviceTime", [](const W &w) {
                     const QVector<uint16_t> &c = w.Block(B::Clock);
                     if (c.size() < kKelvroLClockWords) return QString();
                     // The words run from year to second, and the hour is not padded: 2024, 3, 5,
                     // 7, 8, 9 gives "2024-03-05 7:08:09".
                     return QString::asprintf("%.4d-%.2d-%.2d %d:%.2d:%.2d", c[0], c[1], c[2], c[3], c[4], c[5]);
                   })}}},
      .Buttons = {{QStringLiteral("ButtonResetDevRunTime"), QStringLiteral("Reset Device Run-Time"),
                   [](TTablePage &Page) {
                     Page.WindowAs<W>().RunCommand(TKelvroLCommand::ResetDeviceRunTime);
                   }},
                  {QStringLiteral("ButtonResetLoadRunTime"), QStringLiteral("Reset Load Run-Time"),
                   [](TTablePage &Page) {
                     Page.WindowAs<W>().RunCommand(TKelvroLCommand::ResetLoadRunTime);
                   }},
                  {QStringLiteral("ButtonSetDeviceClock"), QStringLiteral("Set Device Clock"),
                   [](TTablePage &Page) {
                     // The clock group belongs to this class, not to TTablePage, so the cast holds
                     // only while this table serves no other page class.
                     auto &page = static_cast<TFrameYL_MeterInfo &>(Page);
                     Page.WindowAs<W>().SetDeviceClock(page.ClockSource->UsePcTime(), page.ClockSource->CustomTime());
                   }}}};
  return table;
}
