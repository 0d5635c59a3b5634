/*
 * Shows what the meter says about itself as text rows, with a clock-setting row added beneath.
 * Table() ties each row to a register block and a function that turns the block's words into text.
 * The three identity rows share one block: characters 1 to 4 are the model, 5 to 7 the hardware
 * version and 8 to 10 the software version.
 */
#include "families/x/frmYX_MeterInfo.h"

#include "framework/DeviceClockGroup.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "platform/SysUtils.h"

namespace {

using B = TKelVroXBlock;

// Characters From to To (from 1) of the identity, as the meter sends them.
QByteArray IdentityChars(const QVector<uint16_t> &Words, int From, int To) {
  // Character n sits in word (n - 1) / 2, odd n in the high byte: character 5 is the high byte of
  // word 2. QVector::value() gives 0 past the end, so a short block yields NUL characters, which
  // Printable drops, rather than an invalid read.
  QByteArray chars;
  for (int i = From - 1; i < To; ++i) {
    const uint16_t word = Words.value(i / 2);
    chars += char(i % 2 == 0 ? word >> 8 : word & 0xFF);
  }
  return chars;
}

// Only the printable characters (" " to "~").
QString Printable(const QByteArray &Chars) {
  QString text;
  for (const char c : Chars)
    if (uchar(c) >= 0x20 && uchar(c) <= 0x7E)
      text += QLatin1Char(c);
  return text;
}

// Printable characters From to To with "." after the first ("101" gives
// "1.01").
QString VersionText(const QVector<uint16_t> &Words, int From, int To) {
  // The empty check matters because QString::insert() past the end pads with spaces, so an empty
  // version would otherwise show as " .".
  QString version = Printable(IdentityChars(Words, From, To));
  if (!version.isEmpty())
    version.insert(1, QLatin1Char('.'));
  return version;
}

TXReadout IdentityReadout(const char *Caption, const char *Name, QString (*Text)(const QVector<uint16_t> &)) {
  return XReadout(QString::fromLatin1(Caption), QString::fromLatin1(Name), B::Identity,
                  [Text](const TFormKelVroXForm &, const QVector<uint16_t> &Words) { return Text(Words); });
}

} // namespace

TFrameYX_MeterInfo::TFrameYX_MeterInfo(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_MeterInfo")) {
  // The clock source and "Set Device Clock" (frmYX_Commands.h).
  auto *clock = new QWidget(this);
  clock->setObjectName(QStringLiteral("PanelDeviceClock"));
  auto *row = new QHBoxLayout(clock);
  row->setContentsMargins(0, 0, 0, 0);
  GroupBoxDeviceClock = new TDeviceClockGroup(clock);
  row->addWidget(GroupBoxDeviceClock);
  ButtonCaliClock = new QPushButton(QStringLiteral("Set Device Clock"), clock);
  ButtonCaliClock->setObjectName(QStringLiteral("ButtonCaliClock"));
  row->addWidget(ButtonCaliClock, 0, Qt::AlignBottom);
  row->addStretch(1);
  // The clock row goes in before the layout's last item, which stays last. The cast is unchecked,
  // so the page's layout has to be a QBoxLayout.
  auto *outer = static_cast<QBoxLayout *>(layout());
  outer->insertWidget(outer->count() - 1, clock);
}

QString TFrameYX_MeterInfo::DeviceTypeText(const QVector<uint16_t> &Words) {
  const QByteArray model = IdentityChars(Words, 1, 4);
  static const char *const names[] = {"Kelvro-HU", "Kelvro-HV", "Kelvro-HW", "Kelvro-HZ"};
  QString name = SXUnknown;
  // IdentityChars returns four characters here even for an empty block, so the indexes hold.
  // "BD41" takes name 'D' - 'A' = 3, Kelvro-HZ, and its '1' adds " 5A". A model outside BA to BD
  // keeps SXUnknown and gets no current.
  if (model[0] == 'B' && model[1] >= 'A' && model[1] <= 'D') {
    name = QLatin1String(names[model[1] - 'A']);
    // The fourth character says the rated current.
    if (model[3] == '1' || model[3] == '3')
      name += QStringLiteral(" 5A");
    else if (model[3] == '2' || model[3] == '4')
      name += QStringLiteral(" 1A");
  }
  return Printable(model) + QStringLiteral(" (") + name + QLatin1Char(')');
}

QString TFrameYX_MeterInfo::HardwareVersionText(const QVector<uint16_t> &Words) { return VersionText(Words, 5, 7); }
QString TFrameYX_MeterInfo::SoftwareVersionText(const QVector<uint16_t> &Words) { return VersionText(Words, 8, 10); }

const TXReadoutTable &TFrameYX_MeterInfo::Table() {
  static const TXReadoutTable table = XReadoutTable(
      {{QString(),
        QStringLiteral("PanelMeterInfo"),
        {IdentityReadout("Device Type", "LabelDevName", &TFrameYX_MeterInfo::DeviceTypeText),
         IdentityReadout("Hardware Version", "LabelFirmVersion", &TFrameYX_MeterInfo::HardwareVersionText),
         IdentityReadout("Software Version", "LabelSoftVersion", &TFrameYX_MeterInfo::SoftwareVersionText),
         XReadout(QStringLiteral("Device Clock"), QStringLiteral("LabelDevClock"), B::Clock,
                  [](const TFormKelVroXForm &, const QVector<uint16_t> &W) {
                    // Six words are read by index, so the clock block must hold at least six.
                    return FormatDeviceDateTime(W[0], W[1], W[2], W[3], W[4], W[5]);
                  }),
         XReadout(QStringLiteral("Default Frequency"), QStringLiteral("LabelSysFreq"), B::DeviceInfoExtra,
                  [](const TFormKelVroXForm &, const QVector<uint16_t> &W) {
                    // Only 1 means 60 Hz; any other value shows as 50 Hz.
                    return W[0] == 1 ? QStringLiteral("60 Hz") : QStringLiteral("50 Hz");
                  })}}});
  return table;
}
