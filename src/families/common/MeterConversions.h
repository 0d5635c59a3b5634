#pragma once
// Conversions between setting texts and the register values of the meters
// whose registers hold volts × 10 / PT, amperes × 1000 / CT and kilowatts ×
// 1000 / (PT × CT) (the VQ and SJ families): the parsers of edited texts and
// the setpoint texts without unit. Texts with units differ per family (the
// SJ family switches to kV and MW) and stay with each family.
//
// The parsers read the text with TextToFloat (a unit after the number is
// dropped), scale it and round halves to the even neighbour. They return the
// whole integer: a writer checks it against its register and refuses what
// does not fit, so nothing is cut here. A value that no register of a meter
// could hold (beyond -2147483648 to 4294967295) raises ERangeError, and a
// ratio of 0 read from the meter, which no value can be divided by, raises
// EConvertError.
#include <QString>

#include <QtGlobal>

#include <cstdint>

// The meter's voltage and current transformer ratios, PT1 / PT2 and CT1 /
// CT2 from its General block; 1 until that block has been read.
struct TMeterRatios {
  double PtRatio = 1.0;
  double CtRatio = 1.0;
};

// Register values as quantities.
double ScaledVoltage(qint64 Raw, const TMeterRatios &Ratios); // Raw × PT / 10, volts
double ScaledCurrent(qint64 Raw, const TMeterRatios &Ratios); // Raw × CT / 1000, amperes
double ScaledPower(qint64 Raw, const TMeterRatios &Ratios);   // Raw × PT × CT / 1000, kW, kvar or kVA

// ---- Parsers: text to register value ---------------------------------------
// The value of Text over the PT ratio (OverPt), over the CT ratio (OverCt),
// times Factor.
qint64 ParseRegisterValue(const QString &Text, const TMeterRatios &Ratios, bool OverPt, bool OverCt, double Factor);
qint64 ParseVoltage(const QString &Text, const TMeterRatios &Ratios);  // x / PT × 10
qint64 ParseCurrent(const QString &Text, const TMeterRatios &Ratios);  // x / CT × 1000
qint64 ParsePower(const QString &Text, const TMeterRatios &Ratios);    // x / PT / CT × 1000
qint64 ParsePowerFactor(const QString &Text);                          // x × 1000
qint64 ParseFrequency(const QString &Text);                            // x × 100
qint64 ParseUnbalance(const QString &Text);                            // x × 10
qint64 ParseEnergy(const QString &Text);         // x × 10 (energy reading type 0)
qint64 ParseEnergyFine(const QString &Text);     // x × 1000 (energy reading type 1)
qint64 ParseHarmonicPercent(const QString &Text); // x × 100
qint64 ParseLoadType(const QString &Text);        // x
qint64 ParseAnalogInput(const QString &Text);     // x

// ---- Setpoint texts without unit ------------------------------------------
QString FormatVoltagePlain(uint16_t Raw, const TMeterRatios &Ratios);       // voltage rule
QString FormatCurrentPlain(uint16_t Raw, const TMeterRatios &Ratios);       // decimals by magnitude
QString FormatActivePowerPlain(uint16_t Raw, const TMeterRatios &Ratios);   // signed, by magnitude
QString FormatReactivePowerPlain(uint16_t Raw, const TMeterRatios &Ratios); // signed, by magnitude
QString FormatApparentPowerPlain(uint16_t Raw, const TMeterRatios &Ratios); // unsigned, by magnitude
QString FormatPowerFactorPlain(uint16_t Raw); // signed / 1000, three decimals
QString FormatFrequencyPlain(uint16_t Raw);   // / 100, two decimals
QString FormatUnbalancePlain(uint16_t Raw);   // / 10, one decimal, exactly 100 as "100"
