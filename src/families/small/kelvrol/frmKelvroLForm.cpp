/*
 * Turns words of the last blocks read into display texts and keeps the digital input states. The
 * public text methods check their index and choose the quantity kind, then share BlockText, which
 * gives an empty text while the block lacks the word.
 */
#include "families/small/kelvrol/frmKelvroLForm.h"

#include "comm/frmPModbus.h"
#include "families/small/kelvrol/cstKelvroL.h"
#include "framework/SettingValues.h"
#include "framework/frmDeviceUI.h"
#include "platform/SysUtils.h"

// ---- Display texts -----------------------------------------------------------

QString TFormKelvroLForm::BlockText(TKelvroLBlock Which, int Index, TQuantityKind Kind, bool DWord) const {
  const QVector<uint16_t> &words = Block(Which);
  // A double word also needs the word after Index: in a block of 10 words, index 9 is valid for a
  // single word only.
  if (Index < 0 || Index + (DWord ? 1 : 0) >= words.size()) return QString();
  return ValueText(Kind, DWord ? DWordAt(words, Index) : words.at(Index));
}

QString TFormKelvroLForm::RealTimeText(int Word) const {
  if (Word < 0 || Word >= kKelvroLRealTimeWords || !KelvroLRealTimeKinds[size_t(Word)]) return QString();
  return BlockText(TKelvroLBlock::RealTime, Word, *KelvroLRealTimeKinds[size_t(Word)], false);
}

QString TFormKelvroLForm::EnergyText(int Counter) const {
  if (Counter < 0 || Counter >= kKelvroLEnergyCounters) return QString();
  // Each counter fills two words, so counter 4 starts at word 8.
  return BlockText(TKelvroLBlock::Energy, 2 * Counter, KelvroLEnergyKinds[size_t(Counter)], true);
}

QString TFormKelvroLForm::ThdText(int Index) const {
  if (Index < 0 || Index >= kKelvroLThdValues) return QString();
  return BlockText(TKelvroLBlock::Thd, Index, TQuantityKind::HarmonicPercent, false);
}

QString TFormKelvroLForm::TypeCode() const {
  return RegisterCharacters(Block(TKelvroLBlock::Identity), 0, kKelvroLTypeCodeLength);
}

// ---- Replies ------------------------------------------------------------------

void TFormKelvroLForm::OnInputsResponse(uint16_t StartAddr, const QVector<bool> &Values) {
  const auto inputs = KelvroLRead(TKelvroLBlock::DigitalInputs, ModelIndex);
  // A partial reply, or one from another start address, leaves the states unchanged.
  if (inputs && StartAddr == inputs->Start && Values.size() >= inputs->Count)
    DigitalInputs = Values.mid(0, inputs->Count);
  TFormDeviceLogic::OnInputsResponse(StartAddr, Values);
}
