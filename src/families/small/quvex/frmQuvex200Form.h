#pragma once
// The device window of the Quvex family: Quvex 220 (model 0) and Quvex 240
// (model 1), direct-current panel meters without a clock. It fills in the
// family's side of the polling contract: the cyclic reads of the page on
// show (the four-read rotation of Real-Time Metering, the 240's run times),
// the reads when a page opens or polling starts, the decoding of every reply
// block into the settings mirror, the last blocks the pages show and the
// logging arrays, the identity check and the writers, from its declaration
// (Quvex200Family.cpp); the decoder is in Quvex200Decoder.cpp, the words
// and the preset no row says in Quvex200Writers.cpp.
#include "families/small/quvex/Quvex200Registers.h"
#include "families/small/quvex/Quvex200Scaling.h"
#include "families/small/quvex/Quvex200Sections.h"
#include "framework/FamilyLogic.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

// The one-shot commands of the pages, queued after their confirmations.
enum class TQuvex200Command {
  Relay1On,
  Relay1Off,
  Relay2On,
  Relay2Off,
  ClearEnergy,
  ClearDeviceRunTime, // 240
  ClearLoadRunTime,   // 240
};
enum class TQuvex200Section { General };

class TFormQuvex200Form : public TFamilyLogic<TFormQuvex200Form, TQuvex200Block, 2> {
  Q_OBJECT
public:
  using TFamilyLogic::TFamilyLogic;

  // The family's declaration (Quvex200Family.cpp).
  static const TFamily &Family();

  // Word 0 of the analog-output block: the output's hardware type (the unit
  // of the analog-output readings).
  int AOTypeCode = 0;
  // The 220's unit of U-max (the 240 keeps its code unused).
  int SensorCode = 0;

  // The settings mirror, a struct per settings section (Quvex200Settings.cpp).
  TQuvex200General General;

protected:
  // Quvex200Decoder.cpp
  void DecodeBlock(TQuvex200Block Which, const QVector<uint16_t> &Values) override;

private:
  void DecodeGeneral(const QVector<uint16_t> &Values);
  void DecodeAnalogOutput(const QVector<uint16_t> &Values);
  void LogReadings(const QVector<uint16_t> &Values);
  void CheckIdentity(const QVector<uint16_t> &Values);
};
