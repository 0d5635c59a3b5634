#pragma once
// The -L family's texts: messages, questions, captions and names. %1, %2
// stand where a value goes.
#include <QString>

inline const QString SKelvroLDesignCaption = QStringLiteral("(Kelvro-L Series)");
inline const QString SKelvroPJ = QStringLiteral("Kelvro-PJ");
inline const QString SKelvroPY = QStringLiteral("Kelvro-PY");
// The section of the family's parameter files.
inline const QString SKelvroLSection = QStringLiteral("KelVro-L");
// The base name of the family's log templates.
inline const QString SKelvroLTemplate = QStringLiteral("Mon_Kelvro-L");


// Settings sections, as the settings pages are named.
inline const QString SSectionGeneral = QStringLiteral("General");
inline const QString SSectionDigitalIO = QStringLiteral("Digital I/O");

// Commands.
inline const QString SConfirmResetMaxMin =
    QStringLiteral("Are you sure you want to reset maximum and minimum and peak demand registers?");
inline const QString SConfirmResetEnergy = QStringLiteral("Are you sure you want to reset energy?");
inline const QString SConfirmResetDeviceRunTime = QStringLiteral("Are you sure you want to reset Device Run-Time?");
inline const QString SConfirmResetLoadRunTime = QStringLiteral("Are you sure you want to reset Load Run-Time?");
inline const QString SConfirmSetDeviceClock = QStringLiteral("Are you sure you want to set device clock?");
inline const QString SEnergyPresetCaption = QStringLiteral("Initializing energy (Are you sure?)");
inline const QString SEnergyPresetPrompt = QStringLiteral("Please input new value: (kWh/kvarh)");

// A setpoint that would be divided by a ratio of 0 read from the meter; %1 is the alarm item.
inline const QString SZeroPtRatio =
    QStringLiteral("The PT ratio read from the device is 0: the setpoint of '%1' cannot be converted.");
inline const QString SZeroCtRatio =
    QStringLiteral("The CT ratio read from the device is 0: the setpoint of '%1' cannot be converted.");

// The captions of the settings in range messages, as the settings pages show them.
inline const QString SCaptionPassword = QStringLiteral("Password");
inline const QString SCaptionAddress = QStringLiteral("Address");
inline const QString SCaptionBaudRate = QStringLiteral("Baud Rate");
inline const QString SCaptionVoltageWiring = QStringLiteral("Voltage wiring");
inline const QString SCaptionCurrentWiring = QStringLiteral("Current wiring");
inline const QString SCaptionPT1 = QStringLiteral("PT1 (V)");
inline const QString SCaptionPT2 = QStringLiteral("PT2 (V)");
inline const QString SCaptionCT1 = QStringLiteral("CT1 (A)");
inline const QString SCaptionCT2 = QStringLiteral("CT2 (A)");
inline const QString SCaptionVarMethod = QStringLiteral("VAR Calculation Method");
inline const QString SCaptionBacklight = QStringLiteral("Turn On the Backlight (min)");
inline const QString SCaptionDemandWindow = QStringLiteral("Averaging Interval Window (min)");
inline const QString SCaptionDO1Type = QStringLiteral("DO1 Type");
inline const QString SCaptionDO2Type = QStringLiteral("DO2 Type");
inline const QString SCaptionPulseConst = QStringLiteral("1 Pulse = (x 0.1kWh/kvarh)");
inline const QString SCaptionPulseWidth = QStringLiteral("Pulse Width (ms)");
inline const QString SCaptionDO1Output = QStringLiteral("DO1 Output");
inline const QString SCaptionDO2Output = QStringLiteral("DO2 Output");
inline const QString SCaptionAlarmDelay = QStringLiteral("Delay (ms)");
inline const QString SCaptionDO1AlarmItem = QStringLiteral("DO1 Alarm Channel");
inline const QString SCaptionDO2AlarmItem = QStringLiteral("DO2 Alarm Channel");
inline const QString SCaptionDO1AlarmOperator = QStringLiteral("DO1 Setting");
inline const QString SCaptionDO2AlarmOperator = QStringLiteral("DO2 Setting");
inline const QString SCaptionAlarmSetpoint = QStringLiteral("Setpoint");
inline const QString SCaptionModuleBaudRate = QStringLiteral("Module Communication Baud Rate");
inline const QString SCaptionEnergy = QStringLiteral("Energy (kWh/kvarh)");

// The nodes of the Readings and Settings trees; a node's text names its page.
inline const QString SNodeRealTime = QStringLiteral("Real-Time Metering");
inline const QString SNodeEnergyThd = QStringLiteral("Energy and Harmonics");
inline const QString SNodeVoltageSpectrum = QStringLiteral("Voltage Harmonic Spectrum");
inline const QString SNodeCurrentSpectrum = QStringLiteral("Current Harmonic Spectrum");
inline const QString SNodeMaxMinPeak = QStringLiteral("Max, Min and Peak");
inline const QString SNodeMaxMin = QStringLiteral("Max and Min");
inline const QString SNodeDeviceInformation = QStringLiteral("Device Information");

// Pages.
inline const QString SClickToModify = QStringLiteral("Click and modify it!");
inline const QString SUnknownModel = QStringLiteral("Unknown");
inline const QString SHours = QStringLiteral("Hours");
