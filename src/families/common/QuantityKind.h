#pragma once
// The kinds of quantity the pages and logs of the meter families show, one
// list for all of them: a family's formatter takes a kind and its register
// words and gives the text a page shows, and its logs keep that text read
// back as a number, so a page and a log never differ in scaling or digits.
//   KelvroVQ::FormatFloatQuantity(TQuantityKind::Voltage, High, Low, &Context);

enum class TQuantityKind {
  Voltage,       // V
  Current,       // A
  ActivePower,   // kW
  ReactivePower, // kvar
  ApparentPower, // kVA
  PowerFactor,   // no unit
  Frequency,     // Hz
  Unbalance,     // %
  LoadType,      // a character
};
