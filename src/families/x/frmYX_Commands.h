#pragma once
// The command controls of the -X readings pages: the demand, max/min and
// log-flag resets, the demand synchronisation broadcast, the relays, the
// device clock and the energy presets, each bound by object name to the
// window's driver: the commands are command rows of the declaration
// (KelVroXFamily.cpp) run by RunCommand, the clock is the declaration's
// clock row (SetDeviceClock) and the presets its preset rows, one per
// energy page (AskPresetEnergy). Each asks the window's password gate, then
// its question under "Confirm" (an energy preset asks for its value
// instead), then queues one request; none queues a read-back, the page's
// cyclic reads show the effect.
#include "families/x/KelVroXFamily.h"

#include <QString>

#include <cstdint>

class TFormKelVroXForm;
class TPageFrame;

namespace KelVroXCommands {

// Relay 1 or 2 (coil 0 or 1): switched off when LabelText is "ON" exactly,
// else (also before the first coil read, an empty label) switched on.
bool SwitchRelay(TFormKelVroXForm &Window, int Relay, const QString &LabelText);

// The trending-log flag: its register (KelVroXCommandRegister::TrendFlag)
// takes the newest trending record's number shown by PointerText, a whole
// number below 336, else 0.
uint16_t TrendingFlagWord(const QString &PointerText);
bool ResetTrendingFlag(TFormKelVroXForm &Window, const QString &PointerText);

// The page's command controls, found by object name, bound to the commands
// above: the buttons of the Demand, Max and Min, System Status and Device
// Information pages, the relays' speed buttons of the Digital I/O page
// (reading LabelDO1, LabelDO2), and a click on an energy page's value
// labels. Page is the page of index PageIndex on Window's frame; a
// control the page lacks is left out. Errors are shown by RunGuarded.
void ConnectCommandControls(TPageFrame &Page, int PageIndex, TFormKelVroXForm &Window);

} // namespace KelVroXCommands
