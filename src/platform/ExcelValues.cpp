/*
 * Converts between spreadsheet notation and Qt values: serial numbers to dates, format ids to
 * codes, and A1 references to row and column. The functions keep no state beyond one constant
 * table, and the parser and checks report bad input by their return value.
 */
#include "platform/ExcelValues.h"

#include <QHash>

#include <cmath>

namespace ExcelValues {

namespace {

constexpr qint64 kMsPerDay = 86400000;

// The two epochs lie 1462 days apart, so a serial read with the wrong flag is off by that much.
QDate Epoch(bool Date1904) { return Date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30); }

// The built-in formats whose codes are the same in every locale.
const QHash<int, QString> &Builtins() {
  static const QHash<int, QString> builtins = {
      {0, QStringLiteral("General")},
      {1, QStringLiteral("0")},
      {2, QStringLiteral("0.00")},
      {3, QStringLiteral("#,##0")},
      {4, QStringLiteral("#,##0.00")},
      {9, QStringLiteral("0%")},
      {10, QStringLiteral("0.00%")},
      {11, QStringLiteral("0.00E+00")},
      {12, QStringLiteral("# ?/?")},
      {13, QStringLiteral("# ?\?/??")},
      {14, QStringLiteral("mm-dd-yy")},
      {15, QStringLiteral("d-mmm-yy")},
      {16, QStringLiteral("d-mmm")},
      {17, QStringLiteral("mmm-yy")},
      {18, QStringLiteral("h:mm AM/PM")},
      {19, QStringLiteral("h:mm:ss AM/PM")},
      {20, QStringLiteral("h:mm")},
      {21, QStringLiteral("h:mm:ss")},
      {22, QStringLiteral("m/d/yy h:mm")},
      {37, QStringLiteral("#,##0 ;(#,##0)")},
      {38, QStringLiteral("#,##0 ;[Red](#,##0)")},
      {39, QStringLiteral("#,##0.00;(#,##0.00)")},
      {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")},
      {45, QStringLiteral("mm:ss")},
      {46, QStringLiteral("[h]:mm:ss")},
      {47, QStringLiteral("mmss.0")},
      {48, QStringLiteral("##0.0E+0")},
      {49, QStringLiteral("@")},
  };
  return builtins;
}

} // namespace

// Uses the date and time as written, without time zone conversion: 1900-03-01 12:00 gives 61.5.
double SerialFromDateTime(const QDateTime &Time) {
  const qint64 days = Epoch(false).daysTo(Time.date());
  return double(days) + double(Time.time().msecsSinceStartOfDay()) / double(kMsPerDay);
}

QDateTime DateTimeFromSerial(double Serial, bool Date1904) {
  if (!std::isfinite(Serial)) return {};
  // Rounding comes before the split into day and time, so a serial a hair below midnight carries
  // into the next day.
  const qint64 ms = std::llround(Serial * double(kMsPerDay));
  // Rounds down for negative values too, which keeps the time of day from going negative: -0.25
  // gives day -1 and 18:00.
  const qint64 day = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
  return QDateTime(Epoch(Date1904).addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms - day * kMsPerDay)));
}

QString BuiltinNumberFormat(int Id) { return Builtins().value(Id); }

// The codes in the table are all different, so the hash's order does not matter. The match is
// exact, including case.
int BuiltinNumberFormatId(const QString &Code) {
  for (auto it = Builtins().cbegin(); it != Builtins().cend(); ++it)
    if (it.value() == Code) return it.key();
  return -1;
}

// Skipping sections matters because [Red] holds a d. An unclosed quote or bracket ends the scan
// with false.
bool IsDateFormat(const QString &Code) {
  if (Code.compare(kGeneralFormat, Qt::CaseInsensitive) == 0) return false;
  for (qsizetype i = 0; i < Code.size(); ++i) {
    const QChar c = Code[i];
    if (c == u'"') {
      i = Code.indexOf(u'"', i + 1);
      if (i < 0) return false;
    } else if (c == u'[') {
      i = Code.indexOf(u']', i + 1);
      if (i < 0) return false;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i; // the next character is shown, padded or repeated, not interpreted
    } else if (QStringLiteral("dmyhsDMYHS").contains(c)) {
      return true;
    }
  }
  return false;
}

// Row and Column are written only on success. Signs such as $ are refused, while lower-case
// letters pass.
bool ParseCellReference(QStringView Reference, int &Row, int &Column) {
  qsizetype i = 0;
  qint64 column = 0;
  while (i < Reference.size() && Reference[i].isLetter() && Reference[i].unicode() < 128) {
    // Letters count in base 26 with A as 1, so AB is 1 * 26 + 2 = 28. Checking the limit at each
    // letter prevents overflow.
    column = column * 26 + (Reference[i].toUpper().unicode() - 'A' + 1);
    if (column > kMaxColumns) return false;
    ++i;
  }
  if (i == 0 || i == Reference.size()) return false;
  qint64 row = 0;
  for (; i < Reference.size(); ++i) {
    if (!Reference[i].isDigit() || Reference[i].unicode() >= 128) return false;
    row = row * 10 + Reference[i].digitValue();
    if (row > kMaxRows) return false;
  }
  if (row < 1) return false;
  Row = int(row);
  Column = int(column);
  return true;
}

bool IsValidSheetName(const QString &Name) {
  static const QString forbidden = QStringLiteral("[]:*?/\\");
  // An apostrophe inside the name is allowed; the length counts UTF-16 units.
  if (Name.isEmpty() || Name.size() > 31 || Name.startsWith(u'\'') || Name.endsWith(u'\'')) return false;
  for (const QChar c : Name)
    if (forbidden.contains(c)) return false;
  return true;
}

} // namespace ExcelValues
