#pragma once
// Where a General block holds the meter's transformer ratios
// (framework/MeterRatios.h) and the parser of an edited text into the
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
#include "framework/MeterRatios.h"
#include "platform/SysUtils.h"

#include <QString>
#include <QVector>

#include <QtGlobal>

#include <cstdint>

// Where a General block holds the ratios: PT1 (two words from PT1High,
// high first; read signed where SignedPT1) and PT2 counting 1 / PtUnits
// volt (10: tenths), CT1 and CT2 in amperes. A block without CT2 (-1) takes
// the CT secondary from elsewhere (the classic and -X meters' rating, from
// their identity).
struct TRatioWords {
  int PT1High, PT2, CT1, CT2 = -1;
  double PtUnits = 10;
  bool SignedPT1 = false;
};

// The ratios of General (a block laid out as Words say), with CtSecondary
// where the block holds none; a secondary of 0 keeps Held's ratio.
TMeterRatios RatiosOf(const QVector<uint16_t> &General, const TRatioWords &Words, double CtSecondary,
                      TMeterRatios Held);

// The value of Text over the PT ratio (OverPt), over the CT ratio (OverCt),
// times Factor, as a register integer (families/common/QuantityKind.h
// names the factor and ratios of each kind).
qint64 ParseRegisterValue(const QString &Text, const TMeterRatios &Ratios, bool OverPt, bool OverCt, double Factor);
