#pragma once
// The meter's transformer ratios and the parser of an edited text into the
// register value of a meter that holds a quantity scaled by them (volts ×
// 10 / PT, amperes × 1000 / CT, kilowatts × 1000 / (PT × CT)).
//
// The parser reads the text with TextToFloat (a unit after the number is
// dropped), scales it and rounds halves to the even neighbour. It returns the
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

// The value of Text over the PT ratio (OverPt), over the CT ratio (OverCt),
// times Factor, as a register integer (families/common/QuantityKind.h
// names the factor and ratios of each kind).
qint64 ParseRegisterValue(const QString &Text, const TMeterRatios &Ratios, bool OverPt, bool OverCt, double Factor);
