/*
 * Gives the family's code one shared set of UI strings, so that trees, settings sections, refusals
 * and questions take their wording from the same place. Each is an inline QString, which lets any
 * number of units include the header and still share one object. Some are whole sentences; others
 * are patterns whose %1 and %2 the caller must fill through QString::arg before showing them.
 * Section texts are also joined into paths, as in "Power Meter > General", so a change of wording
 * changes the paths built from it.
 */
#pragma once
// Texts of the VQ family: the window's design caption, its log template and
// the captions its settings refusals name.
#include <QString>

inline const QString SKelvroVQDesignCaption = QStringLiteral("(Kelvro VQ Series)");
inline const QString SKelvroVQTemplate = QStringLiteral("Mon_KelvroVQ");

inline const QString SKelvroVQCaptionPassword = QStringLiteral("Password");
// The General write narrows this field's text to eight bits for the window's new address, so a
// number out of range has to be refused first: 257 would otherwise become address 1.
inline const QString SKelvroVQCaptionAddress = QStringLiteral("Address");
inline const QString SKelvroVQCaptionBaudRate = QStringLiteral("Baud Rate");
// Where this setting travels depends on the firmware: it is not sent below "2.01", goes in a write
// of its own from "2.01", and shares one write with Parity 2 from "2.21".
inline const QString SKelvroVQCaptionBaudRate2 = QStringLiteral("Baud Rate 2");
// From "2.21" this parity is the word at 0x0FFF, one before the General block's 0x1000, and goes
// out with that block. Below "2.21" it is a separate write, left out for the plain VQ model and
// for old firmware. SKelvroVQParitiesUnread spells out both parity captions, so a new wording here
// has to be repeated there.
inline const QString SKelvroVQCaptionParity1 = QStringLiteral("Parity 1");
inline const QString SKelvroVQCaptionParity2 = QStringLiteral("Parity 2");
inline const QString SKelvroVQCaptionVoltageWiring = QStringLiteral("Voltage Wiring");
inline const QString SKelvroVQCaptionCurrentWiring = QStringLiteral("Current Wiring");
inline const QString SKelvroVQCaptionPT1 = QStringLiteral("PT1");
inline const QString SKelvroVQCaptionPT2 = QStringLiteral("PT2");
inline const QString SKelvroVQCaptionCT1 = QStringLiteral("CT1");
inline const QString SKelvroVQCaptionCT2 = QStringLiteral("CT2");
inline const QString SKelvroVQCaptionPulseConstP = QStringLiteral("DO Pulse Constant (kWh)");
inline const QString SKelvroVQCaptionPulseConstQ = QStringLiteral("DO Pulse Constant (kvarh)");
inline const QString SKelvroVQCaptionBacklight = QStringLiteral("Backlight Time");
inline const QString SKelvroVQCaptionDemandPeriod = QStringLiteral("Demand Period");
inline const QString SKelvroVQCaptionDemandMethod = QStringLiteral("Demand Calculation Method");
inline const QString SKelvroVQCaptionIaDirection = QStringLiteral("Ia Direction");
inline const QString SKelvroVQCaptionIbDirection = QStringLiteral("Ib Direction");
inline const QString SKelvroVQCaptionIcDirection = QStringLiteral("Ic Direction");
inline const QString SKelvroVQCaptionVarPfConvention = QStringLiteral("VAR/PF Convention");
inline const QString SKelvroVQCaptionEnergyMode = QStringLiteral("Energy Mode");
inline const QString SKelvroVQCaptionVarMethod = QStringLiteral("VAR Calculation Method");
inline const QString SKelvroVQCaptionEnergyReading = QStringLiteral("Energy Reading");
inline const QString SKelvroVQCaptionModuleSOE = QStringLiteral("SOE Module");
inline const QString SKelvroVQCaptionRTReading = QStringLiteral("Real-Time Reading");
// %1: the module position ("11").
inline const QString SKelvroVQCaptionDIType = QStringLiteral("M%1 DI%2 Type");
// Has one place where the DI type's text has two, because the constant belongs to the module and
// not to a single input: module 11 gives "M11 DI Pulse Constant". A second arg() on it finds no
// place to fill, and Qt then logs a warning.
inline const QString SKelvroVQCaptionDIPulseConst = QStringLiteral("M%1 DI Pulse Constant");
inline const QString SKelvroVQCaptionROType = QStringLiteral("M%1 RO Type");
inline const QString SKelvroVQCaptionROOutput = QStringLiteral("M%1 RO Output");
inline const QString SKelvroVQCaptionROOnTime = QStringLiteral("M%1 RO Momentary On Time");
inline const QString SKelvroVQCaptionDOType = QStringLiteral("M%1 DO Type");
inline const QString SKelvroVQCaptionDOPulseWidth = QStringLiteral("M%1 DO Pulse Width");
// Needs both numbers. arg() fills the lowest-numbered place left, so the module goes first and the
// output second: 11 then 2 gives "M11 DO2 Output". With the module alone the user would see a bare
// "DO%2".
inline const QString SKelvroVQCaptionDOOutput = QStringLiteral("M%1 DO%2 Output");
inline const QString SKelvroVQCaptionAOType = QStringLiteral("M%1 AO Type");
// The page writers send two consecutive AO object words per page, so %2 tells apart two settings
// of the same module, as in "M21 AO1 Object" and "M21 AO2 Object".
inline const QString SKelvroVQCaptionAOObject = QStringLiteral("M%1 AO%2 Object");
inline const QString SKelvroVQCaptionAIType = QStringLiteral("M%1 AI Type");
// %1: the rule number.
inline const QString SKelvroVQCaptionAlarmEnabled = QStringLiteral("Alarm Enabled");
// A setting of the whole alarm block, like the enable flag before it, so neither has a place for a
// rule number; the numbered texts begin with the next one.
inline const QString SKelvroVQCaptionBacklightFlicker = QStringLiteral("Backlight Flicker");
inline const QString SKelvroVQCaptionAlarmRule = QStringLiteral("Alarm Rule %1");
inline const QString SKelvroVQCaptionAlarmItem = QStringLiteral("Alarm Rule %1 Item");
inline const QString SKelvroVQCaptionAlarmOperator = QStringLiteral("Alarm Rule %1 Operator");
// The unit is part of the text, so it must stay in step with the unit in which the delay field is
// entered.
inline const QString SKelvroVQCaptionAlarmDelay = QStringLiteral("Alarm Rule %1 Delay (ms)");
inline const QString SKelvroVQCaptionAlarmRelay = QStringLiteral("Alarm Rule %1 Relay Output");
// Names the link between two rules and not a rule, so it takes both numbers: 1 and 2 give "Alarm
// Rules 1 and 2".
inline const QString SKelvroVQCaptionAlarmAnd = QStringLiteral("Alarm Rules %1 and %2");
// Waveform capture triggers (VQF).
inline const QString SKelvroVQCaptionDIWave = QStringLiteral("DI%1 Trigger");
inline const QString SKelvroVQCaptionRatedU = QStringLiteral("Rated Voltage (V)");
inline const QString SKelvroVQCaptionVSag = QStringLiteral("Voltage Sag");
inline const QString SKelvroVQCaptionVSagLevel = QStringLiteral("Voltage Sag Level (%)");
// Counted in half-cycles, so the time it stands for depends on the mains: one half-cycle lasts 10
// ms at 50 Hz and about 8.3 ms at 60 Hz.
inline const QString SKelvroVQCaptionVSagHalfcycle = QStringLiteral("Voltage Sag Half-cycles");
inline const QString SKelvroVQCaptionVSwell = QStringLiteral("Voltage Swell");
inline const QString SKelvroVQCaptionVSwellValue = QStringLiteral("Voltage Swell Level (%)");
inline const QString SKelvroVQCaptionRatedI = QStringLiteral("Rated Current (A)");
inline const QString SKelvroVQCaptionOverCurrent = QStringLiteral("Over Current");
inline const QString SKelvroVQCaptionOverCurrentValue = QStringLiteral("Over Current Level (%)");

// Network module.
inline const QString SKelvroVQCaptionAutoIP = QStringLiteral("Obtain IP settings automatically");
inline const QString SKelvroVQCaptionIPAddr = QStringLiteral("IP Address");
inline const QString SKelvroVQCaptionSubnetMask = QStringLiteral("Subnet Mask");
inline const QString SKelvroVQCaptionGateway = QStringLiteral("Default Gateway");
inline const QString SKelvroVQCaptionDNS1 = QStringLiteral("Preferred DNS Server");
inline const QString SKelvroVQCaptionDNS2 = QStringLiteral("Alternate DNS Server");
// The two ports follow the addresses at word 11 and are sent in a run of their own, whether or not
// automatic IP is on.
inline const QString SKelvroVQCaptionModbusPort = QStringLiteral("Modbus Port");
inline const QString SKelvroVQCaptionWebPort = QStringLiteral("Web Port (HTTP)");
inline const QString SKelvroVQCaptionDeviceDescription = QStringLiteral("Device Description");
inline const QString SKelvroVQCaptionLanguage = QStringLiteral("Language");
// Reads the same as SKelvroVQCaptionPassword but names the network module's password, which is
// written in a different block from the General one. The words alone don't tell the two apart.
inline const QString SKelvroVQCaptionNetPassword = QStringLiteral("Password");
inline const QString SKelvroVQCaptionMailFrom = QStringLiteral("Mail From");
inline const QString SKelvroVQCaptionMailTo = QStringLiteral("Mail To #%1");
inline const QString SKelvroVQCaptionMailSubject = QStringLiteral("Mail Subject");
inline const QString SKelvroVQCaptionMailInterval = QStringLiteral("Mail Sending Interval");
inline const QString SKelvroVQCaptionMailServer = QStringLiteral("Mail Server");
inline const QString SKelvroVQCaptionSMTPUserName = QStringLiteral("SMTP User Name");
inline const QString SKelvroVQCaptionSMTPUserPassword = QStringLiteral("SMTP User Password");
// A character a network-module text cannot carry in one byte.
inline const QString SKelvroVQTextNotSingleByte = QStringLiteral("%1 may hold only characters of one byte.");
// %1: the setting, %2: the characters its registers hold.
inline const QString SKelvroVQTextTooLong = QStringLiteral("%1 holds at most %2 characters.");

// On-board data logs.
inline const QString SKelvroVQCaptionLogRegisters = QStringLiteral("Log %1 Registers");
inline const QString SKelvroVQCaptionLogSectors = QStringLiteral("Log %1 Sectors");
inline const QString SKelvroVQCaptionLogInterval = QStringLiteral("Log %1 Interval");
inline const QString SKelvroVQCaptionLogTimer = QStringLiteral("Log %1 Logging Timer");
inline const QString SKelvroVQCaptionLogStart = QStringLiteral("Log %1 Start");
inline const QString SKelvroVQCaptionLogEnd = QStringLiteral("Log %1 End");

// The I/O module pages' relays, named by module and relay ("Relay 311").
inline const QString SKelvroVQConfirmRelayOn = QStringLiteral("Are you sure you want to switch Relay %1 on?");
inline const QString SKelvroVQConfirmRelayOff = QStringLiteral("Are you sure you want to switch Relay %1 off?");

// Tree nodes: a page's path is its node texts from the root, " > " between.
inline const QString SKelvroVQNodeRealTimeMetering = QStringLiteral("Real-Time Metering");
// A node text must not contain " > " itself, or a path built from it would read as one level
// deeper than the tree.
inline const QString SKelvroVQNodeEnergy = QStringLiteral("Energy");
inline const QString SKelvroVQNodeRealTime = QStringLiteral("Real-Time");
inline const QString SKelvroVQNodeCurrentMonthTou = QStringLiteral("Current Month TOU");
inline const QString SKelvroVQNodePriorMonthTou = QStringLiteral("Prior Month TOU");
inline const QString SKelvroVQNodeHarmonics = QStringLiteral("Harmonics");
inline const QString SKelvroVQNodeThd = QStringLiteral("THD");
inline const QString SKelvroVQNodeVoltageSpectrum = QStringLiteral("Voltage Spectrum");
inline const QString SKelvroVQNodeCurrentSpectrum = QStringLiteral("Current Spectrum");
inline const QString SKelvroVQNodeSequence = QStringLiteral("Sequence Component");
inline const QString SKelvroVQNodePhaseAngles = QStringLiteral("Phase Angles");
// Same words as SKelvroVQSectionIOModules1, as the second page's node has those of its section.
// Only the nodes before them in the path tell such pages apart, so a bare node text doesn't
// identify a page.
inline const QString SKelvroVQNodeIOModules1 = QStringLiteral("I/O Modules *1");
inline const QString SKelvroVQNodeIOModules2 = QStringLiteral("I/O Modules *2");
inline const QString SKelvroVQNodeMaxMin = QStringLiteral("Max and Min");
inline const QString SKelvroVQNodeSOELog = QStringLiteral("SOE Log");
inline const QString SKelvroVQNodeAlarmLog = QStringLiteral("Alarm Log");
inline const QString SKelvroVQNodeWaveformLog = QStringLiteral("Waveform Log");
inline const QString SKelvroVQNodeEventLog = QStringLiteral("Event Log");
inline const QString SKelvroVQNodeDataLog = QStringLiteral("Data Log");
inline const QString SKelvroVQNodeSystemStatus = QStringLiteral("System Status");
inline const QString SKelvroVQNodeDeviceInformation = QStringLiteral("Device Information");
// The writers put this before every section caption they build, so a new wording changes all of
// those paths at once.
inline const QString SKelvroVQNodePowerMeter = QStringLiteral("Power Meter");
inline const QString SKelvroVQSectionGeneral = QStringLiteral("General");
inline const QString SKelvroVQSectionIOModules1 = QStringLiteral("I/O Modules *1");
inline const QString SKelvroVQSectionIOModules2 = QStringLiteral("I/O Modules *2");
inline const QString SKelvroVQSectionAlarm = QStringLiteral("Alarm");
inline const QString SKelvroVQSectionWaveform = QStringLiteral("Waveform");
inline const QString SKelvroVQSectionNetModule = QStringLiteral("Net Module");
// The write-all includes this section from firmware "2.01".
inline const QString SKelvroVQSectionNetModule2 = QStringLiteral("Net Module 2");
// The section rows index the logs from 0 to 2, while the erase notice speaks of Data Log 1, 2 and
// 3; %1 is the number the user sees.
inline const QString SKelvroVQSectionDataLog = QStringLiteral("Data Log %1");
// This section and the holidays after it are declared for the VQT model alone.
inline const QString SKelvroVQSectionTou = QStringLiteral("TOU");
inline const QString SKelvroVQSectionTenYearsHoliday = QStringLiteral("Ten Years Holiday");
// The data-log writers' refusal of a list whose registers differ from the Registers field.
inline const QString SKelvroVQDataLogRegistersWrong =
    QStringLiteral("The value of Registers is wrong. Please click the [Clear All] button, and try again.");
// An imported count that differs from the registers of its list; %1 the list's key.
inline const QString SKelvroVQDataLogCountDisagrees =
    QStringLiteral("The number of registers does not match the registers listed in %1.");
// Asked once by the write-all before it writes the data-log set-ups.
inline const QString SKelvroVQDataLogsErased = QStringLiteral("Notice: Data Log 1, 2 and 3 will be erased!");
inline const QString SKelvroVQNodePulseInput = QStringLiteral("Pulse Input");
inline const QString SKelvroVQNodeAnalogInput = QStringLiteral("Analog Input");

// The readings pages' commands.
inline const QString SKelvroVQConfirmResetDemand = QStringLiteral("Are you sure you want to reset demand registers?");
// Also asked by the General write when the energy reading type differs from the meter's, since
// that change resets the energy. The wording has to suit both uses. If the user declines there,
// the block still goes out with the meter's own type.
inline const QString SKelvroVQConfirmResetEnergy = QStringLiteral("Are you sure you want to reset energy?");
// The caption itself carries the "are you sure", as the prompt asks just for the value.
inline const QString SKelvroVQEnergyPresetCaption = QStringLiteral("Initializing energy (Are you sure?)");
inline const QString SKelvroVQEnergyPresetPrompt = QStringLiteral("Please input new value: (kWh/kvarh/kVAh)");
inline const QString SKelvroVQConfirmResetMaxMin =
    QStringLiteral("Are you sure you want to reset maximum and minimum registers?");
inline const QString SKelvroVQConfirmResetAlarmLog = QStringLiteral("Are you sure you want to reset all Alarm Log flags?");
inline const QString SKelvroVQConfirmCaptureWaveform = QStringLiteral("Are you sure you want to capture waveforms now?");
inline const QString SKelvroVQConfirmClearWaveforms =
    QStringLiteral("Are you sure you want to clear all of the waveform record?");
inline const QString SKelvroVQConfirmClearEvents =
    QStringLiteral("Are you sure you want to clear all of the event record?");

// The system status page's commands.
inline const QString SKelvroVQConfirmSetClock = QStringLiteral("Are you sure you want to set device clock?");
inline const QString SKelvroVQConfirmResetRunTime = QStringLiteral("Are you sure you want to reset Device Run-Time?");
// %1: the module chosen ("ZEM-DQ1A").
inline const QString SKelvroVQConfirmResetDICounters =
    QStringLiteral("Are you sure you want to reset DI Counters of %1 module?");
// Both network sections name the restart as the command that follows their write, so the question
// can come when the new settings are already in the meter; declining skips the restart and doesn't
// undo the write.
inline const QString SKelvroVQConfirmRestartNetModule =
    QStringLiteral("Are you sure you want to restart ZEM-Net module?");

// The settings writers and the General page's dialog.
inline const QString SKelvroVQCaptionAlarmSetpoint = QStringLiteral("Alarm Rule %1 Setpoint");
// Stops a General write on a VQ from "2.21" until both parity blocks have been read, because the
// layout from 0x0FFF would otherwise send a parity that never came from the meter. The adjacent
// literals join into one string, so the space at the end of the first piece must stay.
inline const QString SKelvroVQParitiesUnread =
    QStringLiteral("Parity 1 and Parity 2 have not been read from the meter yet, and this meter takes them with its "
                   "General settings. Open the General page while the meter is polled, then write again.");
// After a password change the window sets its new address back to the current one, so an address
// left by an earlier General write can't move it.
inline const QString SKelvroVQChangePasswordCaption = QStringLiteral("Change password");
