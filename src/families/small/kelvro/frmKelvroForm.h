#pragma once
// The device window of the classic family: Kelvro (model 0) and Kelvro+
// (model 1); the -M editions are told apart by the identity the meter
// sends. It fills in the family's side of the polling contract: the cyclic
// reads of the page on show, the reads when a page opens or polling starts,
// the decoding of every reply block into the settings mirror, the last
// blocks the pages show and the logging arrays, the identity check, the
// clock write, the reads of a logging cycle and the writers, from its
// declaration (KelvroFamily.cpp); the decoder is in KelvroDecoder.cpp, the
// alarm delay word in KelvroWriters.cpp. The PT and CT ratios, the wiring
// and the value texts are TMeterValueTexts'.
#include "families/common/MeterWiring.h"
#include "families/small/kelvro/KelvroRegisters.h"
#include "families/small/kelvro/KelvroScaling.h"
#include "families/small/kelvro/KelvroSections.h"
#include "framework/FamilyLogic.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

enum class TKelvroCommand { Relay1On, Relay1Off, Relay2On, Relay2Off, ResetEnergy, ResetMaxMin };
enum class TKelvroSection { General, Alarm };

class TFormKelvroForm
    : public TFamilyLogic<TFormKelvroForm, TKelvroBlock, 2>,
      public TMeterValueTexts<TQuantityUnit::Unit, KelvroAlarmItemToText, KelvroParseAlarmItem> {
  Q_OBJECT
public:
  using TFamilyLogic::TFamilyLogic;

  // The family's declaration (KelvroFamily.cpp).
  static const TFamily &Family();

  // The last phase-angle block, tenths of a degree.
  std::array<int32_t, kKelvroPhaseAngles> PhaseAngles{};
  bool PhaseAnglesValid = false;

  // The settings mirror, a struct per settings section (KelvroSettings.cpp).
  TKelvroGeneral General;
  TKelvroAlarm Alarm;

protected:
  // KelvroDecoder.cpp
  void DecodeBlock(TKelvroBlock Which, const QVector<uint16_t> &Values) override;

private:
  void DecodeGeneral(const QVector<uint16_t> &Values);
  void UpdateCtRatio();
  // The real-time (with demand), energy and THD blocks into their logging arrays.
  void LogBlock(TKelvroBlock Which, const QVector<uint16_t> &Values);
  // A harmonic block: its spectrum into Category, its group values into the THD log from ThdAt.
  template <std::size_t N>
  void LogHarmonics(int Category, const QVector<uint16_t> &Values, int GroupWords,
                    const std::array<TKelvroGroupValue, N> &ThdValues, int ThdAt);
  void CheckIdentity(const QVector<uint16_t> &Values);
};
