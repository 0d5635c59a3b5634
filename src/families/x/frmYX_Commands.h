#pragma once
// The commands of the -X readings pages: demand, max/min and log-flag
// resets, the demand synchronisation broadcast, the relays, the device
// clock and the energy presets, each through the window's driver: the
// commands are command rows of the declaration (Rows) run by RunCommand,
// the clock is the declaration's clock row (SetDeviceClock) and the
// presets its preset rows, one per energy page (AskPresetEnergy). Each
// asks the window's password gate, then its question under "Confirm" (an
// energy preset asks for its value instead), then queues one request; none
// queues a read-back, the page's cyclic reads show the effect.
// ConnectCommandControls binds a page's controls to them by object name.
#include "families/x/KelVroXFamily.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TFormKelVroXForm;
class TPageFrame;

namespace KelVroXCommands {

// The command rows of the declaration: a question and one request each.
std::vector<TCommandRow> Rows();

// Relay 1 or 2 (coil 0 or 1): switched off when LabelText is "ON" exactly,
// else (also before the first coil read, an empty label) switched on.
bool SwitchRelay(TFormKelVroXForm &Window, int Relay, const QString &LabelText);

// The trending-log flag: its register (KelVroXCommandRegister::TrendFlag)
// takes the newest trending record's number shown by PointerText, a whole
// number below 336, else 0.
uint16_t TrendingFlagWord(const QString &PointerText);
bool ResetTrendingFlag(TFormKelVroXForm &Window, const QString &PointerText);

// The question of an energy counter's new value (the preset rows'): 0.1
// units, 0 to the largest unsigned 32-bit count; the unit may be typed.
const TScaledQuestion &EnergyPresetQuestion();

// The preset rows of the declaration, one per energy page (the real-time
// page, the current-month and cumulative tariff pages and their phases):
// the page's read-outs in counter order from the start of its block.
std::vector<TEnergyPreset<TKelVroXBlock>> PresetRows();

// The first register of the energy counter shown by label Name on readings
// page Page (its preset row's label; the energy pages of KelVroXPage, from
// RealTimeEnergy to CumulativeTouC); none for another label.
std::optional<uint16_t> EnergyRegister(int Page, const QString &Name);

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
