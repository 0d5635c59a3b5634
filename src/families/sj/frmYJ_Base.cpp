/*
 * Declares the two real-time pages as static tables, so that a page is its table plus a wiring
 * effect. Each read-out names one word of the real-time block and takes its text from the window's
 * last reply. The powers and currents used by both models come from helper functions. Both
 * ShowWiring overrides end in one helper, which finds the labels by object name.
 */
#include "families/sj/frmYJ_Base.h"

#include "families/common/LineNeutralLabels.h"
#include "families/sj/frmYJ_Fields.h"

namespace {

using namespace KelvroSJFields;

// The powers of both models: per phase and total, active, reactive, apparent.
TPageGroup SJPowers() {
  // The last argument is the word's index in the block, not a position on the page: VA Total is
  // word 19, while the per-phase VA values are words 27 to 29.
  return Group("Panel148", {RealTime("Watt A", "LabelPa", 11), RealTime("Watt B", "LabelPb", 12),
                            RealTime("Watt C", "LabelPc", 13), RealTime("Watt Total", "LabelPsum", 14),
                            RealTime("VAR A", "LabelQa", 15), RealTime("VAR B", "LabelQb", 16),
                            RealTime("VAR C", "LabelQc", 17), RealTime("VAR Total", "LabelQsum", 18),
                            RealTime("VA A", "LabelSa", 27), RealTime("VA B", "LabelSb", 28),
                            RealTime("VA C", "LabelSc", 29), RealTime("VA Total", "LabelSsum", 19)});
}

// Returned by value, so that the SJ table can move the fields into its voltage group while the SG
// table uses them as a whole group.
std::vector<TPageField> SJCurrents() {
  return {RealTime("I A", "LabelIa", 7), RealTime("I B", "LabelIb", 8), RealTime("I C", "LabelIc", 9)};
}

// The SJ page has every line-to-neutral value, the SG page its per-phase powers.
void SJGreyLineNeutral(QWidget &Page, bool LineLine) {
  // A name the page does not have finds no widget and is skipped, so one list serves both pages.
  for (const QString &name : LineNeutralLabels())
    if (auto *value = Page.findChild<QWidget *>(name)) value->setEnabled(!LineLine);
}

} // namespace

// Table() is static, so it can be called here before the base is constructed.
TFrameYJ_Base::TFrameYJ_Base(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) { ShowValuesInBlue(*this); }

const TPageTable &TFrameYJ_Base::Table() {
  static const TPageTable table = [] {
    // Kept apart from the groups because the currents are appended to it: the finished panel shows
    // words 1 to 9 in order.
    std::vector<TPageField> voltages{RealTime("Volts AN", "LabelVa", 1), RealTime("Volts BN", "LabelVb", 2),
                                     RealTime("Volts CN", "LabelVc", 3), RealTime("Volts AB", "LabelVab", 4),
                                     RealTime("Volts BC", "LabelVbc", 5), RealTime("Volts CA", "LabelVca", 6)};
    for (TPageField &current : SJCurrents()) voltages.push_back(std::move(current));
    return TPageTable{
        .Groups = {Group("Panel147", std::move(voltages)), SJPowers(),
                   Group("Panel149", {RealTime("Pwr Factor A", "LabelPFa", 20), RealTime("Pwr Factor B", "LabelPFb", 21),
                                      RealTime("Pwr Factor C", "LabelPFc", 22),
                                      RealTime("Pwr Factor Total", "LabelPFavg", 23), RealTime("I N", "LabelIn", 10),
                                      RealTime("Frequency", "LabelF", 0), RealTime("Unbalance V", "LabelU_unbl", 24),
                                      RealTime("Unbalance I", "LabelI_unbl", 25), RealTime("Load Type", "LabelRT", 26)}),
                   Group("Panel173", {RealTime("Dmd Watt Total", "LabelDmd_Psum", 32),
                                      RealTime("Dmd VAR Total", "LabelDmd_Qsum", 33),
                                      RealTime("Dmd VA Total", "LabelDmd_Ssum", 31),
                                      RealTime("Dmd I A", "LabelDmd_Ia", 34), RealTime("Dmd I B", "LabelDmd_Ib", 35),
                                      RealTime("Dmd I C", "LabelDmd_Ic", 36)})},
        .GroupColumns = 2};
  }();
  return table;
}

void TFrameYJ_Base::ShowWiring(bool LineLine) { SJGreyLineNeutral(*this, LineLine); }

TFrameYG_Base::TFrameYG_Base(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) { ShowValuesInBlue(*this); }

const TPageTable &TFrameYG_Base::Table() {
  static const TPageTable table{.Groups = {Group("Panel147", SJCurrents()), SJPowers()}, .GroupColumns = 2};
  return table;
}

void TFrameYG_Base::ShowWiring(bool LineLine) { SJGreyLineNeutral(*this, LineLine); }
