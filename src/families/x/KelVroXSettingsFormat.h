#pragma once
// The value rules of the -X settings record: the alarm setpoints, the
// demand method and the eligibility limits as the meter held them, the
// general block's derived values and the rated current of an identity.
// They know the record, not the tables over it (KelVroXSettings.h), which
// call them.
#include "families/common/MeterConversions.h"
#include "families/x/KelVroXSettingsRecord.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

// The words of a rule in the alarm block (80 words).
inline constexpr int kKelVroXAlarmRuleWords = 5;
// The limit words at the eligibility block's start (high and low, phases A to C).
inline constexpr int kKelVroXEligibilityLimits = 6;
// The alarm block's items and setpoint words, kept per rule.
void HoldAlarmSetpoints(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record);
// Rule's setpoint word from its text at Ratios (those the write gives): while
// the rule's item and text are as the meter's last alarm block held them,
// the word it held, else the text parsed for the item.
uint16_t AlarmSetpointWord(const TKelVroXSettingsRecord &Record, int Rule, const QString &Text,
                           const TMeterRatios &Ratios);
// Rule's setpoint text from its word at Ratios, for the rule's item.
QString AlarmSetpointText(const TKelVroXSettingsRecord &Record, int Rule, uint16_t Raw, const TMeterRatios &Ratios);
// The demand block's method word, kept; a word that names no method (no
// bit, or several) leaves the field at -1, no method chosen.
void HoldDemandMethod(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record);
// The method word in the demand block.
inline constexpr int kKelVroXDemandMethodWord = 5;
// The method word read while the field is -1 (no method chosen: the word
// read named none, or a file held the -1 an export writes for such a word):
// it goes back as read. None otherwise.
std::optional<uint16_t> UnnamedDemandMethodWord(const TKelVroXSettingsRecord &Record);
// The eligibility block's limit words, kept.
void HoldEligibilityLimits(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record);
// Limit's word (0 to 5, the block's order) from its text at Ratios (those
// the write gives): while the text is as the meter's last eligibility block
// gave it, the word it held, else KelVroX::EligibilityLimitWord of the text.
uint16_t EligibilityLimitWord(const TKelVroXSettingsRecord &Record, int Limit, const QString &Caption,
                              const QString &Text, const TMeterRatios &Ratios);

// Where the general block holds the ratios: PT1 (tenths, two words, read
// signed), PT2 (tenths) and CT1; the CT secondary is the rated current.
inline constexpr TRatioWords kKelVroXRatioWords{5, 7, 8, -1, 10, true};
// The derived values of a general block reply (19 words): LineLineWiring,
// PtSecondary, PtRatio (when PtSecondary is not 0) and CtRatio (when
// RatedCurrent is not 0).
void DeriveGeneralValues(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record);
// RatedCurrent from the 20 identity characters: 1.0 for a model code "BA"
// to "BD" with '2' or '4' in fourth place, otherwise 5.0.
double RatedCurrentOf(const QString &Identity);
