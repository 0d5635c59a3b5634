/*
 * Holds the family's texts as inline constants, so that each exists once in the program however
 * many sources include it. Many are shown to the user: questions before a command, captions that
 * refusals quote, names of tree nodes. Others are stored or matched, such as the parameter file's
 * section name and the node text that selects what a tree loses, and a change to those alters
 * behaviour as well as wording. Texts with %1 need a number put in through arg before they are
 * shown.
 */
#pragma once
// The classic family's texts: messages, questions, captions and names.
#include <QString>

inline const QString SKelvroDesignCaption = QStringLiteral("(Kelvro Series)");
// The section of the family's parameter files.
inline const QString SKelvroSection = QStringLiteral("KelVro");
// The base name of the family's log templates.
inline const QString SKelvroTemplate = QStringLiteral("Mon_Kelvro");


// Settings sections, as the settings pages are named.
inline const QString SKelvroSectionGeneral = QStringLiteral("General");
inline const QString SKelvroSectionAlarm = QStringLiteral("Alarm");

// Commands.
inline const QString SKelvroConfirmRelay1On = QStringLiteral("Are you sure you want to switch Relay 1 on?");
inline const QString SKelvroConfirmRelay1Off = QStringLiteral("Are you sure you want to switch Relay 1 off?");
inline const QString SKelvroConfirmRelay2On = QStringLiteral("Are you sure you want to switch Relay 2 on?");
inline const QString SKelvroConfirmRelay2Off = QStringLiteral("Are you sure you want to switch Relay 2 off?");
inline const QString SKelvroConfirmResetEnergy = QStringLiteral("Are you sure you want to reset energy?");
inline const QString SKelvroConfirmResetMaxMin =
    QStringLiteral("Are you sure you want to reset maximum and minimum registers?");
inline const QString SKelvroConfirmSetClock = QStringLiteral("Are you sure you want to set device clock?");
inline const QString SKelvroEnergyPresetCaption = QStringLiteral("Initializing energy (Are you sure?)");
// One prompt serves active and reactive energy, hence both units.
inline const QString SKelvroEnergyPresetPrompt = QStringLiteral("Please input new value: (kWh/kvarh)");

// The captions of the settings in refusals, as the settings pages show them.
inline const QString SKelvroCaptionPassword = QStringLiteral("Password");
inline const QString SKelvroCaptionAddress = QStringLiteral("Address");
inline const QString SKelvroCaptionBaudRate = QStringLiteral("Baud Rate");
inline const QString SKelvroCaptionVoltageWiring = QStringLiteral("Voltage Wiring");
inline const QString SKelvroCaptionCurrentWiring = QStringLiteral("Current Wiring");
// In volts. The value fills two words and can pass 65535, while PT2 has a single word.
inline const QString SKelvroCaptionPT1 = QStringLiteral("PT1 (V)");
inline const QString SKelvroCaptionPT2 = QStringLiteral("PT2 (V)");
inline const QString SKelvroCaptionCT1 = QStringLiteral("CT1 (A)");
// Captions are separate from the parameter file's keys: this setting is stored under "DOWorking",
// so rewording the caption leaves saved files readable.
inline const QString SKelvroCaptionDOWorking = QStringLiteral("DO Type");
inline const QString SKelvroCaptionDO1Output = QStringLiteral("DO1 Output");
inline const QString SKelvroCaptionDO2Output = QStringLiteral("DO2 Output");
// The user types milliseconds, but the register counts steps of 20 and drops the remainder: 50 is
// kept as 2, which stands for 40.
inline const QString SKelvroCaptionPulseWidth = QStringLiteral("Pulse Width (ms)");
// The setting counts tenths, so 10 makes one pulse worth 1 kWh or 1 kvarh, and the top of the
// offered range, 6000, makes it worth 600.
inline const QString SKelvroCaptionPulseConst = QStringLiteral("1 Pulse = (x 0.1kWh/kvarh)");
inline const QString SKelvroCaptionRO1Output = QStringLiteral("RO1 Output");
inline const QString SKelvroCaptionRO1OnTime = QStringLiteral("RO1 On Time (ms)");
inline const QString SKelvroCaptionRO2Output = QStringLiteral("RO2 Output");
inline const QString SKelvroCaptionRO2OnTime = QStringLiteral("RO2 On Time (ms)");
inline const QString SKelvroCaptionBacklight = QStringLiteral("Turn On the Backlight (min)");
inline const QString SKelvroCaptionDemandWindow = QStringLiteral("Averaging Interval Window (min)");
// %1 is the rule's number from 1 on. The enable, item, setpoint, DO1 and DO2 rows of a rule share
// this caption, so a refusal of one of them names the channel and not the exact control.
inline const QString SKelvroCaptionAlarmItem = QStringLiteral("Alarm Channel %1");
// Used by the operator row alone, with the same numbering as the channel caption.
inline const QString SKelvroCaptionAlarmOperator = QStringLiteral("Alarm Setting %1");
// Goes into the spec that KelvroAlarmDelayCode converts with, so the refusal raised when no step
// is chosen can name the setting.
inline const QString SKelvroCaptionAlarmDelay = QStringLiteral("Alarm Delay");
inline const QString SKelvroCaptionEnergy = QStringLiteral("Energy (kWh/kvarh)");

// The nodes of the Readings and Settings trees.
inline const QString SKelvroNodeRealTime = QStringLiteral("Real-Time Metering");
inline const QString SKelvroNodeDigitalIO = QStringLiteral("Digital I/O");
inline const QString SKelvroNodeEnergy = QStringLiteral("Energy");
inline const QString SKelvroNodeHarmonics = QStringLiteral("Harmonics");
inline const QString SKelvroNodeThd = QStringLiteral("THD");
// This node and the current one are found by the word "Spectrum" they contain. A new wording
// without that word would leave the node in a tree that should lose it.
inline const QString SKelvroNodeVoltageSpectrum = QStringLiteral("Voltage Spectrum");
inline const QString SKelvroNodeCurrentSpectrum = QStringLiteral("Current Spectrum");
inline const QString SKelvroNodePhaseAngles = QStringLiteral("Phase Angles");
inline const QString SKelvroNodeMaxMin = QStringLiteral("Max and Min");
inline const QString SKelvroNodeAlarmLog = QStringLiteral("Alarm Log");
inline const QString SKelvroNodeDeviceInformation = QStringLiteral("Device Information");
// The texts a Kelvro's trees lose (every node containing them).
inline const QString SKelvroNodesSpectrum = QStringLiteral("Spectrum");

// The model names of the identity's model codes "AA" to "AD".
inline const QString SKelvroModelAA = QStringLiteral("Kelvro+");
// The last two letters of the constant are the model code, "AB" here. The -M editions, "AC" and
// "AD", have names of their own, as only the identity the meter sends tells them apart.
inline const QString SKelvroModelAB = QStringLiteral("Kelvro");
inline const QString SKelvroModelAC = QStringLiteral("Kelvro+-M");
inline const QString SKelvroModelAD = QStringLiteral("Kelvro-M");
inline const QString SKelvroUnknownModel = QStringLiteral("Unknown");
