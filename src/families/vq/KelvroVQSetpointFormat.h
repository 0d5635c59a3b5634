#pragma once
// The setpoint words of the VQ's alarm rules as the alarm block is written:
// each rule's text back to its register word, by its item and the ratios.
#include "families/vq/KelvroVQFormat.h"
#include "families/vq/KelvroVQSections.h"
#include "framework/SettingRefusals.h"

#include <QVector>

#include <cstdint>

namespace KelvroVQ {

// Puts the setpoint word of every rule of Alarm into Words (the alarm
// block's words), parsed from its text for its item. A rule whose item and
// text are as the meter's block (Held, when read) gave them goes back as
// the word it holds: the text has fewer digits than the register, so
// parsing it again could give another word, or one that does not fit. A
// refusal names the rule's setpoint, as the refusal of the rule's
// parameter key: noted in a checking run's Refusals, else raised
// (KeyedConversion). Words are none where the alarm table was refused:
// the setpoints are converted all the same, for their refusals.
void PutAlarmSetpoints(const TKelvroVQAlarm &Alarm, const TKelvroVQContext &Context, const QVector<uint16_t> &Held,
                       QVector<uint16_t> *Words, TSettingRefusals *Refusals);

} // namespace KelvroVQ
