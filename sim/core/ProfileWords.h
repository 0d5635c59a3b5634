#pragma once
// Register words as a meter profile writes them: texts, dwords, signed
// values and harmonic spectra. Each family's profile builds its registers
// from its own register tables with these.
#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Text as registers, two characters a word, high byte first, padded with blanks.
QList<quint16> Characters(const QByteArray &text, int words);
// A 32-bit value as two words, high word first.
QList<quint16> DWord(quint32 value);
// A signed value as its 16-bit two's complement.
quint16 Signed(int value);
// Harmonic content of one phase in 0.01 % of the fundamental, orders 2 up to
// `orders` + 1: small even orders, odd orders falling off with the order.
QList<quint16> Spectrum(int orders, int phase, int thirdHarmonic);
// Text as registers, one character a word in the low byte.
QList<quint16> LowByteCharacters(const QByteArray &text);
// An IEEE 754 single as two words, high word first.
QList<quint16> Single(float value);
// The 37-word real-time block at 0x0130 that the -L and SJ meters share:
// frequency, voltages, currents, powers, power factors, unbalance, load
// type, VA per phase and the demands, as secondary values.
QList<quint16> ThreePhaseRealTimeSample();
