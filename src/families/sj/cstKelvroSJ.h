/*
 * Holds the family's fixed texts in one place, so that the settings rows, the section writers and
 * the window name things alike. The constants are inline, so every source that includes the header
 * shares one object of each. Some are mere wording, while others, such as the parameter file's
 * section names, are matched against stored data and cannot be reworded freely.
 */
#pragma once
// Texts of the SJ family (Kelvro-SJ, Kelvro-SG): its log template, design
// caption, tree nodes and the captions its settings refusals name.
#include <QString>

// An identifier and not a caption; its spelling differs from the section names below, so none of
// them can be derived from another.
inline const QString SKelvroSJTemplate = QStringLiteral("Mon_Kelvro-SJ");
inline const QString SKelvroSJDesignCaption = QStringLiteral("(Kelvro SJ Series)");
// The parameter file's sections; the first is also the holiday-code rules' section of every file.
inline const QString SKelvroSJParameterSection = QStringLiteral("KelVro-SJ");
// Written without the hyphen the first section has. A changed spelling would no longer match the
// section in files already saved.
inline const QString SKelvroSJPulseInputSection = QStringLiteral("KelVroSJ_PulseInput");

// ---- Tree nodes ----
inline const QString SKelvroSJNodeRealTimeMetering = QStringLiteral("Real-Time Metering");
// The same words as the section name SKelvroSJSectionDigitalIO below, but a separate constant:
// this one labels a tree node, the other names what is written.
inline const QString SKelvroSJNodeDigitalIO = QStringLiteral("Digital I/O");
inline const QString SKelvroSJNodeEnergy = QStringLiteral("Energy");
inline const QString SKelvroSJNodeRealTime = QStringLiteral("Real-Time");
inline const QString SKelvroSJNodeCurrentMonthTou = QStringLiteral("Current Month TOU");
inline const QString SKelvroSJNodePriorMonthTou = QStringLiteral("Prior Month TOU");
inline const QString SKelvroSJNodeMaxMin = QStringLiteral("Max and Min");
inline const QString SKelvroSJNodeSOELog = QStringLiteral("SOE Log");
inline const QString SKelvroSJNodeDeviceInformation = QStringLiteral("Device Information");
// This and the three other section names are what the section writers give their rows; both
// models' General writers share this one.
inline const QString SKelvroSJSectionGeneral = QStringLiteral("General");
inline const QString SKelvroSJSectionDigitalIO = QStringLiteral("Digital I/O");
inline const QString SKelvroSJSectionTou = QStringLiteral("TOU");
inline const QString SKelvroSJSectionTouHoliday = QStringLiteral("TOU Holiday");
inline const QString SKelvroSJNodePulseInput = QStringLiteral("Pulse Input");

// ---- Captions of the settings, as a refused value names them ----
inline const QString SKelvroSJCaptionPassword = QStringLiteral("Password");
inline const QString SKelvroSJCaptionAddress = QStringLiteral("Address");
// The rate of the meter's own port; the module port has a caption of its own, so that a refusal
// tells which of the two rates is meant.
inline const QString SKelvroSJCaptionBaudRate = QStringLiteral("Baud Rate");
inline const QString SKelvroSJCaptionParity = QStringLiteral("Parity");
inline const QString SKelvroSJCaptionVoltageWiring = QStringLiteral("Voltage");
inline const QString SKelvroSJCaptionCurrentWiring = QStringLiteral("Current");
// The text is in volts while the register holds tenths: 220.5 typed here is 2205 in the meter.
inline const QString SKelvroSJCaptionPT1 = QStringLiteral("PT1 (V)");
inline const QString SKelvroSJCaptionPT2 = QStringLiteral("PT2 (V)");
inline const QString SKelvroSJCaptionCT1 = QStringLiteral("CT1 (A)");
inline const QString SKelvroSJCaptionCT2 = QStringLiteral("CT2 (A)");
inline const QString SKelvroSJCaptionVarMethod = QStringLiteral("VAR Calculation Method");
inline const QString SKelvroSJCaptionBacklight = QStringLiteral("Turn On the Backlight (min)");
// The unit belongs to the caption, as the field holds just the number; the page offers 0 to 120.
inline const QString SKelvroSJCaptionDemandWindow = QStringLiteral("Averaging Interval Window (min)");
inline const QString SKelvroSJCaptionVarPf = QStringLiteral("VAR/PF  Convention");
inline const QString SKelvroSJCaptionDO1Type = QStringLiteral("DO1 Type");
inline const QString SKelvroSJCaptionDO2Type = QStringLiteral("DO2 Type");
inline const QString SKelvroSJCaptionDO1Output = QStringLiteral("DO1 Output");
inline const QString SKelvroSJCaptionDO2Output = QStringLiteral("DO2 Output");
// Typed in milliseconds, although the register counts steps of 20 ms: 100 ms is held as 5.
inline const QString SKelvroSJCaptionPulseWidth = QStringLiteral("Pulse Width (ms)");
// The number typed multiplies 0.1 kWh or kvarh, so 10 means one pulse for each 1 kWh.
inline const QString SKelvroSJCaptionPulseConst = QStringLiteral("1 Pulse = (* 0.1kWh/kvarh)");
inline const QString SKelvroSJCaptionDO1AlarmItem = QStringLiteral("DO1 Alarm Channel");
inline const QString SKelvroSJCaptionDO2AlarmItem = QStringLiteral("DO2 Alarm Channel");
inline const QString SKelvroSJCaptionDO1AlarmOperator = QStringLiteral("DO1 Setting");
inline const QString SKelvroSJCaptionDO2AlarmOperator = QStringLiteral("DO2 Setting");
// Has no unit, because the unit follows from the alarm channel chosen for the output.
inline const QString SKelvroSJCaptionDO1AlarmSetpoint = QStringLiteral("DO1 Setpoint");
inline const QString SKelvroSJCaptionDO2AlarmSetpoint = QStringLiteral("DO2 Setpoint");
// In milliseconds like the pulse width, but held in steps of 300 ms: 900 ms is 3.
inline const QString SKelvroSJCaptionAlarmDelay = QStringLiteral("Delay (ms)");
inline const QString SKelvroSJCaptionAlarmBacklight = QStringLiteral("Alarm Backlight");
inline const QString SKelvroSJCaptionModuleBaudRate = QStringLiteral("Module Communication Baud Rate");
inline const QString SKelvroSJCaptionModuleParity = QStringLiteral("Module Communication Parity");
// %1 is the input's number, 1 to 4.
inline const QString SKelvroSJCaptionDIType = QStringLiteral("DI %1 Type");
inline const QString SKelvroSJCaptionDIPulseConst = QStringLiteral("DI Pulse Const");

// ---- Questions of the commands, the clock and the energy presets ----
inline const QString SKelvroSJConfirmClearDICounters = QStringLiteral("Are you sure you want to clear DI counters?");
inline const QString SKelvroSJConfirmResetEnergy = QStringLiteral("Are you sure you want to reset energy?");
// Names all three kinds of register, so that the user knows the peak demands go together with the
// maxima and minima.
inline const QString SKelvroSJConfirmResetMaxMin =
    QStringLiteral("Are you sure you want to reset maximum and minimum and peak demand registers?");
inline const QString SKelvroSJConfirmResetDeviceRunTime =
    QStringLiteral("Are you sure you want to reset Device Run-Time?");
inline const QString SKelvroSJConfirmResetLoadRunTime = QStringLiteral("Are you sure you want to reset Load Run-Time?");
inline const QString SKelvroSJConfirmSetDeviceClock = QStringLiteral("Are you sure you want to set device clock?");
inline const QString SKelvroSJPresetCaption = QStringLiteral("Initializing energy (Are you sure?)");
// One prompt serves active, reactive and apparent energy, hence the three units. They carry no
// larger prefix, so 2 MWh has to be typed as 2000.
inline const QString SKelvroSJPresetPrompt = QStringLiteral("Please input new value: (kWh/kvarh/kVAh)");
inline const QString SKelvroSJPresetSetting = QStringLiteral("Energy (kWh/kvarh/kVAh)");
