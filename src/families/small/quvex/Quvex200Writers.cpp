// The Quvex family's writer beyond its declaration's rows
// (Quvex200Family.cpp): an energy preset from a text without asking. The
// value is converted and checked before anything is queued.
#include "families/small/quvex/Quvex200Settings.h"
#include "families/small/quvex/cstQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"

#include "framework/SettingValues.h"

void TFormQuvex200Form::PresetEnergy(int Counter, const QString &Text) {
  QueueEnergyPreset(Counter, Quvex200PresetHundredths(SQuvexCaptionEnergy, Text));
}
