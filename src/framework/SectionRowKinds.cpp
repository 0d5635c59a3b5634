/*
 * Vets a new password in two steps, digits and then range, each failing with a message that names
 * the caption.
 */
#include "framework/SectionRowKinds.h"

#include "framework/cstFramework.h"
#include "platform/cstSysUtils.h"

#include <algorithm>

void TPasswordRule::Check(const QString &NewPassword) const {
  const QString digits = NewPassword.trimmed();
  // The empty test comes first because all_of is true for an empty text.
  if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
    throw EConvertError(SSettingNotConverted.arg(Caption, SInvalidInteger.arg(digits)));
  SettingInteger(Caption, digits, Min, Max);
}
