/*
 * Holds the fixed tables of pulse and analog inputs and derives the form's logging channel records
 * from them. A table row ties an input to its module slot, and a pulse row also knows how to find
 * its type in a settings mirror. The refresh walks both tables by index and combines each row with
 * the user's settings for the same index, the module settings and the fitted modules, so all of
 * these must be up to date before it runs.
 */
#include "families/vq/KelvroVQInputs.h"

#include "families/vq/frmKelvroVQForm.h"
#include "framework/InputChannelsPage.h"

namespace {
using M = TKelvroVQModules;
namespace MW = KelvroVQModuleWord;

// The DI types of the module at Module of the mirror.
template <auto Module> const int *ModuleDiTypes(const M &Modules) { return (Modules.*Module).DIType.data(); }
} // namespace

// Module by module in the channel order, each input of the module in turn.
const std::array<TKelvroVQPulseChannel, kKelvroVQPulseInputs> &KelvroVQPulseChannels() {
  // The row number is the input's index everywhere, so a moved row would pair an input with
  // another's name and counter. "121" is row 14, after 6 + 4 + 4 inputs, and the log decoder takes
  // its counter from words 28 and 29. The last field is the input number less one and must stay
  // within the module's DI types, since Counts indexes them unchecked.
  static const std::array<TKelvroVQPulseChannel, kKelvroVQPulseInputs> channels{{
      {QStringLiteral("111"), vqSlot11, ModuleDiTypes<&M::M11>, MW::M11, 0},
      {QStringLiteral("112"), vqSlot11, ModuleDiTypes<&M::M11>, MW::M11, 1},
      {QStringLiteral("113"), vqSlot11, ModuleDiTypes<&M::M11>, MW::M11, 2},
      {QStringLiteral("114"), vqSlot11, ModuleDiTypes<&M::M11>, MW::M11, 3},
      {QStringLiteral("115"), vqSlot11, ModuleDiTypes<&M::M11>, MW::M11, 4},
      {QStringLiteral("116"), vqSlot11, ModuleDiTypes<&M::M11>, MW::M11, 5},
      {QStringLiteral("211"), vqSlot21, ModuleDiTypes<&M::M21>, MW::M21, 0},
      {QStringLiteral("212"), vqSlot21, ModuleDiTypes<&M::M21>, MW::M21, 1},
      {QStringLiteral("213"), vqSlot21, ModuleDiTypes<&M::M21>, MW::M21, 2},
      {QStringLiteral("214"), vqSlot21, ModuleDiTypes<&M::M21>, MW::M21, 3},
      {QStringLiteral("311"), vqSlot31, ModuleDiTypes<&M::M31>, MW::M31, 0},
      {QStringLiteral("312"), vqSlot31, ModuleDiTypes<&M::M31>, MW::M31, 1},
      {QStringLiteral("313"), vqSlot31, ModuleDiTypes<&M::M31>, MW::M31, 2},
      {QStringLiteral("314"), vqSlot31, ModuleDiTypes<&M::M31>, MW::M31, 3},
      {QStringLiteral("121"), vqSlot12, ModuleDiTypes<&M::M12>, MW::M12, 0},
      {QStringLiteral("122"), vqSlot12, ModuleDiTypes<&M::M12>, MW::M12, 1},
      {QStringLiteral("123"), vqSlot12, ModuleDiTypes<&M::M12>, MW::M12, 2},
      {QStringLiteral("124"), vqSlot12, ModuleDiTypes<&M::M12>, MW::M12, 3},
      {QStringLiteral("125"), vqSlot12, ModuleDiTypes<&M::M12>, MW::M12, 4},
      {QStringLiteral("126"), vqSlot12, ModuleDiTypes<&M::M12>, MW::M12, 5},
      {QStringLiteral("221"), vqSlot22, ModuleDiTypes<&M::M22>, MW::M22, 0},
      {QStringLiteral("222"), vqSlot22, ModuleDiTypes<&M::M22>, MW::M22, 1},
      {QStringLiteral("223"), vqSlot22, ModuleDiTypes<&M::M22>, MW::M22, 2},
      {QStringLiteral("224"), vqSlot22, ModuleDiTypes<&M::M22>, MW::M22, 3},
      {QStringLiteral("321"), vqSlot32, ModuleDiTypes<&M::M32>, MW::M32, 0},
      {QStringLiteral("322"), vqSlot32, ModuleDiTypes<&M::M32>, MW::M32, 1},
      {QStringLiteral("323"), vqSlot32, ModuleDiTypes<&M::M32>, MW::M32, 2},
      {QStringLiteral("324"), vqSlot32, ModuleDiTypes<&M::M32>, MW::M32, 3},
  }};
  return channels;
}

const std::array<TKelvroVQAnalogChannel, kKelvroVQAnalogInputs> &KelvroVQAnalogChannels() {
  // Row order matters here too: "321" is row 2, which the log decoder reads from word 4 + 2 = 6 of
  // the module readings.
  static const std::array<TKelvroVQAnalogChannel, kKelvroVQAnalogInputs> channels{{{QStringLiteral("311"), vqSlot31},
                                                                                    {QStringLiteral("312"), vqSlot31},
                                                                                    {QStringLiteral("321"), vqSlot32},
                                                                                    {QStringLiteral("322"), vqSlot32}}};
  return channels;
}

// The records keep the state found at this call, so a change to the names, DI types or fitted
// modules reaches them only through another call.
void TFormKelvroVQForm::RefreshInputChannels() {
  // A pulse input logs while it counts and its module is fitted, an analog input while its module is fitted.
  for (size_t k = 0; k < kKelvroVQPulseInputs; ++k) {
    const TKelvroVQPulseChannel &channel = KelvroVQPulseChannels()[k];
    // Both tests are needed, as the mirror can hold a counter type for a slot that has no module.
    // For "214", row 9, Counts reads element 3 of M21's DI types.
    PulseChannels[int(k)] = InputChannelRecord(Inputs.Pulse[k], channel.Counts(Modules) && ModulePresent[channel.Slot]);
  }
  for (size_t k = 0; k < kKelvroVQAnalogInputs; ++k)
    AnalogChannels[int(k)] = InputChannelRecord(Inputs.Analog[k], ModulePresent[KelvroVQAnalogChannels()[k].Slot]);
}
