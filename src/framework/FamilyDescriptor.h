#pragma once
// A meter family as one declaration that the bases drive (FamilyLogic.h,
// FamilyUI.h): its register map, its pages (tree place, class, models, the
// reads while a page shows and when it opens, the blocks routed to it), the
// reads when polling starts and of a logging cycle, the device clock, the
// sections of the write-all and the sections of the parameter file. A page
// is one row: nothing else names it. Family-neutral: the window type W, the
// block enum and the model count are the family's.
#include "framework/BlockMap.h"
#include "framework/ParameterKeys.h"

#include <QString>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

class TFormDeviceUI;
class TPageFrame;

// The models a row is for: a bit per model index.
using TModelSet = unsigned;
inline constexpr TModelSet kAllModels = ~0u;
constexpr TModelSet OnlyModel(int Model) { return 1u << Model; }
constexpr bool HasModel(TModelSet Models, int Model) {
  return Model >= 0 && Model < 32 ? (Models >> Model) & 1u : Models == kAllModels;
}

// The tab whose tree holds a page's node.
enum class TPageTree { Readings, Settings };

// What the page on show does with a block routed to it.
enum class TRouteAction {
  ShowRegisters, // the page's own ShowRegisters takes the block
  ShowReadouts,  // a table page shows the window's fields anew
  LoadFromData,  // a settings page shows the window's settings fields anew
  Family,        // the family's frame does it (TFamilyUI::RouteBlock)
};

template <typename TBlock> struct TBlockRoute {
  TBlock Block;
  TRouteAction Action = TRouteAction::ShowRegisters;
};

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
};

// A section of the write-all: its tree path (CurrentSection), its models and its writer.
template <class W> struct TSectionWrite {
  QString Caption;
  TModelSet Models;
  std::function<void(W &)> Write;
};

// A section of the parameter file for some models: its name and its keys.
template <class W> struct TParameterSection {
  QString Name;
  TModelSet Models;
  const TParameterKeys<W> &(*Keys)();
};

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
  // The device clock, written in the layout of its block (date, then time)
  // in place of a cyclic read; none: the family's meters have no clock.
  std::optional<TBlock> Clock;
  std::vector<TSectionWrite<W>> Sections;
  std::vector<TParameterSection<W>> Parameters;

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
};
