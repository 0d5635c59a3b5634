/*
 * Ties the controls of a readings page to the window's device commands. ConnectCommandControls
 * looks up buttons and labels by object name once, and the lambdas it installs keep a raw window
 * pointer, so the window must outlive the page's controls. Relay state, trend pointer, clock and
 * preset text are read at the click, not at binding, so a command follows what the page shows at
 * that moment. SwitchRelay and ResetTrendingFlag turn such label text into a command and its data.
 */
#include "families/x/frmYX_Commands.h"

#include "families/x/KelVroXTrend.h"
#include "families/x/KelVroXWave.h"
#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_Pages.h"
#include "framework/DeviceClockGroup.h"
#include "framework/LabelClick.h"
#include "framework/PageFrame.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include <array>
#include <functional>
#include <limits>

namespace KelVroXCommands {
namespace {

using C = TKelVroXCommand;

} // namespace

bool SwitchRelay(TFormKelVroXForm &Window, int Relay, const QString &LabelText) {
  const bool on = LabelText == SXRelayOn;
  // The command is the opposite of the shown state: relay 1 with "ON" gives Relay1Off, relay 2
  // with an empty label gives Relay2On. A number other than 1 lands in the relay 2 branch here,
  // and the test in the return then stops it before RunCommand is reached, giving false.
  const C command = Relay == 1 ? (on ? C::Relay1Off : C::Relay1On) : (on ? C::Relay2Off : C::Relay2On);
  return (Relay == 1 || Relay == 2) && Window.RunCommand(command, {{}, {}, QString::number(Relay)});
}

uint16_t TrendingFlagWord(const QString &PointerText) {
  bool ok = false;
  const int number = PointerText.trimmed().toInt(&ok);
  // The range is tested on the int before the cast, so a negative or large number cannot wrap into
  // a valid-looking word. " 335 " gives 335, while "336", "-1", an empty text and a non-number
  // give 0.
  return ok && number >= 0 && number < kXTrendRecords ? uint16_t(number) : 0;
}

bool ResetTrendingFlag(TFormKelVroXForm &Window, const QString &PointerText) {
  return Window.RunCommand(C::TrendFlagReset, {TrendingFlagWord(PointerText)});
}

void ConnectCommandControls(TPageFrame &Page, int PageIndex, TFormKelVroXForm &Window) {
  QPointer<TPageFrame> page(&Page);
  TFormKelVroXForm *window = &Window;
  const auto onClick = [&Page](const QString &Name, std::function<void()> Action) {
    // A page without the named control is skipped, which lets one function serve pages with
    // different controls. The button is also the connection's context object, so the connection
    // ends with it.
    if (auto *button = Page.findChild<QAbstractButton *>(Name))
      QObject::connect(button, &QAbstractButton::clicked, button, [Action] { RunGuarded(Action); });
  };
  const auto labelText = [page](const QString &Name) {
    const auto *label = page ? page->findChild<QLabel *>(Name) : nullptr;
    return label ? label->text() : QString();
  };
  const std::pair<const char *, C> buttons[] = {{"ButtonClearDemandMemory", C::DemandReset},
                                                {"ButtonClearDemandPeak", C::PeakDemandReset},
                                                {"ButtonSyncDemand", C::DemandSync},
                                                {"ButtonClearMaxMin", C::MaxMinReset},
                                                {"ButtonClearAlarmFlag", C::AlarmFlagsReset},
                                                {"ButtonClearSOEFlag", C::SoeFlagsReset},
                                                {"ButtonClearWaveFlag", C::WaveFlagsReset},
                                                {"ButtonDevRunTimeClear", C::RunTimeReset}};
  for (const auto &[name, command] : buttons)
    onClick(QString::fromLatin1(name), [window, command] { window->RunCommand(command); });
  for (int relay : {1, 2})
    onClick(QStringLiteral("SpeedDO%1").arg(relay), [window, relay, labelText] {
      SwitchRelay(*window, relay, labelText(QStringLiteral("LabelDO%1").arg(relay)));
    });
  onClick(QStringLiteral("ButtonTimeRecStat"),
          [window, labelText] { ResetTrendingFlag(*window, labelText(QStringLiteral("LabelTimeRecPointer"))); });
  onClick(QStringLiteral("ButtonCaliClock"), [window, page] {
    // The clock group is found by type, not by name, and again at each click; with no such group
    // nothing is sent.
    const auto *clock = page ? page->findChild<TDeviceClockGroup *>() : nullptr;
    if (clock) window->SetDeviceClock(clock->UsePcTime(), clock->CustomTime());
  });
  // The page's preset row names its value labels in counter order.
  if (const TEnergyPreset<TKelVroXBlock> *presets = Window.Driver().PresetRow(PageIndex))
    for (qsizetype counter = 0; counter < presets->Labels.size(); ++counter)
      if (auto *label = Page.findChild<QLabel *>(presets->Labels[counter])) {
        QPointer<QLabel> guarded(label);
        // Underlined as a link: these labels show values, not captions.
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        OnLabelClick(label, [window, counter, guarded, PageIndex] {
          RunGuarded([&] { window->AskPresetEnergy(int(counter), guarded ? guarded->text() : QString(), PageIndex); });
        });
      }
}

} // namespace KelVroXCommands
