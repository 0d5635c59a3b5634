#pragma once
// The decoding of a family's settings blocks as rows: a block, the rows of
// the settings table that fill its mirror, and the steps no table row says
// (Derive before the table's rows: values they read or that come beside
// them; Then after them: what follows from the values just set). A family
// keeps only its rows and those steps; DecodeSettingsBlock walks them.
//   const TSettingsBlock<R, B> kSettingsBlocks[] = {
//       {B::General, TableRows<KelVroXGeneralSettings>, DeriveGeneralValues},
//       {B::Alarm, SectionRows<&W::Alarm, KelvroVQAlarmSettings>, nullptr, DeriveAlarmTargets},
//   };
//   DecodeSettingsBlock(kSettingsBlocks, Which, Values, Settings);
// Family-neutral: M is the mirror the steps take (a settings record, or the
// window whose sections the tables fill).
#include "framework/IdentityReport.h"
#include "framework/RegisterWords.h"
#include "framework/SettingsTable.h"

#include <QVector>

#include <cstdint>
#include <type_traits>

template <class M, typename TBlock> struct TSettingsBlock {
  using TStep = void (*)(const QVector<uint16_t> &Values, M &Mirror);
  TBlock Block;
  // The rows of the block's settings table (TableRows, SectionRows); none for a block without one.
  TStep Rows = nullptr;
  TStep Derive = nullptr;
  TStep Then = nullptr;
};

// Every row of Block in order: its Derive, its table's rows, its Then.
// True when a row named Block.
template <class M, typename TBlock, class TRows>
bool DecodeSettingsBlock(const TRows &Blocks, TBlock Block, const QVector<uint16_t> &Values, M &Mirror) {
  bool decoded = false;
  for (const TSettingsBlock<M, TBlock> &row : Blocks) {
    if (row.Block != Block) continue;
    decoded = true;
    for (const auto step : {row.Derive, row.Rows, row.Then})
      if (step) step(Values, Mirror);
  }
  return decoded;
}

template <class T> struct TSettingsBlockMirror;
template <class W> struct TSettingsBlockMirror<TSettingsTable<W>> {
  using Type = W;
};
template <auto Table>
using TSettingsBlockTarget = typename TSettingsBlockMirror<std::remove_cvref_t<decltype(Table())>>::Type;

template <class P> struct TSettingsBlockSection;
template <class W, class S> struct TSettingsBlockSection<S W::*> {
  using Type = W;
};

// A row's Rows: the settings table Table() over the mirror itself.
template <auto Table> void TableRows(const QVector<uint16_t> &Values, TSettingsBlockTarget<Table> &Mirror) {
  WordsToSettings(Table(), Values, Mirror);
}

// A row's Rows: the settings table Table() over the window's section Section (&W::General).
template <auto Section, auto Table>
void SectionRows(const QVector<uint16_t> &Values, typename TSettingsBlockSection<decltype(Section)>::Type &Window) {
  WordsToSettings(Table(), Values, Window.*Section);
}

// ---- Rows of a record's table, and words a page keeps -----------------------------

// A row's Rows: the table Table(Record) of one record of an array that the
// window's section Section holds (the VQ's data logs: a header table per log).
template <auto Section, auto Table, int Record>
void SectionRecordRows(const QVector<uint16_t> &Values, typename TSettingsBlockSection<decltype(Section)>::Type &Window) {
  WordsToSettings(Table(Record), Values, Window.*Section);
}

// A row's step: the block's first words as signed values into the array
// Field (&W::PhaseAngles), one a word, then the flag Valid set: a block a
// page draws from when it is shown again.
template <auto Field, auto Valid>
void KeepSignedWords(const QVector<uint16_t> &Values, typename TSettingsBlockSection<decltype(Field)>::Type &Window) {
  auto &kept = Window.*Field;
  for (size_t i = 0; i < kept.size(); ++i) kept[i] = int16_t(Values[qsizetype(i)]);
  Window.*Valid = true;
}

// ---- State that follows from a block's words, as rows -------------------------------
// Each a step that sets one field of the window from the words: several
// rows of one block run in table order, each row's Derive, Rows and Then.
//   {B::Flag, nullptr, WordField<&W::ReadingsArePrimary, 0, WordIs<1>>},
//   {B::Modules, nullptr, WordsField<&W::TypeMasks, 0, 7, 14>},
//   {B::Status, nullptr, BitsField<&W::ModulePresent, 12>, WindowStep<&W::RefreshInputChannels>},
//   {B::Mac, nullptr, BlockField<&W::MacText, MacText>, FieldSet<&W::MacVisible, true>},
//   {B::Identity, nullptr, BlockField<&W::DeviceId, IdText>, IdentityVerdictOf<&W::DeviceId, Accepts, 4>},

// The window a field or member function pointer belongs to.
template <auto Field> using TFieldOwner = typename TSettingsBlockSection<decltype(Field)>::Type;

// Field := Rule(word Word), or the word itself without a Rule.
template <auto Field, int Word, auto Rule = nullptr>
void WordField(const QVector<uint16_t> &Values, TFieldOwner<Field> &Window) {
  if constexpr (std::is_null_pointer_v<decltype(Rule)>) Window.*Field = Values[Word];
  else Window.*Field = Rule(Values[Word]);
}

// A WordField's Rule: the word is Value.
template <uint16_t Value> constexpr bool WordIs(uint16_t Word) { return Word == Value; }

// Field := Rule(the block's words).
template <auto Field, auto Rule> void BlockField(const QVector<uint16_t> &Values, TFieldOwner<Field> &Window) {
  Window.*Field = Rule(Values);
}

// The array Field := the words at Words, one an element.
template <auto Field, int... Words> void WordsField(const QVector<uint16_t> &Values, TFieldOwner<Field> &Window) {
  Window.*Field = {Values[Words]...};
}

// The flags of the array Field := the bits of word Word, element i bit i.
template <auto Field, int Word> void BitsField(const QVector<uint16_t> &Values, TFieldOwner<Field> &Window) {
  auto &flags = Window.*Field;
  for (size_t i = 0; i < flags.size(); ++i) flags[i] = (Values[Word] >> i) & 1u;
}

// Field := Value, whatever the words say (a label the block makes visible).
template <auto Field, auto Value> void FieldSet(const QVector<uint16_t> &, TFieldOwner<Field> &Window) {
  Window.*Field = Value;
}

// The window's member function Step, given the words where it takes them
// (what follows from the block beyond its fields).
template <auto Step> void WindowStep(const QVector<uint16_t> &Values, TFieldOwner<Step> &Window) {
  if constexpr (std::is_invocable_v<decltype(Step), TFieldOwner<Step> &, const QVector<uint16_t> &>)
    (Window.*Step)(Values);
  else (Window.*Step)();
}

// The family's verdict on the identity text in Field (IdentityReport.h):
// Accepts(model index, the identity, or Code(identity) with a Code rule),
// the type code reported its first Reported characters; a window minimised
// without its frame is marked without the message.
template <auto Field, auto Accepts, int Reported, auto Code = nullptr>
void IdentityVerdictOf(const QVector<uint16_t> &, TFieldOwner<Field> &Window) {
  const QString &identity = Window.*Field;
  bool matches = false;
  if constexpr (std::is_null_pointer_v<decltype(Code)>) matches = Accepts(Window.ModelIndex, identity);
  else matches = Accepts(Window.ModelIndex, Code(identity));
  ApplyIdentityVerdict(Window, Window.ModelMismatch, matches, PrintableText(identity.left(Reported)),
                       Window.UIFrame != nullptr);
}
