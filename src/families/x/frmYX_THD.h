#pragma once
// The -X family's harmonics pages under "Harmonics":
//   TFrameYX_THD_total  "THD": the THD of each voltage and current and their
//                       averages; besides, per phase, the odd and even THD,
//                       the voltages' crest factor and THFF and the
//                       currents' K factor (panels PanelTHD_V_part and
//                       PanelTHD_I_part, hidden on a Kelvro-HW)
//   TFrameYX_THD_V      "Voltage Spectrum": a bar chart per phase of orders 2
//                       to 31, with up and down buttons that step the
//                       chart's vertical range (5, 10, 15, 20, 30 ... 100 %,
//                       10 when the page opens); a bar's mark shows its
//                       value with one decimal, none for 0.0
//   TFrameYX_THD_I      "Current Spectrum": the same for the currents
// The charts' texts follow the page's text size.
#include "families/x/frmYX_ReadoutPage.h"
#include "framework/HarmonicCharts.h"
#include "framework/PageFrame.h"

#include <QStringList>

class TFrameYX_THD_total : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_THD_total(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

// A spectrum page: each phase's chart shows a bar per order from 0 (orders 0
// and 1 are bars of 0 left of the bottom axis) to 31, word / 100 percent.
class TFrameYX_Spectrum : public TPageFrame {
  Q_OBJECT
public:
  static constexpr int kPhases = 3;

  THarmonicCharts *Charts = nullptr;

  // The axis labels, title and marks of every chart at Size points.
  void ApplyChartFontSize(int Size);

  // The block of the page (voltage or current spectra): each phase's orders 2
  // to 31 from its group.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

protected:
  // PhaseNames: "Volts AN/AB", ... or "I A", ...; Suffixes: "Va", ... or "Ia",
  // ... (the charts are "ChartTHD_" and the suffix); GroupWords: the words of a
  // phase's group.
  TFrameYX_Spectrum(TFormDeviceUI *AOwner, const QString &ClassName, const QStringList &PhaseNames,
                    const QStringList &Suffixes, int GroupWords);

private:
  int groupWords_;
};

class TFrameYX_THD_V : public TFrameYX_Spectrum {
  Q_OBJECT
public:
  explicit TFrameYX_THD_V(TFormDeviceUI *AOwner);
};

class TFrameYX_THD_I : public TFrameYX_Spectrum {
  Q_OBJECT
public:
  explicit TFrameYX_THD_I(TFormDeviceUI *AOwner);
};
