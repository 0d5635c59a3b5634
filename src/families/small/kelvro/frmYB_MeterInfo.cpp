/*
 * Shows device information as read-outs worked out from three blocks the window holds: identity,
 * default frequency and clock. The identity block supplies the version, the type with its model
 * name, and the temperature. Each read-out stays empty until its block has arrived. Data goes the
 * other way for "Set Device Clock", which takes the choice made in ClockSource and hands it to the
 * window.
 */
#include "families/small/kelvro/frmYB_MeterInfo.h"

#include "families/small/kelvro/cstKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "framework/DeviceClockGroup.h"
#include "framework/RegisterWords.h"
#include "platform/SysUtils.h"

#include <QBoxLayout>

#include <array>

namespace {

using W = TFormKelvroForm;
using B = TKelvroBlock;

// Identity characters: 1-4 the software version, 5-8 the type, 8 the current rating.
constexpr int kVersionLength = 4;
// These offsets count from 0, while the comment above counts from 1. In "1.00AA01" the type is
// "AA01", and the rating at offset 7 is the type's last character, "1".
constexpr int kTypeFirst = 4, kTypeLength = 4;
constexpr int kRatingCharacter = 7;
// Default frequency word 0: 1 means 60 Hz.
constexpr uint16_t kSixtyHertz = 1;
// The temperature word is in tenths of a degree.
constexpr double kTemperatureScale = 10.0;

TPageField Info(const char *Caption, const char *Name, std::function<QString(const W &)> Text) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), std::move(Text));
}

// The model name of an identity's model code, with its current rating.
QString ModelName(const QString &Identity) {
  // The array holds the addresses of the names, and a name is read only when its code matches.
  static const std::array<std::pair<QString, const QString *>, 4> models{{{QStringLiteral("AA"), &SKelvroModelAA},
                                                                          {QStringLiteral("AB"), &SKelvroModelAB},
                                                                          {QStringLiteral("AC"), &SKelvroModelAC},
                                                                          {QStringLiteral("AD"), &SKelvroModelAD}}};
  const QString code = KelvroModelCode(Identity);
  for (const auto &[known, name] : models) {
    if (code != known) continue;
    // An identity with fewer than eight characters gives a null character here. It matches neither
    // rating, so the model name is returned without a current.
    const QChar rating = Identity.size() > kRatingCharacter ? Identity.at(kRatingCharacter) : QChar();
    if (rating == QLatin1Char('1')) return *name + QStringLiteral(" 5A");
    if (rating == QLatin1Char('2')) return *name + QStringLiteral(" 1A");
    return *name;
  }
  // Reached when the model code is none of the four listed.
  return SKelvroUnknownModel;
}

} // namespace

QString TFrameYB_MeterInfo::SoftwareVersionText(const QVector<uint16_t> &Identity) {
  if (Identity.isEmpty()) return QString();
  // The text is cut first and made printable afterwards, so the offsets count the characters as
  // the meter sent them.
  return PrintableText(KelvroIdentityText(Identity).left(kVersionLength));
}

QString TFrameYB_MeterInfo::DeviceTypeText(const QVector<uint16_t> &Identity) {
  if (Identity.isEmpty()) return QString();
  const QString identity = KelvroIdentityText(Identity);
  // ModelName gets the whole unfiltered identity, because it looks for the code and the rating at
  // fixed places. "1.00AA01" gives "AA01" followed by the model name and " 5A" in brackets.
  return PrintableText(identity.mid(kTypeFirst, kTypeLength)) + QStringLiteral(" (") + ModelName(identity) +
         QLatin1Char(')');
}

TFrameYB_MeterInfo::TFrameYB_MeterInfo(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The page is the group's parent, so Qt deletes the group with the page.
  ClockSource = new TDeviceClockGroup(this);
  // Between the read-outs and the button.
  static_cast<QBoxLayout *>(layout())->insertWidget(1, ClockSource, 0, Qt::AlignLeft);
}

const TPageTable &TFrameYB_MeterInfo::Table() {
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelInfo"),
                  {Info("Software Version", "LabelSoftVersion",
                        [](const W &w) { return SoftwareVersionText(w.Block(B::Identity)); }),
                   Info("Device Type", "LabelDevName", [](const W &w) { return DeviceTypeText(w.Block(B::Identity)); }),
                   Info("Default Frequency", "LabelSysFreq",
                        [](const W &w) {
                          const QVector<uint16_t> &words = w.Block(B::DefaultFrequency);
                          if (words.isEmpty()) return QString();
                          // Any word other than 1 is shown as 50 Hz.
                          return words[0] == kSixtyHertz ? QStringLiteral("60 Hz") : QStringLiteral("50 Hz");
                        }),
                   Info("Device Temperature", "LabelDevTemp",
                        [](const W &w) {
                          const QVector<uint16_t> &words = w.Block(B::Identity);
                          if (words.size() <= kKelvroTemperatureWord) return QString();
                          // The word is signed, so readings below zero work: 0xFFF6 is -10 and
                          // shows as -1.0, while 253 shows as 25.3.
                          return FormatNumber(SignedWord(words[kKelvroTemperatureWord]) / kTemperatureScale, 1) +
                                 QLatin1Char(' ') + CelsiusText();
                        }),
                   Info("Device Clock", "LabelDevClock", [](const W &w) {
                     const QVector<uint16_t> &c = w.Block(B::Clock);
                     // Six words are read below, so kKelvroClockWords must not be less than 6.
                     if (c.size() < kKelvroClockWords) return QString();
                     return FormatDeviceDateTime(c[0], c[1], c[2], c[3], c[4], c[5]);
                   })}}},
      .Buttons = {{QStringLiteral("ButtonCaliClock"), QStringLiteral("Set Device Clock"),
                   [](TTablePage &Page) {
                     // The table is static and cannot capture a page, so the action gets the page
                     // as an argument. The cast holds because this table is passed to the base
                     // class by this page's own constructor.
                     auto &page = static_cast<TFrameYB_MeterInfo &>(Page);
                     Page.WindowAs<W>().SetDeviceClock(page.ClockSource->UsePcTime(), page.ClockSource->CustomTime());
                   }}}};
  return table;
}
