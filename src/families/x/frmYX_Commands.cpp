#include "families/x/frmYX_Commands.h"

#include "families/x/KelVroXTrend.h"
#include "families/x/KelVroXWave.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_Pages.h"
#include "framework/DeviceClockGroup.h"
#include "framework/PageFrame.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <array>
#include <functional>
#include <limits>

namespace KelVroXCommands {
namespace {

using C = TKelVroXCommand;

// The meter's command registers take function-10 writes of their words and
// the relays function-05 writes of coil 0 or 1; every text carries "00" as
// its address, which the window replaces with the device's own.
const QString SAskDemandReset =
    QStringLiteral("Are you sure you want to reset all demand registers, including peak demand registers?");
const QString SAskPeakDemandReset = QStringLiteral("Are you sure you want to reset peak demand registers?");
const QString SAskDemandSync =
    QStringLiteral("Are you sure you want to synchronize demand calculation of all the devices on the bus?");
const QString SAskMaxMinReset = QStringLiteral("Are you sure you want to reset all Maximum and Minimum registers?");
const QString SAskAlarmFlagsReset = QStringLiteral("Are you sure you want to reset all Alarm Log flags?");
const QString SAskSoeFlagsReset = QStringLiteral("Are you sure you want to reset all SOE Log flags?");
const QString SAskWaveFlagsReset = QStringLiteral("Are you sure you want to reset all Waveform Log flags?");
const QString SAskTrendFlagReset = QStringLiteral("Are you sure you want to reset the Trending Log flag?");
const QString SAskRunTimeReset = QStringLiteral("Are you sure you want to reset Device Run-Time?");
const QString SAskRelayOff = QStringLiteral("Are you sure you want to switch Relay %1 off?");
const QString SAskRelayOn = QStringLiteral("Are you sure you want to switch Relay %1 on?");
const QString SRelayOn = QStringLiteral("ON");

const QString SEnergyPresetCaption = QStringLiteral("Initializing energy (Are you sure?)");
const QString SEnergyPresetPrompt = QStringLiteral("Please input new value: (kWh/kvarh/kVAh)");
const QString SEnergyPresetSetting = QStringLiteral("Energy (kWh/kvarh/kVAh)");

// A click on a label runs Action (a QLabel has no click signal); the label
// is underlined and shows a hand as a link does.
class TLabelClick : public QObject {
public:
  TLabelClick(QLabel *Label, std::function<void()> Action) : QObject(Label), action_(std::move(Action)) {
    Label->installEventFilter(this);
    Label->setCursor(Qt::PointingHandCursor);
    QFont font = Label->font();
    font.setUnderline(true);
    Label->setFont(font);
  }

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
      auto *label = static_cast<QLabel *>(Watched);
      if (label->isEnabled()) action_();
      return true;
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> action_;
};

} // namespace

std::vector<TCommandRow> Rows() {
  namespace R = KelVroXCommandRegister;
  const auto row = [](C Command, const QString &Question, const QString &Request, bool AsWritten = false,
                      int CallerWords = 0) {
    return TCommandRow{int(Command), kAllModels, Question, SCaptionConfirm, Request, {}, AsWritten, {}, CallerWords};
  };
  const auto write = [](uint16_t Register, const QVector<uint16_t> &Words) {
    return KelVroXRequestText(WriteRegistersText(Register, Words));
  };
  const auto zeros = [&write](uint16_t Register, int Count) { return write(Register, QVector<uint16_t>(Count, 0)); };
  const uint16_t relays = KelVroXMap().Read(TKelVroXBlock::Relays, 0)->Start;
  const auto relay = [relays](int Relay, bool On) {
    return KelVroXRequestText(WriteCoilText(uint16_t(relays + Relay - 1), On));
  };
  return {
      row(C::DemandReset, SAskDemandReset, write(R::DemandReset, {kXCommandValue})),
      row(C::PeakDemandReset, SAskPeakDemandReset, write(R::PeakDemandReset, {kXCommandValue})),
      // Every meter on the bus takes the broadcast; none replies.
      row(C::DemandSync, SAskDemandSync, write(R::DemandSync, {kXDemandSyncValue}), true),
      row(C::MaxMinReset, SAskMaxMinReset, write(R::MaxMinReset, {kXMaxMinResetValue})),
      row(C::AlarmFlagsReset, SAskAlarmFlagsReset, zeros(R::AlarmFlags, kXAlarmFlags)),
      row(C::SoeFlagsReset, SAskSoeFlagsReset, zeros(R::SoeFlags, kXSoeFlags)),
      row(C::WaveFlagsReset, SAskWaveFlagsReset, zeros(R::WaveFlags, kXWaveFlags)),
      // The word after the head is the newest record's number (ResetTrendingFlag).
      row(C::TrendFlagReset, SAskTrendFlagReset, KelVroXRequestText(WriteRegistersHead(R::TrendFlag, 1)), false, 1),
      row(C::RunTimeReset, SAskRunTimeReset, write(R::RunTimeReset, {kXCommandValue})),
      row(C::WaveCapture, SXConfirmCapture, write(R::WaveCapture, {kXCommandValue})),
      row(C::Relay1Off, SAskRelayOff.arg(1), relay(1, false)),
      row(C::Relay1On, SAskRelayOn.arg(1), relay(1, true)),
      row(C::Relay2Off, SAskRelayOff.arg(2), relay(2, false)),
      row(C::Relay2On, SAskRelayOn.arg(2), relay(2, true)),
  };
}

bool SwitchRelay(TFormKelVroXForm &Window, int Relay, const QString &LabelText) {
  const bool on = LabelText == SRelayOn;
  const C command = Relay == 1 ? (on ? C::Relay1Off : C::Relay1On) : (on ? C::Relay2Off : C::Relay2On);
  return (Relay == 1 || Relay == 2) && Window.RunCommand(command);
}

uint16_t TrendingFlagWord(const QString &PointerText) {
  bool ok = false;
  const int number = PointerText.trimmed().toInt(&ok);
  return ok && number >= 0 && number < kXTrendRecords ? uint16_t(number) : 0;
}

bool ResetTrendingFlag(TFormKelVroXForm &Window, const QString &PointerText) {
  return Window.RunCommand(C::TrendFlagReset, {TrendingFlagWord(PointerText)});
}

// A counter is an unsigned 32-bit count of 0.1 kWh (kvarh, kVAh): a negative
// preset or one beyond the registers is refused, never wrapped; the unit may
// be typed after the number.
const TScaledQuestion &EnergyPresetQuestion() {
  static const TScaledQuestion question{SEnergyPresetCaption, SEnergyPresetPrompt, SEnergyPresetSetting, 10,
                                        {0, std::numeric_limits<uint32_t>::max() / 10.0}, true};
  return question;
}

namespace {

// The presets of page Index (of class TPage, on Models): its read-outs in
// counter order from the start of Block.
template <class TPage> TEnergyPreset<TKelVroXBlock> PagePresets(int Index, TKelVroXBlock Block, TModelSet Models) {
  const QStringList labels = XReadoutNames(TPage::Table());
  return {.Block = Block,
          .Counters = int(labels.size()),
          .Question = EnergyPresetQuestion(),
          .Models = Models,
          .Page = Index,
          .Labels = labels};
}

} // namespace

std::vector<TEnergyPreset<TKelVroXBlock>> PresetRows() {
  using B = TKelVroXBlock;
  constexpr TModelSet Tou = OnlyModel(kmKelvroHU - 1) | OnlyModel(kmKelvroHZ - 1);
  namespace XP = KelVroXPage;
  return {PagePresets<TFrameYX_RTEnergy>(XP::RealTimeEnergy, B::EnergyRealTime, kAllModels),
          PagePresets<TFrameYX_MonthTimeEnergy>(XP::CurrentMonthTou, B::CurrentMonthTou, Tou),
          PagePresets<TFrameYX_MonthTimeEnergy_A>(XP::CurrentMonthTouA, B::CurrentMonthTouA, Tou),
          PagePresets<TFrameYX_MonthTimeEnergy_B>(XP::CurrentMonthTouB, B::CurrentMonthTouB, Tou),
          PagePresets<TFrameYX_MonthTimeEnergy_C>(XP::CurrentMonthTouC, B::CurrentMonthTouC, Tou),
          PagePresets<TFrameYX_SumTimeEnergy>(XP::CumulativeTou, B::CumulativeTou, Tou),
          PagePresets<TFrameYX_SumTimeEnergy_A>(XP::CumulativeTouA, B::CumulativeTouA, Tou),
          PagePresets<TFrameYX_SumTimeEnergy_B>(XP::CumulativeTouB, B::CumulativeTouB, Tou),
          PagePresets<TFrameYX_SumTimeEnergy_C>(XP::CumulativeTouC, B::CumulativeTouC, Tou)};
}

std::optional<uint16_t> EnergyRegister(int Page, const QString &Name) {
  for (const TEnergyPreset<TKelVroXBlock> &row : KelVroXFamily().Presets) {
    const qsizetype counter = row.Page == Page ? row.Labels.indexOf(Name) : -1;
    if (counter < 0) continue;
    for (int model = 0; model < kKelVroXModels; ++model)
      if (const auto read = HasModel(row.Models, model) ? KelVroXMap().Read(row.Block, model) : std::nullopt)
        return uint16_t(read->Start + 2 * counter);
  }
  return std::nullopt;
}

void ConnectCommandControls(TPageFrame &Page, int PageIndex, TFormKelVroXForm &Window) {
  QPointer<TPageFrame> page(&Page);
  TFormKelVroXForm *window = &Window;
  const auto onClick = [&Page](const QString &Name, std::function<void()> Action) {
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
    const auto *clock = page ? page->findChild<TDeviceClockGroup *>() : nullptr;
    if (clock) window->SetDeviceClock(clock->UsePcTime(), clock->CustomTime());
  });
  // The page's preset row names its value labels in counter order.
  if (const TEnergyPreset<TKelVroXBlock> *presets = Window.Driver().PresetRow(PageIndex))
    for (qsizetype counter = 0; counter < presets->Labels.size(); ++counter)
      if (auto *label = Page.findChild<QLabel *>(presets->Labels[counter])) {
        QPointer<QLabel> guarded(label);
        new TLabelClick(label, [window, counter, guarded, PageIndex] {
          RunGuarded([&] { window->AskPresetEnergy(int(counter), guarded ? guarded->text() : QString(), PageIndex); });
        });
      }
}

void ApplySystemStatusModel(TPageFrame &Page, int ModelVariant) {
  const auto hide = [&Page](const char *Name) {
    if (auto *panel = Page.findChild<QWidget *>(QString::fromLatin1(Name))) panel->setVisible(false);
  };
  constexpr int kHvLogPanelHeight = 44;
  switch (ModelVariant) {
  case kmKelvroHU:
    hide("PanelAlarmWaveFlag");
    hide("PanelAlarmWavePointer");
    break;
  case kmKelvroHV:
    hide("PanelSOEWaveTrendFlag");
    hide("PanelSOEWaveTrendPointer");
    hide("PanelTimeZoneSettings");
    for (const char *name : {"PanelAlarmWaveFlag", "PanelAlarmWavePointer"})
      if (auto *panel = Page.findChild<QWidget *>(QString::fromLatin1(name))) panel->setFixedHeight(kHvLogPanelHeight);
    break;
  case kmKelvroHW: hide("PanelTimeZoneSettings"); break;
  default: break;
  }
}

} // namespace KelVroXCommands
