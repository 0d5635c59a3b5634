#pragma once
// The -X family's "System Status" page: whether the meter holds a new SOE,
// waveform, alarm or trending record ("Yes" in red, "No" in blue), the
// newest record number of each log, whether its TOU schedules are right
// ("OK" in blue, "Error" in red) and its run time in hours. Clearing the
// flags and the run time are the page's buttons.
#include "families/x/frmYX_ReadoutPage.h"

class TFrameYX_SystemStatus : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_SystemStatus(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();

  // The page's panels by model (ModelVariant), as the constructor applies
  // them to its window's: Kelvro-HU hides the log flags and pointers
  // (PanelAlarmWaveFlag, PanelAlarmWavePointer), Kelvro-HV the SOE,
  // waveform and trending rows (PanelSOEWaveTrendFlag,
  // PanelSOEWaveTrendPointer) and the TOU question (PanelTimeZoneSettings),
  // keeping its alarm and waveform panels 44 pixels high, Kelvro-HW the TOU
  // question; Kelvro-HZ shows everything.
  void ApplyModel(int ModelVariant);

protected:
  // The flags' and the TOU check's colours follow their texts.
  void BlockShown(TKelVroXBlock Block) override;
};
