#pragma once
// The driver of a family's declaration (FamilyDescriptor.h): the object a
// device window of either kind holds, which does from the declaration what
// each window did by hand: the reads plan (the cyclic read of the page on
// show, the reads when a page opens, when polling starts and of a logging
// cycle), naming a reply's block once and keeping its words, the requests
// of a section write, a command, a preset, a password change and the clock,
// the parameter file's sections, and on the UI frame the trees, the page of
// a node and the routing of a block to the page on show.
//
// It builds request texts and the window queues them: a framework window
// (TFamilyLogic) as they are, the -X window with the address byte its
// declaration names (RequestAddress). What it asks of its window is the
// small host interface below: the model, the run-time facts and the page on
// show.
//
// It is built in layers, each in a file of its own: the reads, replies and
// held sections (FamilyReads.h, which alone keeps state), the section
// writes and the write-all (FamilyWriteAll.h), the parameter file
// (FamilyParameterFile.h), and here the clock, presets, password, commands
// and the UI frame.
//   TFamilyDriver<TKelVroXSettingsRecord, TKelVroXBlock, 4> driver(KelVroXFamily(), *this);
//   if (const auto read = driver.PollRequest(PollStep)) Request = *read;
#include "framework/FamilyParameterFile.h"
#include "framework/FrameRows.h"
#include "framework/frmDeviceUI.h"
#include "framework/PageControls.h"
#include "framework/PageFrame.h"
#include "framework/TablePage.h"

#include <QDateTime>
#include <QTreeWidget>

#include <functional>
#include <optional>

// What a block routed to Page does there: the page's ShowRegisters, its
// read-outs or its settings shown anew. False for TRouteAction::Family,
// which the family's frame does itself.
inline bool ShowRoutedBlock(TPageFrame *Page, TRouteAction Action, uint16_t StartAddr,
                            const QVector<uint16_t> &Values) {
  switch (Action) {
  case TRouteAction::ShowRegisters: Page->ShowRegisters(StartAddr, Values); return true;
  case TRouteAction::ShowReadouts:
    if (auto *table = qobject_cast<TTablePage *>(Page)) table->ShowReadouts();
    return true;
  case TRouteAction::LoadFromData: Page->LoadFromData(); return true;
  case TRouteAction::Family: return false;
  }
  return false;
}

// The on/off labels of a page for a coil or input reply: Pattern with 1 to
// Count ("LabelDO%1", 2: LabelDO1, LabelDO2).
inline TBitShow OnOffLabels(const QString &Pattern, int Count) {
  return [Pattern, Count](TPageFrame *Page, const QVector<bool> &Values) {
    ShowOnOffLabels(Page, Pattern, Count, Values);
  };
}
// A page's own member Show for a coil or input reply (a page of class TPage only).
template <class TPage> TBitShow PageBits(void (TPage::*Show)(const QVector<bool> &)) {
  return [Show](TPageFrame *Page, const QVector<bool> &Values) {
    if (auto *page = dynamic_cast<TPage *>(Page)) (page->*Show)(Values);
  };
}

// The frame effect of a wiring block for a window of class W whose wiring is
// a flag of its settings record (the -X window's Settings.LineLineWiring):
// the page on show follows it (TPageFrame::ShowWiring).
template <class W, class R>
std::function<void(TFormDeviceUI &)> ShowWiringOf(R W::*Record, bool R::*LineLine) {
  return [Record, LineLine](TFormDeviceUI &Frame) {
    if (Frame.CurrentPage) Frame.CurrentPage->ShowWiring(static_cast<const W &>(*Frame.FrameOwner()).*Record.*LineLine);
  };
}

template <class M, typename TBlock, std::size_t Models, typename TFacts = TNoFacts>
class TFamilyDriver : public TFrameRows, public TFamilyParameterFile<M, TBlock, Models, TFacts> {
  using TFile = TFamilyParameterFile<M, TBlock, Models, TFacts>;
  using TReads = TFamilyReads<M, TBlock, Models, TFacts>;

public:
  using TReads::Family, TReads::Read, TReads::ReadText, TReads::Block, TReads::ReplyBlock, TFile::CommandOf;
  using typename TReads::TFamily, typename TReads::THost;

  TFamilyDriver(const TFamily &Family, const THost &Host) : TFile(Family, Host) {}

  // ---- Clock, presets and password ------------------------------------------
  // The clock write of Time in the layout of the clock row that holds; none without a clock.
  std::optional<QString> ClockRequest(const QDateTime &Time) const {
    const TClockWrite<TBlock> *row = ClockRow();
    if (!row) return std::nullopt;
    const TRegisterRead clock = *Read(row->Block);
    const QDate date = Time.date();
    const QTime time = Time.time();
    if (row->Layout == TClockLayout::Packed || row->Layout == TClockLayout::PackedWeekdayLast) {
      const QString weekday =
          row->Layout == TClockLayout::PackedWeekdayLast ? WordToHexText(date.dayOfWeek() % 7) : QString();
      return FamilyRequest(WriteRegistersHead(clock.Start, clock.Count) + DateToHexText(date) +
                                 TimeToHexText(time) + weekday);
    }
    QVector<uint16_t> words{uint16_t(date.year()), uint16_t(date.month()), uint16_t(date.day()),
                            uint16_t(time.hour()), uint16_t(time.minute()), uint16_t(time.second())};
    if (row->Layout == TClockLayout::WeekdayWords) words.prepend(uint16_t(date.dayOfWeek() % 7));
    return FamilyRequest(WriteRegistersText(clock.Start, words));
  }
  // The write of a time the user chose, and the read-back where the row asks it.
  QStringList ClockRequests(const QDateTime &Time) const {
    const TClockWrite<TBlock> *row = ClockRow();
    if (!row) return {};
    QStringList requests{*ClockRequest(Time)};
    if (row->ReadBack) requests << ReadText(row->Block);
    return requests;
  }
  std::optional<TRegisterRead> ClockRead() const {
    const TClockWrite<TBlock> *row = ClockRow();
    return row ? Read(row->Block) : std::nullopt;
  }
  // The clock row that holds under the window's facts and whose block the model reads.
  const TClockWrite<TBlock> *ClockRow() const {
    const TFactsOf facts(host_);
    for (const TClockWrite<TBlock> &row : family_.Clock)
      if (row.When.template Holds<TFacts>(facts) && Read(row.Block)) return &row;
    return nullptr;
  }

  // The preset row of the model for Page (TEnergyPreset::Page; -1: the
  // family's counters) when it has Counter; its write of Raw.
  const TEnergyPreset<TBlock> *PresetOf(int Counter, int Page = -1) const {
    const TEnergyPreset<TBlock> *row = PresetRow(Page);
    return row && Counter >= 0 && Counter < row->Counters ? row : nullptr;
  }
  const TEnergyPreset<TBlock> *PresetRow(int Page = -1) const { return family_.PresetOf(Page, host_.FamilyModel()); }
  QString PresetRequest(const TEnergyPreset<TBlock> &Row, int Counter, qint64 Raw) const {
    return FamilyRequest(WriteRegistersHead(PresetRegister(Row, Counter), 2) + LongToHexText(Raw));
  }
  // The first register of Counter of the preset row (BlockStart: on the
  // first model that reads the block when the window's model does not).
  uint16_t PresetRegister(const TEnergyPreset<TBlock> &Row, int Counter) const {
    return uint16_t(BlockStart(Row.Block) + 2 * Counter);
  }
  // The preset write and the read of the first of the row's ReadBacks that holds the counter.
  QStringList PresetRequests(const TEnergyPreset<TBlock> &Row, int Counter, qint64 Raw) const {
    QStringList requests{PresetRequest(Row, Counter, Raw)};
    const int at = PresetRegister(Row, Counter);
    for (const TBlock block : Row.ReadBacks)
      if (const auto read = Read(block); read && at >= read->Start && at + 2 <= read->Start + read->Count) {
        requests << ReadText(block);
        break;
      }
    return requests;
  }

  // The password write of NewPassword and the read-back of its block; none
  // when the model has no password row. A refused password raises.
  std::optional<QStringList> PasswordRequests(const QString &NewPassword) const {
    const TPasswordWrite<TBlock> *row = TFamily::RowOf(family_.Password, host_.FamilyModel());
    if (!row) return std::nullopt;
    return QStringList{FamilyRequest(WriteRegistersText(BlockStart(row->Block), row->Words(NewPassword))),
                       ReadText(row->Block)};
  }

  // ---- The UI frame ----------------------------------------------------------
  // Both trees of the model from the page rows: a parent without a page of
  // its own is made when first named.
  void BuildTrees(TFormDeviceUI &Frame) const {
    for (const TFamilyPage<TBlock> &row : family_.Pages) {
      if (!HasModel(row.Models, host_.FamilyModel())) continue;
      QTreeWidget *tree = row.Tree == TPageTree::Readings ? Frame.TreeViewData : Frame.TreeViewSettings;
      const QStringList path = row.Path.split(QStringLiteral(" > "));
      QTreeWidgetItem *parent = nullptr;
      for (qsizetype i = 0; i + 1 < path.size(); ++i) parent = ParentNode(tree, parent, path[i]);
      TFormDeviceUI::AddNode(tree, parent, path.last(), row.Page);
    }
  }
  // The page of Index; a row without a class is a page not built yet.
  TPageFrame *CreatePage(TFormDeviceUI &Frame, int Index) const {
    const TFamilyPage<TBlock> *row = family_.PageOf(Index, host_.FamilyModel());
    return row && row->Class ? row->Class(&Frame) : nullptr;
  }
  // The page row of Index for the model; nullptr when the family has none.
  const TFamilyPage<TBlock> *PageOf(int Index) const { return family_.PageOf(Index, host_.FamilyModel()); }
  // A function-03 reply to the page on show (Page, of index PageIndex),
  // when its row routes the reply's block there; Family does the rows that
  // say TRouteAction::Family. The reply's block, for what the frame does
  // whatever page shows; none for a reply of no block.
  template <class F>
  std::optional<TBlock> Route(TPageFrame *Page, int PageIndex, uint16_t StartAddr, const QVector<uint16_t> &Values,
                              F &&FamilyRoute) const {
    const auto block = ReplyBlock(StartAddr, Values);
    if (!block) return std::nullopt;
    const TFamilyPage<TBlock> *row = Page ? PageOf(PageIndex) : nullptr;
    if (row)
      for (const TBlockRoute<TBlock> &route : row->Routes)
        if (route.Block == *block) {
          if (!ShowRoutedBlock(Page, route.Action, StartAddr, Values)) FamilyRoute(*block);
          break;
        }
    return block;
  }

  // ---- The frame's rows (TFrameRows) for a frame that answers FrameRows() -----
  // (BuildTrees, CreatePage, RouteBits and EnableControls are its others.)
  bool IsSettingsPage(int Index) const override {
    const TFamilyPage<TBlock> *row = PageOf(Index);
    return row && row->Tree == TPageTree::Settings;
  }
  // A route that says TRouteAction::Family goes to the frame's
  // RouteFamilyReply; the frame hears of every block routed (ReplyBlockShown)
  // before the block's frame effects run.
  void ShowReply(TFormDeviceUI &Frame, uint16_t StartAddr, const QVector<uint16_t> &Values) const override {
    const auto block = Route(Frame.CurrentPage, Frame.PageIndex(), StartAddr, Values,
                             [&](TBlock Which) { Frame.RouteFamilyReply(int(Which), Values); });
    if (!block) return;
    Frame.ReplyBlockShown(int(*block));
    RunFrameEffects(family_.FrameEffects, Frame, host_.FamilyModel(), block);
  }
  void PageOpened(TFormDeviceUI &Frame) const override {
    RunFrameEffects(family_.FrameEffects, Frame, host_.FamilyModel(), std::optional<TBlock>());
  }

  // ---- Rows sent as written, coil and input routes -------------------------
  // The request of Command on the model, Words after its row's head where
  // the row takes them from the caller: as written when its row says so,
  // else as the window writes its requests; none when the model lacks it
  // or Words are not as many as the row takes.
  std::optional<TFamilyRequestText> CommandText(int Command, const QVector<uint16_t> &Words = {}) const {
    const TCommandRow *row = CommandOf(Command);
    if (!row || Words.size() != row->CallerWords) return std::nullopt;
    QString text = row->Request;
    for (const uint16_t word : Words) text += WordToHexText(word);
    return TFamilyRequestText{row->SendAsWritten ? text : FamilyRequest(text), row->SendAsWritten};
  }
  // The request of Command (CommandText), then the reads of its row's
  // read-back blocks; none when the model lacks it.
  QList<TFamilyRequestText> CommandRequests(int Command, const QVector<uint16_t> &Words = {}) const {
    const auto request = CommandText(Command, Words);
    if (!request) return {};
    QList<TFamilyRequestText> requests{*request};
    for (const int block : CommandOf(Command)->ReadBacks) requests << TFamilyRequestText{ReadText(TBlock(block))};
    return requests;
  }
  // A coil or discrete-input reply (Function 01 or 02 from StartAddr) to
  // Page, of index PageIndex, when its row routes the block of that read
  // there; false when it does not.
  bool RouteBits(TPageFrame *Page, int PageIndex, TReadFunction Function, uint16_t StartAddr,
                 const QVector<bool> &Values) const {
    const TFamilyPage<TBlock> *row = Page ? PageOf(PageIndex) : nullptr;
    if (!row) return false;
    for (const TBlockRoute<TBlock> &route : row->Routes) {
      const auto read = route.Bits ? Read(route.Block) : std::nullopt;
      if (!read || read->Function != Function || read->Start != StartAddr) continue;
      route.Bits(Page, Values);
      return true;
    }
    return false;
  }
  // The command controls of the page on show (Page, of index PageIndex) by
  // its row: enabled while Polling and their Busy does not hold for Window.
  void EnableControls(TPageFrame *Page, int PageIndex, bool Polling, const TUIFrameOwner &Window) const {
    const TFamilyPage<TBlock> *row = Page ? PageOf(PageIndex) : nullptr;
    if (!row) return;
    for (const TPageControls &controls : row->Controls) {
      const bool enabled = Polling && !(controls.Busy && controls.Busy(Window));
      for (const QString &name : controls.Names)
        if (auto *control = Page->findChild<QWidget *>(name)) control->setEnabled(enabled);
    }
  }

private:
  using typename TReads::TFactsOf;
  using TReads::FamilyRequest, TReads::BlockStart, TReads::family_, TReads::host_;

  // The child of Parent (or root) with Text, made without a page when missing.
  static QTreeWidgetItem *ParentNode(QTreeWidget *Tree, QTreeWidgetItem *Parent, const QString &Text) {
    const int count = Parent ? Parent->childCount() : Tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
      QTreeWidgetItem *node = Parent ? Parent->child(i) : Tree->topLevelItem(i);
      if (node->text(0) == Text) return node;
    }
    return TFormDeviceUI::AddNode(Tree, Parent, Text);
  }
};
