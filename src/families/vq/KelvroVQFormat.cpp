#include "families/vq/KelvroVQFormat.h"

#include "families/common/ThreePhaseAlarmItems.h"

#include "framework/ValueText.h"

#include <array>
#include <bit>
#include <cmath>

namespace KelvroVQ {

namespace {

using K = TQuantityKind;

// The demand currents, the last three items, joined the alarm items with this firmware.
const QString kDemandCurrentFirmware = QStringLiteral("1.40");
constexpr int kFirstDemandCurrent = 48;

uint32_t DWord(uint16_t High, uint16_t Low) { return uint32_t(High) << 16 | Low; }

// ---- Alarm items -----------------------------------------------------------
// The shared three-phase items, then the load type, THDs, analog inputs and demands.
constexpr auto kAlarmItems =
    ThreePhaseAlarmItems(std::array<TAlarmItem<K>, kAlarmItemCount - kThreePhaseAlarmItemCount>{{
    {"Load Type", "", K::LoadType},
    {"THD Volts AN/AB", " %", K::HarmonicPercent},
    {"THD Volts BN/CA", " %", K::HarmonicPercent},
    {"THD Volts CN/BC", " %", K::HarmonicPercent},
    {"THD Volts Average", " %", K::HarmonicPercent},
    {"THD I A", " %", K::HarmonicPercent},
    {"THD I B", " %", K::HarmonicPercent},
    {"THD I C", " %", K::HarmonicPercent},
    {"THD I Average", " %", K::HarmonicPercent},
    {"AI 311", "", K::AnalogInput},
    {"AI 312", "", K::AnalogInput},
    {"AI 321", "", K::AnalogInput},
    {"AI 322", "", K::AnalogInput},
    {"Watt Demand", " kW", K::ActivePower},
    {"VAR Demand", " kvar", K::ReactivePower},
    {"VA Demand", " kVA", K::ApparentPower},
    {"Dmd I A", " A", K::Current},
    {"Dmd I B", " A", K::Current},
    {"Dmd I C", " A", K::Current},
}});

const TAlarmItemTable<K, TMeterRatios> &AlarmItems() {
  static const TAlarmItemTable<K, TMeterRatios> table(kAlarmItems, QuantityAlarmRules());
  return table;
}

// An item the meter has: all but the demand currents before their firmware.
// An item past the list is a code the meter held, which the table shows.
bool ItemKnown(int Item, const TKelvroVQContext &Context) {
  return Item < kFirstDemandCurrent || Item >= kAlarmItemCount || FirmwareAtLeast(Context, kDemandCurrentFirmware);
}

} // namespace

bool FirmwareAtLeast(const TKelvroVQContext &Context, const QString &Version) {
  return Context.FirmwareVersion >= Version;
}

// ---- Integer registers -------------------------------------------------------
QString FormatQuantity(TQuantityKind Kind, uint32_t Raw, const TKelvroVQContext &Context) {
  return QuantityText(Kind, Raw, Context.Ratios);
}

QString FormatMeterEnergy(TQuantityKind Kind, uint16_t High, uint16_t Low, const TKelvroVQContext &Context) {
  const uint32_t raw = DWord(High, Low);
  if (Context.MeterEnergyReadingType != 1) return FormatQuantity(Kind, raw, Context);
  return FixedText(raw / 1000.0, 3) + QLatin1String(QuantityRule(Kind).Unit);
}

QString FormatCounter(uint16_t High, uint16_t Low) { return QString::number(DWord(High, Low)); }

// ---- Float registers ---------------------------------------------------------
float WordsToFloat(uint16_t High, uint16_t Low) { return std::bit_cast<float>(DWord(High, Low)); }

QString FormatFloatQuantity(TQuantityKind Kind, uint16_t High, uint16_t Low, const TKelvroVQContext *Context) {
  if (Kind == K::LoadType) return FormatFloatLoadType(High, Low);
  return FloatReadingText(Kind, WordsToFloat(High, Low), Context ? &Context->Ratios : nullptr, TRatioOrder::Product);
}

QString FormatFloatLoadType(uint16_t High, uint16_t Low) {
  const double value = WordsToFloat(High, Low);
  // The value rounded as "%.0f" rounds it; a value that is no character
  // code of the load type's byte shows as nothing.
  const double code = std::nearbyint(value);
  return std::isfinite(value) && code >= 0 && code <= 0xFF ? QString(QChar(int(code))) : QString();
}

QString FormatFloatAnalogValue(uint16_t High, uint16_t Low, bool CurrentOutput) {
  const double value = WordsToFloat(High, Low);
  if (!std::isfinite(value)) return {};
  return FixedText(value, 3) + (CurrentOutput ? QStringLiteral(" mA") : QStringLiteral(" V"));
}

// ---- Alarm items -------------------------------------------------------------
QStringList AlarmItemTexts() { return AlarmItems().Texts(); }

QStringList AlarmItemListTexts(const TKelvroVQContext &Context) {
  QStringList texts;
  for (int i = 0; i < kAlarmItemCount; ++i) {
    if (!ItemKnown(i, Context)) continue;
    const TAlarmItem<K> &item = kAlarmItems[size_t(i)];
    // Whole-number items show the word "Integer" where the others show their unit.
    const bool whole = item.Kind == K::LoadType || item.Kind == K::AnalogInput;
    const QString unit = whole ? QStringLiteral("Integer") : QString::fromUtf8(item.Unit).trimmed();
    texts << QString::fromUtf8(item.Text) + (unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(unit));
  }
  return texts;
}

QString FormatItemValue(int Item, uint16_t Raw, const TKelvroVQContext &Context) {
  return ItemKnown(Item, Context) ? AlarmItems().FormatItemValue(Item, Raw, Context.Ratios) : QString();
}

QString AlarmItemName(int Item, const TKelvroVQContext &Context) {
  const auto *item = AlarmItems().At(Item);
  return item && ItemKnown(Item, Context) ? QString::fromUtf8(item->Text) : QString();
}

QString AlarmItemToText(int Item, uint16_t Raw, const TKelvroVQContext &Context) {
  return ItemKnown(Item, Context) ? AlarmItems().AlarmItemToText(Item, Raw, Context.Ratios) : QString();
}

uint16_t ParseAlarmItem(int Item, const QString &Text, const TKelvroVQContext &Context) {
  return ItemKnown(Item, Context) ? AlarmItems().ParseAlarmItem(Item, Text, Context.Ratios) : 0;
}

} // namespace KelvroVQ
