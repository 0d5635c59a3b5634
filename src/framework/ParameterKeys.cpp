#include "framework/ParameterKeys.h"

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

std::optional<double> RealOf(const QString &Text) {
  QLocale locale = SystemLocale();
  locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = locale.toDouble(Text, &ok);
  if (!ok) return std::nullopt;
  return value;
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
          if constexpr (std::is_same_v<T, double>) {
            if (const auto value = RealOf(*text)) *Field = *value;
          } else if constexpr (std::is_same_v<T, QDate>) {
            const QDate date = SystemLocale().toDate(*text, ShortDateFormat());
            if (date.isValid()) *Field = date;
          } else {
            const QTime time = SystemLocale().toTime(*text, LongTimeFormat());
            if (time.isValid()) *Field = time;
          }
        }
      },
      Ref);
}

void WriteParameterValue(TMemIniFile &Ini, const QString &Section, const QString &Key, const TParameterRef &Ref) {
  std::visit(TOverloaded{[&](QString *Field) { Ini.WriteString(Section, Key, *Field); },
                         [&](int *Field) { Ini.WriteInteger(Section, Key, *Field); },
                         [&](bool *Field) { Ini.WriteBool(Section, Key, *Field); },
                         [&](double *Field) {
                           Ini.WriteString(Section, Key, NumberText(*Field, 'g', kRealDigits, SystemLocale()));
                         },
                         [&](QDate *Field) {
                           Ini.WriteString(Section, Key, SystemLocale().toString(*Field, ShortDateFormat()));
                         },
                         [&](QTime *Field) {
                           Ini.WriteString(Section, Key, SystemLocale().toString(*Field, LongTimeFormat()));
                         }},
             Ref);
}
