/*
 * Supplies the -X window's fixed wording as shared constants: captions, tree node texts, command
 * questions, retrieval failures and status words. Two entries serve as names rather than messages:
 * the log template's base name and the parameter file's section, so files depend on their exact
 * spelling. Node texts can also steer behaviour, since TFormKelVroX searches the data tree's
 * captions for one of them. A question carried by a command row is shown by RunCommand after the
 * password gate and before anything is queued. The texts are plain literals with no translation
 * call.
 */
#pragma once
// Texts of the -X family's device window.
#include <QString>

// The window's caption before its first BuildCaption.
inline const QString SKelVroXDesignCaption = QStringLiteral("(Kelvro-X Series)");
// The family's log templates: "TMPL/Mon_Kelvro-X.<Category>.txtt", ".csvt" and "TMPL/Mon_Kelvro-X.xlsx".
inline const QString SKelVroXTemplate = QStringLiteral("Mon_Kelvro-X");
// The whole days of a duration: "3 Days 04:05:06".
inline const QString SKelVroXDays = QStringLiteral("Days");

// Node texts of the UI frame's trees.
inline const QString SXRealTimeMetering = QStringLiteral("Real-Time Metering");
inline const QString SXDigitalIO = QStringLiteral("Digital I/O");
inline const QString SXDemand = QStringLiteral("Demand");
inline const QString SXHarmonics = QStringLiteral("Harmonics");
inline const QString SXTHD = QStringLiteral("THD");
inline const QString SXVoltageSpectrum = QStringLiteral("Voltage Spectrum");
inline const QString SXCurrentSpectrum = QStringLiteral("Current Spectrum");
inline const QString SXSequenceComponent = QStringLiteral("Sequence Component");
inline const QString SXPhaseAngles = QStringLiteral("Phase Angles");
inline const QString SXEnergy = QStringLiteral("Energy");
inline const QString SXRealTime = QStringLiteral("Real-Time");
// Contains "TOU", so AfterFirstShow collapses a TreeViewData node with this caption; the two TOU
// captions below match the same way. Rewording one without those letters would leave its node out
// of that step.
inline const QString SXCurrentMonthTOU = QStringLiteral("Current Month TOU");
inline const QString SXPriorMonthTOU = QStringLiteral("Prior Month TOU");
inline const QString SXCumulativeTOU = QStringLiteral("Cumulative TOU");
inline const QString SXFrozenEnergy = QStringLiteral("Frozen Energy");
// One capital letter is unsuited to a substring search such as AfterFirstShow makes: "A" also
// occurs in "Alarm Log" and "Phase Angles". Match the whole caption instead.
inline const QString SXPhaseA = QStringLiteral("A");
inline const QString SXPhaseB = QStringLiteral("B");
inline const QString SXPhaseC = QStringLiteral("C");
inline const QString SXMaxAndMin = QStringLiteral("Max and Min");
inline const QString SXCurrent = QStringLiteral("Current");
inline const QString SXPrior = QStringLiteral("Prior");
inline const QString SXVoltageEligibilityRatio = QStringLiteral("Voltage Eligibility Ratio");
inline const QString SXDaily = QStringLiteral("Daily");
inline const QString SXMonthly = QStringLiteral("Monthly");
inline const QString SXYearly = QStringLiteral("Yearly");
inline const QString SXCumulative = QStringLiteral("Cumulative");
inline const QString SXFrozen = QStringLiteral("Frozen");
inline const QString SXSOELog = QStringLiteral("SOE Log");
inline const QString SXAlarmLog = QStringLiteral("Alarm Log");
inline const QString SXWaveformLog = QStringLiteral("Waveform Log");
inline const QString SXTrendingLog = QStringLiteral("Trending Log");
inline const QString SXSystemStatus = QStringLiteral("System Status");
inline const QString SXDeviceInformation = QStringLiteral("Device Information");
inline const QString SXGeneral = QStringLiteral("General");
inline const QString SXTOUSchedules = QStringLiteral("TOU Schedules");
inline const QString SXAlarm = QStringLiteral("Alarm");
inline const QString SXOther = QStringLiteral("Other");
inline const QString SXSpectrum = QStringLiteral("Spectrum");
// Doubles as a search key: AfterFirstShow walks TreeViewData at every depth and collapses each
// item whose first column contains it. The match is case-sensitive and needs no whole word, so
// "Prior Month TOU" is hit and "Frozen Energy" is not. Changing this text changes which nodes
// start collapsed.
inline const QString SXTOU = QStringLiteral("TOU");

// A log retrieval whose reads ran out before it completed.
inline const QString SXFailedWaveformLog = QStringLiteral("Failed to retrieve Waveform Log");
// With the pointer at 0 or 336 the ring takes 20 reads: 19 of 17 records and one of 13.
// CheckLogRetrieval passes GiveUpLogRetrievals a true first argument only when no request has
// failed and none is pending.
inline const QString SXFailedTrendingLog = QStringLiteral("Failed to retrieve Trending Log");

// The questions of the settings pages' commands (caption "Confirm").
// The readings pages' command questions and the energy preset question.
inline const QString SXAskDemandReset =
    QStringLiteral("Are you sure you want to reset all demand registers, including peak demand registers?");
// Narrower than the question above, which covers the peak registers along with the other demand
// registers.
inline const QString SXAskPeakDemandReset = QStringLiteral("Are you sure you want to reset peak demand registers?");
// Names the whole bus because the effect is not confined to the meter of the open window.
inline const QString SXAskDemandSync =
    QStringLiteral("Are you sure you want to synchronize demand calculation of all the devices on the bus?");
inline const QString SXAskMaxMinReset = QStringLiteral("Are you sure you want to reset all Maximum and Minimum registers?");
inline const QString SXAskAlarmFlagsReset = QStringLiteral("Are you sure you want to reset all Alarm Log flags?");
inline const QString SXAskSoeFlagsReset = QStringLiteral("Are you sure you want to reset all SOE Log flags?");
inline const QString SXAskWaveFlagsReset = QStringLiteral("Are you sure you want to reset all Waveform Log flags?");
inline const QString SXAskTrendFlagReset = QStringLiteral("Are you sure you want to reset the Trending Log flag?");
inline const QString SXAskRunTimeReset = QStringLiteral("Are you sure you want to reset Device Run-Time?");
// %1 takes the relay's number and must be filled before the question is shown: RunCommand hands a
// row's Question to ConfirmYesNo as it stands.
inline const QString SXAskRelayOff = QStringLiteral("Are you sure you want to switch Relay %1 off?");
inline const QString SXAskRelayOn = QStringLiteral("Are you sure you want to switch Relay %1 on?");
inline const QString SXRelayOn = QStringLiteral("ON");

// The confirmation sits in the caption, as the prompt itself asks only for the value.
inline const QString SXEnergyPresetCaption = QStringLiteral("Initializing energy (Are you sure?)");
// One prompt serves active, reactive and apparent energy, hence the three units; the setting's
// name below repeats the list, so change both together.
inline const QString SXEnergyPresetPrompt = QStringLiteral("Please input new value: (kWh/kvarh/kVAh)");
inline const QString SXEnergyPresetSetting = QStringLiteral("Energy (kWh/kvarh/kVAh)");
inline const QString SXAskSetClock = QStringLiteral("Are you sure you want to set device clock?");
inline const QString SXAskEnergyFreeze = QStringLiteral("Are you sure you want to start freezing energy?");
inline const QString SXAskResetRealTimeEnergy = QStringLiteral("Are you sure you want to reset real-time energy?");
inline const QString SXAskRestoreTouDefaults =
    QStringLiteral("Are you sure you want to restore TOU schedules settings to factory defaults?");
// Concerns the accumulated TOU registers, whereas the question above concerns the schedule
// settings. Keep the two wordings distinct, since the user decides by them.
inline const QString SXAskResetTou = QStringLiteral("Are you sure you want to reset all Time of Use registers?");
inline const QString SXAskResetEligibility =
    QStringLiteral("Are you sure you want to reset all Voltage Eligibility Ratio registers?");
inline const QString SXAskFreezeEligibility =
    QStringLiteral("Are you sure you want to start freezing Voltage Eligibility Ratio?");

// The password gate's message for a wrong entry (caption "Confirm").
inline const QString SXPasswordWrong = QStringLiteral("Password is wrong. Can't send these parameters to the device!");
// The parameter file's section.
inline const QString SXParameterSection = QStringLiteral("KelVro-X");

// Readings pages: the system status flags and check, the run time's unit,
// a device type the identity does not name.
inline const QString SXYes = QStringLiteral("Yes");
inline const QString SXNo = QStringLiteral("No");
// Error and OK are the outcomes of the status check; Yes and No above belong to the flags.
inline const QString SXError = QStringLiteral("Error");
inline const QString SXOK = QStringLiteral("OK");
inline const QString SXHours = QStringLiteral("Hours");
inline const QString SXUnknown = QStringLiteral("Unknown");
