#pragma once
// The commands of the -X readings pages: demand, max/min and log-flag
// resets, the demand synchronisation broadcast, the relays, the device
// clock and the energy presets. Each asks the window's password gate, then
// its question under "Confirm" (an energy preset asks for its value
// instead), then appends one request to the window's one-shot queue; none
// queues a read-back, the page's cyclic reads show the effect. The
// requests are the command rows of the declaration (KelVroXCommandRows);
// ConnectCommandControls binds a page's controls to them by object name.
#include "families/x/KelVroXFamily.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TFormKelVroXForm;
class TPageFrame;

namespace KelVroXCommands {

// The command rows of the declaration: a question and one request each.
std::vector<TCommandRow> Rows();

// The gate, the row's question, its request appended; true when queued.
bool Run(TFormKelVroXForm &Window, TKelVroXCommand Command);

// Relay 1 or 2 (coil 0 or 1): switched off when LabelText is "ON" exactly,
// else (also before the first coil read, an empty label) switched on.
bool SwitchRelay(TFormKelVroXForm &Window, int Relay, const QString &LabelText);

// The trending-log flag: 0x1070 takes the newest trending record's number
// shown by PointerText, a whole number below 336, else 0.
uint16_t TrendingFlagWord(const QString &PointerText);
bool ResetTrendingFlag(TFormKelVroXForm &Window, const QString &PointerText);

// "Set Device Clock": with UsePcTime the window writes the computer's time
// once its queue has run empty (ClockSetRequested), else Custom's date and
// time is queued now.
bool SetDeviceClock(TFormKelVroXForm &Window, bool UsePcTime, const QDateTime &Custom);

// The first register of the energy counter shown by label Name on readings
// page Page (KelVroXPage indexes 8, 9 to 12, 17 to 20); none for another label.
std::optional<uint16_t> EnergyRegister(int Page, const QString &Name);
// Asks for the new value of the counter at Register, proposing ShownText
// without its unit, and queues its two-register write in 0.1 units. A text
// that is no number raises EConvertError, a value below 0 or beyond the
// counter ERangeError, with nothing queued; Cancel queues nothing.
bool PresetEnergy(TFormKelVroXForm &Window, uint16_t Register, const QString &ShownText);

// The page's command controls, found by object name, bound to the commands
// above: the buttons of the Demand, Max and Min, System Status and Device
// Information pages, the relays' speed buttons of the Digital I/O page
// (reading LabelDO1, LabelDO2), and a click on an energy page's value
// labels. Page is the page of index PageIndex on Window's frame; a
// control the page lacks is left out. Errors are shown by RunGuarded.
void ConnectCommandControls(TPageFrame &Page, int PageIndex, TFormKelVroXForm &Window);

// The System Status page's panels by model (ModelVariant): Kelvro-HU hides
// the log flags and pointers (PanelAlarmWaveFlag, PanelAlarmWavePointer),
// Kelvro-HV the SOE, waveform and trending rows (PanelSOEWaveTrendFlag,
// PanelSOEWaveTrendPointer) and the TOU question (PanelTimeZoneSettings),
// keeping its alarm and waveform panels 44 pixels high, Kelvro-HW the TOU
// question; Kelvro-HZ shows everything.
void ApplySystemStatusModel(TPageFrame &Page, int ModelVariant);

} // namespace KelVroXCommands
