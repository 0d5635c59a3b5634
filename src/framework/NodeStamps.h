#pragma once
// The node stamp of a stored data set (a frozen copy, the prior month's
// values, the prior max/min): a frame effect that writes the set's time, from
// its time block (year, month, day, hour, minute, second), into the Readings
// nodes that name the set, whatever page shows. Family-neutral: the window W
// answers the block's last words (its Block(Which)).
//   .FrameEffects = {NodeStamp<TFormKelVroXForm>(B::FrozenTime, SXFrozenEnergy, QString())},
#include "framework/FamilyDescriptor.h"
#include "framework/frmDeviceUI.h"

#include <QString>
#include <QVector>

#include <cstdint>

// The time stamp of Words (six words from the year) into the Readings nodes
// of Frame whose text begins with Text (under a parent of text Parent, any
// parent when empty): Text, "(", the time and ")"; six zero words (the meter
// keeps no such set yet) leave Text alone. A node whose text changes shows
// its tab's page anew, and the explorer bar widens to show it whole.
void StampNodeTime(TFormDeviceUI &Frame, const QVector<uint16_t> &Words, const QString &Text, const QString &Parent);

// The frame effect of time block Block: its stamp into the nodes Text under Parent.
template <class W, typename TBlock> TFrameEffect<TBlock> NodeStamp(TBlock Block, QString Text, QString Parent) {
  return {Block, kAllModels, [Block, Text, Parent](TFormDeviceUI &Frame) {
            StampNodeTime(Frame, static_cast<const W &>(*Frame.FrameOwner()).Block(Block), Text, Parent);
          }};
}
