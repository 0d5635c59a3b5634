#pragma once
// A settings section of a meter as a table: one row per setting, naming
// the word of the section's register block it occupies, the settings-mirror
// field of the device window that holds it, what kind of value it is, its
// scale, range or list, the caption a refusal names and its parameter key.
// The decoder, the writer, the parameter file and the pages' range hints
// are all driven by the rows, so a range, list or scale is written once:
//
//   using S = TSettingRow<W>;
//   static const TSettingsTable<W> general{13, {
//       S::Integer(0, "Password", &W::Password, SCaptionPassword, {0, 9999}).ZeroPadded(4),
//       S::Choice(2, "Baudrate", &W::Baudrate, SCaptionBaudRate, kBaudRates),
//       S::List(3, "VoltageWiring", &W::VoltageWiring, SCaptionVoltageWiring, {"3LN", "2LN", "2LL", "3LL"}),
//       S::Scaled(5, "PT1", &W::PT1, SCaptionPT1, 10, {50, 1000000}, 1).DWord()}};
//   words = SettingsToWords(general, window);   // raises before anything is queued
//   WordsToSettings(general, values, window);
//   keys = SettingParameterKeys(general);      // rows in file order
//   hint = SettingHint(general, &W::PT1);      // "Range: 50.0~1000000.0"
//
// The rows of an array of records (alarm rules) come from RecordRows, each
// reaching its record's field through a function instead of a member.
// Rows are listed in the order of the section's parameter keys; a writer
// converts and checks them in that order, so the first refused setting is
// the first the file lists. Family-neutral.
#include "framework/MeterRatios.h"
#include "framework/ParameterKeys.h"
#include "framework/SectionField.h"
#include "framework/SettingRefusals.h"
#include "framework/cstFramework.h"
#include "framework/SettingValues.h"
#include "framework/UIFrameOwner.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <algorithm>
#include <any>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>


enum class TSettingKind {
  Integer,   // a decimal integer text within a range; the word counts Divisor units
  Choice,    // a decimal integer text that is one of a few values (a baud rate)
  ListIndex, // an item index of a list (combo box, radio group); an index past the end is a code the
             // meter held and goes back as its word; -1, nothing chosen, only where a word says it
  Scaled,    // a decimal number text within a range; the word is the number times Scale, rounded
  Text,      // characters two to a word, high byte first; a longer text is refused
  Flag,      // a Boolean: 1 or 0 (or one bit of a word, Bits)
  Custom,    // converted by the family both ways (a setpoint that depends on its item)
  Time,      // a time of day as three words, hour, minute, second, held as the text "HH:mm:ss"
  Date,      // a date as three words, year, month, day, held as the text "yyyy-MM-dd"
};

// A Time or Date row's text before anything set it: midnight, 2000-01-01.
inline const QString kSettingTimeDefault = QStringLiteral("00:00:00");
inline const QString kSettingDateDefault = QStringLiteral("2000-01-01");

// Where a setting lives in the mirror: a field of the window (&W::PT1), a
// field of one of its settings sections (SectionField(&W::General,
// &TGeneral::PT1)) or, for a record of an array, a function that reaches it
// ([i](W &w) -> QString & { return w.AlarmRules[i].TargetValue; }).
template <class W, class T> struct TSettingField {
  std::function<T &(W &)> Access;
  // Whether a place (a member pointer or section field) names this field;
  // empty for a field reached by a function (pages find a row by its place).
  std::function<bool(const std::any &)> Names;

  TSettingField(T W::*AMember)
      : Access([AMember](W &Window) -> T & { return Window.*AMember; }), Names(PlaceIs(AMember)) {}
  template <class S>
  TSettingField(TSectionField<W, S, T> AField) : Access(AField), Names(PlaceIs(AField)) {}
  template <class F>
    requires(!std::is_member_pointer_v<F> && std::is_invocable_r_v<T &, F, W &>)
  TSettingField(F Reach) : Access(std::move(Reach)) {}

  template <class P> bool Is(const P &Place) const { return Names && Names(std::any(Place)); }

private:
  template <class P> static std::function<bool(const std::any &)> PlaceIs(P Place) {
    return [Place](const std::any &Other) {
      const P *other = std::any_cast<P>(&Other);
      return other && *other == Place;
    };
  }
};

// What a row keeping the words it read (KeepingReadWord) sends: the words
// Held while Shown gives them as Text (the window still shows them so),
// else Text converted.
template <class H, class S, class C>
H KeptOrConverted(const std::optional<H> &Held, const QString &Text, S &&Shown, C &&Converted) {
  return Held && Shown(*Held) == Text ? *Held : Converted();
}

template <class W> struct TSettingRow {
  using TField = std::variant<TSettingField<W, QString>, TSettingField<W, int>, TSettingField<W, bool>,
                              TSettingField<W, QTime>, TSettingField<W, QDate>>;

  int Word = 0;
  QString Key;
  TField Field = TSettingField<W, int>(nullptr);
  TSettingKind Kind = TSettingKind::Integer;
  QString Caption;
  TSettingRange Range;
  QList<int> Values;  // Choice
  QStringList Items;  // ListIndex
  double Scale = 1;   // Scaled: word = number x Scale
  int Divisor = 1;    // Integer: word = value / Divisor
  bool Truncate = false; // Integer: the division drops the remainder instead of rounding halves to even
  int Decimals = 0;   // Scaled: decimals of the text the decoder makes and the hint shows
  int PadWidth = 0;   // Integer: the decoder's text has at least this many digits, zeros in front
  bool DigitsOnly = false; // Integer: a text of other characters than digits is refused (a password)
  int Words = 1;      // 2: a 32-bit value, high word first; Text: the words the characters fill
  // Flag, ListIndex and Integer: the row holds BitWidth bits from bit Bit
  // of its word, beside other rows in the same word; -1: the whole word.
  int Bit = -1;
  int BitWidth = 1;
  int FirstItem = 0;  // ListIndex: the register holds the index plus FirstItem
  // ListIndex: the register holds 2 to the power of the index (3 as 8), an
  // index below MaskBits.
  bool OneBitMask = false;
  int MaskBits = 16;
  std::function<uint16_t(const W &, const QString &)> Encode; // Custom
  std::function<QString(const W &, uint16_t)> Decode;         // Custom
  // Setpoint: a Custom row converted at the ratios it is given (Decode
  // then shows it at the ratios the mirror holds).
  std::function<uint16_t(const W &, const QString &, const TMeterRatios &)> EncodeAt;
  std::function<QString(const W &, uint16_t, const TMeterRatios &)> DecodeAt;
  // Custom over Words words, or onto a field that is no text (CustomWords):
  // the field's words from the window, and the field set from the row's words.
  std::function<QVector<uint16_t>(const W &)> EncodeWords;
  std::function<void(W &, const QVector<uint16_t> &)> DecodeWords;
  // CustomWords onto a text field: the text of the row's words, by which a
  // row keeping its read words (KeepingReadWord) tells whether the field
  // still shows them.
  std::function<QString(const W &, const QVector<uint16_t> &)> DecodeText;
  // CustomWordsNamed: the encoder handed the caption its refusals name
  // (EncodeWords hands it the row's); a row placed for a record of a
  // section (PlacedRows) hands it the record's caption.
  std::function<QVector<uint16_t>(const W &, const QString &)> EncodeNamedWords;
  // What a page offers where it is narrower than what the writer takes: the
  // range its hint states and its arrows keep to, the values its list holds.
  // A value outside them that the register holds is the meter's to judge.
  std::optional<TSettingRange> Offered;
  QList<int> OfferedValues;
  // What the page offers as one of several ranges (CT1 by the CT secondary,
  // a CT secondary of 1 or 5), as its hint states them.
  std::vector<TSettingRange> OfferedRanges;
  // Custom: the conversion needs none of the other settings, so an imported
  // text is checked by converting it (CheckedAlone).
  bool StandsAlone = false;
  // Custom: the check of an imported text, where the row names one (CheckedBy).
  TParameterCheck FileCheck;
  // The row has a parameter key (HeldBits has none).
  bool InParameterFile = true;
  // Integer (TypedWithin): what a text may hold where the register holds
  // more (a password of four digits in a word), and the word read, kept,
  // which goes back as read while the field still shows it.
  std::optional<TSettingRange> Typed;
  std::function<std::optional<uint16_t> &(W &)> HeldWord;

  static TSettingRow Integer(int Word, QString Key, TSettingField<W, QString> Field, QString Caption, TSettingRange Range) {
    return Row(Word, std::move(Key), std::move(Field), TSettingKind::Integer, std::move(Caption)).WithRange(Range);
  }
  static TSettingRow Choice(int Word, QString Key, TSettingField<W, QString> Field, QString Caption, QList<int> Values) {
    TSettingRow row = Row(Word, std::move(Key), std::move(Field), TSettingKind::Choice, std::move(Caption));
    row.Values = std::move(Values);
    return row;
  }
  static TSettingRow List(int Word, QString Key, TSettingField<W, int> Field, QString Caption, QStringList Items) {
    TSettingRow row = Row(Word, std::move(Key), std::move(Field), TSettingKind::ListIndex, std::move(Caption));
    row.Items = std::move(Items);
    return row;
  }
  // An integer code the mirror holds as a number (a register code without a
  // list of texts of its own), within Range.
  static TSettingRow Code(int Word, QString Key, TSettingField<W, int> Field, QString Caption, TSettingRange Range) {
    return Row(Word, std::move(Key), std::move(Field), TSettingKind::Integer, std::move(Caption)).WithRange(Range);
  }
  static TSettingRow Scaled(int Word, QString Key, TSettingField<W, QString> Field, QString Caption, double Scale,
                            TSettingRange Range, int Decimals) {
    TSettingRow row = Row(Word, std::move(Key), std::move(Field), TSettingKind::Scaled, std::move(Caption)).WithRange(Range);
    row.Scale = Scale;
    row.Decimals = Decimals;
    return row;
  }
  static TSettingRow Text(int Word, QString Key, TSettingField<W, QString> Field, QString Caption, int Words) {
    TSettingRow row = Row(Word, std::move(Key), std::move(Field), TSettingKind::Text, std::move(Caption));
    row.Words = Words;
    return row;
  }
  static TSettingRow Flag(int Word, QString Key, TSettingField<W, bool> Field, QString Caption) {
    return Row(Word, std::move(Key), std::move(Field), TSettingKind::Flag, std::move(Caption));
  }
  // A flag that is a whole word, held as the word: a page's box shows it
  // ticked for any word but 0, and a box left as it was sends the word back
  // as read (a word other than 0 and 1 is the meter's to judge).
  static TSettingRow Flag(int Word, QString Key, TSettingField<W, int> Field, QString Caption) {
    return Row(Word, std::move(Key), std::move(Field), TSettingKind::Flag, std::move(Caption));
  }
  // The bits of word Word that no row shows (inputs a page has no box
  // for): the word as read is held at Field and goes back with the bits the
  // other rows of the word own replaced by theirs, so it comes before them
  // in the table. No parameter key: the file holds what the pages show.
  static TSettingRow HeldBits(int Word, TSettingField<W, int> Field) {
    TSettingRow row = CustomWords<int>(
        Word, QString(), std::move(Field), QString(), 1,
        [](const W &, const int &Held) { return QVector<uint16_t>{uint16_t(Held)}; },
        [](const W &, const QVector<uint16_t> &Words) { return int(Words[0]); });
    row.InParameterFile = false;
    return row;
  }
  // A time or date over three words, held as their text: three words that
  // are no time of day or no date ("24:00:00", "0000-00-00") show as their
  // numbers and go back as they came (SettingClockText).
  static TSettingRow Time(int Word, QString Key, TSettingField<W, QString> Field, QString Caption) {
    TSettingRow row = Row(Word, std::move(Key), std::move(Field), TSettingKind::Time, std::move(Caption));
    row.Words = 3;
    return row;
  }
  static TSettingRow Date(int Word, QString Key, TSettingField<W, QString> Field, QString Caption) {
    TSettingRow row = Row(Word, std::move(Key), std::move(Field), TSettingKind::Date, std::move(Caption));
    row.Words = 3;
    return row;
  }
  static TSettingRow Custom(int Word, QString Key, TSettingField<W, QString> Field, QString Caption,
                            std::function<uint16_t(const W &, const QString &)> Encode,
                            std::function<QString(const W &, uint16_t)> Decode) {
    TSettingRow row = Row(Word, std::move(Key), std::move(Field), TSettingKind::Custom, std::move(Caption));
    row.Encode = std::move(Encode);
    row.Decode = std::move(Decode);
    return row;
  }
  // A setting the meter holds at its transformer ratios (an alarm
  // setpoint, whose register counts a secondary quantity): converted both
  // ways at the ratios it is given, which a write makes those the meter
  // will hold when it applies it (TFamilyDriver::WriteRatios,
  // SettingsToWords); a block read shows it at the ratios the mirror holds.
  // A converter that takes no ratios does not compile, so no setpoint is
  // converted by other ratios than a write's.
  static TSettingRow Setpoint(int Word, QString Key, TSettingField<W, QString> Field, QString Caption,
                              std::function<uint16_t(const W &, const QString &, const TMeterRatios &)> Encode,
                              std::function<QString(const W &, uint16_t, const TMeterRatios &)> Decode)
    requires HoldsRatios<W>
  {
    TSettingRow row = Row(Word, std::move(Key), std::move(Field), TSettingKind::Custom, std::move(Caption));
    row.EncodeAt = std::move(Encode);
    row.DecodeAt = std::move(Decode);
    row.Decode = [DecodeAt = row.DecodeAt](const W &Window, uint16_t Raw) { return DecodeAt(Window, Raw, Window.Ratios()); };
    return row;
  }
  // A Custom row's word from Text: a setpoint's at Ratios, another's by its Encode.
  uint16_t EncodeText(const W &Window, const QString &Text, const TMeterRatios &Ratios) const {
    return EncodeAt ? EncodeAt(Window, Text, Ratios) : Encode(Window, Text);
  }

  // A setting the family converts from and to Words words (a packed text
  // of three fields), or onto an integer field whose register holds a value
  // no other kind says (-1 sent as 0xFFFF). Encode raises as a writer does.
  template <class T>
  static TSettingRow CustomWords(int Word, QString Key, TSettingField<W, T> Field, QString Caption, int Words,
                                 std::function<QVector<uint16_t>(const W &, const T &)> Encode,
                                 std::function<T(const W &, const QVector<uint16_t> &)> Decode) {
    const auto access = Field.Access;
    TSettingRow row = Row(Word, std::move(Key), std::move(Field), TSettingKind::Custom, std::move(Caption));
    row.Words = Words;
    // The accessor hands out a reference for reading and writing alike; the encoder only reads.
    row.EncodeWords = [access, Encode](const W &Window) { return Encode(Window, access(const_cast<W &>(Window))); };
    row.DecodeWords = [access, Decode](W &Window, const QVector<uint16_t> &Words) {
      access(Window) = Decode(Window, Words);
    };
    if constexpr (std::is_same_v<T, QString>) row.DecodeText = Decode;
    return row;
  }

  // As CustomWords, for an encoder whose refusal names the setting (a date
  // outside the years its register holds): it takes the row's caption.
  template <class T>
  static TSettingRow CustomWordsNamed(int Word, QString Key, TSettingField<W, T> Field, QString Caption, int Words,
                                      std::function<QVector<uint16_t>(const W &, const T &, const QString &)> Encode,
                                      std::function<T(const W &, const QVector<uint16_t> &)> Decode) {
    const auto access = Field.Access;
    TSettingRow row = CustomWords<T>(Word, std::move(Key), std::move(Field), std::move(Caption), Words, {}, std::move(Decode));
    // The accessor hands out a reference for reading and writing alike; the encoder only reads.
    row.EncodeNamedWords = [access, Encode](const W &Window, const QString &Named) {
      return Encode(Window, access(const_cast<W &>(Window)), Named);
    };
    row.EncodeWords = [Named = row.EncodeNamedWords, Caption = row.Caption](const W &Window) {
      return Named(Window, Caption);
    };
    return row;
  }

  // A Custom row of one word whose text rounds the word (a setpoint shown
  // at its item's resolution: 12346 shown "246.9" parses as 12345): the
  // decoder keeps the word it read at Held, and the writer sends that word
  // back while the window, with its settings of the moment (a setpoint at
  // the ratios it is converted with), still shows it as the field's text;
  // another text, item or ratio is converted.
  TSettingRow KeepingReadWord(std::function<std::optional<uint16_t> &(W &)> Held) && {
    const auto access = std::get<TSettingField<W, QString>>(Field).Access;
    // The accessor hands out a reference for reading and writing alike; the encoder only reads.
    if (EncodeAt)
      EncodeAt = [Held, Encode = EncodeAt, Decode = DecodeAt](const W &Window, const QString &Text,
                                                              const TMeterRatios &Ratios) {
        return KeptOrConverted(Held(const_cast<W &>(Window)), Text,
                               [&](uint16_t Word) { return Decode(Window, Word, Ratios); },
                               [&] { return Encode(Window, Text, Ratios); });
      };
    else
      Encode = [Held, Encode = Encode, Decode = Decode](const W &Window, const QString &Text) {
        return KeptOrConverted(Held(const_cast<W &>(Window)), Text, [&](uint16_t Word) { return Decode(Window, Word); },
                               [&] { return Encode(Window, Text); });
      };
    DecodeWords = [access, Held, Decode = Decode](W &Window, const QVector<uint16_t> &Words) {
      Held(Window) = Words[0];
      access(Window) = Decode(Window, Words[0]);
    };
    return std::move(*this);
  }
  // The same for a CustomWords row onto a text (a single, two words, shown
  // at its quantity's resolution: 100.25 shown "100.2"): the words read are
  // kept at Held and go back while the field still shows them.
  TSettingRow KeepingReadWord(std::function<std::optional<QVector<uint16_t>> &(W &)> Held) && {
    const auto access = std::get<TSettingField<W, QString>>(Field).Access;
    EncodeWords = [access, Held, Encode = EncodeWords, Decode = DecodeText](const W &Window) {
      // The accessors hand out references for reading and writing alike; the encoder only reads.
      W &fields = const_cast<W &>(Window);
      return KeptOrConverted(Held(fields), access(fields),
                             [&](const QVector<uint16_t> &Words) { return Decode(Window, Words); },
                             [&] { return Encode(Window); });
    };
    DecodeWords = [access, Held, Decode = DecodeText](W &Window, const QVector<uint16_t> &Words) {
      Held(Window) = Words;
      access(Window) = Decode(Window, Words);
    };
    return std::move(*this);
  }

  // A CustomWords row onto a time (date) text whose words its family packs
  // its own way (a VQ data log's hour beside its day): its text is a Time
  // (Date) row's, and so are its key's default, the forms a file may give
  // it and its check, and it tells nothing of whether its section was read.
  TSettingRow AsClock(TSettingKind Clock) && {
    Kind = Clock;
    return std::move(*this);
  }

  TSettingRow Offering(TSettingRange ARange) && {
    Offered = ARange;
    return std::move(*this);
  }
  // A custom row whose conversion reads no other setting: a parameter file's
  // text is checked by converting it as the writer will.
  TSettingRow CheckedAlone() && {
    StandsAlone = true;
    return std::move(*this);
  }
  // A custom row whose parameter-file text is checked by Check (a number
  // in a range, where the page's text carries a unit).
  TSettingRow CheckedBy(TParameterCheck Check) && {
    FileCheck = std::move(Check);
    return std::move(*this);
  }
  TSettingRow OfferingOneOf(std::vector<TSettingRange> Ranges) && {
    OfferedRanges = std::move(Ranges);
    return std::move(*this);
  }
  TSettingRow OfferingValues(QList<int> AValues) && {
    OfferedValues = std::move(AValues);
    return std::move(*this);
  }

  // The word counts Units of the value (a pulse width in 20 ms steps).
  TSettingRow Per(int Units, bool DropRemainder = false) && {
    Divisor = Units;
    Truncate = DropRemainder;
    return std::move(*this);
  }
  // The row's value is Width bits of its word from bit First (bit 0 the
  // lowest); other rows may hold the word's other bits. Flag, List and
  // Integer rows (a count in one byte of a word).
  TSettingRow Bits(int First, int Width = 1) && {
    Bit = First;
    BitWidth = Width;
    return std::move(*this);
  }
  // The register counts a list's items from First (1: the first item is 1).
  TSettingRow ItemsFrom(int First) && {
    FirstItem = First;
    return std::move(*this);
  }
  // A List row whose word has the one bit of the index set, one of the
  // lowest Bits bits; a word with no such bit, or several set, is no index
  // and leaves the field as it is.
  TSettingRow AsOneBitMask(int Bits = 16) && {
    OneBitMask = true;
    MaskBits = Bits;
    return std::move(*this);
  }
  TSettingRow DWord() && {
    Words = 2;
    return std::move(*this);
  }
  TSettingRow ZeroPadded(int Width) && {
    PadWidth = Width;
    return std::move(*this);
  }
  // An Integer row of one word whose text a user may give only within
  // ARange, narrower than what the register holds (a password the Change
  // Password dialog would take, which a password box can be given again);
  // the page offers ARange. The word read, kept at Held, goes back as read
  // while the field still shows it (a password of 65535 an erased meter
  // holds); any other text outside ARange is refused naming the caption.
  TSettingRow TypedWithin(TSettingRange ARange, TSettingField<W, std::optional<uint16_t>> Held) && {
    Typed = ARange;
    Offered = ARange;
    HeldWord = std::move(Held.Access);
    return std::move(*this);
  }
  // An Integer row whose text is digits alone: a sign, a blank inside or a
  // trailing letter that the number conversion would drop ("12a" as 12) is
  // refused (a password the user could not type again).
  TSettingRow Digits() && {
    DigitsOnly = true;
    return std::move(*this);
  }

private:
  template <class T>
  static TSettingRow Row(int AWord, QString AKey, TSettingField<W, T> AField, TSettingKind AKind, QString ACaption) {
    TSettingRow row;
    row.Word = AWord;
    row.Key = std::move(AKey);
    row.Field = std::move(AField);
    row.Kind = AKind;
    row.Caption = std::move(ACaption);
    return row;
  }
  TSettingRow WithRange(TSettingRange ARange) && {
    Range = ARange;
    return std::move(*this);
  }
};

template <class W> struct TSettingsTable {
  // The words of the section's block.
  int Count = 0;
  std::vector<TSettingRow<W>> Rows;
};

// ---- Row conversions, apart from the window type ------------------------
// A row's conversion as the writer and the decoder do it, on texts and
// words; the templates below only fetch and store the mirror's fields.
struct TSettingSpec {
  TSettingKind Kind = TSettingKind::Integer;
  QString Caption;
  TSettingRange Range;
  const QList<int> *Values = nullptr;
  const QStringList *Items = nullptr;
  double Scale = 1;
  int Divisor = 1;
  bool Truncate = false;
  int Decimals = 0;
  int PadWidth = 0;
  bool DigitsOnly = false;
  int Words = 1;
  int Bit = -1;
  int BitWidth = 1;
  int FirstItem = 0;
  bool OneBitMask = false;
  int MaskBits = 16;
};

// The register words of a setting from its mirror text (Integer, Choice,
// Scaled, Text, Time, Date), item index (ListIndex) or Boolean (Flag).
// Raises the parsers' EConvertError or ERangeError naming the caption. A
// time or date text is any three numbers of a word each in its form
// ("24:00:00" too): the meter judges what its registers hold.
QVector<uint16_t> SettingWords(const TSettingSpec &Spec, const QString &Text);
QVector<uint16_t> SettingWords(const TSettingSpec &Spec, int Index);
// The text of a Time or Date row's three words at First of Values, each
// number with zeros in front, "HH:mm:ss" or "yyyy-MM-dd": the time or date
// they are, or the numbers they hold where they are none ("24:00:00",
// "65535-65535-65535").
QString SettingClockText(TSettingKind Kind, const QVector<uint16_t> &Values, int First);
// A Time or Date key's text as the row holds it: three numbers of a word
// each in the row's form, or a time (date) in a form the parameter file
// reads (ParameterTime, ParameterDate); a date of the zero day older files
// hold for no date (1899-12-30) reads 2000-01-01. None for any other text.
std::optional<QString> SettingClockFileText(TSettingKind Kind, const QString &Text);
// The integer field of a row from its word (an index without its offset,
// a mask's bit number, a bit field's bits); none when the word is no value
// of the row (a mask with other than one bit set).
std::optional<int> SettingIndex(const TSettingSpec &Spec, uint16_t Word);
// The mirror text of a setting from its words at First of Values.
QString SettingText(const TSettingSpec &Spec, const QVector<uint16_t> &Values, int First);
// A bit-field row (Spec.Bit >= 0): Word with the row's bits replaced by
// Value (an item index, or a Boolean as 0 or 1). An index outside the list,
// or one wider than the row's bits, raises ERangeError naming the caption.
uint16_t SettingBits(const TSettingSpec &Spec, uint16_t Word, int Value);
// The value a bit-field row holds in Word.
int SettingBitsValue(const TSettingSpec &Spec, uint16_t Word);
// "Range: 50.0~1000000.0", "Range: 5" (one value), "Range: 1 or 5", and
// with Ranges in place of the setting's own range "Range: 1~10000 or 5~50000";
// empty for lists, Booleans, texts and custom settings.
QString SettingHintText(const TSettingSpec &Spec, const std::vector<TSettingRange> &Ranges = {});
// The check of an imported value of the setting: what its writer takes,
// an item of its list, a number for a custom setting. An empty text passes for a setting the mirror holds as
// text: a page never read, or the password a network connection does not
// show, is exported empty.
TParameterCheck SettingParameterCheck(const TSettingSpec &Spec);
// The check of a key that holds a number as a page shows it (a setpoint
// that its writer converts by another setting): empty, or a number.
TParameterCheck NumberParameterCheck();
// The message of the EConvertError or ERangeError Convert raises; empty when it raises none.
QString ConversionRefusal(const std::function<void()> &Convert);

template <class W> TSettingSpec SettingSpec(const TSettingRow<W> &Row) {
  return {Row.Kind,     Row.Caption,  Row.Range,    &Row.Values, &Row.Items, Row.Scale,
          Row.Divisor,  Row.Truncate, Row.Decimals, Row.PadWidth, Row.DigitsOnly, Row.Words, Row.Bit,
          Row.BitWidth, Row.FirstItem, Row.OneBitMask, Row.MaskBits};
}

// The section's block words from the mirror: every row converted and
// checked, in row order, before the first word is handed back; words no
// row names are 0. Ratios are those the setpoints convert at (a write's,
// TFamilyDriver::WriteRatios). Override gives a row's text from elsewhere
// (a password the page does not show): the field's place (a member
// pointer, a section field) and the text to take instead.
template <class W> using TSettingOverride = std::pair<std::function<const QString &(const W &)>, QString>;
//
// With Refusals (a checking run, SettingRefusals.h) each row's refusal is
// noted as its key's and the next row is converted; words are answered only
// when no row was refused. Without, a refusal raises.
template <class W>
std::optional<QVector<uint16_t>> ConvertSettingsWords(const TSettingsTable<W> &Table, const W &Window,
                                                      const TMeterRatios &Ratios,
                                                      const std::vector<TSettingOverride<W>> &Overrides,
                                                      TSettingRefusals *Refusals) {
  // The accessors hand out references for reading and writing alike; the
  // values are only read here.
  W &fields = const_cast<W &>(Window);
  QVector<uint16_t> words(Table.Count, 0);
  bool refused = false;
  for (const TSettingRow<W> &row : Table.Rows) refused = !KeyedConversion(Refusals, row.Key, [&] {
    if (row.EncodeWords) {
      const QVector<uint16_t> rowWords = NamedConversion(row.Caption, [&] { return row.EncodeWords(Window); });
      for (qsizetype i = 0; i < rowWords.size() && i < row.Words; ++i) words[row.Word + i] = rowWords[i];
      return;
    }
    if (row.Bit >= 0) {
      // A bit field: its bits of the word, beside the other rows' bits; a
      // number text (an Integer row of one byte) within the row's range.
      const int value = std::visit(
          [&](const auto &Field) {
            using T = std::remove_cvref_t<decltype(Field.Access(fields))>;
            if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>) return int(Field.Access(fields));
            else if constexpr (std::is_same_v<T, QString>)
              return SettingInteger(row.Caption, Field.Access(fields), int(row.Range.Min), int(row.Range.Max));
            else return 0;
          },
          row.Field);
      words[row.Word] = SettingBits(SettingSpec(row), words[row.Word], value);
      return;
    }
    const QVector<uint16_t> rowWords = std::visit(
        [&](const auto &Field) -> QVector<uint16_t> {
          using T = std::remove_cvref_t<decltype(Field.Access(fields))>;
          const T &value = Field.Access(fields);
          if constexpr (std::is_same_v<T, QString>) {
            if (row.Kind == TSettingKind::Custom)
              return {NamedConversion(row.Caption, [&] { return row.EncodeText(Window, value, Ratios); })};
            const QString *text = &value;
            for (const auto &[place, replacement] : Overrides)
              if (&place(Window) == &value) text = &replacement;
            if (!row.HeldWord) return SettingWords(SettingSpec(row), *text);
            TSettingSpec typed = SettingSpec(row);
            typed.Range = *row.Typed;
            return {KeptOrConverted(
                row.HeldWord(fields), *text,
                [&](uint16_t Word) { return SettingText(SettingSpec(row), QVector<uint16_t>{Word}, 0); },
                [&] { return SettingWords(typed, *text).at(0); })};
          } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>) {
            return SettingWords(SettingSpec(row), int(value));
          } else {
            // A QTime or QDate field is a custom row's, converted by its EncodeWords above.
            Q_UNREACHABLE();
            return {};
          }
        },
        row.Field);
    for (qsizetype i = 0; i < rowWords.size(); ++i) words[row.Word + i] = rowWords[i];
  }) || refused;
  if (refused) return std::nullopt;
  return words;
}
template <class W>
QVector<uint16_t> SettingsToWords(const TSettingsTable<W> &Table, const W &Window, const TMeterRatios &Ratios,
                                  const std::vector<TSettingOverride<W>> &Overrides = {}) {
  return *ConvertSettingsWords(Table, Window, Ratios, Overrides, nullptr);
}
// The same for a mirror that keeps no ratios (HoldsRatios), which holds no
// setpoints: one that does cannot be converted without the write's ratios.
template <class W>
  requires(!HoldsRatios<W>)
QVector<uint16_t> SettingsToWords(const TSettingsTable<W> &Table, const W &Window,
                                  const std::vector<TSettingOverride<W>> &Overrides = {}) {
  return SettingsToWords(Table, Window, TMeterRatios{}, Overrides);
}

// The section's rows at Words alone, each at its place in the block (the
// other words 0 in SettingsToWords): what a write gives the meter there,
// apart from the section's other settings (the ratios of a General block
// whose password a network connection does not show).
template <class W> TSettingsTable<W> RowsAt(const TSettingsTable<W> &Table, std::initializer_list<int> Words) {
  TSettingsTable<W> rows{Table.Count, {}};
  for (const TSettingRow<W> &row : Table.Rows)
    if (std::find(Words.begin(), Words.end(), row.Word) != Words.end()) rows.Rows.push_back(row);
  return rows;
}

// A setting of a section by the address of its field, which the parameter
// file's key of it names too: whether it is held as a text and, if so,
// whether that text is not empty.
struct TSettingPlace {
  const void *Field;
  bool Text;
  bool Filled;
};

// Whether a loaded parameter file held the values of a section, judged by
// its settings (HeldIn), the texts among them first: a file exported by a
// window that never read the section leaves every one empty (what the
// meter answered is held by its reads, TFamilyDriver::SectionHeld). A time
// or date is never empty (midnight, 2000-01-01 before it is read) and
// tells nothing. Places add up over the settings tables a section writes.
struct TSettingTexts {
  // The settings with a key of the parameter file.
  std::vector<TSettingPlace> Places;
  // A setting no key holds (HeldBits): only the meter's reply gives it.
  bool Unkeyed = false;
  TSettingTexts &operator+=(const TSettingTexts &Other) {
    Places.insert(Places.end(), Other.Places.begin(), Other.Places.end());
    Unkeyed = Unkeyed || Other.Unkeyed;
    return *this;
  }
  // Whether a file just loaded held the section, by the fields whose keys
  // it held (FromFile): some of its settings, and of the texts among them
  // not every one empty. The mirror alone cannot tell: a setting the file
  // lacks keeps what the window had (read on an earlier connection).
  bool HeldIn(const std::function<bool(const void *Field)> &FromFile) const {
    bool any = false, text = false, filled = false;
    for (const TSettingPlace &place : Places) {
      if (!FromFile(place.Field)) continue;
      any = true;
      text = text || place.Text;
      filled = filled || place.Filled;
    }
    return text ? filled : any;
  }
  // Whether the file held every setting of the section that has a key of
  // the model's file (Keyed): a section held in part keeps, for the rest,
  // what the window had, which no file gave.
  bool HeldWholeIn(const std::function<bool(const void *Field)> &FromFile,
                   const std::function<bool(const void *Field)> &Keyed) const {
    return std::all_of(Places.begin(), Places.end(),
                       [&](const TSettingPlace &Place) { return !Keyed(Place.Field) || FromFile(Place.Field); });
  }
};

// Settings a family converts outside its tables' rows (a rule's setpoint by
// its item, a delay by its steps, a data log's list), by their fields:
// Texts those held as texts, Others the rest. A section's HeldBy adds them
// to its tables', so that a file holding them holds the section and an
// export leaves them out with it.
inline TSettingTexts FieldTexts(const std::vector<const QString *> &Texts,
                                const std::vector<const void *> &Others = {}) {
  TSettingTexts texts;
  for (const QString *text : Texts) texts.Places.push_back({text, true, !text->isEmpty()});
  for (const void *field : Others) texts.Places.push_back({field, false, false});
  return texts;
}

template <class W> TSettingTexts SettingTexts(const TSettingsTable<W> &Table, const W &Window) {
  // The accessors hand out references for reading and writing alike; the
  // values are only read here.
  W &fields = const_cast<W &>(Window);
  TSettingTexts texts;
  for (const TSettingRow<W> &row : Table.Rows) {
    // A time or date row's text is made from its words whatever they hold,
    // so it tells nothing of whether the section was read or loaded.
    const auto *text = row.Kind == TSettingKind::Time || row.Kind == TSettingKind::Date
                           ? nullptr
                           : std::get_if<TSettingField<W, QString>>(&row.Field);
    const bool filled = text && !text->Access(fields).isEmpty();
    if (!row.InParameterFile) texts.Unkeyed = true;
    else
      texts.Places.push_back(
          {std::visit([&fields](const auto &Field) -> const void * { return &Field.Access(fields); }, row.Field),
           text != nullptr, filled});
  }
  return texts;
}

// The mirror from a reply of the section's block: every row whose words
// the reply holds, in row order (a custom row may read a field an earlier
// row set), each on its own: a word its row's list, range or form cannot
// show is held as it came (a code past a list, three words that are no
// time as their numbers).
template <class W> void WordsToSettings(const TSettingsTable<W> &Table, const QVector<uint16_t> &Values, W &Window) {
  for (const TSettingRow<W> &row : Table.Rows) {
    if (row.Word + row.Words > Values.size()) continue;
    if (row.DecodeWords) {
      row.DecodeWords(Window, Values.mid(row.Word, row.Words));
      continue;
    }
    if (row.HeldWord) row.HeldWord(Window) = Values[row.Word];
    std::visit(
        [&](const auto &Field) {
          auto &value = Field.Access(Window);
          using T = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<T, QString>)
            value = row.Kind == TSettingKind::Custom ? row.Decode(Window, Values[row.Word])
                                                     : SettingText(SettingSpec(row), Values, row.Word);
          else if constexpr (std::is_same_v<T, bool>)
            value = row.Bit >= 0 ? SettingBitsValue(SettingSpec(row), Values[row.Word]) != 0 : Values[row.Word] != 0;
          else if constexpr (std::is_same_v<T, int>) {
            if (const std::optional<int> index = SettingIndex(SettingSpec(row), Values[row.Word])) value = *index;
          }
          // A QTime or QDate field is a custom row's, set by its DecodeWords above.
        },
        row.Field);
  }
}

// The rows of Count records of an array, record by record: RowsOf(n) gives
// the rows of record n (0 first), with their own words and keys.
template <class W>
std::vector<TSettingRow<W>> RecordRows(int Count, const std::function<std::vector<TSettingRow<W>>(int)> &RowsOf) {
  std::vector<TSettingRow<W>> rows;
  for (int n = 0; n < Count; ++n) {
    std::vector<TSettingRow<W>> record = RowsOf(n);
    rows.insert(rows.end(), std::make_move_iterator(record.begin()), std::make_move_iterator(record.end()));
  }
  return rows;
}

// Pieces of a section in row order, as one list of rows.
template <class W> std::vector<TSettingRow<W>> JoinRows(std::initializer_list<std::vector<TSettingRow<W>>> Pieces) {
  std::vector<TSettingRow<W>> rows;
  for (const std::vector<TSettingRow<W>> &piece : Pieces) rows.insert(rows.end(), piece.begin(), piece.end());
  return rows;
}

// The field of element Index of an array field (an input's type of a
// module's DIType): a row per element of an array the register packs.
template <class W, class T, size_t N> TSettingField<W, T> ElementField(std::array<T, N> W::*Array, size_t Index) {
  return TSettingField<W, T>([Array, Index](W &Window) -> T & { return (Window.*Array).at(Index); });
}

// Tables of consecutive blocks as one (a register written in one request
// with the block after it): each table's rows move on by the words of the
// tables before it.
template <class W>
TSettingsTable<W> ConsecutiveTables(std::initializer_list<std::reference_wrapper<const TSettingsTable<W>>> Tables) {
  TSettingsTable<W> joined;
  for (const TSettingsTable<W> &table : Tables) {
    for (TSettingRow<W> row : table.Rows) {
      row.Word += joined.Count;
      joined.Rows.push_back(std::move(row));
    }
    joined.Count += table.Count;
  }
  return joined;
}

// Table without the rows of Keys (registers a firmware or model does not
// write); its block keeps its words.
template <class W> TSettingsTable<W> TableWithoutKeys(const TSettingsTable<W> &Table, const QStringList &Keys) {
  TSettingsTable<W> kept{Table.Count, {}};
  for (const TSettingRow<W> &row : Table.Rows)
    if (!Keys.contains(row.Key)) kept.Rows.push_back(row);
  return kept;
}

// ---- Records placed in a section ----------------------------------------
// A record a section holds more than once (a module at each position, an
// alarm rule, a data log) is one table of rows over the record's own struct
// R: its words counted from the record's first word, its keys the part
// after the record's prefix, its captions with %1 where the record's name
// goes ("M%1 RO Type"). Placed in the section, a row reaches its field
// through the record, moves to the record's words, takes the record's key
// prefix and caption name; nothing else of it changes.

// Where one record goes: its rows Word words on, KeyPrefix before each key
// ("M11_"), Name for the %1 of each caption ("11").
struct TRecordPlace {
  int Word = 0;
  QString KeyPrefix;
  QString Name;
};

// Where record n (0 first) of an array goes: Words x n words on or, when
// Bits is given, a row holding bits Bits x n bits on in its own word (a
// flag of each record in a word the records share); KeyPrefix and Name with
// %1 the record's number, n + First ("AlarmRule%1" gives "AlarmRule1").
struct TRecordStride {
  int Words = 0;
  int Bits = 0;
  QString KeyPrefix;
  QString Name = QStringLiteral("%1");
  int First = 1;
};

// Pattern with its %1 (if any) replaced by Name.
inline QString PlacedRecordText(const QString &Pattern, const QString &Name) {
  return Pattern.contains(QLatin1String("%1")) ? Pattern.arg(Name) : Pattern;
}

// Row of record R reached by Reach in the mirror W, Words words on (or, for
// a row holding bits with SharedWords, Bits bits on in its word). Every
// member of the row is carried over: a member added to TSettingRow is
// carried over here too.
template <class W, class R>
TSettingRow<W> PlacedSettingRow(const TSettingRow<R> &Row, const std::function<R &(W &)> &Reach, int Words, int Bits,
                                bool SharedWords, const QString &KeyPrefix, const QString &Name) {
  // The accessors hand out references for reading and writing alike; encoders only read.
  const auto record = [Reach](const W &Window) -> R & { return Reach(const_cast<W &>(Window)); };
  TSettingRow<W> row;
  row.Word = Row.Word;
  row.Bit = Row.Bit;
  if (Row.Bit >= 0 && SharedWords) row.Bit += Bits;
  else row.Word += Words;
  row.Key = KeyPrefix + Row.Key;
  row.Caption = PlacedRecordText(Row.Caption, Name);
  std::visit(
      [&](const auto &Field) {
        using T = std::remove_cvref_t<decltype(Field.Access(std::declval<R &>()))>;
        row.Field = TSettingField<W, T>([Reach, Access = Field.Access](W &Window) -> T & { return Access(Reach(Window)); });
      },
      Row.Field);
  row.Kind = Row.Kind;
  row.Range = Row.Range;
  row.Values = Row.Values;
  row.Items = Row.Items;
  row.Scale = Row.Scale;
  row.Divisor = Row.Divisor;
  row.Truncate = Row.Truncate;
  row.Decimals = Row.Decimals;
  row.PadWidth = Row.PadWidth;
  row.DigitsOnly = Row.DigitsOnly;
  row.Words = Row.Words;
  row.BitWidth = Row.BitWidth;
  row.FirstItem = Row.FirstItem;
  row.OneBitMask = Row.OneBitMask;
  row.MaskBits = Row.MaskBits;
  if (Row.Encode)
    row.Encode = [record, Encode = Row.Encode](const W &Window, const QString &Text) {
      return Encode(record(Window), Text);
    };
  if (Row.Decode)
    row.Decode = [record, Decode = Row.Decode](const W &Window, uint16_t Raw) { return Decode(record(Window), Raw); };
  if (Row.EncodeAt)
    row.EncodeAt = [record, Encode = Row.EncodeAt](const W &Window, const QString &Text, const TMeterRatios &Ratios) {
      return Encode(record(Window), Text, Ratios);
    };
  if (Row.DecodeAt)
    row.DecodeAt = [record, Decode = Row.DecodeAt](const W &Window, uint16_t Raw, const TMeterRatios &Ratios) {
      return Decode(record(Window), Raw, Ratios);
    };
  if (Row.EncodeNamedWords) {
    row.EncodeNamedWords = [record, Named = Row.EncodeNamedWords](const W &Window, const QString &Caption) {
      return Named(record(Window), Caption);
    };
    row.EncodeWords = [Named = row.EncodeNamedWords, Caption = row.Caption](const W &Window) {
      return Named(Window, Caption);
    };
  } else if (Row.EncodeWords) {
    row.EncodeWords = [record, Encode = Row.EncodeWords](const W &Window) { return Encode(record(Window)); };
  }
  if (Row.DecodeWords)
    row.DecodeWords = [Reach, Decode = Row.DecodeWords](W &Window, const QVector<uint16_t> &Words) {
      Decode(Reach(Window), Words);
    };
  if (Row.DecodeText)
    row.DecodeText = [record, Decode = Row.DecodeText](const W &Window, const QVector<uint16_t> &Words) {
      return Decode(record(Window), Words);
    };
  row.Offered = Row.Offered;
  row.OfferedValues = Row.OfferedValues;
  row.OfferedRanges = Row.OfferedRanges;
  row.StandsAlone = Row.StandsAlone;
  row.FileCheck = Row.FileCheck;
  row.InParameterFile = Row.InParameterFile;
  row.Typed = Row.Typed;
  if (Row.HeldWord)
    row.HeldWord = [Reach, Held = Row.HeldWord](W &Window) -> std::optional<uint16_t> & { return Held(Reach(Window)); };
  return row;
}

// The rows of the record at Member of the mirror, placed at Place.
template <class W, class R>
std::vector<TSettingRow<W>> PlacedRows(const std::vector<TSettingRow<R>> &Record, R W::*Member,
                                       const TRecordPlace &Place) {
  const std::function<R &(W &)> reach = [Member](W &Window) -> R & { return Window.*Member; };
  std::vector<TSettingRow<W>> rows;
  rows.reserve(Record.size());
  for (const TSettingRow<R> &row : Record)
    rows.push_back(PlacedSettingRow(row, reach, Place.Word, 0, false, Place.KeyPrefix, Place.Name));
  return rows;
}

// The rows of every record of the array at Array of the mirror, record by
// record, each placed as Stride says.
template <class W, class R, size_t N>
std::vector<TSettingRow<W>> ArrayRows(const std::vector<TSettingRow<R>> &Record, std::array<R, N> W::*Array,
                                      const TRecordStride &Stride) {
  std::vector<TSettingRow<W>> rows;
  rows.reserve(N * Record.size());
  for (size_t n = 0; n < N; ++n) {
    const std::function<R &(W &)> reach = [Array, n](W &Window) -> R & { return (Window.*Array)[n]; };
    const int number = int(n) + Stride.First;
    for (const TSettingRow<R> &row : Record)
      rows.push_back(PlacedSettingRow(row, reach, Stride.Words * int(n), Stride.Bits * int(n), Stride.Bits != 0,
                                      PlacedRecordText(Stride.KeyPrefix, QString::number(number)),
                                      PlacedRecordText(Stride.Name, QString::number(number))));
  }
  return rows;
}

// A table per record of an array that is itself the mirror (the data logs,
// each read and written at its own registers): record n's rows keep their
// words and are named as Stride says for n.
template <class R, size_t N>
std::array<TSettingsTable<std::array<R, N>>, N> RecordTables(const TSettingsTable<R> &Record,
                                                              const TRecordStride &Stride) {
  using A = std::array<R, N>;
  std::array<TSettingsTable<A>, N> tables;
  for (size_t n = 0; n < N; ++n) {
    const std::function<R &(A &)> reach = [n](A &Records) -> R & { return Records[n]; };
    const int number = int(n) + Stride.First;
    tables[n].Count = Record.Count;
    for (const TSettingRow<R> &row : Record.Rows)
      tables[n].Rows.push_back(PlacedSettingRow(row, reach, 0, 0, false,
                                                PlacedRecordText(Stride.KeyPrefix, QString::number(number)),
                                                PlacedRecordText(Stride.Name, QString::number(number))));
  }
  return tables;
}

// ---- Records inside records, elements of arrays, blocks in word order ----
// A table per record of the array at Array of the mirror, each read and
// written at its own registers (the -X time-of-use seasons): the tables
// RecordTables makes over the array, reached in the mirror.
template <class W, class R, size_t N>
std::array<TSettingsTable<W>, N> RecordTables(const TSettingsTable<R> &Record, std::array<R, N> W::*Array,
                                              const TRecordStride &Stride) {
  using A = std::array<R, N>;
  const std::function<A &(W &)> reach = [Array](W &Window) -> A & { return Window.*Array; };
  std::array<TSettingsTable<W>, N> tables;
  for (size_t n = 0; const TSettingsTable<A> &records : RecordTables<R, N>(Record, Stride)) {
    tables[n].Count = records.Count;
    // Placed with no prefix and no name: the rows keep their keys and captions.
    for (const TSettingRow<A> &row : records.Rows)
      tables[n].Rows.push_back(PlacedSettingRow(row, reach, 0, 0, false, QString(), QStringLiteral("%1")));
    ++n;
  }
  return tables;
}

// As ArrayRows, for the array of a record that is placed in its turn (a
// season's sectors, each season then placed by RecordTables): a caption's
// %1 becomes the record's name after a %1 that the outer record's name then
// fills, as the key prefixes follow each other ("%1 Tariff" of sector 2
// with Name "Sector%1" becomes "%1Sector2 Tariff", "TOUSeason1Sector2
// Tariff" in season 1).
template <class W, class R, size_t N>
std::vector<TSettingRow<W>> NestedArrayRows(const std::vector<TSettingRow<R>> &Record, std::array<R, N> W::*Array,
                                            const TRecordStride &Stride) {
  std::vector<TSettingRow<W>> rows;
  rows.reserve(N * Record.size());
  for (size_t n = 0; n < N; ++n) {
    const std::function<R &(W &)> reach = [Array, n](W &Window) -> R & { return (Window.*Array)[n]; };
    const QString number = QString::number(int(n) + Stride.First);
    for (const TSettingRow<R> &row : Record)
      rows.push_back(PlacedSettingRow(row, reach, Stride.Words * int(n), Stride.Bits * int(n), Stride.Bits != 0,
                                      PlacedRecordText(Stride.KeyPrefix, number),
                                      QStringLiteral("%1") + PlacedRecordText(Stride.Name, number)));
  }
  return rows;
}

// Count rows that share one word, Width bits each: RowOf(n) gives element
// n's row, which holds bits n x Width to n x Width + Width - 1 (the type
// bits of a module's digital inputs).
template <class W>
std::vector<TSettingRow<W>> BitRows(int Count, int Width, const std::function<TSettingRow<W>(int)> &RowOf) {
  std::vector<TSettingRow<W>> rows;
  rows.reserve(std::size_t(Count));
  for (int n = 0; n < Count; ++n) rows.push_back(RowOf(n).Bits(n * Width, Width));
  return rows;
}
// As BitRows, where the word has bits no row shows: they are held at Held
// (HeldBits) and go back as read.
template <class W>
std::vector<TSettingRow<W>> BitRows(TSettingField<W, int> Held, int Count, int Width,
                                    const std::function<TSettingRow<W>(int)> &RowOf) {
  std::vector<TSettingRow<W>> rows{TSettingRow<W>::HeldBits(RowOf(0).Word, std::move(Held))};
  for (TSettingRow<W> &row : BitRows(Count, Width, RowOf)) rows.push_back(std::move(row));
  return rows;
}

// A row per element of the array at Array of the mirror (the waveform
// trigger of each of four inputs, two bits each of one word): Row is the
// first element's, with any field; element n's row reaches element n and
// is placed as Stride places record n (its words or bits on, its key after
// KeyPrefix, the %1 of its caption the element's name). For rows the
// shared conversions make; a custom conversion reaches its own field.
template <class W, class T, size_t N>
std::vector<TSettingRow<W>> ElementRows(const TSettingRow<W> &Row, std::array<T, N> W::*Array,
                                        const TRecordStride &Stride) {
  Q_ASSERT(Row.Kind != TSettingKind::Custom);
  std::vector<TSettingRow<W>> rows;
  rows.reserve(N);
  for (size_t n = 0; n < N; ++n) {
    const QString number = QString::number(int(n) + Stride.First);
    TSettingRow<W> row = Row;
    row.Field = ElementField(Array, n);
    row.Key = PlacedRecordText(Stride.KeyPrefix, number) + Row.Key;
    row.Caption = PlacedRecordText(Row.Caption, PlacedRecordText(Stride.Name, number));
    if (Row.Bit >= 0 && Stride.Bits != 0) row.Bit += Stride.Bits * int(n);
    else row.Word += Stride.Words * int(n);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Rows in the order of their words, and of their bits within a word, where
// a block lists its settings in word order but its rows come in pieces (a
// record's rows from ArrayRows and a row the family makes for each record,
// such as a setpoint that converts with the mirror's ratios).
template <class W> std::vector<TSettingRow<W>> InWordOrder(std::vector<TSettingRow<W>> Rows) {
  std::stable_sort(Rows.begin(), Rows.end(), [](const TSettingRow<W> &A, const TSettingRow<W> &B) {
    return std::pair(A.Word, A.Bit) < std::pair(B.Word, B.Bit);
  });
  return Rows;
}

// The check a page makes of its editors' texts before it asks anything
// (TPageTable::SettingChecks): the row whose value lives at Where converts
// Text as the writer will, and a text that is no number raises the
// conversion error naming the row's caption. Ranges are left to the writer,
// which judges them with every value of the page in place (a setpoint's
// range follows its item, CT1's the CT secondary).
// Mirror, when given, is the settings record W the window holds (the -X
// family's); else W is the window.
template <class W>
auto SettingTextCheck(const TSettingsTable<W> &Table, const W &(*Mirror)(const TUIFrameOwner &Window) = nullptr) {
  return [&Table, Mirror](const TUIFrameOwner &Window, const void *Where, const QString &Text) {
    // The accessors hand out references for reading and writing alike;
    // nothing is written here.
    W &fields = const_cast<W &>(Mirror ? Mirror(Window) : dynamic_cast<const W &>(Window));
    for (const TSettingRow<W> &row : Table.Rows) {
      const auto *field = std::get_if<TSettingField<W, QString>>(&row.Field);
      if (!field || static_cast<const void *>(&field->Access(fields)) != Where) continue;
      // A setting converted over several words is judged by its writer.
      if (row.EncodeWords) return;
      try {
        // A setpoint at the ratios the meter holds: whether the text is a number does not depend on them.
        if (row.Kind == TSettingKind::Custom)
          NamedConversion(row.Caption, [&] { return row.EncodeText(fields, Text, HeldRatios(fields)); });
        else SettingWords(SettingSpec(row), Text);
      } catch (const ERangeError &) {
      }
      return;
    }
  };
}

// The check of a custom row's key that stands alone (CheckedAlone) over a
// plain settings struct: the text converted as the row's writer converts
// it, in a struct of defaults (a packed text, an address, a text of single
// bytes); empty for any other row (SettingParameterCheck then checks it as
// a number, or leaves it to its field's type).
template <class W, class T> TParameterCheck CustomParameterCheck(const TSettingRow<W> &Row, const TSettingField<W, T> &Field) {
  if constexpr (std::is_default_constructible_v<W> &&
                (std::is_same_v<T, QString> || std::is_same_v<T, int> || std::is_same_v<T, bool>)) {
    if (!Row.StandsAlone) return {};
    return [Row, Access = Field.Access](const QString &Text) -> QString {
      W fresh;
      if constexpr (std::is_same_v<T, QString>) {
        // A page never read, or a password a network connection does not show, is exported empty.
        if (Text.isEmpty()) return {};
        Access(fresh) = Text;
      } else {
        const std::optional<int> value = TMemIniFile::IntegerOf(Text);
        if (!value) return SParameterNotInteger;
        Access(fresh) = T(*value);
      }
      return ConversionRefusal([&] {
        if (Row.EncodeWords) Row.EncodeWords(fresh);
        else if constexpr (std::is_same_v<T, QString>) Row.EncodeText(fresh, Text, HeldRatios(fresh));
      });
    };
  } else {
    return {};
  }
}

// The parameter key of Row: its key, its field, the field type's default
// and the check of what its writer takes. An integer field takes -1 as
// well: a page's list with no item chosen exports it, and the writer says
// whether the register has a word for none, which an import asks of it
// once the file is in, with the values that conversion reads
// (TFamilyDriver::LoadParameters), as it asks of every other row.
template <class W> TParameterKey<W> SettingParameterKey(const TSettingRow<W> &Row) {
  return std::visit(
      [&](const auto &Field) {
        using T = std::remove_cvref_t<decltype(Field.Access(std::declval<W &>()))>;
        TParameterCheck check = Row.FileCheck;
        if (!check && Row.Kind == TSettingKind::Custom) check = CustomParameterCheck(Row, Field);
        if (!check) check = SettingParameterCheck(SettingSpec(Row));
        if constexpr (std::is_same_v<T, int>) {
          if (check)
            check = [check](const QString &Text) {
              return TMemIniFile::IntegerOf(Text) == -1 ? QString() : check(Text);
            };
        }
        TParameterKey<W> key(
            Row.Key, [Access = Field.Access](W &Window) { return TParameterRef(&Access(Window)); },
            DefaultParameterValue(TParameterRef(static_cast<T *>(nullptr))), std::move(check));
        // A custom row whose conversion reads other settings is converted
        // once the whole file is in (an empty text is a page never read).
        if constexpr (std::is_same_v<T, QString>) {
          // A time or date: midnight or 2000-01-01 where the file has none,
          // its text as the row holds it from any form the file reads.
          if (Row.Kind == TSettingKind::Time || Row.Kind == TSettingKind::Date) {
            key.Default = Row.Kind == TSettingKind::Time ? kSettingTimeDefault : kSettingDateDefault;
            key.FileText = [Kind = Row.Kind](const QString &Text) { return SettingClockFileText(Kind, Text); };
          }
          key.NumberText = Row.Kind == TSettingKind::Scaled || Row.Kind == TSettingKind::Custom;
          if (Row.Kind == TSettingKind::Custom && (Row.Encode || Row.EncodeAt) && !Row.StandsAlone && !Row.FileCheck)
            key.Converted = [Row, Access = Field.Access](W &Window, const TMeterRatios &Ratios) -> QString {
              const QString text = Access(Window);
              if (text.isEmpty()) return {};
              return ConversionRefusal(
                  [&] { NamedConversion(Row.Caption, [&] { return Row.EncodeText(Window, text, Ratios); }); });
            };
        }
        return key;
      },
      Row.Field);
}

// The section's parameter keys: one per row, in row order.
template <class W> TParameterKeys<W> SettingParameterKeys(const TSettingsTable<W> &Table) {
  TParameterKeys<W> keys;
  keys.reserve(Table.Rows.size());
  for (const TSettingRow<W> &row : Table.Rows)
    if (row.InParameterFile) keys.push_back(SettingParameterKey(row));
  return keys;
}

// The row of the field at Place (a member pointer or section field), or nullptr.
template <class W, class P> const TSettingRow<W> *SettingRowOf(const TSettingsTable<W> &Table, const P &Place) {
  using T = typename TPlaceTraits<P>::Value;
  for (const TSettingRow<W> &row : Table.Rows)
    if (const auto *field = std::get_if<TSettingField<W, T>>(&row.Field); field && field->Is(Place)) return &row;
  return nullptr;
}

// The parameter keys of a run of rows, from First's row to Last's in row
// order: a part of a section whose file lists other keys between its parts
// (JoinKeys puts the parts together).
template <class W, class P, class Q>
TParameterKeys<W> SettingParameterKeys(const TSettingsTable<W> &Table, const P &First, const Q &Last) {
  const TSettingRow<W> *first = SettingRowOf(Table, First);
  const TSettingRow<W> *last = SettingRowOf(Table, Last);
  Q_ASSERT(first && last && first <= last);
  TParameterKeys<W> keys;
  for (const TSettingRow<W> *row = first; row <= last; ++row)
    if (row->InParameterFile) keys.push_back(SettingParameterKey(*row));
  return keys;
}

// The words of Place's row from Text: a setting written on its own (a new
// password). Raises as SettingsToWords does.
template <class W, class P>
QVector<uint16_t> SettingWordsOf(const TSettingsTable<W> &Table, const P &Place, const QString &Text) {
  const TSettingRow<W> *row = SettingRowOf(Table, Place);
  Q_ASSERT(row);
  return SettingWords(SettingSpec(*row), Text);
}

// The range hint a page shows beside the editor of Place: what the row
// offers, else what its writer takes.
template <class W, class P> QString SettingHint(const TSettingsTable<W> &Table, const P &Place) {
  const TSettingRow<W> *row = SettingRowOf(Table, Place);
  if (!row) return {};
  if (!row->OfferedRanges.empty()) return SettingHintText(SettingSpec(*row), row->OfferedRanges);
  if (!row->Offered) return SettingHintText(SettingSpec(*row));
  TSettingSpec offered = SettingSpec(*row);
  offered.Range = *row->Offered;
  return SettingHintText(offered, {});
}

// The range of Place's editor (a spin box's limits): what the row offers,
// else what its writer takes.
template <class W, class P> TSettingRange SettingRange(const TSettingsTable<W> &Table, const P &Place) {
  const TSettingRow<W> *row = SettingRowOf(Table, Place);
  return row ? row->Offered.value_or(row->Range) : TSettingRange{};
}

// The item texts of Place's list, or the values of its choice (or those it
// offers) as texts.
template <class W, class P> QStringList SettingItems(const TSettingsTable<W> &Table, const P &Place) {
  const TSettingRow<W> *row = SettingRowOf(Table, Place);
  if (!row) return {};
  QStringList items = row->Items;
  for (const int value : row->Values) items << QString::number(value);
  for (const int value : row->OfferedValues) items << QString::number(value);
  return items;
}

// ---- Shared ranges -------------------------------------------------------

// What one register holds, 0 to 65535: the range of a row whose value is
// the meter's to judge (what a page offers is narrower, see Offering).
inline constexpr TSettingRange kWord{0, std::numeric_limits<uint16_t>::max()};
