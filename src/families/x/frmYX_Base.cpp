#include "families/x/frmYX_Base.h"

#include "families/common/LineNeutralLabels.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"

namespace {

using W = TFormKelVroXForm;
using namespace KelVroX;

using TScaledFormat = QString (*)(const QVector<uint16_t> &, int, const TMeterRatios &);
using TPlainFormat = QString (*)(const QVector<uint16_t> &, int);

// The float pair at word 2 × Float of the window's last real-time block as
// Format shows it; empty before the block has come.
QString RealTimeText(const W &Window, int Float, const std::function<QString(const QVector<uint16_t> &, int)> &Format) {
  const QVector<uint16_t> &words = Window.Block(TKelVroXBlock::RealTime);
  return words.size() >= 2 * Float + 2 ? Format(words, 2 * Float) : QString();
}

TPageField Scaled(const char *Caption, const char *Name, int Float, TScaledFormat Format) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [Float, Format](const W &w) {
    return RealTimeText(w, Float, [&](const QVector<uint16_t> &Words, int Index) {
      return Format(Words, Index, w.Settings.Ratios());
    });
  });
}

TPageField Plain(const char *Caption, const char *Name, int Float, TPlainFormat Format) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                        [Float, Format](const W &w) { return RealTimeText(w, Float, Format); });
}

} // namespace

TFrameYX_Base::TFrameYX_Base(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  setObjectName(QStringLiteral("TFrameYX_Base"));
}

const TPageTable &TFrameYX_Base::Table() {
  // Float n is words 2n and 2n + 1 of the block at 0x4000.
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelVoltageCurrent"),
                  {Scaled("Volts AN", "LabelVa_float", 1, FormatFloatVoltageScaled),
                   Scaled("Volts BN", "LabelVb_float", 2, FormatFloatVoltageScaled),
                   Scaled("Volts CN", "LabelVc_float", 3, FormatFloatVoltageScaled),
                   Scaled("Volts LN Average", "LabelVnavg_float", 4, FormatFloatVoltageScaled),
                   Scaled("Volts AB", "LabelVab_float", 5, FormatFloatVoltageScaled),
                   Scaled("Volts BC", "LabelVbc_float", 6, FormatFloatVoltageScaled),
                   Scaled("Volts CA", "LabelVca_float", 7, FormatFloatVoltageScaled),
                   Scaled("Volts LL Average", "LabelVlavg_float", 8, FormatFloatVoltageScaled),
                   Scaled("I A", "LabelIa_float", 9, FormatFloatCurrentScaled),
                   Scaled("I B", "LabelIb_float", 10, FormatFloatCurrentScaled),
                   Scaled("I C", "LabelIc_float", 11, FormatFloatCurrentScaled),
                   Scaled("I Average", "LabelIavg_float", 12, FormatFloatCurrentScaled)}},
                 {QString(),
                  QStringLiteral("PanelPower"),
                  {Scaled("Watt A", "LabelPa_float", 14, FormatFloatActivePowerScaled),
                   Scaled("Watt B", "LabelPb_float", 15, FormatFloatActivePowerScaled),
                   Scaled("Watt C", "LabelPc_float", 16, FormatFloatActivePowerScaled),
                   Scaled("Watt Total", "LabelPsum_float", 17, FormatFloatActivePowerScaled),
                   Scaled("VAR A", "LabelQa_float", 18, FormatFloatReactivePowerScaled),
                   Scaled("VAR B", "LabelQb_float", 19, FormatFloatReactivePowerScaled),
                   Scaled("VAR C", "LabelQc_float", 20, FormatFloatReactivePowerScaled),
                   Scaled("VAR Total", "LabelQsum_float", 21, FormatFloatReactivePowerScaled),
                   Scaled("VA A", "LabelSa_float", 22, FormatFloatApparentPowerScaled),
                   Scaled("VA B", "LabelSb_float", 23, FormatFloatApparentPowerScaled),
                   Scaled("VA C", "LabelSc_float", 24, FormatFloatApparentPowerScaled),
                   Scaled("VA Total", "LabelSsum_float", 25, FormatFloatApparentPowerScaled)}},
                 {QString(),
                  QStringLiteral("PanelOther"),
                  {Plain("Pwr Factor A", "LabelPFa_float", 26, FormatFloatPowerFactor),
                   Plain("Pwr Factor B", "LabelPFb_float", 27, FormatFloatPowerFactor),
                   Plain("Pwr Factor C", "LabelPFc_float", 28, FormatFloatPowerFactor),
                   Plain("Pwr Factor Total", "LabelPFavg_float", 29, FormatFloatPowerFactor),
                   Scaled("I N", "LabelIn_float", 13, FormatFloatCurrentScaled),
                   Plain("Frequency", "LabelF_float", 0, FormatFloatFrequency),
                   Plain("Unbalance V", "LabelU_unbl_float", 30, FormatFloatUnbalance),
                   Plain("Load Type", "LabelRT_float", 32, FormatFloatLoadType),
                   Plain("Unbalance I", "LabelI_unbl_float", 31, FormatFloatUnbalance)}}},
      .GroupColumns = 3};
  return table;
}

const QStringList &TFrameYX_Base::LineLineDisabledValues() { return LineNeutralFloatLabels(); }

void TFrameYX_Base::ShowWiring(bool LineLine) {
  for (const QString &name : LineLineDisabledValues())
    if (QWidget *value = Control(name)) value->setEnabled(!LineLine);
}
