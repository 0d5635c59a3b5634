// The reads of the VQF's waveform and event records: the select write of a
// record or window, then the read of the block that shows it
// (framework/SelectedReads.h); a record's samples after its header. The
// records' value rules are KelvroVQWaveFormat.cpp's.
#include "families/vq/KelvroVQWaveform.h"

#include "framework/SelectedReads.h"

namespace {

TSelectedRead SelectedRead(uint16_t SelectRegister, TKelvroVQBlock Block) {
  return {SelectRegister, *KelvroVQMap().Read(Block, vqVQF)};
}

} // namespace

QStringList KelvroVQWaveHeaderRequests(int Record) {
  return SelectedRead(kKelvroVQWaveSelectRegister, TKelvroVQBlock::WaveformHeader).Requests({uint16_t(Record)});
}

QStringList KelvroVQWaveNewRecordRequests(int Known, int Newest) {
  return SelectedRead(kKelvroVQWaveSelectRegister, TKelvroVQBlock::WaveformHeader)
      .NewRecordRequests(Known, Newest, kKelvroVQWaveRecords);
}

QStringList KelvroVQWaveRetrieveRequests(int Record) {
  QStringList requests = KelvroVQWaveHeaderRequests(Record);
  for (int page = 0; page < kKelvroVQWavePages; ++page) requests << KelvroVQWavePageRead(page).RequestText();
  return requests;
}

QStringList KelvroVQEventWindowRequests(int First, int Count) {
  return SelectedRead(kKelvroVQEventSelectRegister, TKelvroVQBlock::EventWindow)
      .Requests({uint16_t(First), uint16_t(Count)});
}
