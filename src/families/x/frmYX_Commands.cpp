#include "families/x/frmYX_Commands.h"

#include "families/x/frmKelVroXForm.h"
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
const QString SAskSetClock = QStringLiteral("Are you sure you want to set device clock?");
const QString SRelayOn = QStringLiteral("ON");

const QString SEnergyPresetCaption = QStringLiteral("Initializing energy (Are you sure?)");
const QString SEnergyPresetPrompt = QStringLiteral("Please input new value: (kWh/kvarh/kVAh)");
const QString SEnergyPresetSetting = QStringLiteral("Energy (kWh/kvarh/kVAh)");

// A run of Count zero words written from Start: "00,10,10,60,00,10,20,00,00,...".
QString ZeroWords(const QString &Head, int Count) {
  QString text = Head;
  for (int i = 0; i < 2 * Count; ++i) text += QStringLiteral(",00");
  return text;
}

// The trending-log flag's write before its word.
const QString STrendFlagHead = QStringLiteral("00,10,10,70,00,01,02");
// The trending log holds 336 records; the meter's pointer counts 1 to 336.
constexpr int kTrendRecords = 336;

// A counter is an unsigned 32-bit count of 0.1 kWh (kvarh, kVAh): a negative
// preset or one beyond the registers is refused, never wrapped.
const TScaledQuestion &EnergyQuestion() {
  static const TScaledQuestion question{SEnergyPresetCaption, SEnergyPresetPrompt, SEnergyPresetSetting, 10,
                                        {0, std::numeric_limits<uint32_t>::max() / 10.0}};
  return question;
}

// An entered energy without the unit typed behind it ("12.34 kWh" is 12.34).
QString EnergyNumber(const QString &Text) {
  QString number = Text.trimmed();
  while (!number.isEmpty() && !number.back().isDigit()) number.chop(1);
  return number.isEmpty() ? Text : number;
}

// The energy labels of the real-time page in register order from 0x11B2.
const std::array<const char *, 9> kRealTimeEnergyLabels{"LabelEp_pos",   "LabelEp_neg", "LabelEq_L",
                                                        "LabelEq_C",     "LabelEp_total", "LabelEp_net",
                                                        "LabelEq_total", "LabelEq_net", "LabelEs"};
constexpr uint16_t kRealTimeEnergyStart = 0x11B2;
// A tariff page: its prefix ("LabelMT_", "LabelST_"), its phase letter (none
// on the whole-meter pages) and the register of its first counter.
struct TTariffPage {
  int Page;
  const char *Prefix;
  char Phase;
  uint16_t Base;
};
constexpr std::array<TTariffPage, 8> kTariffPages{{{9, "LabelMT_", 0, 0x13F8},
                                                   {10, "LabelMT_", 'A', 0x1398},
                                                   {11, "LabelMT_", 'B', 0x13B8},
                                                   {12, "LabelMT_", 'C', 0x13D8},
                                                   {17, "LabelST_", 0, 0x148A},
                                                   {18, "LabelST_", 'A', 0x142A},
                                                   {19, "LabelST_", 'B', 0x144A},
                                                   {20, "LabelST_", 'C', 0x146A}}};
constexpr int kRealTimeEnergyPage = 8;
// Tariffs Sharp, Peak, Valley, Normal, Total; within one the quantities
// Ep_imp, Ep_exp, Eq_imp, Eq_exp and (whole meter only) Es.
const std::array<const char *, 5> kXTariffNames{"spike", "peak", "valley", "usual", "total"};

// The label names of a tariff page in register order.
QStringList TariffLabels(const TTariffPage &Page) {
  const QString p = Page.Phase ? QString(QChar::fromLatin1(Page.Phase)) : QString();
  QStringList quantities{"Ep" + p + "_pos", "Ep" + p + "_neg", "Eq" + p + "_L", "Eq" + p + "_C"};
  if (!Page.Phase) quantities << QStringLiteral("Es");
  const int tariffs = Page.Phase ? 4 : 5;
  QStringList names;
  for (int t = 0; t < tariffs; ++t)
    for (const QString &quantity : quantities)
      names << QString::fromLatin1(Page.Prefix) + quantity + u'_' + QString::fromLatin1(kXTariffNames[size_t(t)]);
  return names;
}

// The label names of Page in register order from its first counter, and that register.
std::optional<std::pair<QStringList, uint16_t>> EnergyLabels(int Page) {
  if (Page == kRealTimeEnergyPage) {
    QStringList names;
    for (const char *name : kRealTimeEnergyLabels) names << QString::fromLatin1(name);
    return std::pair{names, kRealTimeEnergyStart};
  }
  for (const TTariffPage &page : kTariffPages)
    if (page.Page == Page) return std::pair{TariffLabels(page), page.Base};
  return std::nullopt;
}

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
  const auto row = [](C Command, const QString &Question, const QString &Request, bool AsWritten = false) {
    return TCommandRow{int(Command), kAllModels, Question, SCaptionConfirm, Request, {}, AsWritten};
  };
  return {
      row(C::DemandReset, SAskDemandReset, QStringLiteral("00,10,10,16,00,01,02,00,01")),
      row(C::PeakDemandReset, SAskPeakDemandReset, QStringLiteral("00,10,10,17,00,01,02,00,01")),
      // Every meter on the bus takes the broadcast; none replies.
      row(C::DemandSync, SAskDemandSync, KelVroXDemandSyncText(), true),
      row(C::MaxMinReset, SAskMaxMinReset, QStringLiteral("00,10,10,14,00,01,02,00,0A")),
      row(C::AlarmFlagsReset, SAskAlarmFlagsReset, ZeroWords(QStringLiteral("00,10,10,60,00,10,20"), 16)),
      row(C::SoeFlagsReset, SAskSoeFlagsReset, ZeroWords(QStringLiteral("00,10,10,47,00,14,28"), 20)),
      row(C::WaveFlagsReset, SAskWaveFlagsReset, ZeroWords(QStringLiteral("00,10,10,5B,00,05,0A"), 5)),
      // The word after the head is the newest record's number (ResetTrendingFlag).
      row(C::TrendFlagReset, SAskTrendFlagReset, STrendFlagHead),
      row(C::RunTimeReset, SAskRunTimeReset, QStringLiteral("00,10,10,3C,00,01,02,00,01")),
      row(C::Relay1Off, SAskRelayOff.arg(1), QStringLiteral("00,05,00,00,00,00")),
      row(C::Relay1On, SAskRelayOn.arg(1), QStringLiteral("00,05,00,00,FF,00")),
      row(C::Relay2Off, SAskRelayOff.arg(2), QStringLiteral("00,05,00,01,00,00")),
      row(C::Relay2On, SAskRelayOn.arg(2), QStringLiteral("00,05,00,01,FF,00")),
      // The clock write itself is the clock row's (the window's ClockRequest).
      row(C::SetClock, SAskSetClock, QString()),
  };
}

namespace {

// The gate and the row's question; the row, when both let it through.
const TCommandRow *Confirmed(TFormKelVroXForm &Window, C Command) {
  const TCommandRow *row = Window.Driver().CommandOf(int(Command));
  if (!row || !Window.CheckPassword()) return nullptr;
  return ConfirmYesNo(row->Question, row->Caption) ? row : nullptr;
}

// The row's request as the window queues it, Tail after its text.
void Queue(TFormKelVroXForm &Window, const TCommandRow &Row, const QString &Tail = {}) {
  Window.RequestQueue << TKelVroXRequest{Row.Request + Tail, Row.SendAsWritten};
}

} // namespace

bool Run(TFormKelVroXForm &Window, TKelVroXCommand Command) {
  const TCommandRow *row = Confirmed(Window, Command);
  if (!row) return false;
  Queue(Window, *row);
  return true;
}

bool SwitchRelay(TFormKelVroXForm &Window, int Relay, const QString &LabelText) {
  const bool on = LabelText == SRelayOn;
  const C command = Relay == 1 ? (on ? C::Relay1Off : C::Relay1On) : (on ? C::Relay2Off : C::Relay2On);
  return (Relay == 1 || Relay == 2) && Run(Window, command);
}

uint16_t TrendingFlagWord(const QString &PointerText) {
  bool ok = false;
  const int number = PointerText.trimmed().toInt(&ok);
  return ok && number >= 0 && number < kTrendRecords ? uint16_t(number) : 0;
}

bool ResetTrendingFlag(TFormKelVroXForm &Window, const QString &PointerText) {
  const TCommandRow *row = Confirmed(Window, C::TrendFlagReset);
  if (!row) return false;
  Queue(Window, *row, WordToHexText(TrendingFlagWord(PointerText)));
  return true;
}

bool SetDeviceClock(TFormKelVroXForm &Window, bool UsePcTime, const QDateTime &Custom) {
  if (!Confirmed(Window, C::SetClock)) return false;
  // The computer's time is taken when the write goes out, after every request queued before it.
  if (UsePcTime) {
    Window.ClockSetRequested = true;
    return true;
  }
  const std::optional<QString> write = Window.Driver().ClockRequest(Custom);
  if (!write) return false;
  Window.RequestQueue << TKelVroXRequest{*write};
  return true;
}

std::optional<uint16_t> EnergyRegister(int Page, const QString &Name) {
  const auto labels = EnergyLabels(Page);
  if (!labels) return std::nullopt;
  const qsizetype at = labels->first.indexOf(Name);
  if (at < 0) return std::nullopt;
  return uint16_t(labels->second + 2 * at);
}

bool PresetEnergy(TFormKelVroXForm &Window, uint16_t Register, const QString &ShownText) {
  if (!Window.CheckPassword()) return false;
  const TScaledQuestion &question = EnergyQuestion();
  QString text = ShownText;
  if (const qsizetype unit = text.indexOf(QStringLiteral(" k")); unit >= 0) text.truncate(unit);
  const QFont windowFont = Window.font();
  if (!InputQueryEx(question.Caption, question.Prompt, text, &windowFont)) return false;
  const qint64 value = ScaledSetting(question.Setting, EnergyNumber(text), question.Scale, question.Range.Min,
                                     question.Range.Max);
  Window.RequestQueue << TKelVroXRequest{QStringLiteral("00") + WriteRegistersHead(Register, 2).mid(2) +
                                         LongToHexText(value)};
  return true;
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
    onClick(QString::fromLatin1(name), [window, command] { Run(*window, command); });
  for (int relay : {1, 2})
    onClick(QStringLiteral("SpeedDO%1").arg(relay), [window, relay, labelText] {
      SwitchRelay(*window, relay, labelText(QStringLiteral("LabelDO%1").arg(relay)));
    });
  onClick(QStringLiteral("ButtonTimeRecStat"),
          [window, labelText] { ResetTrendingFlag(*window, labelText(QStringLiteral("LabelTimeRecPointer"))); });
  onClick(QStringLiteral("ButtonCaliClock"), [window, page] {
    const auto *clock = page ? page->findChild<TDeviceClockGroup *>() : nullptr;
    if (clock) SetDeviceClock(*window, clock->UsePcTime(), clock->CustomTime());
  });
  if (const auto labels = EnergyLabels(PageIndex))
    for (const QString &name : labels->first)
      if (auto *label = Page.findChild<QLabel *>(name)) {
        const uint16_t start = *EnergyRegister(PageIndex, name);
        QPointer<QLabel> guarded(label);
        new TLabelClick(label, [window, start, guarded] {
          RunGuarded([&] { PresetEnergy(*window, start, guarded ? guarded->text() : QString()); });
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
