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
