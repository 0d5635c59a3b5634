#pragma once
// The SJ family's (Kelvro-SJ, Kelvro-SG) 35 alarm channels of its digital
// outputs with their setpoint conversions, and the alarm delay. Its value
// texts are the shared quantity table's (families/common/QuantityKind.h)
// with switched units: kV, MW, Mvar and MVA from 1000 of the smaller unit,
// tested on the value before it is rounded; the setpoint texts (without
// unit) never switch.
#include "families/common/QuantityKind.h"
#include "framework/AlarmItemTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// ---- Alarm channels of the digital outputs ------------------------------------------
const TAlarmItemTable<TQuantityKind, TMeterRatios> &KelvroSJAlarmItems();
QStringList KelvroSJAlarmItemTexts();
// The setpoint text of register Raw for channel Item; for an item outside
// 0 to 34 (a code the meter held) the register word as a number.
QString KelvroSJAlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios);
// The setpoint register of Text for channel Item; for an item outside 0 to
// 34 the word Text names (0 when it is empty), so such a word goes back as
// read. EConvertError for a text that is no number or a ratio of 0 it would
// be divided by; ERangeError for a value the register cannot hold.
uint16_t KelvroSJParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios);

