#include "framework/ParameterKeys.h"

#include "framework/cstFramework.h"
#include "platform/NumberText.h"
#include "platform/SysUtils.h"

#include <QLocale>

#include <optional>
#include <type_traits>

namespace {
// The date a missing or unreadable date key gives.
const QDate kDefaultDate(2000, 1, 1);
// Reals keep 15 significant digits, as many as a double holds for certain.
constexpr int kRealDigits = 15;

template <class... F> struct TOverloaded : F... {
  using F::operator()...;
};
template <class... F> TOverloaded(F...) -> TOverloaded<F...>;

// The key's text, or nothing when the key is missing.
std::optional<QString> KeyText(const TMemIniFile &Ini, const QString &Section, const QString &Key) {
  if (!Ini.ValueExists(Section, Key)) return std::nullopt;
  return Ini.ReadString(Section, Key, QString()).trimmed();
}

std::optional<QDate> DateOf(const QString &Text) {
  const QDate date = SystemLocale().toDate(Text, ShortDateFormat());
  if (!date.isValid()) return std::nullopt;
  return date;
}

std::optional<QTime> TimeOf(const QString &Text) {
  const QTime time = SystemLocale().toTime(Text, LongTimeFormat());
  if (!time.isValid()) return std::nullopt;
  return time;
}
} // namespace

TParameterValue DefaultParameterValue(const TParameterRef &Ref) {
  return std::visit(TOverloaded{[](QString *) { return TParameterValue(QString()); },
                                [](int *) { return TParameterValue(0); },
                                [](bool *) { return TParameterValue(false); },
                                [](double *) { return TParameterValue(0.0); },
                                [](QDate *) { return TParameterValue(kDefaultDate); },
                                [](QTime *) { return TParameterValue(QTime(0, 0)); }},
                    Ref);
}

void ReadParameterValue(const TMemIniFile &Ini, const QString &Section, const QString &Key,
                        const TParameterRef &Ref, const TParameterValue &Default) {
  std::visit(
      [&](auto *Field) {
        using T = std::remove_pointer_t<decltype(Field)>;
        const T fallback = std::get<T>(Default);
        if constexpr (std::is_same_v<T, QString>) *Field = Ini.ReadString(Section, Key, fallback);
        else if constexpr (std::is_same_v<T, int>) *Field = Ini.ReadInteger(Section, Key, fallback);
        else if constexpr (std::is_same_v<T, bool>) *Field = Ini.ReadBool(Section, Key, fallback);
        else {
          const std::optional<QString> text = KeyText(Ini, Section, Key);
          *Field = fallback;
          if (!text) return;
          if constexpr (std::is_same_v<T, double>) *Field = TMemIniFile::RealOf(*text).value_or(fallback);
          else if constexpr (std::is_same_v<T, QDate>) *Field = DateOf(*text).value_or(fallback);
          else *Field = TimeOf(*text).value_or(fallback);
        }
      },
      Ref);
}

void WriteParameterValue(TMemIniFile &Ini, const QString &Section, const QString &Key, const TParameterRef &Ref) {
  std::visit(TOverloaded{[&](QString *Field) { Ini.WriteString(Section, Key, *Field); },
                         [&](int *Field) { Ini.WriteInteger(Section, Key, *Field); },
                         [&](bool *Field) { Ini.WriteBool(Section, Key, *Field); },
                         [&](double *Field) {
                           Ini.WriteString(Section, Key, NumberText(*Field, 'g', kRealDigits, QLocale::c()));
                         },
                         [&](QDate *Field) {
                           Ini.WriteString(Section, Key, SystemLocale().toString(*Field, ShortDateFormat()));
                         },
                         [&](QTime *Field) {
                           Ini.WriteString(Section, Key, SystemLocale().toString(*Field, LongTimeFormat()));
                         }},
             Ref);
}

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
                        return DateOf(Text) ? QString() : SParameterNotDate.arg(ShortDateFormat());
                      else
                        return TimeOf(Text) ? QString() : SParameterNotTime.arg(LongTimeFormat());
                    });
                  }},
      Kind);
}

std::function<void()> ParameterRestorer(const TParameterRef &Ref) {
  return std::visit([](auto *Field) -> std::function<void()> { return [Field, value = *Field] { *Field = value; }; },
                    Ref);
}
