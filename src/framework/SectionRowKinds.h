#pragma once
// Row kinds of a family's section writers (TSectionWrite, FamilyDescriptor.h)
// for what a family would otherwise write around its rows by hand:
// - edits of the copy of a section struct that a write converts (the
//   password to send, SendsPassword; fields a flag leaves unsent,
//   WrittenAsWhile);
// - a setting the meter keeps whose change is asked about: its Kept words
//   and its change question from one row, TKeptSetting;
// - the same blocks written under each of several write functions, each
//   function under its facts, WritesUnderFunctions;
// - the texts of several tables that say whether a loaded file held a
//   section, HeldByTables;
// - checks: blocks that must have been read (a layout that writes them
//   back as read), a count field that must agree with what a value rule
//   counts;
// - a section row declared once for a run of like records, each at its own
//   blocks (PlacedRecordSection), with a notice its first record asks;
// - the rule of a new password (digits only, a range), TPasswordRule.
#include "framework/FamilyDescriptor.h"
#include "framework/SettingValues.h"
#include "platform/SysUtils.h"

#include <QString>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// ---- Edits of a section's converted copy ----------------------------------------
// An edit of the copy of section struct S that a write converts (the
// Prepare of SectionTableWords): Password is the meter's own to send, or nullptr.
template <class W, class S> using TSectionEdit = std::function<void(S &Copy, const W &Window, const QString *Password)>;

// The password to send, when there is one, in Field.
template <class W, class S> TSectionEdit<W, S> SendsPassword(QString S::*Field) {
  return [Field](S &Copy, const W &, const QString *Password) {
    if (Password) Copy.*Field = *Password;
  };
}
// Fields written as Value while the copy's Flag is set (the addresses
// automatic IP does not send, which are then not judged).
template <class W, class S, class T, class F>
TSectionEdit<W, S> WrittenAsWhile(F S::*Flag, std::type_identity_t<std::vector<T S::*>> Fields, T Value) {
  return [Flag, Fields, Value](S &Copy, const W &, const QString *) {
    if (!(Copy.*Flag)) return;
    for (T S::*field : Fields) Copy.*field = Value;
  };
}

// ---- A setting the meter keeps ---------------------------------------------------
// A setting Field of the mirror's section Section whose change costs the
// meter something (the VQ's energy reading type resets its energy): the
// window keeps the meter's own value in Meter. Change asks about a
// different value (TSectionChange: Yes takes the mirror's value as the
// meter's); Words are a table's words whose Kept words carry the meter's value.
template <class W, class S, class T> struct TKeptSetting {
  S W::*Section;
  T S::*Field;
  T W::*Meter;

  TSectionChange<W> Change(QString Question, QString Caption = SCaptionConfirm) const {
    const TKeptSetting kept = *this;
    return {.Differs = [kept](const W &Window) { return Window.*kept.Section.*kept.Field != Window.*kept.Meter; },
            .Question = std::move(Question),
            .Caption = std::move(Caption),
            .Agreed = [kept](W &Window) { Window.*kept.Meter = Window.*kept.Section.*kept.Field; }};
  }
  // The words of Table (SectionTableWords with Prepare); Kept: the same with
  // the meter's value in place of the mirror's, before Prepare.
  template <class F> TTableWords<W> Words(F Table, TSectionEdit<W, S> Prepare = {}) const {
    TTableWords<W> words = SectionTableWords(Section, Table, Prepare);
    words.Kept = [kept = *this, Table, Prepare](const W &Window, const QString *Password, const TMeterRatios &Ratios,
                                                TSettingRefusals *Refusals) {
      S copy = Window.*kept.Section;
      copy.*kept.Field = Window.*kept.Meter;
      if (Prepare) Prepare(copy, Window, Password);
      return ConvertSettingsWords(Table(), copy, Ratios, {}, Refusals);
    };
    return words;
  }
};

// ---- Writes under several functions ------------------------------------------------
// A write function and the facts that choose it (the maker's B0 on old
// firmware, function 10 on newer).
struct TGatedFunction {
  uint8_t Function;
  TFactsWhen When;
};
// A block and the words written from its start.
template <class W, typename TBlock> struct TBlockWords {
  TBlock Block;
  TTableWords<W> Words;
};
// The writes of each of Blocks under each of Functions: every block with
// the first function (under its facts), then every block with the next.
template <class W, typename TBlock>
std::vector<TTableWrite<W, TBlock>> WritesUnderFunctions(const std::vector<TGatedFunction> &Functions,
                                                         const std::vector<TBlockWords<W, TBlock>> &Blocks) {
  std::vector<TTableWrite<W, TBlock>> writes;
  for (const TGatedFunction &function : Functions)
    for (const TBlockWords<W, TBlock> &block : Blocks)
      writes.push_back({.Block = block.Block, .Words = block.Words, .Function = function.Function, .When = function.When});
  return writes;
}

// ---- What says a loaded file held a section -----------------------------------------
// The texts of each of Tables over the mirror's section Section (a
// section's HeldBy: the file held it when some of them is not empty).
template <class W, class S>
std::function<TSettingTexts(const W &)> HeldByTables(S W::*Section,
                                                    std::vector<std::function<const TSettingsTable<S> &()>> Tables) {
  return [Section, Tables](const W &Window) {
    TSettingTexts texts;
    for (const auto &table : Tables) texts += SettingTexts(table(), Window.*Section);
    return texts;
  };
}

// ---- Checks ---------------------------------------------------------------------------
// A check that the meter answered each of Blocks on the present connection
// (the window's BlockRead) where its model is one of Models and When holds
// for its facts (a layout that writes those registers back as the meter
// holds them); else Text is shown.
template <class W, typename TBlock>
TSectionCheck<W> BlocksReadCheck(QVector<TBlock> Blocks, TModelSet Models, TFactsWhen When, QString Text) {
  return MessageCheck<W>(
      [Blocks, Models, When](const W &Window) {
        const auto facts = Window.FamilyFacts();
        if (!HasModel(Models, Window.FamilyModel()) || !When.Holds(&facts)) return true;
        return std::all_of(Blocks.begin(), Blocks.end(), [&Window](TBlock Block) { return Window.BlockRead(Block); });
      },
      std::move(Text));
}
// A check that the count field Field (a text) agrees with what Count, a
// value rule, counts (the registers of a list) and lies within Range: a
// field that is no integer raises named Caption; a count that differs
// shows Text, one outside Range the range's message, and the section is
// not sent (whether or not the list has that length). Key is the count's
// parameter key, which an import's refusal of a file whose values fail the
// check names (a refusal raised carries it, KeyedRaise, unless Count's own
// names another key), with FileText for a count that differs: a file has
// none of the page's controls that Text may point to.
template <class W>
TSectionCheck<W> CountAgreesCheck(std::function<QString(const W &)> Field, std::function<int(const W &)> Count,
                                  QString Caption, TSettingRange Range, QString Text, QString FileText,
                                  QString Key) {
  // Why the count fails, or empty when it agrees within Range.
  const auto why = [Field, Count, Caption, Range, Text, Key](const W &Window) {
    return KeyedRaise(Key, [&] {
      const int count = Count(Window);
      if (count != NamedConversion(Caption, [&] { return TextToInt(Field(Window)); })) return Text;
      try {
        CheckSettingRange(Caption, count, Range.Min, Range.Max);
      } catch (const ERangeError &e) {
        return e.Message();
      }
      return QString();
    });
  };
  return {[why](const W &Window) { return why(Window).isEmpty(); },
          [why](const W &Window) {
            const QString failure = why(Window);
            if (failure.isEmpty()) return true;
            Dialogs().MessageBox(failure, SCaptionPrompt, TMsgButtons::OK, TMsgIcon::Information);
            return false;
          },
          [why, Text, FileText, Key](const W &Window) {
            QString failure;
            try {
              failure = why(Window);
            } catch (const ERefusedSettingKey &) {
            }
            return TSettingRefusals::TRefusal{Key, failure.isEmpty() || failure == Text ? FileText : failure};
          }};
}

// ---- Rows without settings tables -----------------------------------------------------
// The words of a value rule (a list text made into registers), which holds
// no setting texts; a checking run's Refusals note its refusal.
template <class W>
TTableWords<W> RuleWords(std::function<std::optional<QVector<uint16_t>>(const W &, TSettingRefusals *Refusals)> Rule) {
  return {[Rule](const W &Window, const QString *, const TMeterRatios &, TSettingRefusals *Refusals) {
            return Rule(Window, Refusals);
          },
          [](const W &) { return TSettingTexts{}; }};
}

// ---- A run of like records -----------------------------------------------------------
// A notice asked as a warning, No by default, before a group of sections
// (a new set-up that erases what the meter logged).
inline TSectionNotice WarningNotice(int Group, QString Text, QString Caption = SCaptionConfirm) {
  return {Group, [Text = std::move(Text), Caption = std::move(Caption)] {
            return Dialogs().MessageBox(Text, Caption, TMsgButtons::YesNo, TMsgIcon::Warning, TMsgResult::No) ==
                   TMsgResult::Yes;
          }};
}
// Record Record's row of a run of like records (the on-board data logs),
// as RecordTables places a record's settings: Row is declared for the first
// record; its section comes Record on, its caption's %1 is the record's
// number (Record + 1), every block it writes or reads back lies Stride
// blocks on per record, and its notice is asked only by the first record
// (the others follow its answer).
template <class W, typename TBlock>
TSectionWrite<W, TBlock> PlacedRecordSection(TSectionWrite<W, TBlock> Row, int Record, int Stride) {
  const auto placed = [Record, Stride](TBlock Block) { return TBlock(int(Block) + Stride * Record); };
  Row.Section += Record;
  Row.Caption = PlacedRecordText(Row.Caption, QString::number(Record + 1));
  for (TTableWrite<W, TBlock> &write : Row.Writes) {
    write.Block = placed(write.Block);
    for (TBlock &block : write.ReadBacks) block = placed(block);
  }
  for (TBlock &block : Row.ReadBacks) block = placed(block);
  if (Row.Notice && Record > 0) Row.Notice->Ask = nullptr;
  return Row;
}

// ---- The password ---------------------------------------------------------------------
// The rule of a new password a meter takes: digits only (no sign, space or
// fraction the conversion would drop) and Min to Max (a wider number would
// be cut to 16 bits and lock the user out). Check raises as a refused
// setting named Caption.
struct TPasswordRule {
  QString Caption;
  int Min = 0;
  int Max = 9999;
  void Check(const QString &NewPassword) const;
};
// The words of Table's password row at Place from a new password that passes Rule.
template <class W, class P>
std::function<QVector<uint16_t>(const QString &)> RuledPasswordWords(const TSettingsTable<W> &(*Table)(), P Place,
                                                                     TPasswordRule Rule) {
  return [Words = PasswordWords(Table, Place), Rule](const QString &NewPassword) {
    Rule.Check(NewPassword);
    return Words(NewPassword);
  };
}
