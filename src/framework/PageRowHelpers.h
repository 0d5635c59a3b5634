#pragma once
// Helpers for a family's page rows (FamilyDescriptor.h): a node's path from
// its node texts, and the routes of a page that shows every block it reads,
// so a row names its blocks once:
//   RoutingRotation(PageRow<B>(P::MaxMin, Readings, SNodeMaxMin, kAllModels, {B::Maxima, B::Minima}, {},
//                              NewPage<TFrameMaxMin>))
//   RoutingOpenReads(PageRow<B>(P::Alarm, Settings, NodePaths::Path({SNodeMeter, SNodeAlarm}), kAllModels, {},
//                               {B::AlarmSettings}, NewPage<TFrameAlarmSettings>))
#include "framework/FamilyDescriptor.h"

#include <QString>

#include <initializer_list>
#include <type_traits>

namespace NodePaths {
// A page's node path (a page row's Path): the node texts from the root, " > " between them.
QString Path(std::initializer_list<QString> Nodes);
} // namespace NodePaths

// Row with routes added for its cyclic reads, then More (the blocks a log
// page asks for itself: its records), each to the page with Action.
template <typename TBlock>
TFamilyPage<TBlock> RoutingRotation(TFamilyPage<TBlock> Row, std::type_identity_t<QVector<TBlock>> More = {},
                                    TRouteAction Action = TRouteAction::ShowRegisters) {
  Row.Routes += RoutesOf<TBlock>(Row.Rotation + More, Action);
  return Row;
}

// Row with routes added for the reads queued when its page opens, but those
// of Except, each to the page with Action (a settings page loads each block
// it reads).
template <typename TBlock>
TFamilyPage<TBlock> RoutingOpenReads(TFamilyPage<TBlock> Row, TRouteAction Action = TRouteAction::LoadFromData,
                                     std::type_identity_t<QVector<TBlock>> Except = {}) {
  Row.Routes += RoutesOf<TBlock>(Row.OpenReads, Action, Except);
  return Row;
}
