#pragma once
// The -L family's harmonic spectrum pages, one bar chart per phase on the
// shared spectrum panel:
//   TFrameYL_THD_V  "Voltage Harmonic Spectrum"
//   TFrameYL_THD_I  "Current Harmonic Spectrum"
// Each page holds the charts of both models (orders 2 to 25 of a Kelvro-PY,
// 2 to 15 of a Kelvro-PJ) and shows those of its window's model; a phase's
// up and down buttons step the left axis of both its charts.
#include "framework/PageFrame.h"
#include "framework/HarmonicCharts.h"

#include <QString>

#include <array>

class TBarChart;

class TFrameYL_Spectrum : public TPageFrame {
  Q_OBJECT
public:
  static constexpr int kPhases = 3;
  static constexpr double kInitialMaximum = THarmonicCharts::kInitialMaximum;

  THarmonicCharts *Charts = nullptr;

  // The chart of a phase (0 A, 1 B, 2 C) for the window's model.
  TBarChart *Chart(int Phase) const { return Charts->Chart(Phase); }

  // A spectrum block: each phase's orders, word / 100. A block too short
  // for the model's orders is ignored.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

protected:
  // PhaseNames: "Volts AN/AB", ... or "I A", ...; ChartNames: the chart
  // object names, PY's then PJ's; ButtonSuffixes: "Va", "Vb", "Vc" or "Ia", ...
  TFrameYL_Spectrum(TFormDeviceUI *AOwner, const std::array<QString, kPhases> &PhaseNames,
                    const std::array<QString, 2 * kPhases> &ChartNames, const QStringList &ButtonSuffixes);
};

class TFrameYL_THD_V : public TFrameYL_Spectrum {
  Q_OBJECT
public:
  explicit TFrameYL_THD_V(TFormDeviceUI *AOwner);
};

class TFrameYL_THD_I : public TFrameYL_Spectrum {
  Q_OBJECT
public:
  explicit TFrameYL_THD_I(TFormDeviceUI *AOwner);
};
