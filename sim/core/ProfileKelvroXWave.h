#pragma once
#include "core/RegisterStore.h"

#include <QList>
#include <QtGlobal>

// The waveform log of a -X meter (Kelvro-HW and -HZ), written from the
// family's register table: five captures of 970 words from 0x1680 + 970c,
// each a header (year, month, day, hour, minute, second, milliseconds, the
// digital-input triggers, the alarm triggers, 1 for a manual trigger) and
// 960 signed samples, 160 per channel in the order Volts A, I A, Volts B,
// I B, Volts C, I C. Capture c was taken on 2026-03-(10 + c) 08:c:00.(100 + c):
//   0  manual
//   1  DI 1 from OFF to ON, DI 2 from ON to OFF, manual (0x0009, 0, 1)
//   2  alarm rules 1 and 16 (0x0003 triggers no input, 0x8001)
//   3  DI 4 from OFF to ON (0x0040)
//   4  DI 1 from ON to OFF (0x0002)
// and sample s of channel ch is KelvroXWaveSample(ch, s) + c: 50 Hz sine
// waves of 16 samples a cycle, the phases 120 degrees apart, the currents
// 30 degrees behind their voltages, peaks of 396 steps (141.4 V of the
// secondary, its 100.0 V rating) and 1150 steps (5.0 A of the 5 A rating),
// so every channel stays within the meter's ratings.
int KelvroXWaveSample(int Channel, int Sample);
void LoadKelvroXWaveLog(RegisterStore &store);
// The words of capture Capture taken at the header words Time (the first
// seven) with the given triggers; Tag in place of c in the samples.
QList<quint16> KelvroXWaveCapture(const QList<quint16> &Time, quint16 Inputs, quint16 Alarms, quint16 Manual, int Tag);
// 1 written to 0x1026: a manual capture at the meter's clock (0x1080) over
// the oldest capture, its samples tagged 9; the register then reads 0.
void KelvroXWaveWriteHook(RegisterStore &store, Table table, quint16 start, int count);
