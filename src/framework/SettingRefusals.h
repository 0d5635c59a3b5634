#pragma once
// The settings a writer's conversion refuses, each with the parameter key
// that holds it. An import checks what Import and Update would send of the
// values it leaves the window with (TFamilyDriver::LoadParameters): it must
// name the key of the file whose value a writer refuses, and it must learn
// of every setting refused, not of the first alone, to tell a value the
// file gave from one the window held before (a file of an older meter may
// lack keys its window never read; the write-all reports those).
//
// Such a checking run hands a TSettingRefusals to the conversions it makes
// (each row of SettingsToWords; a family's word that no row says, such as
// an alarm delay its section's Adjust puts in): KeyedConversion notes a
// conversion that raises EConvertError or ERangeError with its key and
// answers no value, and the writer goes on to its next setting; the words
// of a checking run are never sent. A sending run hands none: the refusal
// raises, carrying its key (ERefusedSetting), so nothing is queued.
#include "platform/SysUtils.h"

#include <QString>

#include <optional>
#include <type_traits>
#include <vector>

class TSettingRefusals {
public:
  struct TRefusal {
    QString Key;
    QString Reason; // the writer's message, naming the setting
  };

  // The refusals noted so far, in the order the writers converted them.
  const std::vector<TRefusal> &Refusals() const { return refusals_; }
  void Note(const QString &Key, const QString &Reason) { refusals_.push_back({Key, Reason}); }

private:
  std::vector<TRefusal> refusals_;
};

// A refusal raised with the parameter key of the setting refused (E:
// EConvertError or ERangeError, which callers catch as they always did).
class ERefusedSettingKey {
public:
  explicit ERefusedSettingKey(QString Key) : key_(std::move(Key)) {}
  virtual ~ERefusedSettingKey() = default;
  const QString &Key() const { return key_; }
  virtual QString Reason() const = 0;

private:
  QString key_;
};
template <class E> class ERefusedSetting : public E, public ERefusedSettingKey {
public:
  ERefusedSetting(const E &Error, const QString &Key) : E(Error), ERefusedSettingKey(Key) {}
  QString Reason() const override { return E::Message(); }
};

// Convert's value; its refusal raises again as Key's (ERefusedSetting),
// unless it already names a key. A conversion without a key raises as it is.
template <class F> auto KeyedRaise(const QString &Key, F &&Convert) -> decltype(Convert()) {
  try {
    return Convert();
  } catch (const ERefusedSettingKey &) {
    throw;
  } catch (const EConvertError &e) {
    if (Key.isEmpty()) throw;
    throw ERefusedSetting<EConvertError>(e, Key);
  } catch (const ERangeError &e) {
    if (Key.isEmpty()) throw;
    throw ERefusedSetting<ERangeError>(e, Key);
  }
}

// What a keyed conversion answers: its value, or none when it was refused
// (for a conversion of no value, whether it was made).
template <class T> using TKeyedResult = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

// Convert's value; with Refusals (a checking run), a refusal is noted as
// Key's, or as the key it already names, and no value is answered; without
// (a sending run), or for a conversion without a key, it raises (KeyedRaise).
template <class F>
auto KeyedConversion(TSettingRefusals *Refusals, const QString &Key, F &&Convert) -> TKeyedResult<decltype(Convert())> {
  using T = decltype(Convert());
  try {
    if constexpr (std::is_void_v<T>) {
      KeyedRaise(Key, Convert);
      return true;
    } else {
      return KeyedRaise(Key, Convert);
    }
  } catch (const ERefusedSettingKey &e) {
    if (!Refusals) throw;
    Refusals->Note(e.Key(), e.Reason());
  }
  return {};
}
