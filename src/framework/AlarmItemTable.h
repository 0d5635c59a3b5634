#pragma once
// The alarm items of a family: the list its alarm or output settings pages
// offer, each item a measured quantity whose setpoint register holds that
// quantity in the family's scaling. A family declares its items as a table
// (text, unit of a reading, value kind) and its value kinds as a few
// functions of the kind, the raw register and the family's context (ratios,
// firmware); this class does the rest alike in every family: the setpoint of
// an item outside the table (a code the meter held) shows as its register
// word and goes back as that word, and a setpoint that does not fit its
// 16-bit register is refused naming the item, never wrapped.
#include "framework/SettingValues.h"
#include "framework/cstFramework.h"
#include "platform/cstSysUtils.h"
#include "platform/SysUtils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>

// %1 is the alarm item's text.
inline const QString SAlarmItemSetpoint = QStringLiteral("The setpoint of '%1'");

template <typename TKind> struct TAlarmItem {
  const char *Text; // as the item list shows it
  const char *Unit; // appended to a reading's text (" V"); "" for none
  TKind Kind;
};

template <typename TKind, typename TContext> struct TAlarmKindRules {
  // The setpoint text of Raw without unit; "" when the meter lacks the kind.
  QString (*SetpointText)(TKind Kind, uint16_t Raw, const TContext &Context) = nullptr;
  // The register value of a setpoint text, whole, not yet checked against
  // the register (0 when the meter lacks the kind); EConvertError for a text
  // that is not a number.
  qint64 (*Parse)(TKind Kind, const QString &Text, const TContext &Context) = nullptr;
  // The quantity a register value stands for, to name the range a refusal gives.
  double (*Value)(TKind Kind, qint64 Raw, const TContext &Context) = nullptr;
  // The kind's register holds a two's-complement number.
  bool (*IsSigned)(TKind Kind) = nullptr;
  // Optional: Raw as a reading, for a kind whose reading is not its setpoint
  // text followed by the item's unit (a load type's letter); nullopt for the
  // other kinds.
  std::optional<QString> (*OwnReadingText)(TKind Kind, uint16_t Raw, const TContext &Context) = nullptr;
};

template <typename TKind, typename TContext> class TAlarmItemTable {
public:
  using Item = TAlarmItem<TKind>;
  using Rules = TAlarmKindRules<TKind, TContext>;

  constexpr TAlarmItemTable(std::span<const Item> Items, Rules KindRules) : items_(Items), rules_(KindRules) {}

  int Count() const { return int(items_.size()); }
  // The item list's texts, in item order.
  QStringList Texts() const {
    QStringList texts;
    for (const Item &item : items_) texts << QString::fromUtf8(item.Text);
    return texts;
  }
  // The item at Index; nullptr outside the table.
  const Item *At(int Index) const { return Index >= 0 && Index < Count() ? &items_[size_t(Index)] : nullptr; }

  // Raw as a reading of Item, with its unit; "" for an item outside the table.
  QString FormatItemValue(int Index, uint16_t Raw, const TContext &Context) const {
    const Item *item = At(Index);
    if (!item) return {};
    if (rules_.OwnReadingText)
      if (std::optional<QString> own = rules_.OwnReadingText(item->Kind, Raw, Context)) return *own;
    const QString text = rules_.SetpointText(item->Kind, Raw, Context);
    return text.isEmpty() ? text : text + QString::fromUtf8(item->Unit);
  }

  // Raw as the setpoint of Item, without unit; the word in decimal for an
  // item outside the table.
  QString AlarmItemToText(int Index, uint16_t Raw, const TContext &Context) const {
    const Item *item = At(Index);
    return item ? rules_.SetpointText(item->Kind, Raw, Context) : QString::number(Raw);
  }

  // The setpoint register of Text for Item; for an item outside the table
  // the word Text names (0 when it is empty). EConvertError for a text that
  // is not a number; ERangeError, naming the item and its range, for a value
  // that does not fit the register (-32768 to 32767 for the signed kinds, 0
  // to 65535 otherwise).
  uint16_t ParseAlarmItem(int Index, const QString &Text, const TContext &Context) const {
    const Item *item = At(Index);
    if (!item) {
      if (Text.trimmed().isEmpty()) return 0;
      return uint16_t(SettingInteger(SAlarmItemSetpoint.arg(Index), Text, 0, 0xFFFF));
    }
    const qint64 value = rules_.Parse(item->Kind, Text, Context);
    const bool isSigned = rules_.IsSigned(item->Kind);
    const qint64 low = isSigned ? -32768 : 0;
    const qint64 high = isSigned ? 32767 : 65535;
    if (value < low || value > high)
      throw ERangeError(SSettingOutOfRange.arg(SAlarmItemSetpoint.arg(QString::fromUtf8(item->Text)),
                                               RangeNumberText(rules_.Value(item->Kind, low, Context)),
                                               RangeNumberText(rules_.Value(item->Kind, high, Context))));
    return uint16_t(value & 0xFFFF);
  }

private:
  std::span<const Item> items_;
  Rules rules_;
};
