/*
 * Holds the table that ties each loggable register to its group and display name, and turns a
 * register list read from a meter into list entries. The table is built on the first call and
 * shared by reference afterwards. Names serve as keys as well as labels: the retrieval matches a
 * stored entry by its name, and an entry that no longer matches gets an empty cell and takes no
 * words, so changing a name here also shifts the values decoded after it in records of older
 * lists.
 */
#include "families/vq/KelvroVQDataLogCatalog.h"

namespace KelvroVQ {

// The groups in the order of the set-up page's group list, and their
// parameters as runs of registers.
const TRegisterCatalog &DataLogCatalog() {
  // A run gives its group's index in the name list above, its first register, the registers per
  // parameter and the names in order. In the first run Volts AN, at index 1, lies at 0x4000 + 1 *
  // 2 = 0x4002, and the 33 names end just before 0x4042, where the demand run starts. Adding or
  // dropping a name in the middle moves the later ones of its run, and inserting a group renumbers
  // those after it and changes kDataLogGroupCount. The registers per parameter must agree with
  // GetDataLogRegisterWidth, which the decoding and the list writer use instead. Numbered runs
  // include both bounds: harmonics 2 to 31 take 30 registers, 0x4062 to 0x407F.
  static const TRegisterCatalog catalog{
      {"Real-Time Metering", "Demand", "Energy", "THD", "Harmonic Volts AN/AB", "Harmonic Volts BN/CA",
       "Harmonic Volts CN/BC", "Harmonic I A", "Harmonic I B", "Harmonic I C", "Sequence Component", "Phase Angles",
       "DI Counter", "AO/AI Raw Value", "AO/AI Value"},
      {
          {0, 0x4000, 2, {"Frequency", "Volts AN", "Volts BN", "Volts CN", "Volts LN Average", "Volts AB", "Volts BC",
                          "Volts CA", "Volts LL Average", "I A", "I B", "I C", "I Average", "I N", "Watt A", "Watt B",
                          "Watt C", "Watt Total", "VAR A", "VAR B", "VAR C", "VAR Total", "VA A", "VA B", "VA C",
                          "VA Total", "Pwr Factor A", "Pwr Factor B", "Pwr Factor C", "Pwr Factor Total",
                          "Unbalance V", "Unbalance I", "Load Type"}},
          {1, 0x4042, 2, {"Dmd Watt Total", "Dmd VAR Total", "Dmd VA Total"}},
          {1, 0x4600, 2, {"Dmd I A", "Dmd I B", "Dmd I C"}},
          {2, 0x4048, 2, {"Ep_imp", "Ep_exp", "Eq_imp", "Eq_exp", "Ep_total", "Ep_net", "Eq_total", "Eq_net", "Es"}},
          {3, 0x405A, 1, {"THD Volts AN/AB", "THD Volts BN/CA", "THD Volts CN/BC", "THD Volts Average", "THD I A",
                          "THD I B", "THD I C", "THD I Average"}},
          {3, 0x4080, 1, {"Odd THD V A", "Even THD V A", "Crest Factor V A", "THFF V A"}},
          {3, 0x40A2, 1, {"Odd THD V B", "Even THD V B", "Crest Factor V B", "THFF V B"}},
          {3, 0x40C4, 1, {"Odd THD V C", "Even THD V C", "Crest Factor V C", "THFF V C"}},
          {3, 0x40E6, 1, {"Odd THD I A", "Even THD I A", "K Factor I A"}},
          {3, 0x4107, 1, {"Odd THD I B", "Even THD I B", "K Factor I B"}},
          {3, 0x4128, 1, {"Odd THD I C", "Even THD I C", "K Factor I C"}},
          // Harmonics 2 to 63 of a channel: the 2nd to the 31st, then the 32nd on.
          {4, 0x4062, 1, NumberedNames("Harmonic V A %1", 2, 31, HarmonicOrdinalText)},
          {4, 0x4500, 1, NumberedNames("Harmonic V A %1", 32, 63, HarmonicOrdinalText)},
          {5, 0x4084, 1, NumberedNames("Harmonic V B %1", 2, 31, HarmonicOrdinalText)},
          {5, 0x4520, 1, NumberedNames("Harmonic V B %1", 32, 63, HarmonicOrdinalText)},
          {6, 0x40A6, 1, NumberedNames("Harmonic V C %1", 2, 31, HarmonicOrdinalText)},
          {6, 0x4540, 1, NumberedNames("Harmonic V C %1", 32, 63, HarmonicOrdinalText)},
          {7, 0x40C8, 1, NumberedNames("Harmonic I A %1", 2, 31, HarmonicOrdinalText)},
          {7, 0x4560, 1, NumberedNames("Harmonic I A %1", 32, 63, HarmonicOrdinalText)},
          {8, 0x40E9, 1, NumberedNames("Harmonic I B %1", 2, 31, HarmonicOrdinalText)},
          {8, 0x4580, 1, NumberedNames("Harmonic I B %1", 32, 63, HarmonicOrdinalText)},
          {9, 0x410A, 1, NumberedNames("Harmonic I C %1", 2, 31, HarmonicOrdinalText)},
          {9, 0x45A0, 1, NumberedNames("Harmonic I C %1", 32, 63, HarmonicOrdinalText)},
          {10, 0x4294, 1, {"Pos. Sequence Ua_R", "Pos. Sequence Ua_I", "Neg. Sequence Ua_R", "Neg. Sequence Ua_I",
                           "Zero Sequence Ua_R", "Zero Sequence Ua_I", "Pos. Sequence Ia_R", "Pos. Sequence Ia_I",
                           "Neg. Sequence Ia_R", "Neg. Sequence Ia_I", "Zero Sequence Ia_R", "Zero Sequence Ia_I"}},
          {11, 0x42A0, 1, {"Ph Angle V BN (V AN)", "Ph Angle V CN (V AN)", "Ph Angle I A (V AN)",
                           "Ph Angle I B (V AN)", "Ph Angle I C (V AN)", "Ph Angle V BC (V AB)",
                           "Ph Angle I A (V AB)", "Ph Angle I B (V AB)", "Ph Angle I C (V AB)"}},
          // The I/O modules' channels: "<kind> <module><input>".
          {12, 0x4349, 2, NumberedNames("DI %1", 111, 116)},
          {12, 0x4355, 2, NumberedNames("DI %1", 211, 214)},
          {12, 0x435D, 2, NumberedNames("DI %1", 311, 314)},
          {12, 0x4365, 2, NumberedNames("DI %1", 121, 126)},
          {12, 0x4371, 2, NumberedNames("DI %1", 221, 224)},
          {12, 0x4379, 2, NumberedNames("DI %1", 321, 324)},
          {13, 0x4381, 1, NumberedNames("AO %1 Raw Value", 211, 212)},
          {13, 0x4383, 1, NumberedNames("AO %1 Raw Value", 221, 222)},
          {13, 0x4385, 1, NumberedNames("AI %1 Raw Value", 311, 312)},
          {13, 0x4387, 1, NumberedNames("AI %1 Raw Value", 321, 322)},
          {14, 0x4389, 2, NumberedNames("AO %1 Value", 211, 212)},
          {14, 0x438D, 2, NumberedNames("AO %1 Value", 221, 222)},
          {14, 0x4391, 2, NumberedNames("AI %1 Value", 311, 312)},
          {14, 0x4395, 2, NumberedNames("AI %1 Value", 321, 322)},
      }};
  return catalog;
}

// The width function tells the catalogue which registers come in pairs, so 0x4002 followed by
// 0x4003 becomes the single entry "4002: Volts AN". DataLogListAsRead joins these entries with
// semicolons and compares them with the stored text, so a change in how they are written makes an
// untouched list look edited.
QStringList DataLogListEntries(const QVector<uint16_t> &Words) {
  return DataLogCatalog().ListEntries(Words, GetDataLogRegisterWidth);
}

} // namespace KelvroVQ
