#pragma once
// The texts of time-of-use settings, holiday rules and packed time stamps,
// and their request bytes, shared by the VQ and SJ families and the
// time-of-use pages. Seasons and holidays read "MM-DD ID", day-schedule
// segments "HH:MM ID", the billing moment "DD HH:MM:SS" and holiday-rule
// dates "MM/DD/YYYY"; a writer packs such a text into two-digit fields and
// sends each field as one word or byte. A meter keeps a point in time in
// words of two bytes: year of the century and month, day and hour, minute and
// second.
//
// Request bytes are texts of "," and two upper-case hex digits each, a word
// high byte first. Every encoder refuses, with EConvertError, a text of
// another length or with other characters than it reads, so a field of three
// digits is refused instead of shifting the fields after it.
#include <QDate>
#include <QString>
#include <QTime>

#include <QtGlobal>

#include <cstdint>

// ---- Texts to request bytes -----------------------------------------------
// The fields of Text, split at blanks, "-", "/" and ":", each padded on the
// left with "0" to two characters and joined: "1-5 3" gives "010503",
// "07/04/2013" "07042013". Blanks around the text are dropped first; two
// separators in a row give a field "0". A field of more than two characters
// raises EConvertError: packed, it would shift the fields after it, and two
// such fields cancel out into a text of the right length ("011-022" would
// pack to "011022", month 1, day 10). The one exception is the year of a
// date, the last field after a "/", which keeps its four characters.
QString PackTwoDigitFields(const QString &Text);
// As PackTwoDigitFields for a holiday rule's date, whose closing four-digit
// year stays whole after any of the separators ("07-04-2013", "7:4:2013",
// "07 04 2013" give "07042013").
QString PackRuleDateFields(const QString &Text);
// Six digits as three words (characters 1-2, 3-4, 5-6).
QString SixDigitsToHexWords(const QString &Digits);
// Eight digits as four words (characters 1-2, 3-4, 5-6, 7-8).
QString DigitPairsToHexWords(const QString &Digits);
// A holiday rule's date text as its three bytes: month, day and year - 2000,
// each 0 to 255, so every date FormatRuleDate shows goes back as its words
// ("255/255/2255" of an erased table too). Month, day and four-digit year
// apart by any separator, month and day of up to three digits; another text
// is packed by PackRuleDateFields into eight digits. EConvertError for a
// text of other characters or fields, ERangeError naming Caption for a
// field outside its byte (a year before 2000 or after 2255).
QString RuleDateToHexBytes(const QString &Text, const QString &Caption);
// "," and Value in upper-case hex, at least two digits (255 ",FF", 256
// ",100"); ERangeError outside 0 to 65535.
QString ByteToHexText(qint64 Value);
// A register address of four hex digits as two request bytes: "1177" gives ",11,77".
QString HexAddressToRequestBytes(const QString &Address);

// ---- Register values to texts ---------------------------------------------
// N in decimal, with a leading "0" when shorter than two characters (5 "05", 123 "123").
QString TwoDigitText(qint64 N);
// "MM-DD ID": month, day and day schedule of a season or holiday.
QString FormatSeasonText(qint64 Month, qint64 Day, qint64 Schedule);
// "HH:MM ID": hour, minute and tariff of a day-schedule segment.
QString FormatSegmentText(qint64 Hour, qint64 Minute, qint64 Tariff);
// "MM/DD/YYYY" of a holiday rule: month and day the high and low byte of W1,
// the year 2000 + the high byte of W2.
QString FormatRuleDate(uint16_t W1, uint16_t W2);
// Packed time stamps (year - 2000 and month, day and hour, minute and second):
// "YYYY-MM-DD", "HH:MM:SS", and the date and time as FormatDeviceDateTime writes them.
QString FormatPackedDate(uint16_t W1, uint16_t W2);
QString FormatPackedTime(uint16_t W1, uint16_t W2);
QString FormatPackedDateTime(uint16_t W1, uint16_t W2, uint16_t W3);
// The date of a packed time stamp's first two words; a null date when they
// form none (a month of 0 before a log was ever set up, a year byte of 100 or
// more). The set-up pages show the null date as 2000-01-01.
QDate DateWordsToDate(uint16_t W1, uint16_t W2);
// The time of day of a packed time stamp's words two and three (hour the
// low byte of W1, minute and second the bytes of W2); EConvertError when they
// form none.
QTime TimeWordsToTime(uint16_t W1, uint16_t W2);

// ---- Dates ---------------------------------------------------------------
// "MM/DD/YYYY"; the empty text for an invalid date.
QString DateToDateText(const QDate &Date);
