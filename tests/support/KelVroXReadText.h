#pragma once
// The request text of a -X block's read as the tests queue it on the window:
// the read on ModelVariant with address byte "00" ("00,03,40,00,00,42");
// empty when the model does not have the block.
#include "families/x/KelVroXRegisters.h"
#include "framework/RegisterWords.h"

#include <QString>

inline QString KelVroXReadText(TKelVroXBlock Block, int ModelVariant) {
  const std::optional<TRegisterRead> read = KelVroXMap().Read(Block, ModelVariant - 1);
  return read ? QStringLiteral("00") + read->RequestText().mid(2) : QString();
}
