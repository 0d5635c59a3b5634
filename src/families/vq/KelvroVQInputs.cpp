#include "families/vq/KelvroVQInputs.h"

#include "families/vq/frmKelvroVQForm.h"
#include "framework/InputChannelsPage.h"

namespace {
using M = TKelvroVQModules;

// A module of the channel order: its kind and position digits ("21": the ZEM-DQ2A), slot, type word and inputs.
struct TInputModule {
  const char *Position;
  TKelvroVQSlot Slot;
  const int *(*Types)(const M &);
  int MaskWord;
  int Inputs;
};
} // namespace

const std::array<TKelvroVQPulseChannel, kKelvroVQPulseInputs> &KelvroVQPulseChannels() {
  static const std::array<TKelvroVQPulseChannel, kKelvroVQPulseInputs> channels = [] {
    namespace MW = KelvroVQModuleWord;
    const TInputModule modules[] = {
        {"11", vqSlot11, [](const M &m) { return m.M11.DIType.data(); }, MW::M11, kKelvroVQRelayModuleInputs},
        {"21", vqSlot21, [](const M &m) { return m.M21.DIType.data(); }, MW::M21, kKelvroVQModuleInputs},
        {"31", vqSlot31, [](const M &m) { return m.M31.DIType.data(); }, MW::M31, kKelvroVQModuleInputs},
        {"12", vqSlot12, [](const M &m) { return m.M12.DIType.data(); }, MW::M12, kKelvroVQRelayModuleInputs},
        {"22", vqSlot22, [](const M &m) { return m.M22.DIType.data(); }, MW::M22, kKelvroVQModuleInputs},
        {"32", vqSlot32, [](const M &m) { return m.M32.DIType.data(); }, MW::M32, kKelvroVQModuleInputs},
    };
    std::array<TKelvroVQPulseChannel, kKelvroVQPulseInputs> all{};
    size_t at = 0;
    for (const TInputModule &module : modules)
      for (int bit = 0; bit < module.Inputs; ++bit)
        all[at++] = {QString::fromLatin1(module.Position) + QString::number(bit + 1), module.Slot, module.Types,
                     module.MaskWord, bit};
    return all;
  }();
  return channels;
}

const std::array<TKelvroVQAnalogChannel, kKelvroVQAnalogInputs> &KelvroVQAnalogChannels() {
  static const std::array<TKelvroVQAnalogChannel, kKelvroVQAnalogInputs> channels{{{QStringLiteral("311"), vqSlot31},
                                                                                    {QStringLiteral("312"), vqSlot31},
                                                                                    {QStringLiteral("321"), vqSlot32},
                                                                                    {QStringLiteral("322"), vqSlot32}}};
  return channels;
}

void TFormKelvroVQForm::RefreshInputChannels() {
  // A pulse input logs while it counts and its module is fitted, an analog input while its module is fitted.
  for (size_t k = 0; k < kKelvroVQPulseInputs; ++k) {
    const TKelvroVQPulseChannel &channel = KelvroVQPulseChannels()[k];
    PulseChannels[int(k)] = InputChannelRecord(Inputs.Pulse[k], channel.Counts(Modules) && ModulePresent[channel.Slot]);
  }
  for (size_t k = 0; k < kKelvroVQAnalogInputs; ++k)
    AnalogChannels[int(k)] = InputChannelRecord(Inputs.Analog[k], ModulePresent[KelvroVQAnalogChannels()[k].Slot]);
}
