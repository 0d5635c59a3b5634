#pragma once
// A meter family as one declaration that the bases drive (FamilyLogic.h,
// FamilyUI.h): its register map, its pages (tree place, class, models, the
// reads while a page shows and when it opens, the blocks routed to it), the
// reads when polling starts and of a logging cycle, the device clock, the
// sections of the write-all and the sections of the parameter file. A page
// is one row: nothing else names it. Family-neutral: the window type W, the
// block enum and the model count are the family's.
#include "framework/AddressAdoption.h"
#include "framework/BlockMap.h"
#include "framework/MeterRatios.h"
#include "framework/ParameterKeys.h"
#include "framework/SettingValues.h"
#include "framework/SettingsTable.h"
#include "logging/LogCategories.h"
#include "platform/Dialogs.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class TFormDeviceUI;
class TPageFrame;
class TUIFrameOwner;

// The models a row is for: a bit per model index.
using TModelSet = unsigned;
inline constexpr TModelSet kAllModels = ~0u;
constexpr TModelSet OnlyModel(int Model) { return 1u << Model; }
constexpr bool HasModel(TModelSet Models, int Model) {
  return Model >= 0 && Model < 32 ? (Models >> Model) & 1u : Models == kAllModels;
}

// A row's facts predicate (the map's facts, BlockMap.h): the row holds while
// it answers true; an empty one always holds. Built from a function of the
// family's facts type: `.When = KelvroVQOldClock`.
class TFactsWhen {
public:
  TFactsWhen() = default;
  template <typename TFacts>
  TFactsWhen(bool (*Test)(const TFacts &))
      : test_([Test](const void *Facts) { return Test(*static_cast<const TFacts *>(Facts)); }),
        type_(&typeid(TFacts)) {}
  // Whether the row holds under Facts; a lookup without facts (or of
  // another facts type) takes only rows without a predicate.
  template <typename TFacts> bool Holds(const TFacts *Facts) const {
    return !test_ || (Facts && *type_ == typeid(TFacts) && test_(Facts));
  }
  // A predicate with data of its own (a firmware gate, FactsGates.h): Test,
  // called with the family's facts type TFacts.
  template <typename TFacts, class F> static TFactsWhen Of(F Test) {
    TFactsWhen when;
    when.test_ = [Test](const void *Facts) { return Test(*static_cast<const TFacts *>(Facts)); };
    when.type_ = &typeid(TFacts);
    return when;
  }

private:
  std::function<bool(const void *)> test_;
  const std::type_info *type_ = nullptr;
};

// The tab whose tree holds a page's node.
enum class TPageTree { Readings, Settings };

// What the page on show does with a block routed to it.
enum class TRouteAction {
  ShowRegisters, // the page's own ShowRegisters takes the block
  ShowReadouts,  // a table page shows the window's fields anew
  LoadFromData,  // a settings page shows the window's settings fields anew
  Family,        // the family's frame does it (TFamilyUI::RouteBlock)
};

// How a page shows the states of a coil or discrete-input reply
// (OnOffLabels, PageBits in FamilyDriver.h).
using TBitShow = std::function<void(TPageFrame *Page, const QVector<bool> &Values)>;

template <typename TBlock> struct TBlockRoute {
  TBlock Block;
  TRouteAction Action = TRouteAction::ShowRegisters;
  // Set for a coil or discrete-input block (a function 01 or 02 read): the
  // page shows its states so; Action is then not used.
  TBitShow Bits;
};
// A coil or discrete-input block routed to a page, shown by Show.
template <typename TBlock> TBlockRoute<TBlock> BitRoute(TBlock Block, TBitShow Show) {
  return {Block, TRouteAction::Family, std::move(Show)};
}
// Each of Blocks routed with the one Action (a log page's blocks to its
// ShowRegisters, a settings page's to LoadFromData), but those of Except
// (blocks a frame effect shows whatever page is on show), in order.
template <typename TBlock>
QVector<TBlockRoute<TBlock>> RoutesOf(const QVector<TBlock> &Blocks, TRouteAction Action = TRouteAction::ShowRegisters,
                                      const QVector<TBlock> &Except = {}) {
  QVector<TBlockRoute<TBlock>> routes;
  for (const TBlock block : Blocks)
    if (!Except.contains(block)) routes << TBlockRoute<TBlock>{block, Action};
  return routes;
}

// Command controls of a page (object names) that work only while the
// connection polls; while Busy holds for the window (a log retrieval that
// has not ended), they stay disabled.
struct TPageControls {
  QStringList Names;
  std::function<bool(const TUIFrameOwner &Window)> Busy;
};
// Controls Names busy while the window's counter Pending (a member of its
// class W: the reads of a log retrieval still pending) is not 0.
template <class W> TPageControls BusyWhilePending(QStringList Names, int W::*Pending) {
  return {std::move(Names),
          [Pending](const TUIFrameOwner &Window) { return static_cast<const W &>(Window).*Pending != 0; }};
}

// Builds a page of class TPage on a frame.
using TPageClass = TPageFrame *(*)(TFormDeviceUI *Frame);
template <class TPage> TPageFrame *NewPage(TFormDeviceUI *Frame) { return new TPage(Frame); }

// One page: its index (the frame's PageIndex), its node (Path: the node
// texts from the root, " > " between them; a parent without a page of its
// own is made when first named), its class, its models, its cyclic reads
// in turn, the reads queued when it opens, and the blocks it takes.
template <typename TBlock> struct TFamilyPage {
  int Page;
  TPageTree Tree;
  QString Path;
  TPageClass Class;
  TModelSet Models = kAllModels;
  QVector<TBlock> Rotation;
  QVector<TBlock> OpenReads;
  QVector<TBlockRoute<TBlock>> Routes;
  // The page's command controls (TFamilyDriver::EnableControls).
  std::vector<TPageControls> Controls;
  // The firmware from which the tree lists the page (empty: any); its node
  // follows the window's firmware (FollowFirmwareNodes, FrameEffects.h).
  QString MinFirmware;

  // The row listed only from firmware Version on.
  TFamilyPage FromFirmware(const QString &Version) const {
    TFamilyPage row = *this;
    row.MinFirmware = Version;
    return row;
  }
};

// Count blocks from First on, consecutive in the block enumeration (a run of
// like blocks: the day schedules, the holiday years).
template <typename TBlock> QVector<TBlock> ConsecutiveBlocks(TBlock First, int Count) {
  QVector<TBlock> blocks;
  for (int k = 0; k < Count; ++k) blocks << TBlock(int(First) + k);
  return blocks;
}

// A page row without command controls; without a class (a page not built
// yet) it has no routes.
template <typename TBlock>
TFamilyPage<TBlock> PageRow(int Index, TPageTree Tree, const QString &Node, TModelSet Models,
                            std::type_identity_t<QVector<TBlock>> Rotation,
                            std::type_identity_t<QVector<TBlock>> OpenReads = {}, TPageClass Class = nullptr,
                            std::type_identity_t<QVector<TBlockRoute<TBlock>>> Routes = {}) {
  return {.Page = Index,
          .Tree = Tree,
          .Path = Node,
          .Class = Class,
          .Models = Models,
          .Rotation = std::move(Rotation),
          .OpenReads = std::move(OpenReads),
          .Routes = std::move(Routes)};
}

// The words of a settings table from the window's mirror, every row
// converted and checked (a refusal raises naming the setting). Password,
// when given, is the meter's own password to send in place of the mirror's
// password row (a network connection's pages do not show it); Ratios are
// those the setpoints convert by (the ratios the meter will hold when it
// applies the write, TFamilyDriver::WriteRatios). Refusals: a checking
// run's, which notes each refusal and gets no words (SettingRefusals.h);
// none for a sending run. Texts: the table's settings held as texts,
// whether the window holds its values.
template <class W> struct TTableWords {
  using TWords = std::function<std::optional<QVector<uint16_t>>(const W &Window, const QString *Password,
                                                                const TMeterRatios &Ratios, TSettingRefusals *Refusals)>;
  TWords Words;
  std::function<TSettingTexts(const W &Window)> Texts;
  std::optional<QVector<uint16_t>> operator()(const W &Window, const QString *Password, const TMeterRatios &Ratios,
                                              TSettingRefusals *Refusals) const {
    return Words(Window, Password, Ratios, Refusals);
  }
  // The words when the section's costly change is declined (TSectionChange):
  // the meter's own value in place of the mirror's; unset: Words.
  TWords Kept;
};

// Table's words; the mirror's Password field (a member pointer or section
// field) takes the password to send.
template <class W>
TTableWords<W> TableWords(const TSettingsTable<W> &(*Table)(),
                          std::type_identity_t<std::function<const QString &(const W &)>> Password = {}) {
  return {[Table, Password](const W &Window, const QString *Send, const TMeterRatios &Ratios,
                            TSettingRefusals *Refusals) {
            if (Password && Send) return ConvertSettingsWords(Table(), Window, Ratios, {{Password, *Send}}, Refusals);
            return ConvertSettingsWords(Table(), Window, Ratios, {}, Refusals);
          },
          [Table](const W &Window) { return SettingTexts(Table(), Window); }};
}

// The words of a table over a section struct of the mirror (Section, such
// as `&W::General`); Table is a function answering the table (a lambda
// where the table takes arguments: a module page's column). Prepare, when
// given, sets the copy of the section that is converted: the password to
// send (Password: the meter's own, or nullptr), values a layout writes as 0.
template <class W, class S, class F>
TTableWords<W> SectionTableWords(S W::*Section, F Table,
                                 std::type_identity_t<std::function<void(S &Copy, const W &Window, const QString *Password)>>
                                     Prepare = {}) {
  return {[Section, Table, Prepare](const W &Window, const QString *Password, const TMeterRatios &Ratios,
                                    TSettingRefusals *Refusals) {
            if (!Prepare) return ConvertSettingsWords(Table(), Window.*Section, Ratios, {}, Refusals);
            S copy = Window.*Section;
            Prepare(copy, Window, Password);
            return ConvertSettingsWords(Table(), copy, Ratios, {}, Refusals);
          },
          [Section, Table](const W &Window) { return SettingTexts(Table(), Window.*Section); }};
}

// The words of First followed by those of Second, as one write (two tables
// of neighbouring registers); their texts add up.
template <class W> TTableWords<W> JoinedWords(TTableWords<W> First, TTableWords<W> Second) {
  return {[First, Second](const W &Window, const QString *Password, const TMeterRatios &Ratios,
                          TSettingRefusals *Refusals) -> std::optional<QVector<uint16_t>> {
            // Both converted, so a checking run notes the refusals of each.
            const std::optional<QVector<uint16_t>> first = First(Window, Password, Ratios, Refusals);
            const std::optional<QVector<uint16_t>> second = Second(Window, Password, Ratios, Refusals);
            if (!first || !second) return std::nullopt;
            return *first + *second;
          },
          [First, Second](const W &Window) {
            TSettingTexts texts = First.Texts(Window);
            return texts += Second.Texts(Window);
          }};
}

// Count words of a write from its word First, written at their place.
struct TWordRun {
  int First;
  int Count;
};

// One write of a section: the words of a settings table written from the
// start of Block (the block read back after them) with Function (10, or the
// maker's 6A or B0), in writes of Splits words in turn (the words after
// them in writes of at most kMaxWriteRegisters), or, where Runs are given,
// only the words of each run at their place (the words between are the
// meter's own and not written). Adjust, when set, puts in the words no
// table row says (bit words, setpoints that follow their item, converted
// at the ratios it is given as the table's are); it may refuse as a row
// does, noted in a checking run's Refusals as a row's are (its Words are
// then none where the table's were refused). Models: the models that make it.
template <class W, typename TBlock> struct TTableWrite {
  TBlock Block;
  TTableWords<W> Words;
  QVector<int> Splits;
  std::function<void(const W &, const TMeterRatios &Ratios, QVector<uint16_t> *Words, TSettingRefusals *Refusals)>
      Adjust;
  TModelSet Models = kAllModels;
  uint8_t Function = kWriteMultipleRegisters;
  QVector<TWordRun> Runs;
  // The facts under which the write is made (a register a firmware has).
  TFactsWhen When;
  // The mirror's condition for the write (the network module's addresses
  // only without automatic IP); unset: always.
  std::function<bool(const W &)> If;
  // The blocks read back after this write, in order, in place of its own
  // Block (a write that spans two blocks).
  QVector<TBlock> ReadBacks;
};

// A check a section passes before it goes, after its address: Passes
// answers silently (the write-all's check, before anything is queued; it
// may raise as a refused value does), Accepted shows why it fails and
// answers false (the page's writer; the write-all when it comes to queue a
// section that failed). A section that fails converts and queues nothing,
// and the write-all names it as skipped. A check of settings a parameter
// file holds (not of what the meter answered) says by Refusal which key
// holds the value that fails it, and why: an import whose values fail it
// is refused (TFamilyDriver::LoadParameters).
template <class W> struct TSectionCheck {
  std::function<bool(const W &)> Passes;
  std::function<bool(const W &)> Accepted;
  std::function<TSettingRefusals::TRefusal(const W &)> Refusal;
};
// A check whose failure is shown as Text in a box of Caption (OK only).
template <class W>
TSectionCheck<W> MessageCheck(std::function<bool(const W &)> Passes, QString Text, QString Caption = SCaptionPrompt) {
  return {Passes, [Passes, Text, Caption](const W &Window) {
            if (Passes(Window)) return true;
            Dialogs().MessageBox(Text, Caption, TMsgButtons::OK, TMsgIcon::Information);
            return false;
          }};
}
// The device address a section carries, as a check: a text that is no
// address of 1 to 247 shows "Invalid device address" and the section is
// not sent, in the write-all too (where TSectionWrite::Address refuses the
// whole write-all instead); a text that is no number raises.
template <class W> TSectionCheck<W> AddressCheck(std::function<QString(const W &)> Address) {
  return {[Address](const W &Window) {
            try {
              CheckDeviceAddress(Address(Window));
              return true;
            } catch (const ERangeError &) {
              return false;
            }
          },
          [Address](const W &Window) { return DeviceAddressAccepted(Address(Window)); }};
}

// A setting of a section whose change costs the meter something (the VQ's
// energy reading type resets its energy counters): while Differs holds,
// Question is asked before the section is queued; Yes sends the mirror's
// words and runs Agreed (the window takes the meter's new value), No sends
// the writes' Kept words (TTableWords::Kept). Both are converted first.
template <class W> struct TSectionChange {
  std::function<bool(const W &)> Differs;
  QString Question;
  QString Caption = SCaptionConfirm;
  std::function<void(W &)> Agreed;
};

// The write-all's notice before a group of sections (the on-board data
// logs a new set-up erases): the row whose Ask is set asks it when that
// section is queued; the rows of its Group are sent only after a Yes (and
// not at all while it was not asked).
struct TSectionNotice {
  int Group = 0;
  std::function<bool()> Ask;
};

// A section writer: Section is the family's section (the value of its
// section enum), Caption its tree path (CurrentSection in the write-all),
// Models the models whose write-all has it; a section with rows for other
// models is written with the row of the window's model. Address, when set,
// is the mirror's device address the section carries: a text that is not
// 1 to 247 refuses the section with "Invalid device address" before
// anything is converted. The bases convert every write first, then queue
// each write and its read-back in order; a section with ReadBacks reads
// those blocks back, in their order, after all its writes instead. A
// section is sent, by its page or the write-all, only while the window holds
// its values: read from the meter (a reply of each block its writes start
// at, or of its HeldBlocks, that the model reads) or loaded from a file that
// held them (TFamilyDriver::SectionHeld).
template <class W, typename TBlock> struct TSectionWrite {
  int Section;
  QString Caption;
  TModelSet Models;
  std::vector<TTableWrite<W, TBlock>> Writes;
  std::function<QString(const W &)> Address;
  QVector<TBlock> ReadBacks;
  // The facts under which this row is the section's (a layout by firmware).
  TFactsWhen When;
  // ---- What a section does besides its writes (TFamilyDriver::SendSection,
  // WriteAllEntry); each may be left out.
  // Checks before the section goes (TSectionCheck), in order.
  std::vector<TSectionCheck<W>> Checks;
  // A costly change the user is asked about (TSectionChange).
  std::optional<TSectionChange<W>> Change;
  // The write-all's notice before the section (TSectionNotice).
  std::optional<TSectionNotice> Notice;
  // A command row run after the section is queued: its question asked, Yes
  // queues its request (a module's restart after its settings).
  std::optional<int> ThenCommand;
  // Run on the mirror once the section is queued (the address the write
  // moves the meter to).
  std::function<void(W &)> Queued;
  // The texts by which a loaded file holds the section's values, where not
  // those of its writes (TSettingTexts): a file exported from a window that
  // never read the section leaves every one empty.
  std::function<TSettingTexts(const W &)> HeldBy;
  // The facts under which the write-all sends the section (its page's
  // writer sends it whatever they are).
  TFactsWhen InWriteAll;
  // The blocks whose replies hold the section's values, where not the
  // blocks its writes start at (a block written but never read).
  QVector<TBlock> HeldBlocks;
};

// The section whose settings scale other settings (the General section's
// PT and CT ratios, by which the meters hold their alarm setpoints): a
// setting goes to the meter in the scaling the meter will apply it in. A
// write that sends Section converts every section it sends by the ratios
// Section's writes give the meter (Sent: the mirror's ratio settings
// converted as its writer converts them; one the writer refuses leaves the
// meter's, the writer names it); any other write converts by the ratios
// the meter holds (TFamilyDriver::WriteRatios). The conversions are handed
// the ratios as a value (TSettingRow::Setpoint, TTableWords).
template <class W> struct TScalingSection {
  int Section = -1;
  std::function<TMeterRatios(const W &Mirror)> Sent;
};

// A one-shot command: its Yes/No question (none: the page asked already)
// with its caption, and the request it queues on the window's models. A
// row that takes words from the page (CallerWords) holds the head of its
// request, the words following it as the caller gives them.
struct TCommandRow {
  int Command;
  TModelSet Models;
  QString Question;
  QString Caption;
  QString Request;
  TFactsWhen When;
  // Sent exactly as written: its address byte is kept (a broadcast, a read
  // to unit 254), where a window puts in its device's address otherwise.
  bool SendAsWritten = false;
  // The blocks (values of the family's block enum) read back after the
  // request, in order: the meter's modes a command resets.
  QVector<int> ReadBacks;
  // How many words the caller gives after Request (the VQ's I/O module
  // whose input counters a reset clears); 0: Request is whole.
  int CallerWords = 0;
};

// Where the meters keep their own address (AddressAdoption.h) while When holds.
struct TFamilyAddressRegister {
  TAddressRegister Register;
  TFactsWhen When;
};

// A write to Register that clears a log's records on the meter (the VQ's
// waveform and event records): once it is acknowledged the window forgets
// the log's record count (Count set to -1: unknown) and drops the one-shot
// reads still queued, which would read the records just cleared
// (TFamilyLogic::OnWriteDone).
template <class W> struct TRecordsClear {
  uint16_t Register;
  int W::*Count;
};

// Rows followed by More (a family's rows from two places in one declaration).
template <class R> std::vector<R> JoinedRows(std::vector<R> Rows, const std::vector<R> &More) {
  Rows.insert(Rows.end(), More.begin(), More.end());
  return Rows;
}

// How a clock write's words hold the time: packed (DateToHexText, then
// TimeToHexText), a word each from the year (year, month, day, hour,
// minute, second), those words after a weekday word (Sunday 0), or packed
// with the weekday word last.
enum class TClockLayout { Packed, Words, WeekdayWords, PackedWeekdayLast };

// The device clock's write: Block (date, then time) written in place of a
// cyclic read, after Question (with its caption) was answered Yes.
template <typename TBlock> struct TClockWrite {
  TBlock Block;
  QString Question;
  QString Caption = SCaptionConfirm;
  // The facts under which the meter takes this layout; the first row that
  // holds and whose block the model reads writes the clock.
  TFactsWhen When;
  TClockLayout Layout = TClockLayout::Packed;
  // A time the user chose is read back after its write.
  bool ReadBack = false;
};

// The energy presets on Models: Counters counters of two words each from
// the start of Block (the counter base), counter 0 first; a new value is
// asked with Question (its scale and range are the register's), or by a
// page whose scale follows the meter's settings, whose dialog the preset
// writer asks after the password gate (TDriverWindow::AskPagePreset).
template <typename TBlock> struct TEnergyPreset {
  TBlock Block;
  int Counters;
  TScaledQuestion Question;
  TModelSet Models = kAllModels;
  // The page whose counters these are, each page with a base of its own
  // (the tariff pages); -1: the family's counters wherever a page shows them.
  int Page = -1;
  // The value labels of the page in counter order, each a click presets.
  QStringList Labels;
  // The blocks a preset reads back: the first whose read holds the
  // counter's words, read after its write (none: nothing is read back).
  QVector<TBlock> ReadBacks;
};

// The password change on Models: the words of the password row alone (a
// Password function of the settings table, see PasswordWords) written at
// the start of Block, then Block read back.
template <typename TBlock> struct TPasswordWrite {
  TBlock Block;
  std::function<QVector<uint16_t>(const QString &NewPassword)> Words;
  TModelSet Models = kAllModels;
};
// The words of Table's row at Place from a new password.
template <class W, class P>
std::function<QVector<uint16_t>(const QString &)> PasswordWords(const TSettingsTable<W> &(*Table)(), P Place) {
  return [Table, Place](const QString &NewPassword) { return SettingWordsOf(Table(), Place, NewPassword); };
}

// What a load asks of a parameter section: the file has it (else the load
// answers false); the file may lack it; or the file may lack it, but the
// load answers true only when some AnyKey row's keys are in the file (a
// file of another model's section is no set of values for the meter).
enum class TParameterNeed { Section, Optional, AnyKey };

// Whether Text, a file's value of Key, is one an export writes for words of
// a meter that a window can send only as it read them (Ratios: those the
// write-all converts at). TParameterSection::WrittenAsRead.
using TWrittenAsRead = std::function<bool(const QString &Key, const QString &Text, const TMeterRatios &Ratios)>;

// The texts of setpoints (keys that Setpoint matches) converted by the PT
// and CT ratios, at a ratio of 0: the export of a PT1 or CT1 word of 0
// leaves every setpoint a text that converts at no ratio, which the window
// that read the words sends back as read.
inline TWrittenAsRead SetpointsAtNoRatio(const QString &Setpoint) {
  return [setpoint = QRegularExpression(Setpoint)](const QString &Key, const QString &, const TMeterRatios &Ratios) {
    return (Ratios.PtRatio == 0 || Ratios.CtRatio == 0) && setpoint.match(Key).hasMatch();
  };
}

// A section of the parameter file for some models: its name and its keys.
template <class W> struct TParameterSection {
  QString Name;
  TModelSet Models;
  const TParameterKeys<W> &(*Keys)();
  // The facts under which the meter has these keys: else they are neither
  // saved nor loaded.
  TFactsWhen When;
  TParameterNeed Need = TParameterNeed::Section;

  // The section's keys held by the row itself, in place of Keys: a
  // declaration that names its keys at their section (made once, with the
  // declaration).
  TParameterKeys<W> KeyRows;
  // Texts of the keys the file holds trimmed, put back to their fixed width
  // after the section's keys are loaded (TFixedWidthKeys, ParameterKeys.h).
  TFixedWidthKeys FixedWidth;
  // What follows from the loaded values (a window's log channels from its
  // inputs): run on the mirror once every section is loaded, and again,
  // should an import be undone, once every value is back.
  std::function<void(W &)> Follow;
  // The texts the section's export writes for words of a meter that a
  // window can send only as it read them (a list's -1 for a word that names
  // no item, an empty number for a word that is none, any setpoint at a
  // ratio of 0, SetpointsAtNoRatio): a file the program wrote
  // imports into every window of the model (TFamilyWriteAll::CheckWriteAll),
  // and where the window did not read those words on this connection the
  // write-all leaves their section out as one to be read first
  // (TFamilyWriteAll::NotSentAsRead).
  TWrittenAsRead WrittenAsRead;

  // The keys: Keys' table, else the row's own.
  const TParameterKeys<W> &KeyTable() const { return Keys ? Keys() : KeyRows; }
};

// What a block the window named does on the UI frame whatever page shows,
// on Models (after its route), and with OnActivate also when a page opens:
// `{B::General, kAllModels, ShowWiringLayout<W>, true}`.
template <typename TBlock> struct TFrameEffect {
  TBlock Block;
  TModelSet Models;
  std::function<void(TFormDeviceUI &Frame)> Effect;
  bool OnActivate = false;
};

// Runs the effects of block Which on Model, or with no block those run when a page opens.
template <typename TBlock>
void RunFrameEffects(const std::vector<TFrameEffect<TBlock>> &Rows, TFormDeviceUI &Frame, int Model,
                     std::optional<TBlock> Which) {
  for (const TFrameEffect<TBlock> &row : Rows)
    if ((Which ? row.Block == *Which : row.OnActivate) && HasModel(row.Models, Model)) row.Effect(Frame);
}

// TFacts: the run-time facts the map's conditional rows ask (BlockMap.h);
// the lookups below leave such rows out when no Facts are given.
template <class W, typename TBlock, std::size_t Models, typename TFacts = TNoFacts> struct TFamilyDescriptor {
  using TMap = TBlockMap<TBlock, Models, TFacts>;

  const TMap &Map;
  std::vector<TFamilyPage<TBlock>> Pages;
  // Queued on the logging queue when polling starts, in order.
  QVector<TBlock> ConnectReads;
  // The reads of a logging cycle for the items chosen.
  QVector<typename TMap::TLoggingRead> Logging;
  // The device clock's layouts, written in place of a cyclic read; none:
  // the family's meters have no clock.
  std::vector<TClockWrite<TBlock>> Clock;
  // The write-all's sections in order, and the section writers of the pages.
  std::vector<TSectionWrite<W, TBlock>> Sections;
  std::vector<TCommandRow> Commands;
  std::vector<TEnergyPreset<TBlock>> Presets;
  std::vector<TPasswordWrite<TBlock>> Password;
  std::vector<TParameterSection<W>> Parameters;
  // The window's log template (resources/TMPL/Mon_<TemplateName>.*), its
  // caption before it is set up, and the values of each log category it keeps.
  QString TemplateName;
  QString DesignCaption;
  std::vector<std::pair<int, int>> LogValues;
  std::vector<TFrameEffect<TBlock>> FrameEffects;
  // The log channels of the pulse and analog inputs before a parameter file names them.
  QVector<TLogChannel> PulseChannels;
  QVector<TLogChannel> AnalogChannels;
  // The meters answer a function-10 write of values beyond their limits
  // with exception 04: the report of such a refusal says "Parameters are
  // over limit. Writing failed." first (RefusedWriteReport.h). Every
  // refused write is reported whatever this says.
  bool ReportsOverLimit = false;
  // Where the meters keep their own address under facts, in place of the
  // registry row's (the VQ's General block from 0x0FFF from "2.21"): the
  // first row whose When holds (TFamilyLogic::AddressRegister).
  std::vector<TFamilyAddressRegister> AddressRegisters;
  // The writes that clear a log's records on the meter (TRecordsClear).
  std::vector<TRecordsClear<W>> RecordsClears;
  // The section whose settings scale others' (none: -1).
  TScalingSection<W> Scaling;
  // The address byte every request the window queues is written with, in
  // place of the one it was built with (the -X window's 00); the window then
  // puts its device's address into every request as it goes out, but one a
  // command row sends as written (TDriverWindow::ToDevice). None: as built
  // (01, which the window puts its device's address into, or the unit a read
  // or a command row names, which stays).
  std::optional<uint8_t> RequestAddress;

  // The row of Page for Model, else the first row of Page (a page the
  // model's tree does not list still opens and reads, when asked for);
  // nullptr for a page the family does not have.
  const TFamilyPage<TBlock> *PageOf(int Page, int Model) const {
    const TFamilyPage<TBlock> *any = nullptr;
    for (const TFamilyPage<TBlock> &row : Pages)
      if (row.Page == Page) {
        if (HasModel(row.Models, Model)) return &row;
        if (!any) any = &row;
      }
    return any;
  }

  // The reads plan: the cyclic reads of Page in turn and the read at a poll
  // step, the reads when it opens, when polling starts and of a logging
  // cycle; each of the blocks Model has.
  QVector<TBlock> Rotation(int Page, int Model, const TFacts *Facts = nullptr) const {
    const TFamilyPage<TBlock> *row = PageOf(Page, Model);
    return row ? Map.Available(row->Rotation, Model, Facts) : QVector<TBlock>();
  }
  std::optional<TPollRead<TBlock>> PollRead(int Page, int Model, int PollStep, const TFacts *Facts = nullptr) const {
    return PollReadOf(Rotation(Page, Model, Facts), PollStep);
  }
  QVector<TBlock> OpenReads(int Page, int Model, const TFacts *Facts = nullptr) const {
    const TFamilyPage<TBlock> *row = PageOf(Page, Model);
    return row ? Map.Available(row->OpenReads, Model, Facts) : QVector<TBlock>();
  }
  QVector<TBlock> ConnectReadsOf(int Model, const TFacts *Facts = nullptr) const {
    return Map.Available(ConnectReads, Model, Facts);
  }
  QVector<TBlock> LoggingReads(const TLogItems &Items, int Model, const TFacts *Facts = nullptr) const {
    return Map.LoggingReads(Logging, Items, Model, Facts);
  }

  // The writer of Section for Model, else its first row; nullptr when the family has none.
  const TSectionWrite<W, TBlock> *SectionOf(int Section, int Model, const TFacts *Facts = nullptr) const {
    const TSectionWrite<W, TBlock> *any = nullptr;
    for (const TSectionWrite<W, TBlock> &row : Sections)
      if (row.Section == Section && row.When.Holds(Facts)) {
        if (HasModel(row.Models, Model)) return &row;
        if (!any) any = &row;
      }
    return any;
  }
  // The preset row of Model for Page (TEnergyPreset::Page); nullptr when none.
  const TEnergyPreset<TBlock> *PresetOf(int Page, int Model) const {
    for (const TEnergyPreset<TBlock> &row : Presets)
      if (row.Page == Page && HasModel(row.Models, Model)) return &row;
    return nullptr;
  }
  // The row of Model among Rows (presets, password writes); nullptr when none.
  template <class R> static const R *RowOf(const std::vector<R> &Rows, int Model) {
    for (const R &row : Rows)
      if (HasModel(row.Models, Model)) return &row;
    return nullptr;
  }
  // The row of Command on Model; nullptr when the model does not have it.
  const TCommandRow *CommandOf(int Command, int Model, const TFacts *Facts = nullptr) const {
    for (const TCommandRow &row : Commands)
      if (row.Command == Command && HasModel(row.Models, Model) && row.When.Holds(Facts)) return &row;
    return nullptr;
  }
};
