/*
 * Lays out the real-time readings as a table of text fields that compute their text from the
 * window's stored real-time block whenever they are asked for it. The page keeps no values of its
 * own: block and ratios are both read from the window at that moment. ShowWiring only changes
 * whether certain labels are enabled, by looking them up under the names given in the table.
 */
#include "families/x/frmYX_Base.h"

#include "families/common/LineNeutralLabels.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"

namespace {

using W = TFormKelVroXForm;
using K = TQuantityKind;

// The float pair at word 2 × Float of the window's last real-time block as a
// reading of Kind; empty before the block has come.
TPageField Reading(const char *Caption, const char *Name, int Float, TQuantityKind Kind) {
  // The lambda captures just the float's number and kind and is handed the window at each call,
  // which lets one static table serve several windows. The ratios are fetched at each call too, so
  // a changed PT or CT ratio counts from the next refresh.
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [Float, Kind](const W &w) {
    const QVector<uint16_t> &words = w.Block(TKelVroXBlock::RealTime);
    // A float is shown only if both its words are there. Float 0 needs 2 words and float 32 needs
    // 66, its words being 64 and 65. A block of 40 words would still show floats 0 to 19 and leave
    // those from 20 on blank.
    return words.size() >= 2 * Float + 2 ? KelVroX::FloatReadingText(Kind, words, 2 * Float, w.Settings.Ratios()) : QString();
  });
}

} // namespace

TFrameYX_Base::TFrameYX_Base(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  setObjectName(QStringLiteral("TFrameYX_Base"));
}

// The fields stand in display order, which is not the order of the block: "I N" is float 13 but
// stands in the third panel, and "Load Type", float 32, comes before "Unbalance I", float 31. The
// number in each entry alone picks the value, so entries can be moved freely, but number and kind
// must stay together, since the kind selects the format.
const TPageTable &TFrameYX_Base::Table() {
  // Float n is words 2n and 2n + 1 of the block at 0x4000.
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelVoltageCurrent"),
                  {Reading("Volts AN", "LabelVa_float", 1, K::Voltage),
                   Reading("Volts BN", "LabelVb_float", 2, K::Voltage),
                   Reading("Volts CN", "LabelVc_float", 3, K::Voltage),
                   Reading("Volts LN Average", "LabelVnavg_float", 4, K::Voltage),
                   Reading("Volts AB", "LabelVab_float", 5, K::Voltage),
                   Reading("Volts BC", "LabelVbc_float", 6, K::Voltage),
                   Reading("Volts CA", "LabelVca_float", 7, K::Voltage),
                   Reading("Volts LL Average", "LabelVlavg_float", 8, K::Voltage),
                   Reading("I A", "LabelIa_float", 9, K::Current),
                   Reading("I B", "LabelIb_float", 10, K::Current),
                   Reading("I C", "LabelIc_float", 11, K::Current),
                   Reading("I Average", "LabelIavg_float", 12, K::Current)}},
                 {QString(),
                  QStringLiteral("PanelPower"),
                  {Reading("Watt A", "LabelPa_float", 14, K::ActivePower),
                   Reading("Watt B", "LabelPb_float", 15, K::ActivePower),
                   Reading("Watt C", "LabelPc_float", 16, K::ActivePower),
                   Reading("Watt Total", "LabelPsum_float", 17, K::ActivePower),
                   Reading("VAR A", "LabelQa_float", 18, K::ReactivePower),
                   Reading("VAR B", "LabelQb_float", 19, K::ReactivePower),
                   Reading("VAR C", "LabelQc_float", 20, K::ReactivePower),
                   Reading("VAR Total", "LabelQsum_float", 21, K::ReactivePower),
                   Reading("VA A", "LabelSa_float", 22, K::ApparentPower),
                   Reading("VA B", "LabelSb_float", 23, K::ApparentPower),
                   Reading("VA C", "LabelSc_float", 24, K::ApparentPower),
                   Reading("VA Total", "LabelSsum_float", 25, K::ApparentPower)}},
                 {QString(),
                  QStringLiteral("PanelOther"),
                  {Reading("Pwr Factor A", "LabelPFa_float", 26, K::PowerFactor),
                   Reading("Pwr Factor B", "LabelPFb_float", 27, K::PowerFactor),
                   Reading("Pwr Factor C", "LabelPFc_float", 28, K::PowerFactor),
                   Reading("Pwr Factor Total", "LabelPFavg_float", 29, K::PowerFactor),
                   Reading("I N", "LabelIn_float", 13, K::Current),
                   Reading("Frequency", "LabelF_float", 0, K::Frequency),
                   Reading("Unbalance V", "LabelU_unbl_float", 30, K::Unbalance),
                   Reading("Load Type", "LabelRT_float", 32, K::LoadType),
                   Reading("Unbalance I", "LabelI_unbl_float", 31, K::Unbalance)}}},
      .GroupColumns = 3};
  return table;
}

// The names come from a list shared outside this page, so renaming a value label in the table
// above would silently take it out of the greying.
const QStringList &TFrameYX_Base::LineLineDisabledValues() { return LineNeutralFloatLabels(); }

// Works in both directions: a call with false enables the labels again after the wiring has
// changed back. A listed name that has no control on this page is skipped.
void TFrameYX_Base::ShowWiring(bool LineLine) {
  for (const QString &name : LineLineDisabledValues())
    if (QWidget *value = Control(name)) value->setEnabled(!LineLine);
}
