/*
 * Binds the shared digital output alarm items to the quantity rules, so that the texts, the
 * setpoint display and the setpoint parsing all go through one table.
 */
#include "families/sj/KelvroSJScaling.h"

#include "families/common/DigitalOutputAlarmItems.h"
#include "families/sj/KelvroSJRegisters.h"
#include "platform/SysUtils.h"

const TAlarmItemTable<TQuantityKind, TMeterRatios> &KelvroSJAlarmItems() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const TAlarmItemTable<TQuantityKind, TMeterRatios> table(DigitalOutputAlarm::kItems, QuantityAlarmRules());
  return table;
}

QStringList KelvroSJAlarmItemTexts() { return KelvroSJAlarmItems().Texts(); }

QString KelvroSJAlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios) {
  return KelvroSJAlarmItems().AlarmItemToText(Item, Raw, Ratios);
}

uint16_t KelvroSJParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios) {
  return KelvroSJAlarmItems().ParseAlarmItem(Item, Text, Ratios);
}

