#include "families/sj/KelvroSJScaling.h"

#include "families/common/DigitalOutputAlarmItems.h"
#include "families/sj/KelvroSJRegisters.h"
#include "framework/RegisterWords.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <array>
#include <cmath>

namespace {

using SJK = TQuantityKind;

constexpr std::array<TAlarmItem<SJK>, kDigitalOutputAlarmItemCount> kSJAlarmItems =
    DigitalOutputAlarmItems<SJK>({SJK::Frequency, SJK::Voltage, SJK::Current, SJK::ActivePower, SJK::ReactivePower,
                                            SJK::ApparentPower, SJK::PowerFactor, SJK::Unbalance});

} // namespace

const TAlarmItemTable<TQuantityKind, TMeterRatios> &KelvroSJAlarmItems() {
  static const TAlarmItemTable<SJK, TMeterRatios> table(kSJAlarmItems, QuantityAlarmRules());
  return table;
}

QStringList KelvroSJAlarmItemTexts() { return KelvroSJAlarmItems().Texts(); }

QString KelvroSJAlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios) {
  return KelvroSJAlarmItems().AlarmItemToText(Item, Raw, Ratios);
}

uint16_t KelvroSJParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios) {
  return KelvroSJAlarmItems().ParseAlarmItem(Item, Text, Ratios);
}

QString KelvroSJFormatAlarmDelay(uint16_t Raw) { return QString::number(qint64(Raw) * kKelvroSJAlarmDelayUnitMs); }
