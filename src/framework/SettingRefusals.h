#pragma once
// The settings a writer's conversion refuses, each with the parameter key
// that holds it. An import checks what Import and Update would send of the
// values it leaves the window with (TFamilyDriver::LoadParameters): it must
// name the key of the file whose value a writer refuses, and it must learn
// of every setting refused, not of the first alone, to tell a value the
// file gave from one the window held before (a file of an older meter may
// lack keys its window never read; the write-all reports those).
//
// While a TSettingRefusals lives, a conversion made through KeyedConversion
// (each row of SettingsToWords; a family's word that no row says, such as
// an alarm delay its section's Adjust puts in) that raises EConvertError or
// ERangeError is noted with its key and answers its value-initialised
// result, and the writer goes on to its next setting. Without one, or for
// a conversion without a key, it raises as the conversion does; so does
// every conversion inside ConversionRefusal, which asks whether one raises.
// Conversions run on the user-interface thread, one import at a time.
#include "platform/SysUtils.h"

#include <QString>

#include <type_traits>
#include <vector>

class TSettingRefusals {
public:
  struct TRefusal {
    QString Key;
    QString Reason; // the writer's message, naming the setting
  };

  TSettingRefusals();
  ~TSettingRefusals();
  TSettingRefusals(const TSettingRefusals &) = delete;
  TSettingRefusals &operator=(const TSettingRefusals &) = delete;

  // The refusals noted so far, in the order the writers converted them.
  const std::vector<TRefusal> &Refusals() const { return refusals_; }

  // Notes Key's refusal on the one that lives; false when none lives or Key
  // is empty (the caller raises).
  static bool Note(const QString &Key, const QString &Reason);

  // While one lives, hides it: conversions raise (ConversionRefusal).
  class TPause {
  public:
    TPause();
    ~TPause();
    TPause(const TPause &) = delete;
    TPause &operator=(const TPause &) = delete;

  private:
    TSettingRefusals *paused_;
  };

private:
  TSettingRefusals *outer_;
  std::vector<TRefusal> refusals_;
};

// Convert's value, its refusal noted as Key's while a TSettingRefusals
// lives (the value-initialised result then), else raised.
template <class F> auto KeyedConversion(const QString &Key, F &&Convert) -> decltype(Convert()) {
  try {
    return Convert();
  } catch (const EConvertError &e) {
    if (!TSettingRefusals::Note(Key, e.Message())) throw;
  } catch (const ERangeError &e) {
    if (!TSettingRefusals::Note(Key, e.Message())) throw;
  }
  if constexpr (!std::is_void_v<decltype(Convert())>) return {};
}
