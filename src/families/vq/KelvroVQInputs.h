#pragma once
// The inputs of the VQ's I/O modules that the user names for data logging:
// the 28 digital inputs that can count pulses and the 4 analog inputs, in
// the order of the logging channel records, the parameter file and the
// input pages. One table serves them all: an input's code (module kind,
// module position, input number: "214" is input 4 of the ZEM-DQ2A), its
// module slot, where the settings mirror keeps its type (0 state, 1
// counter) and the word and bit of its type in the module block 0x109E.
#include "families/vq/KelvroVQRegisters.h"
#include "families/vq/KelvroVQSections.h"

#include <QString>

#include <array>

struct TKelvroVQPulseChannel {
  QString Code;
  TKelvroVQSlot Slot;
  // The module's DI types in the mirror; the input's is element Bit.
  const int *(*Types)(const TKelvroVQModules &Modules);
  int MaskWord;
  int Bit;

  bool Counts(const TKelvroVQModules &Modules) const { return Types(Modules)[Bit] != 0; }
};

struct TKelvroVQAnalogChannel {
  QString Code;
  TKelvroVQSlot Slot;
};

// 111-116, 211-214, 311-314, 121-126, 221-224, 321-324.
const std::array<TKelvroVQPulseChannel, kKelvroVQPulseInputs> &KelvroVQPulseChannels();
// 311, 312, 321, 322.
const std::array<TKelvroVQAnalogChannel, kKelvroVQAnalogInputs> &KelvroVQAnalogChannels();
