#pragma once
// The texts of time-of-use settings, holiday rules and packed time stamps,
// and their request bytes, shared by the VQ and SJ families and the
// time-of-use pages. Seasons and holidays read "MM-DD ID", day-schedule
// segments "HH:MM ID", the billing moment "DD HH:MM:SS" and holiday-rule
// dates "MM/DD/YYYY"; a writer sends each field of such a text as one word
// (of a rule date, as one byte). A meter keeps a point in time in words of
// two bytes: year of the century and month, day and hour, minute and
// second.
//
// Request bytes are texts of "," and two upper-case hex digits each, a word
// high byte first. Every encoder refuses, with EConvertError, a text of
// other fields or other characters than it reads, so a field is never taken
// for a part of the one beside it.
#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

#include <QtGlobal>

#include <cstdint>

// ---- Texts to words and request bytes -------------------------------------
// The Count fields of a season, holiday, segment or billing-time text, split
// at blanks, "-", "/" and ":", as one word each: "1-5 3" gives 1, 5, 3,
// "01 00:00:00" 1, 0, 0, 0. Blanks around the text are dropped. A field is
// any number a word holds, so every text the Format functions below make of
// a meter's words goes back as those words ("100-01 01", "65535-65535 65535"
// of an erased table). EConvertError for a text of another number of fields
// (two separators in a row make an empty one) or a field that is no number
// from 0 to 65535.
QVector<uint16_t> FieldsToWords(const QString &Text, int Count);
// A holiday rule's date as eight digits "MMDDYYYY": its fields, split at
// blanks, "-", "/" and ":", each padded on the left with "0" to two
// characters and joined, the closing four-digit year whole ("07/04/2013",
// "7-4 2013", "07 04 2013" give "07042013"). Blanks around the text are
// dropped first. A field of more than two characters, but the year, raises
// EConvertError: packed, it would shift the fields after it.
QString PackRuleDateFields(const QString &Text);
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

// ---- Dates ---------------------------------------------------------------
// "MM/DD/YYYY"; the empty text for an invalid date.
QString DateToDateText(const QDate &Date);
