#pragma once
// The text of a number as this program shows and logs it, whatever the
// system locale: ASCII digits, "-" for the minus sign, no group separators;
// only the decimal separator is the locale's. Locales whose own minus sign is
// several characters (a direction mark and a minus under ar_EG and fa_IR) or
// whose digits are not ASCII would otherwise give texts that the number
// parser refuses.
#include <QLocale>
#include <QString>

// Format 'f' or 'g' with Precision digits as printf writes them (the exact
// binary value rounded, ties to the even neighbour: 0.25 with one decimal is
// 0.2), or with QLocale::FloatingPointShortest the fewest digits that read
// back the same value.
QString NumberText(double Value, char Format, int Precision, const QLocale &Locale);

// The general form of a real as the program shows it and writes it to
// files: up to 15 significant digits (the exact binary value rounded, ties
// to the even neighbour), no trailing zeros and never an exponent: 100000,
// not 1e+05; 0.00001, not 1e-05. Zero has no sign. Infinity and NaN as
// NumberText writes them.
QString GeneralNumberText(double Value, const QLocale &Locale);
