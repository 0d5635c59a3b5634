/*
 * Turns raw registers into display texts, and setpoint texts back into registers, with the
 * window's own ratios. The Format methods for measured values just pick a kind and pass it to
 * ValueText, so the form of a text is decided in one place. The three alarm methods go to the
 * shared item table instead, where the item number picks the kind.
 */
#include "families/small/kelvro/frmKelvroForm.h"

#include "families/small/kelvro/cstKelvro.h"
#include "framework/RegisterWords.h"
#include "framework/frmDeviceUI.h"
#include "platform/SysUtils.h"

// ---- Display texts -----------------------------------------------------------

QString TFormKelvroForm::ValueText(TKelvroKind Kind, uint32_t Raw) const {
  // The ratios are fetched on every call, so a text made after a ratio changes uses the new one,
  // while texts already returned do not follow.
  return KelvroValueText(Kind, Raw, Ratios());
}

using K = TKelvroKind;
QString TFormKelvroForm::FormatVoltage(uint16_t Raw) const { return ValueText(K::Voltage, Raw); }
QString TFormKelvroForm::FormatCurrent(uint16_t Raw) const { return ValueText(K::Current, Raw); }
// The word is widened without its sign: -1 reaches ValueText as 65535, not as 0xFFFFFFFF, so
// reading the sign is left to the kind.
QString TFormKelvroForm::FormatActivePower(uint16_t Raw) const { return ValueText(K::ActivePower, Raw); }
QString TFormKelvroForm::FormatReactivePower(uint16_t Raw) const { return ValueText(K::ReactivePower, Raw); }
QString TFormKelvroForm::FormatApparentPower(uint16_t Raw) const { return ValueText(K::ApparentPower, Raw); }
QString TFormKelvroForm::FormatPowerFactor(uint16_t Raw) const { return ValueText(K::PowerFactor, Raw); }
QString TFormKelvroForm::FormatFrequency(uint16_t Raw) const { return ValueText(K::Frequency, Raw); }
QString TFormKelvroForm::FormatUnbalance(uint16_t Raw) const { return ValueText(K::Unbalance, Raw); }
QString TFormKelvroForm::FormatLoadType(uint16_t Raw) const { return ValueText(K::LoadType, Raw); }
// Energies are 32 bits wide, so the caller joins the two registers before the call.
QString TFormKelvroForm::FormatActiveEnergy(uint32_t Raw) const { return ValueText(K::ActiveEnergy, Raw); }
QString TFormKelvroForm::FormatReactiveEnergy(uint32_t Raw) const { return ValueText(K::ReactiveEnergy, Raw); }
QString TFormKelvroForm::FormatHarmonicPercent(uint16_t Raw) const { return ValueText(K::HarmonicPercent, Raw); }
QString TFormKelvroForm::FormatCrestFactor(uint16_t Raw) const { return ValueText(K::CrestFactor, Raw); }
QString TFormKelvroForm::FormatKFactor(uint16_t Raw) const { return ValueText(K::KFactor, Raw); }
QString TFormKelvroForm::FormatAngle(uint16_t Raw) const { return ValueText(K::Angle, Raw); }

QString TFormKelvroForm::AlarmItemToText(int Item, uint16_t Raw) const {
  return KelvroAlarmItems().AlarmItemToText(Item, Raw, Ratios());
}

QString TFormKelvroForm::FormatItemValue(int Item, uint16_t Raw) const {
  return KelvroAlarmItems().FormatItemValue(Item, Raw, Ratios());
}

// The reverse of AlarmItemToText. Both need the same item and ratios, since the same text can
// stand for another word under a different item.
uint16_t TFormKelvroForm::ParseAlarmItem(int Item, const QString &Text) const {
  return KelvroAlarmItems().ParseAlarmItem(Item, Text, Ratios());
}
