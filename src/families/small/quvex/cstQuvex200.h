/*
 * Holds the family's fixed texts as inline constants, so the sources that include the header share
 * one object per text and no source file has to define them. The texts fall into names and file
 * keys, captions for refusals, and the questions, labels and titles of the window and its pages. A
 * caption travels to a refusal as an argument beside the value it names, as the writers do with
 * setpoints and limits. The settings pages spell out their own field labels, so rewording a
 * caption here does not reword the page. A text with %1 needs QString::arg before it is shown.
 */
#pragma once
// The Quvex family's texts: messages, questions, captions and names. %1
// stands where a value goes.
#include <QString>

inline const QString SQuvex200DesignCaption = QStringLiteral("(Quvex 200 Series)");
inline const QString SQuvex220 = QStringLiteral("Quvex 220");
inline const QString SQuvex240 = QStringLiteral("Quvex 240");
// The sections of the family's parameter files: one per model.
inline const QString SQuvex220Section = QStringLiteral("Ortan");
// Same text as SQuvex240 but a constant of its own: this one is a key in stored files, so
// rewording the model's name must leave it alone or files already written no longer match.
inline const QString SQuvex240Section = QStringLiteral("Quvex 240");
// The base name of the family's log templates.
inline const QString SQuvex200Template = QStringLiteral("Mon_Quvex200");

// The settings section, as the settings page is named.
inline const QString SQuvex200SectionGeneral = QStringLiteral("General");

// The energy preset question.
inline const QString SQuvex200EnergyPresetCaption = QStringLiteral("Initializing energy (Are you sure?)");
inline const QString SQuvex200EnergyPresetPrompt = QStringLiteral("Please input new value: (kWh)");

// The captions of the settings in refusals, as the settings pages show them.
inline const QString SQuvexCaptionPassword = QStringLiteral("Password");
inline const QString SQuvexCaptionAddress = QStringLiteral("Address");
inline const QString SQuvexCaptionBaudRate = QStringLiteral("Baud Rate");
inline const QString SQuvexCaptionParity = QStringLiteral("Parity");
inline const QString SQuvexCaptionImax = QStringLiteral("I-max (A)");
// Carries no unit, like the "Output U-max" edit of the 220's page; I-max has its "A" in both
// places.
inline const QString SQuvexCaptionUmax = QStringLiteral("U-max");
inline const QString SQuvexCaptionVSensorInput = QStringLiteral("Voltage Sensor Input (V)");
inline const QString SQuvexCaptionVSensorOutput = QStringLiteral("Voltage Sensor Output (V)");
// The 240's page labels this and the current's field alike, "Rated Input", under different group
// titles. A refusal has no group title, so the quantity has to be in the caption.
inline const QString SQuvexCaptionVMaxInput = QStringLiteral("Rated Voltage Input (V)");
inline const QString SQuvexCaptionVSensorType = QStringLiteral("Voltage Sensor Type");
inline const QString SQuvexCaptionIMaxInput = QStringLiteral("Rated Current Input (A)");
inline const QString SQuvexCaptionIDividerOutput = QStringLiteral("Current Divider Output (mV)");
inline const QString SQuvexCaptionISensorType = QStringLiteral("Current Sensor Type");
inline const QString SQuvexCaptionRO1Output = QStringLiteral("RO1 Output");
inline const QString SQuvexCaptionRO2Output = QStringLiteral("RO2 Output");
// The unit is part of the text here, while the page passes "ms" to the edit separately; a change
// of unit has to be made in both.
inline const QString SQuvexCaptionRO1OnTime = QStringLiteral("RO1 Momentary On Time (ms)");
inline const QString SQuvexCaptionRO2OnTime = QStringLiteral("RO2 Momentary On Time (ms)");
inline const QString SQuvexCaptionAOObject = QStringLiteral("AO Object");
inline const QString SQuvexCaptionHighLimit = QStringLiteral("Hight Limit");
inline const QString SQuvexCaptionLowLimit = QStringLiteral("Low Limit");
// Names no unit, because the 220's page edits the backlight value in minutes and the 240's page
// shows it without a unit.
inline const QString SQuvexCaptionBacklight = QStringLiteral("Backlight");
// The page labels this list "Alarm Channel"; only the refusal says "Alarm Items".
inline const QString SQuvexCaptionAlarmItems = QStringLiteral("Alarm Items");
inline const QString SQuvexCaptionAlarmOperator = QStringLiteral("Alarm Operator");
// No unit is given, since the setpoint is read in terms of the quantity chosen under Alarm Items,
// which the writer passes along with it.
inline const QString SQuvexCaptionAlarmSetpoint = QStringLiteral("Alarm Setpoint");
inline const QString SQuvexCaptionAlarmDelay = QStringLiteral("Alarm Delay (s)");
inline const QString SQuvexCaptionAlarmOutput = QStringLiteral("Alarm Output");
inline const QString SQuvexCaptionRO1AlarmVar = QStringLiteral("RO1 Alarm Item");
inline const QString SQuvexCaptionRO2AlarmVar = QStringLiteral("RO2 Alarm Item");
inline const QString SQuvexCaptionRO1AlarmOperator = QStringLiteral("RO1 Alarm Operator");
inline const QString SQuvexCaptionRO2AlarmOperator = QStringLiteral("RO2 Alarm Operator");
// The relay's number is fixed in the text, because the 240 has a setpoint per relay and a refusal
// must tell which one it means. Each is converted with its own relay's alarm item.
inline const QString SQuvexCaptionRO1AlarmSetpoint = QStringLiteral("RO1 Alarm Setpoint");
inline const QString SQuvexCaptionRO2AlarmSetpoint = QStringLiteral("RO2 Alarm Setpoint");
inline const QString SQuvexCaptionRO1AlarmDelay = QStringLiteral("RO1 Alarm Delay (s)");
inline const QString SQuvexCaptionRO2AlarmDelay = QStringLiteral("RO2 Alarm Delay (s)");
inline const QString SQuvexCaptionAO1Channel = QStringLiteral("AO1 Channel");
inline const QString SQuvexCaptionAO2Channel = QStringLiteral("AO2 Channel");
// A limit's sign and its value are two settings, so they have two captions, although the page
// shows them side by side in one row.
inline const QString SQuvexCaptionAO1HLOpt = QStringLiteral("AO1 High Limit Sign");
inline const QString SQuvexCaptionAO2HLOpt = QStringLiteral("AO2 High Limit Sign");
inline const QString SQuvexCaptionAO1LLOpt = QStringLiteral("AO1 Low Limit Sign");
inline const QString SQuvexCaptionAO2LLOpt = QStringLiteral("AO2 Low Limit Sign");
// The "(%)" is plain text even if the caption goes through QString::arg, which replaces only a
// percent sign followed by a number, as in %1.
inline const QString SQuvexCaptionAO1HighLimit = QStringLiteral("AO1 High Limit (%)");
inline const QString SQuvexCaptionAO2HighLimit = QStringLiteral("AO2 High Limit (%)");
inline const QString SQuvexCaptionAO1LowLimit = QStringLiteral("AO1 Low Limit (%)");
inline const QString SQuvexCaptionAO2LowLimit = QStringLiteral("AO2 Low Limit (%)");
inline const QString SQuvexCaptionEnergy = QStringLiteral("Energy (kWh)");

// ---- The UI frame and its pages ------------------------------------------------
inline const QString SQuvex200NodeRealTime = QStringLiteral("Real-Time Metering");
inline const QString SQuvex200NodeDeviceInformation = QStringLiteral("Device Information");
inline const QString SQuvex200Unknown = QStringLiteral("Unknown");
inline const QString SQuvex200Hours = QStringLiteral("Hours");
inline const QString SQuvex200ClickToModify = QStringLiteral("Click and modify it!");
inline const QString SQuvex200ControlRelay = QStringLiteral("Control Relay");
// Relay %1 is 1 or 2.
inline const QString SQuvex200ConfirmRelayOff = QStringLiteral("Are you sure you want to switch Relay %1 off?");
// With .arg(2) this reads "Are you sure you want to switch Relay 2 on?".
inline const QString SQuvex200ConfirmRelayOn = QStringLiteral("Are you sure you want to switch Relay %1 on?");
inline const QString SQuvex200ConfirmResetEnergy = QStringLiteral("Are you sure you want to reset energy?");
inline const QString SQuvex200ConfirmResetDeviceRunTime =
    QStringLiteral("Are you sure you want to reset Device Run-Time?");
// Asked together with SQuvex200ResetLoadRunTime as the action's name, so both texts must speak of
// the same run time.
inline const QString SQuvex200ConfirmResetLoadRunTime = QStringLiteral("Are you sure you want to reset Load Run-Time?");
// The run-time resets as a failed write's report names them.
inline const QString SQuvex200ResetDeviceRunTime = QStringLiteral("the reset of Device Run-Time");
// A lower-case phrase with its article, so that it fits into the middle of a report's sentence.
inline const QString SQuvex200ResetLoadRunTime = QStringLiteral("the reset of Load Run-Time");
// Title of the dialog only; the button that opens it takes its text from SChangePassword.
inline const QString SQuvex200ChangePasswordCaption = QStringLiteral("Change password");
// The analog output's hardware, as Device Information names it.
inline const QString SQuvex200AO0To5V = QStringLiteral("0 ~ 5V");
inline const QString SQuvex200AO1To5V = QStringLiteral("1 ~ 5V");
inline const QString SQuvex200AO4To20mA = QStringLiteral("4 ~ 20mA");
inline const QString SQuvex200AO0To20mA = QStringLiteral("0 ~ 20mA");
