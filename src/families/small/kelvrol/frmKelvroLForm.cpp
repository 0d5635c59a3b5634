#include "families/small/kelvrol/frmKelvroLForm.h"

#include "comm/frmPModbus.h"
#include "families/small/kelvrol/cstKelvroL.h"
#include "framework/SettingValues.h"
#include "framework/frmDeviceUI.h"
#include "platform/SysUtils.h"

// ---- Display texts -----------------------------------------------------------

QString TFormKelvroLForm::ValueText(TKelvroLKind Kind, uint32_t Raw) const {
  return KelvroLValueText(Kind, Raw, Ratios());
}

QString TFormKelvroLForm::FormatVoltage(uint16_t Raw) const { return ValueText(TKelvroLKind::Voltage, Raw); }
QString TFormKelvroLForm::FormatCurrent(uint16_t Raw) const { return ValueText(TKelvroLKind::Current, Raw); }
QString TFormKelvroLForm::FormatActivePower(uint16_t Raw) const { return ValueText(TKelvroLKind::ActivePower, Raw); }
QString TFormKelvroLForm::FormatReactivePower(uint16_t Raw) const {
  return ValueText(TKelvroLKind::ReactivePower, Raw);
}
QString TFormKelvroLForm::FormatApparentPower(uint16_t Raw) const {
  return ValueText(TKelvroLKind::ApparentPower, Raw);
}
QString TFormKelvroLForm::FormatPowerFactor(uint16_t Raw) const { return ValueText(TKelvroLKind::PowerFactor, Raw); }
QString TFormKelvroLForm::FormatFrequency(uint16_t Raw) const { return ValueText(TKelvroLKind::Frequency, Raw); }
QString TFormKelvroLForm::FormatUnbalance(uint16_t Raw) const { return ValueText(TKelvroLKind::Unbalance, Raw); }
QString TFormKelvroLForm::FormatHarmonicPercent(uint16_t Raw) const { return ValueText(TKelvroLKind::Thd, Raw); }
QString TFormKelvroLForm::FormatActiveEnergy(uint32_t Raw) const { return ValueText(TKelvroLKind::ActiveEnergy, Raw); }
QString TFormKelvroLForm::FormatReactiveEnergy(uint32_t Raw) const {
  return ValueText(TKelvroLKind::ReactiveEnergy, Raw);
}
QString TFormKelvroLForm::FormatApparentEnergy(uint32_t Raw) const {
  return ValueText(TKelvroLKind::ApparentEnergy, Raw);
}
QString TFormKelvroLForm::FormatLoadType(uint16_t Raw) const { return ValueText(TKelvroLKind::LoadType, Raw); }

QString TFormKelvroLForm::AlarmItemToText(int Item, uint16_t Raw) const {
  return ::AlarmItemToText(Item, Raw, Ratios());
}

uint16_t TFormKelvroLForm::ParseAlarmItem(int Item, const QString &Text) const {
  return ::ParseAlarmItem(Item, Text, Ratios());
}

QString TFormKelvroLForm::BlockText(TKelvroLBlock Which, int Index, TKelvroLKind Kind, bool DWord) const {
  const QVector<uint16_t> &words = Block(Which);
  if (Index < 0 || Index + (DWord ? 1 : 0) >= words.size()) return QString();
  return ValueText(Kind, DWord ? DWordAt(words, Index) : words.at(Index));
}

QString TFormKelvroLForm::RealTimeText(int Word) const {
  if (Word < 0 || Word >= kKelvroLRealTimeWords || !KelvroLRealTimeKinds[size_t(Word)]) return QString();
  return BlockText(TKelvroLBlock::RealTime, Word, *KelvroLRealTimeKinds[size_t(Word)], false);
}

QString TFormKelvroLForm::EnergyText(int Counter) const {
  if (Counter < 0 || Counter >= kKelvroLEnergyCounters) return QString();
  return BlockText(TKelvroLBlock::Energy, 2 * Counter, KelvroLEnergyKinds[size_t(Counter)], true);
}

QString TFormKelvroLForm::ThdText(int Index) const {
  if (Index < 0 || Index >= kKelvroLThdValues) return QString();
  return BlockText(TKelvroLBlock::Thd, Index, TKelvroLKind::Thd, false);
}

QString TFormKelvroLForm::TypeCode() const {
  return RegisterCharacters(Block(TKelvroLBlock::Identity), 0, kKelvroLTypeCodeLength);
}

// ---- Replies ------------------------------------------------------------------

void TFormKelvroLForm::OnInputsResponse(uint16_t StartAddr, const QVector<bool> &Values) {
  const auto inputs = KelvroLRead(TKelvroLBlock::DigitalInputs, ModelIndex);
  if (inputs && StartAddr == inputs->Start && Values.size() >= inputs->Count)
    DigitalInputs = Values.mid(0, inputs->Count);
  TFormDeviceLogic::OnInputsResponse(StartAddr, Values);
}
