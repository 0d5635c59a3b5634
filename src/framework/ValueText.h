#pragma once
// Number texts of measured values, shared by the families' scaling rules:
// fixed decimals in the system's decimal separator with ties rounded to the
// even neighbour (so a value shown and the same value logged, parsed back
// from the text, agree), the decimals chosen by magnitude, and the rounding
// writers use to turn a decimal value into a register integer.
#include <QString>

#include <QtGlobal>

// The nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
qint64 RoundHalfEven(double Value);

// Value with Decimals decimals (as "%.*f" writes it) in the system's decimal
// separator, with "-" as the minus sign and no group separators.
QString FixedText(double Value, int Decimals);

// Decimals by magnitude: absolute value below 10 three, below 100 two, below
// 1000 one, otherwise none.
int MagnitudeDecimals(double Value);
QString MagnitudeText(double Value);

// A percentage: exactly 100 as "100", otherwise with Decimals decimals.
QString PercentText(double Value, int Decimals);

// ---- Decimals by decade bounds --------------------------------------------
// The decimals of a value whose texts lose one decimal per tenfold: Most
// below FirstBound, one fewer below each bound ten times the last, none from
// the last bound on. The absolute value is tested, unrounded, strictly below
// each bound, so a value on a bound takes the shorter form; rounding can then
// carry it over the bound (9999.95 with one decimal shows 10000.0).
int DecadeDecimals(double Value, double FirstBound, int Most);
// Volts from a 16-bit register: below 1000 one decimal, otherwise none.
QString VoltageText(double Volts);
// Readings held as IEEE singles: volts below 1000 with two decimals, below
// 10000 one, otherwise none; amperes four decimals below 10 down to one below
// 10000; kilowatts (kvar, kVA) five decimals below 10 down to one below 100000.
QString FloatVoltageText(double Volts);
QString FloatCurrentText(double Amperes);
QString FloatPowerText(double Kilo);
