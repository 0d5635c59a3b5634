#pragma once
// The VQF's "Waveform" settings page: what makes the meter capture a
// waveform record. The trigger of each of the fourteen module inputs
// ("Disabled", "From OFF to ON", "From ON to OFF", "Any Change"; a value
// outside them shows none and is saved as -1), the rated voltage and
// current, and the voltage swell, over-current and voltage sag triggers.
// "Update Device" sends them through the waveform writer.
#include "framework/TablePage.h"

class TFrameYQF_WaveSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQF_WaveSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
