#pragma once
// The small routines every layer uses: the program folder, the system
// locale, request-text encoders, the parsers of displayed numbers, date and
// time texts, degree signs, character filters for names and spreadsheet
// column letters. The program's globals are in shell/glbMain.h.
#include "platform/Dialogs.h"

#include <QByteArray>
#include <QDate>
#include <QFont>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

#include <stdexcept>

// A text that does not hold the number asked for (TextToFloat, TextToInt).
class EConvertError : public std::runtime_error {
public:
  explicit EConvertError(const QString &Message);
  QString Message() const { return QString::fromUtf8(what()); }
};

// A value that does not fit the register it is to be written to. Raised
// before anything is queued, so nothing truncated or wrapped reaches a meter.
class ERangeError : public std::runtime_error {
public:
  explicit ERangeError(const QString &Message);
  QString Message() const { return QString::fromUtf8(what()); }
};

// The program folder with a trailing "/": the folder of the executable.
// It holds "Pelora.ini", "PMT/" and "TMPL/".
QString AppDir();
// Tests point the program folder at their temporary folder; an empty path
// returns to the executable's folder.
void SetAppDirForTests(const QString &Folder);

// The locale that numbers, dates and times are written and read in: the
// application's default locale, which is the system's unless changed with
// QLocale::setDefault (the test main pins en_US that way).
QLocale SystemLocale();
// The system's short date format with the year in four digits, and its long
// time format without a time-zone name.
QString ShortDateFormat();
QString LongTimeFormat();

// ---- Request-text encoders ---------------------------------------------
// Each returns "," + two upper-case hex digits per byte, most significant
// byte first, for appending to a request head such as "01,10".
// One byte, 0..255.
QString HexByteText(quint8 Byte);
// One 16-bit word: -32768..65535 (a negative value goes out as its two's
// complement); anything else raises ERangeError.
QString WordToHexText(qint64 Value);
// Two words, high first: -2147483648..4294967295, else ERangeError.
QString LongToHexText(qint64 Value);
// Hour, minute and second as three words; an invalid time raises ERangeError.
QString TimeToHexText(const QTime &Time);
// Year, month and day as three words; an invalid date or one before year 1
// raises ERangeError.
QString DateToHexText(const QDate &Date);

// ---- Number parsing ----------------------------------------------------
// Trims blanks, drops trailing characters that are not digits 0-9 (a unit
// such as " kWh"), then converts in SystemLocale()'s decimal separator.
// EConvertError when the rest is not a number.
double TextToFloat(const QString &Text);
// The same trimming, then a decimal 32-bit integer; EConvertError otherwise.
int TextToInt(const QString &Text);
// Token := the part of Text before the first ",", Text := the part after it;
// without a comma Token := Text and Text := "".
void CutFirstToken(QString &Text, QString &Token);
QString CutFirstToken(QString &Text);

// ---- Date and time text ------------------------------------------------
// A time stamp read from a meter: the short date, a blank and "HH:mm:ss". A
// date that does not exist shows as 1 January 0001, a time as 00:00:00.
QString FormatDeviceDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second);

// ---- Character filters -------------------------------------------------
// Each trims blanks at both ends, then deletes every character of its set.
QString CleanDeviceMemo(const QString &Text);     // " ( ) * / : < > ? [ \ ] |
QString CleanLogFileName(const QString &Text);    // " * / : < > ? [ \ ] |
QString CleanConnectionName(const QString &Text); // " ( ) * + , / : ; < = > ? [ \ ] |
QString CleanHostName(const QString &Text);       // blank @ ! " # $ % & ' ( ) * + , / : ; < = > ? [ \ ] ^ { } ~ ` |
QString CleanChannelName(const QString &Text);    // ! " * + , . : ; < = > ? [ \ ] |

// ---- Degree texts ------------------------------------------------------
// "°", "°C", "°F"; for Chinese (PRC) "°", "℃", "℉".
QString DegreeSignText();
QString CelsiusText();
QString FahrenheitText();
