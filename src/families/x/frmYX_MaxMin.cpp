/*
 * Shows maximum and minimum values with their time stamps in one fixed list, for the current and
 * the prior records. Both pages share the base class and differ in object names, in the four
 * register blocks they pass, and in the reset button. A reply is matched to one of those blocks,
 * and the block's position in the array alone decides which rows and columns it fills. Channels(),
 * kRowKinds and the register order must stay in step.
 */
#include "families/x/frmYX_MaxMin.h"

#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"

#include <QTreeWidget>

#include <algorithm>
#include <array>

namespace {

using B = TKelVroXBlock;

// A row of a block: the value, then year, month, day, hour, minute and second.
constexpr int kExtremeWords = 7;
// The first block of each kind holds rows 0 to 12, the second rows 13 to 24.
constexpr int kSecondBlockRow = 13, kMaxMinRows = 25;

// The kind of each row's value, in the order of Channels().
using K = TQuantityKind;
// Index 13, Frequency, is the first row of the second block. The array's fixed size rejects an
// extra entry, but a missing one would be filled with the zero value of the kind without an error.
constexpr std::array<TQuantityKind, kMaxMinRows> kRowKinds{
    K::Voltage,         K::Voltage,         K::Voltage,         K::Voltage,         K::Voltage,
    K::Voltage,         K::Current,         K::Current,         K::Current,         K::ActivePower,
    K::ReactivePower,   K::ApparentPower,   K::PowerFactor,     K::Frequency,       K::ActivePower,
    K::ReactivePower,   K::ApparentPower,   K::Unbalance,       K::Unbalance,       K::HarmonicPercent,
    K::HarmonicPercent, K::HarmonicPercent, K::HarmonicPercent, K::HarmonicPercent, K::HarmonicPercent};

} // namespace

// A name's position is its row and also its index in kRowKinds, so an entry moved here must be
// moved there as well.
const QStringList &TFrameYX_MaxMinList::Channels() {
  static const QStringList channels{"Volts AN",
                                    "Volts BN",
                                    "Volts CN",
                                    "Volts AB",
                                    "Volts BC",
                                    "Volts CA",
                                    "I A",
                                    "I B",
                                    "I C",
                                    "Watt Total",
                                    "VAR Total",
                                    "VA Total",
                                    "Pwr Factor Total",
                                    "Frequency",
                                    "Del. Watt Total (Demand)",
                                    "Del. VAR Total (Demand)",
                                    "VA Total (Demand)",
                                    "Unbalance V",
                                    "Unbalance I",
                                    "THD Volts AN/AB",
                                    "THD Volts BN/CA",
                                    "THD Volts CN/BC",
                                    "THD I A",
                                    "THD I B",
                                    "THD I C"};
  return channels;
}

// Blocks must be given in the order maximum rows 0 to 12, maximum rows 13 to 24, then the same two
// parts for the minimum.
TFrameYX_MaxMinList::TFrameYX_MaxMinList(TFormDeviceUI *AOwner, const QString &ClassName, const QString &ListName,
                                         const std::array<TKelVroXBlock, 4> &Blocks)
    : TListPage(AOwner,
                {QStringLiteral("Channel"), QStringLiteral("Maximum"), QStringLiteral("Time Stamp"),
                 QStringLiteral("Minimum"), QStringLiteral("Time Stamp")},
                Channels()),
      blocks_(Blocks) {
  setObjectName(ClassName);
  List->ListViewMaxMin->setObjectName(ListName);
}

void TFrameYX_MaxMinList::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const auto &window = WindowAs<TFormKelVroXForm>();
  const std::optional<B> block = window.Driver().ReplyBlock(StartAddr, Values);
  // An unrecognised reply and a block of another page both end as cend(), so the current page
  // ignores the prior records and the other way round.
  const auto at = block ? std::find(blocks_.cbegin(), blocks_.cend(), *block) : blocks_.cend();
  if (at == blocks_.cend())
    return;
  const int which = int(at - blocks_.cbegin());
  // Even positions are first halves and odd ones second halves; positions 0 and 1 are maxima, 2
  // and 3 minima. Position 3 therefore fills 25 - 13 = 12 rows from row 13, starting at column 3.
  const int firstRow = which % 2 == 0 ? 0 : kSecondBlockRow;
  const int rows = which % 2 == 0 ? kSecondBlockRow : kMaxMinRows - kSecondBlockRow;
  const int column = which < 2 ? 1 : 3;
  // A row is drawn only if all seven of its words arrived: 20 words fill two rows, since the third
  // would need 21. The remaining rows keep what they showed.
  for (int i = 0; i < rows && (i + 1) * kExtremeWords <= Values.size(); ++i) {
    const uint16_t *row = Values.constData() + i * kExtremeWords;
    // The kind is looked up by list row, not by the position in the block, so the second block
    // starts with kRowKinds[13]. Word 0 is the value and words 1 to 6 are its time stamp.
    List->SetStamped(firstRow + i, column, QuantityText(kRowKinds[size_t(firstRow + i)], row[0], window.Settings.Ratios()),
                     FormatDeviceDateTime(row[1], row[2], row[3], row[4], row[5], row[6]));
  }
}

TFrameYX_MaxMin::TFrameYX_MaxMin(TFormDeviceUI *AOwner)
    : TFrameYX_MaxMinList(AOwner, QStringLiteral("TFrameYX_MaxMin"), QStringLiteral("ListViewMaxMin"),
                          {B::MaxMinCurrent1, B::MaxMinCurrent2, B::MaxMinCurrent3, B::MaxMinCurrent4}) {
  // A second pointer to the base class's list, so that users of this page can reach it by its own
  // name; the list still belongs to List.
  ListViewMaxMin = List->ListViewMaxMin;
  // The reset command (frmYX_Commands.h); the prior copy has none.
  AddButton(QStringLiteral("ButtonClearMaxMin"), QStringLiteral("Reset Max and Min"));
}

TFrameYX_LastMaxMin::TFrameYX_LastMaxMin(TFormDeviceUI *AOwner)
    : TFrameYX_MaxMinList(AOwner, QStringLiteral("TFrameYX_LastMaxMin"), QStringLiteral("ListViewLastMaxMin"),
                          {B::MaxMinPrior1, B::MaxMinPrior2, B::MaxMinPrior3, B::MaxMinPrior4}) {
  // Filled from the same List member as on the current page, under the name that matches this
  // page's object name for the list.
  ListViewLastMaxMin = List->ListViewMaxMin;
}
