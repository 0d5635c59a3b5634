/*
 * Answers what the gated reads ask about the meter, drops log reads left from an earlier
 * connection, counts a logging cycle's requests, and gathers waveform sample replies into one
 * text.
 */
#include "families/vq/frmKelvroVQForm.h"

#include "comm/frmPModbus.h"
#include "families/vq/KelvroVQWaveform.h"
#include "families/vq/cstKelvroVQ.h"

TKelvroVQFacts TFormKelvroVQForm::Facts() const {
  return {ModelIndex, FirmwareVersion, OldFirmware, Port && Port->IsNetwork};
}

TKelvroVQContext TFormKelvroVQForm::Context(const TMeterRatios &At) const {
  return {At, FirmwareVersion, MeterEnergyReadingType};
}

void TFormKelvroVQForm::ResetRequests() {
  DataLogRead.Stop();
  EventLogStop = false;
  EventReadProgress = 0;
  EventReadTarget = 0;
  // The next connection selects afresh.
  for (TLogSelection *log : {&EventSelection, &WaveSelection, &DataLogSelection}) log->Resume();
  TFamilyLogic::ResetRequests();
}

bool TFormKelvroVQForm::StartLoggingCycle() {
  if (!TFamilyLogic::StartLoggingCycle()) return false;
  // Cleared once the base has agreed to a new cycle: a refused start keeps the pair already held,
  // and a new cycle cannot pair up with an old half.
  DemandBlocks = {};
  return true;
}

int TFormKelvroVQForm::LoggingRequestCount() const {
  const int reads = TFamilyLogic::LoggingRequestCount();
  const bool demand = LogItems[liRealTime] || LogItems[liDemand];
  // A base count of 5 is returned as 6 when demand is logged and the demand currents are not read.
  return demand && !Read(TKelvroVQBlock::DemandCurrents) ? reads + 1 : reads;
}

void TFormKelvroVQForm::TakeWaveSamples(const QVector<uint16_t> &Values) {
  if (WaveBlocksLeft <= 0) return;
  WaveSampleText += KelvroVQWavePageText(KelvroVQWaveSamplePosition(ReplyIndex()), Values, PtRatio, CtRatio);
  if (TakeRetrievalReply(WaveBlocksLeft) == TRetrievalStep::More) return;
  if (WaveSampleText.startsWith(u',')) WaveSampleText.remove(0, 1);
  if (FamilyPageOnShow() != KelvroVQPage::Waveform) WaveSampleText.clear();
}
