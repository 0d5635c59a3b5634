/*
 * Turns the fields of a parameter table into file text and back, and builds the checks and
 * restorers an import uses. The functions that handle a whole value take a variant and let
 * std::visit choose the code by the type it holds, so the field's type fixes its form in the file.
 * The type check and the read use the same parsers, so a change to one parser reaches both. The
 * number functions near the end work on text fields instead, and swap only the sign and the
 * decimal separator between the file's form and the user's.
 */
#include "framework/ParameterKeys.h"

#include "framework/cstFramework.h"
#include "platform/NumberSigns.h"
#include "platform/NumberText.h"
#include "platform/SysUtils.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>
#include <type_traits>

namespace {
// The date a missing or unreadable date key gives.
const QDate kDefaultDate(2000, 1, 1);
// Reals keep 15 significant digits, as many as a double holds for certain.
constexpr int kRealDigits = 15;

// Joins several lambdas into one object with all their call operators, so std::visit picks the one
// that fits the type held. A type added to the variant without a lambda for it stops the build.
template <class... F> struct TOverloaded : F... {
  using F::operator()...;
};
template <class... F> TOverloaded(F...) -> TOverloaded<F...>;

// The key's text, or nothing when the key is missing.
std::optional<QString> KeyText(const TMemIniFile &Ini, const QString &Section, const QString &Key) {
  // Asked first because ReadString with an empty default cannot tell a missing key from one whose
  // text is empty.
  if (!Ini.ValueExists(Section, Key)) return std::nullopt;
  return Ini.ReadString(Section, Key, QString()).trimmed();
}

// Dates and times are written in one form whatever the locale, so a file
// travels between systems; the user's short date and long time forms, which
// files written before took, are read too.
const QString kFileDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kFileTimeFormat = QStringLiteral("HH:mm:ss");

// The forms a date or time key is read in, for a refusal: the file's form,
// and the user's where it is another.
QString KeyForms(const QString &FileForm, const QString &UserForm) {
  return UserForm == FileForm ? FileForm : FileForm + QStringLiteral(" or ") + UserForm;
}
QString DateForms() { return KeyForms(kFileDateFormat, ShortDateFormat()); }
QString TimeForms() { return KeyForms(kFileTimeFormat, LongTimeFormat()); }
} // namespace

std::optional<QDate> ParameterDate(const QString &Text) {
  // The file's form is tried first, in the C locale, so it reads the same for every user; the
  // user's own form counts only when that fails.
  QDate date = QLocale::c().toDate(Text, kFileDateFormat);
  if (!date.isValid()) date = SystemLocale().toDate(Text, ShortDateFormat());
  if (!date.isValid()) return std::nullopt;
  return date;
}

std::optional<QTime> ParameterTime(const QString &Text) {
  QTime time = QLocale::c().toTime(Text, kFileTimeFormat);
  if (!time.isValid()) time = SystemLocale().toTime(Text, LongTimeFormat());
  if (!time.isValid()) return std::nullopt;
  return time;
}

TParameterValue DefaultParameterValue(const TParameterRef &Ref) {
  // Only the pointer's type matters and it is never dereferenced, so the key constructors can pass
  // a null pointer.
  return std::visit(TOverloaded{[](QString *) { return TParameterValue(QString()); },
                                [](int *) { return TParameterValue(0); },
                                [](bool *) { return TParameterValue(false); },
                                [](double *) { return TParameterValue(0.0); },
                                [](QDate *) { return TParameterValue(kDefaultDate); },
                                [](QTime *) { return TParameterValue(QTime(0, 0)); }},
                    Ref);
}

bool ReadParameterValue(const TMemIniFile &Ini, const QString &Section, const QString &Key,
                        const TParameterRef &Ref, const TParameterValue &Default) {
  // The lambda is compiled once per field type. Default must hold the same type as the field, or
  // std::get throws std::bad_variant_access; the key constructors that take a member convert a
  // row's own default to the member's type for this reason.
  return std::visit(
      [&](auto *Field) {
        using T = std::remove_pointer_t<decltype(Field)>;
        *Field = std::get<T>(Default);
        const std::optional<QString> text = KeyText(Ini, Section, Key);
        // The field already holds its default here. A missing key therefore counts as success,
        // while a text that does not parse leaves the default and answers false.
        if (!text) return true;
        if constexpr (std::is_same_v<T, QString>) {
          *Field = Ini.ReadString(Section, Key, QString());
          // A text never fails to read. ReadParameterKeys relies on this: after a failed read of a
          // key without FileText it calls the type's check, which is an empty function for texts.
          return true;
        } else {
          std::optional<T> value;
          if constexpr (std::is_same_v<T, int>) value = TMemIniFile::IntegerOf(*text);
          else if constexpr (std::is_same_v<T, bool>) {
            // Tests whether a number was read, not its value, so "0" is a successful read that
            // gives false and "2" gives true.
            if (const std::optional<int> number = TMemIniFile::IntegerOf(*text)) value = *number != 0;
          } else if constexpr (std::is_same_v<T, double>) value = TMemIniFile::RealOf(*text);
          else if constexpr (std::is_same_v<T, QDate>) value = ParameterDate(*text);
          else value = ParameterTime(*text);
          if (value) *Field = *value;
          return value.has_value();
        }
      },
      Ref);
}

QString ParameterValueText(const TParameterRef &Ref) {
  // A text comes out unchanged, even one that holds a number with the user's separator;
  // ParameterKeyText sends those through FileNumberText instead.
  return std::visit(TOverloaded{[](QString *Field) { return *Field; },
                                [](int *Field) { return QString::number(*Field); },
                                [](bool *Field) { return *Field ? QStringLiteral("1") : QStringLiteral("0"); },
                                [](double *Field) { return NumberText(*Field, 'g', kRealDigits, QLocale::c()); },
                                [](QDate *Field) { return QLocale::c().toString(*Field, kFileDateFormat); },
                                [](QTime *Field) { return QLocale::c().toString(*Field, kFileTimeFormat); }},
                    Ref);
}

void WriteParameterValue(TMemIniFile &Ini, const QString &Section, const QString &Key, const TParameterRef &Ref) {
  Ini.WriteString(Section, Key, ParameterValueText(Ref));
}

// Only the type of Kind is used, not its value. A text gets an empty check, which CheckValue takes
// as nothing more to test. An int and a bool share one check, since a bool is stored as an
// integer.
TParameterCheck ParameterTypeCheck(const TParameterValue &Kind) {
  return std::visit(
      TOverloaded{[](const QString &) { return TParameterCheck(); },
                  [](const auto &Value) {
                    using T = std::remove_cvref_t<decltype(Value)>;
                    return TParameterCheck([](const QString &Text) -> QString {
                      if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>)
                        return TMemIniFile::IntegerOf(Text) ? QString() : SParameterNotInteger;
                      else if constexpr (std::is_same_v<T, double>)
                        return TMemIniFile::RealOf(Text) ? QString() : SParameterNotNumber;
                      else if constexpr (std::is_same_v<T, QDate>)
                        return ParameterDate(Text) ? QString() : SParameterNotDate.arg(DateForms());
                      else
                        return ParameterTime(Text) ? QString() : SParameterNotTime.arg(TimeForms());
                    });
                  }},
      Kind);
}

namespace {
// A number's sign and decimal separator, the two characters a locale may
// write otherwise; the digits around them stay as they are.
QString WithNumberSigns(const QString &Text, const QRegularExpression &Form, const QString &Minus,
                        const QString &Decimal) {
  // Both callers' patterns must keep the same groups: 2 is the sign and 4 the decimal separator.
  // Either may be absent and then has length 0.
  const QRegularExpressionMatch match = Form.match(Text);
  // A text that is not a number in this form goes back untouched.
  if (!match.hasMatch()) return Text;
  QString text = Text;
  // Right to left, so the first replacement moves nothing the second needs.
  if (match.capturedLength(4) > 0) text.replace(match.capturedStart(4), match.capturedLength(4), Decimal);
  // A plus sign is kept, as only a minus differs between the two forms.
  if (match.capturedLength(2) > 0 && match.captured(2) != QLatin1String("+"))
    text.replace(match.capturedStart(2), match.capturedLength(2), Minus);
  return text;
}
} // namespace

QString FileNumberText(const QString &Shown) {
  const TNumberSigns signs = NumberSigns(SystemLocale());
  if (signs.Decimal == QLatin1String(".") && signs.Minus == QLatin1String("-")) return Shown;
  // Built on each call from the user's signs, which are escaped because a "." would otherwise
  // match any character. With "," as separator, "-1,5 A" becomes "-1.5 A": the lookahead lets a
  // unit follow after a space. "1.234,5" does not match, since neither a space nor the end follows
  // the first digits, and so stays as it is.
  const QRegularExpression form(QStringLiteral("^(\\s*)(%1|\\+)?(\\d+)(?:(%2)\\d+)?(?=\\s|$)")
                                    .arg(QRegularExpression::escape(signs.Minus),
                                         QRegularExpression::escape(signs.Decimal)));
  return WithNumberSigns(Shown, form, QStringLiteral("-"), QStringLiteral("."));
}

QString ShownNumberText(const QString &File) {
  const TNumberSigns signs = NumberSigns(SystemLocale());
  static const QRegularExpression form(QStringLiteral("^(\\s*)([-+])?(\\d+)(?:([.,])\\d+)?(?=\\s|$)"));
  return WithNumberSigns(File, form, signs.Minus, signs.Decimal);
}

std::function<void()> ParameterRestorer(const TParameterRef &Ref) {
  // Copies the value now and keeps a pointer to the field, so it must be called before the field
  // changes, and the window must outlive the returned function.
  return std::visit([](auto *Field) -> std::function<void()> { return [Field, value = *Field] { *Field = value; }; },
                    Ref);
}
