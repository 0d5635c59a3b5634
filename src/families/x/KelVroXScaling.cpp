/*
 * Converts between the meter's raw words and the texts on the pages: floating-point readings, run
 * times, eligibility ratios, alarm items and voltage limits. The alarm part builds one list from
 * the shared items followed by the family's own, and an item's position in that list is its number
 * throughout. Names, list texts and the conversion table all draw on this list, so they agree on
 * the numbering. The lists and the table are built at first use and then kept, which the items
 * need because they point into texts owned by the family's list.
 */
#include "families/x/KelVroXScaling.h"

#include "families/common/ThreePhaseAlarmItems.h"
#include "families/x/cstKelVroX.h"
#include "framework/AlarmItemTable.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <QByteArray>
#include <QTime>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace KelVroX {

namespace {

// A double, so that dividing by it keeps the fraction of a day.
constexpr double kMillisecondsPerDay = 86400000.0;

// "hh:mm:ss" of Milliseconds within one day.
QString TimeOfDayText(double Milliseconds) {
  // Rounding could lift a value just under a day to 86400000, which QTime does not accept as a
  // time of day and would show as an empty text; the cap at 86399999 gives "23:59:59" instead.
  const qint64 ms = std::min<qint64>(RoundHalfEven(Milliseconds), qint64(kMillisecondsPerDay) - 1);
  return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

// The reading is a character code: 67 gives "C". Codes outside printable ASCII give an empty text.
QString LoadTypeCharText(double Value) {
  const qint64 code = RoundHalfEven(Value);
  if (code < 0x20 || code > 0x7E) return {};
  return QString(QChar(char16_t(code)));
}

// The finite test comes before the load type is rounded to an integer, since NaN or infinity has
// no integer value. Other kinds go to the shared formatter of the same name, which the leading ::
// selects.
QString FloatReadingText(TQuantityKind Kind, const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios) {
  const double value = SingleAt(Values, Index);
  if (Kind == TQuantityKind::LoadType) return std::isfinite(value) ? LoadTypeCharText(value) : QString();
  return ::FloatReadingText(Kind, value, &Ratios, TRatioOrder::InTurn);
}

// DayMode shows a share of one day, so a full day or more stays at "24:00:00". Otherwise whole
// days are split off: 90061000 ms is 1 day and 3661000 ms, shown as 1, the days word and
// "01:01:01". Negative or non-finite values give an empty text.
QString FormatDuration(const QVector<uint16_t> &Values, int Index, bool DayMode) {
  const double ms = SingleAt(Values, Index);
  if (!std::isfinite(ms) || ms < 0) return {};
  const double days = ms / kMillisecondsPerDay;
  if (DayMode) return days >= 1 ? QStringLiteral("24:00:00") : TimeOfDayText(ms);
  const double whole = std::floor(days);
  return FixedText(whole, 0) + QLatin1Char(' ') + SKelVroXDays + QLatin1Char(' ') +
         TimeOfDayText(ms - whole * kMillisecondsPerDay);
}

// The raw value counts ten-millionths of a percent, so seven decimals keep its last digit:
// 999999999 gives "99.9999999 %". Exactly 100 percent is written without decimals.
QString FormatEligibilityRatio(const QVector<uint16_t> &Values, int Index) {
  const qint32 raw = Int32At(Values, Index);
  if (raw == 1000000000) return QStringLiteral("100 %");
  return FixedText(raw / 10000000.0, 7) + QStringLiteral(" %");
}

// ---- Alarm items ------------------------------------------------------------------
namespace {

using K = TQuantityKind;

// A load type's reading is its printable character only.
std::optional<QString> LoadTypeReading(TQuantityKind Kind, uint16_t Raw, const TMeterRatios &) {
  // An unprintable code still returns a text, an empty one, which differs from the nullopt that
  // declines the other kinds.
  if (Kind == K::LoadType) return LoadTypeCharText(Raw);
  return std::nullopt;
}

// The tens digit is tested first so that 11, 12 and 13 take "th", while 21 and 31 give "21st" and
// "31st".
QByteArray Ordinal(int Order) {
  const int tens = Order % 100 / 10, ones = Order % 10;
  const char *suffix = tens == 1 ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  return QByteArray::number(Order) + suffix;
}

using TItem = TAlarmItem<TQuantityKind>;

// An item of the family's own, after the shared 32. Its reading has its
// kind's unit; the item list shows that unit unless UnitListed is false
// (a THFF, scaled as a harmonic ratio).
struct TOwnItem {
  QByteArray Text;
  TQuantityKind Kind;
  bool UnitListed = true;
};

// The family's items after the shared 32: load type, THD, then per voltage
// phase its harmonics 2 to 31, odd and even THD, crest factor and THFF, per
// current phase its harmonics, odd and even THD and K factor, then the
// predicted demands.
const std::vector<TOwnItem> &OwnItems() {
  // The order fixes the item numbers. After the shared 32 come load type at 32, THD at 33 to 40,
  // the voltage phases at 41, 75 and 109 (34 items each), the current phases at 143, 176 and 209
  // (33 each) and the predicted demands at 242 to 246. Inserting an item would renumber those
  // after it.
  static const std::vector<TOwnItem> own = [] {
    std::vector<TOwnItem> items{{"Load Type", K::LoadType}};
    for (const char *name : {"THD Volts AN/AB", "THD Volts BN/CA", "THD Volts CN/BC", "THD Volts Average", "THD I A",
                             "THD I B", "THD I C", "THD I Average"})
      items.push_back({name, K::HarmonicPercent});
    for (const char *phase : {"V A", "V B", "V C", "I A", "I B", "I C"}) {
      const bool voltage = phase[0] == 'V';
      for (int order = 2; order <= 31; ++order) items.push_back({Ordinal(order) + " Harmonic " + phase, K::HarmonicPercent});
      items.push_back({QByteArray("Odd THD ") + phase, K::HarmonicPercent});
      items.push_back({QByteArray("Even THD ") + phase, K::HarmonicPercent});
      if (voltage) {
        items.push_back({QByteArray("Crest Factor ") + phase, K::CrestFactor});
        items.push_back({QByteArray("THFF ") + phase, K::HarmonicPercent, false});
      } else {
        items.push_back({QByteArray("K Factor ") + phase, K::KFactor});
      }
    }
    items.push_back({"Pred. Del. Watt Total", K::ActivePower});
    items.push_back({"Pred. Rec. Watt Total", K::ActivePower});
    items.push_back({"Pred. Del. VAR Total", K::ReactivePower});
    items.push_back({"Pred. Rec. VAR Total", K::ReactivePower});
    items.push_back({"Pred. VA Total", K::ApparentPower});
    return items;
  }();
  return own;
}

const std::vector<TItem> &Items() {
  static const std::vector<TItem> items = [] {
    std::vector<TItem> all(ThreePhaseAlarm::kItems.begin(), ThreePhaseAlarm::kItems.end());
    // The item keeps a bare pointer into the QByteArray, valid because the own list is static and
    // const; a temporary copy of that list would leave it dangling.
    for (const TOwnItem &item : OwnItems()) all.push_back({item.Text.constData(), QuantityRule(item.Kind).Unit, item.Kind});
    return all;
  }();
  return items;
}

// The unit an item shows in brackets in the item list: its kind's unit, a
// load type's "Integer".
QString ListUnit(const TItem &Item, bool UnitListed) {
  if (Item.Kind == K::LoadType) return QStringLiteral(" (Integer)");
  // Trimmed because the brackets bring their own leading space.
  const QString unit = QString::fromUtf8(QuantityRule(Item.Kind).Unit).trimmed();
  return UnitListed && !unit.isEmpty() ? QStringLiteral(" (%1)").arg(unit) : QString();
}

const TAlarmItemTable<TQuantityKind, TMeterRatios> &Table() {
  static const TAlarmItemTable<TQuantityKind, TMeterRatios> table(Items(), [] {
    TAlarmKindRules<TQuantityKind, TMeterRatios> rules = QuantityAlarmRules();
    rules.OwnReadingText = LoadTypeReading;
    return rules;
  }());
  return table;
}

} // namespace

QStringList AlarmItemTexts() {
  QStringList texts;
  const std::vector<TItem> &items = Items();
  for (size_t i = 0; i < items.size(); ++i) {
    // The shared items are tested first, as the unsigned subtraction would wrap for them and index
    // far outside the own list.
    const bool listed = i < kThreePhaseAlarmItemCount || OwnItems()[i - kThreePhaseAlarmItemCount].UnitListed;
    texts << QString::fromUtf8(items[i].Text) + ListUnit(items[i], listed);
  }
  return texts;
}

QString AlarmItemName(int Item) {
  // The range is checked while Item is still signed, so -1 gives an empty name rather than a huge
  // index.
  return Item >= 0 && Item < kAlarmItemCount ? QString::fromUtf8(Items()[size_t(Item)].Text) : QString();
}

QString FormatItemValue(int Item, uint16_t Raw, const TMeterRatios &Ratios) {
  return Table().FormatItemValue(Item, Raw, Ratios);
}

QString AlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios) {
  return Table().AlarmItemToText(Item, Raw, Ratios);
}

uint16_t ParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios) {
  return Table().ParseAlarmItem(Item, Text, Ratios);
}

uint16_t EligibilityLimitWord(const QString &Caption, const QString &Text, const TMeterRatios &Ratios) {
  const qint64 raw = ParseQuantity(K::Voltage, Text, Ratios);
  // Checked at full width before narrowing: a raw value of 70000 cast to 16 bits would become
  // 4464.
  CheckSettingRange(Caption, double(raw), 0, std::numeric_limits<uint16_t>::max());
  return uint16_t(raw);
}

} // namespace KelVroX
