#pragma once
// The time-of-use writers of a meter with tariffs as section rows, built
// once for the VQT and the SJ meters, which differ only in their blocks
// (the family's register map places them) and in two requests: the VQT
// turns its holiday tables on (a one-word block written 1) before writing
// them, and both read seven words between the holiday and the
// daylight-saving read-backs (the SJ's clock; the VQT's block beside it,
// which nothing decodes).
//
// The programme row (TouProgrammeSection) sends the counts and billing
// block (14 words, its fault word is the meter's), the seasons, the
// fourteen day schedules (42 words each), the holidays in two blocks of 45
// words and the daylight-saving block, then reads them back with the
// counts the decoder knows them by (15; 43 and 42 in turn; 46 and 45). The
// holiday row (TouHolidaySection) sends the enable and span block, the ten
// year blocks (92 words each) and the two rule tables with the maker's
// function 6A, then reads them back (93 and 92 in turn). Every text is
// converted through the time-of-use tables (TouTables.h) before anything
// is queued; a text that does not convert raises and nothing is queued.
//
// Two refusals belong to the holiday writer: a span of more than ten years
// (end - start + 1 > 10: ten blocks hold ten years) and a rule whose
// holiday code is not one byte (-1, none chosen, or above 255: the 6A
// request would not be valid and the rules would silently not be written).
// The writer shows them in a "Confirm" box and queues nothing
// (TouHolidayWriteAccepted), called from its page or by the write-all,
// whose other sections go on; converted alone, its words raise as a
// refused value does.
#include "families/tou/TouBlocks.h"
#include "families/tou/TouSettings.h"
#include "families/tou/TouTables.h"
#include "framework/FamilyDescriptor.h"
#include "framework/RegisterWords.h"

#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

// One write of a writer: Words words of Block's table from its start, with Function.
struct TTouWrite {
  TTouBlock Block;
  int Words;
  uint8_t Function = kWriteMultipleRegisters;
};
// A read-back: a block, or none for the family's ReadBeforeDaylightSaving.
using TTouReadBack = std::optional<TTouBlock>;

// The programme writer's 19 writes and 20 read-backs, in order.
const QVector<TTouWrite> &TouProgrammeWrites();
const QVector<TTouReadBack> &TouProgrammeReadBacks();
// The holiday writer's 13 writes (without the enable switch) and 13 read-backs.
const QVector<TTouWrite> &TouHolidayWrites();
const QVector<TTouBlock> &TouHolidayReadBacks();

// Whether the span's first and last year (a text that is no integer
// raises) cover at most ten years, an end before the start included, and
// whether every rule's code is one byte.
bool TouHolidaySpanFits(const TTouSettings &Tou);
bool TouHolidayCodesFit(const TTouSettings &Tou);
// The span's first and last year: ERangeError (STouHolidaySpanTooLong) when
// it covers more than ten years; an end before the start passes. The
// refusal is that of the last year's key, noted in a checking run's
// Refusals (false then), else raised (KeyedConversion).
bool CheckTouHolidaySpan(const TTouSettings &Tou, TSettingRefusals *Refusals);
// ERangeError (STouHolidayCodeMissing) when a rule's code is not 0 to 255,
// the refusal of the first such rule's code key, as above.
bool CheckTouHolidayCodes(const TTouSettings &Tou, TSettingRefusals *Refusals);
// The words of Write from Tou, every row of its table converted and checked
// (the span with the enable block, the codes with the rule dates); none
// when a checking run's Refusals noted a refusal, which raises without.
std::optional<QVector<uint16_t>> ConvertTouWriteWords(const TTouWrite &Write, const TTouSettings &Tou,
                                                      TSettingRefusals *Refusals);
QVector<uint16_t> TouWriteWords(const TTouWrite &Write, const TTouSettings &Tou);

// Whether the holiday writer may run: a span or code refusal is shown with
// the caption "Confirm" (OK only) and the answer is false.
bool TouHolidayWriteAccepted(const TTouSettings &Tou);
// The key of the file and the refusal of the first rule whose code is no
// byte, which the holiday writer refuses; none when every code is one.
TSettingRefusals::TRefusal TouHolidayCodeRefusal(const TTouSettings &Tou);

// ---- The writers as rows of a family's declaration -------------------------------
// Each row writes and reads back the family's blocks where it keeps them
// (its TTouPlaces, which its map reads with the counts above).
namespace TouSectionRows {
template <class W> TTableWords<W> Words(TTouSettings W::*Tou, TTouWrite Write) {
  return {[Tou, Write](const W &Window, const QString *, const TMeterRatios &, TSettingRefusals *Refusals) {
            return ConvertTouWriteWords(Write, Window.*Tou, Refusals);
          },
          [Tou, Write](const W &Window) { return SettingTexts(TouTable(Write.Block), Window.*Tou); }};
}
template <class W, typename TBlock>
std::vector<TTableWrite<W, TBlock>> Writes(const QVector<TTouWrite> &Writes, TTouSettings W::*Tou, TModelSet Models,
                                           const TTouPlaces<TBlock> &Places) {
  std::vector<TTableWrite<W, TBlock>> rows;
  for (const TTouWrite &write : Writes)
    rows.push_back({.Block = Places.Of(write.Block),
                    .Words = Words(Tou, write),
                    .Models = Models,
                    .Function = write.Function,
                    .Runs = {{0, write.Words}}});
  return rows;
}
// The family's blocks of Writes: those that hold a writer's values (the
// holiday switch, which is never read, is none of them).
template <typename TBlock>
QVector<TBlock> Held(const QVector<TTouWrite> &Writes, const TTouPlaces<TBlock> &Places) {
  QVector<TBlock> blocks;
  for (const TTouWrite &write : Writes) blocks << Places.Of(write.Block);
  return blocks;
}
} // namespace TouSectionRows

// The programme writer as a section row on the family's blocks, held where
// the meter answered the blocks it writes; ReadBeforeDaylightSaving is the
// family's extra read.
template <class W, typename TBlock>
TSectionWrite<W, TBlock> TouProgrammeSection(int Section, QString Caption, TModelSet Models, TTouSettings W::*Tou,
                                             const TTouPlaces<TBlock> &Places, TBlock ReadBeforeDaylightSaving) {
  QVector<TBlock> reads;
  for (const TTouReadBack &read : TouProgrammeReadBacks())
    reads << (read ? Places.Of(*read) : ReadBeforeDaylightSaving);
  return {.Section = Section,
          .Caption = std::move(Caption),
          .Models = Models,
          .Writes = TouSectionRows::Writes(TouProgrammeWrites(), Tou, Models, Places),
          .Address = {},
          .ReadBacks = reads,
          .HeldBlocks = TouSectionRows::Held(TouProgrammeWrites(), Places)};
}

// The holiday row's check: a span or code refusal is shown
// (TouHolidayWriteAccepted) and the section sends nothing, from its page and
// in the write-all alike, where the other sections go on. An import is
// refused for a rule's code alone (TouHolidayCodeRefusal): a span the
// meter holds is a value of its own, which its file must give back.
template <class W> std::vector<TSectionCheck<W>> TouHolidayChecks(TTouSettings W::*Tou) {
  return {{[Tou](const W &Window) { return TouHolidaySpanFits(Window.*Tou) && TouHolidayCodesFit(Window.*Tou); },
           [Tou](const W &Window) { return TouHolidayWriteAccepted(Window.*Tou); },
           [Tou](const W &Window) { return TouHolidayCodeRefusal(Window.*Tou); }}};
}

// The holiday writer as a section row on the family's blocks (HolidayEnable,
// a one-word block written 1, first where the family has one), held where
// the meter answered the holiday blocks, with its check (TouHolidayChecks).
template <class W, typename TBlock>
TSectionWrite<W, TBlock> TouHolidaySection(int Section, QString Caption, TModelSet Models, TTouSettings W::*Tou,
                                           const TTouPlaces<TBlock> &Places,
                                           std::type_identity_t<std::optional<TBlock>> HolidayEnable) {
  std::vector<TTableWrite<W, TBlock>> writes;
  if (HolidayEnable)
    writes.push_back({.Block = *HolidayEnable,
                      .Words = {[](const W &, const QString *, const TMeterRatios &,
                                   TSettingRefusals *) { return QVector<uint16_t>{1}; },
                                [](const W &) { return TSettingTexts{}; }},
                      .Models = Models});
  for (TTableWrite<W, TBlock> &write : TouSectionRows::Writes(TouHolidayWrites(), Tou, Models, Places))
    writes.push_back(std::move(write));
  QVector<TBlock> reads;
  for (const TTouBlock read : TouHolidayReadBacks()) reads << Places.Of(read);
  return {.Section = Section,
          .Caption = std::move(Caption),
          .Models = Models,
          .Writes = std::move(writes),
          .Address = {},
          .ReadBacks = reads,
          .Checks = TouHolidayChecks(Tou),
          .HeldBlocks = TouSectionRows::Held(TouHolidayWrites(), Places)};
}

