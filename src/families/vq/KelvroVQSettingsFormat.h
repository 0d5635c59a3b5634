#pragma once
// Value rules of the VQ family's settings that no row kind says, words to
// text and back (KelvroVQSettings.cpp makes the rows over them): the
// network module's addresses and its texts of one byte a character, the
// waveform page's rated current, and the points in time of the on-board
// data logs. Each encoder raises as a writer does, naming Caption.
#include "families/vq/KelvroVQSections.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <cstdint>

// An address as "%3d.%3d.%3d.%3d" of the four bytes of its two words, high
// byte first: "192.168.  0.  1", kKelvroVQAddressWidth characters.
inline constexpr int kKelvroVQAddressWidth = 15;
QString KelvroVQAddressText(const QVector<uint16_t> &Words);
// The two words of an address text: each group between the points, blanks
// removed, is a byte (a group typed as "  1" is 1). Words is the row's (2).
QVector<uint16_t> KelvroVQAddressWords(const QString &Text, int Words, const QString &Caption);

// A text of the words, high byte first, up to the first zero byte; a byte
// above 127 is its Latin-1 character. It shows what the writer takes and a
// parameter file holds: a byte that is no printable character (a control
// character, 0x7F to 0x9F) as "?", no blanks at its ends. Its row keeps the
// words read, which go back while the text shows as read.
QString KelvroVQSingleByteText(const QVector<uint16_t> &Words);
// The Words words of Text, one Latin-1 byte a character, zeros after it. A
// text longer than the words hold is refused rather than cut (the cut part
// would be lost without a word), and so is a character that is not a
// printable Latin-1 character (" " to "~", 0xA0 to 0xFF).
QVector<uint16_t> KelvroVQSingleByteWords(const QString &Text, int Words, const QString &Caption);

// The rated current: the register in mA, the text in A, shortest form ("5", "1.5", "0.005").
QString KelvroVQRatedIText(uint16_t Raw);
uint16_t KelvroVQRatedIWord(const QString &Text);

// A data log's start or end: three words, year and month, day and hour,
// minute and second (the year from 2000). The date of a date row's two
// words, the first two (one that is no date reads as the zero date,
// kKelvroVQFirstLogDate, as the set-up pages show it), and the time of a
// time row's, the last two: the numbers of its hour, minute and second
// bytes as a Time row's text, "HH:mm:ss" of a time of day and the same
// numbers where they are none ("24:00:00", "12:60:00"), which the page shows
// and the file holds as they are and which go back as the bytes they name.
QDate KelvroVQLogDate(const QVector<uint16_t> &Words);
QString KelvroVQLogTime(const QVector<uint16_t> &Words);
// The point's three words as read, held where they are no date.
TKelvroVQUnsetPoint KelvroVQUnsetPoint(const QVector<uint16_t> &Words);
// The time such a point shows beside the zero date: its time of day, or
// midnight where its bytes are none either (an unset timer's 0xFFFF).
QString KelvroVQUnsetTime(const TKelvroVQUnsetPoint &Unset);
// The three words of Date and Time. A point read as no date (Unset) goes
// back as its words while the date is still the zero date and the time
// still the one it shows; otherwise the zero date (or none) is sent as
// 2000-01-01, a year past 2099 is refused, and so is a time that is not
// three numbers of a byte each.
QVector<uint16_t> KelvroVQLogPointWords(const QString &Caption, const QDate &Date, const QString &Time,
                                        const TKelvroVQUnsetPoint &Unset);
