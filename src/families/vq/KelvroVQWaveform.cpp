// The reads of the VQF's waveform and event records: the select write of a
// record or window, then the read of the block that shows it, as the
// register map declares them (framework/LogRetrieval.h); a record's
// samples after its header. The records' value rules are
// KelvroVQWaveFormat.cpp's.
#include "families/vq/KelvroVQWaveform.h"

const TKelvroVQRecordReads &KelvroVQRecordReads() {
  static const TKelvroVQRecordReads reads{
      *KelvroVQMap().SelectedRead(TKelvroVQBlock::WaveformHeader, vqVQF),
      ReadTexts(kKelvroVQWavePages, KelvroVQWavePageRead),
      *KelvroVQMap().SelectedRead(TKelvroVQBlock::EventWindow, vqVQF)};
  return reads;
}
