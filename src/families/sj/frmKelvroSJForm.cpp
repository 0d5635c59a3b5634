/*
 * Holds the port back after a write to the module's settings, and rebuilds the pulse channels from
 * the input types.
 */
#include "families/sj/frmKelvroSJForm.h"

#include "comm/frmPModbus.h"
#include "framework/AddressAdoption.h"
#include "framework/InputChannelsPage.h"

void TFormKelvroSJForm::OnWriteDone(uint16_t StartAddr, uint16_t Count) {
  // A model without this block yields an empty result, and only the base's handling runs.
  const auto module = KelvroSJRead(TKelvroSJBlock::ModuleCommunication, ModelIndex);
  if (module && StartAddr == module->Start && Port) Port->HoldNextExchange(kAddressChangeHoldMs);
  TFamilyLogic::OnWriteDone(StartAddr, Count);
}

void TFormKelvroSJForm::RebuildPulseChannels() {
  // An input that reads states logs nothing: its channel has no name.
  for (int k = 0; k < kKelvroSJDigitalInputs; ++k)
    PulseChannels[k] = InputChannelRecord(PulseInputs[size_t(k)], DigitalIO.DIType(k) != 0);
}
