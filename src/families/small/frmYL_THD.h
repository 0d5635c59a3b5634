#pragma once
// The -L family's harmonic spectrum pages, one bar chart per phase:
//   TFrameYL_THD_V  "Voltage Harmonic Spectrum"
//   TFrameYL_THD_I  "Current Harmonic Spectrum"
// Each page holds the charts of both models (orders 2 to 25 of a Kelvro-PY,
// 2 to 15 of a Kelvro-PJ) and shows those of its window's model. Each phase
// has an up and a down button that step the left-axis maximum of its two
// charts through 5, 10, 15, 20, 30, ... 100 %.
#include "framework/PageFrame.h"

#include <QString>

#include <array>

class QToolButton;
class TBarChart;

class TFrameYL_Spectrum : public TPageFrame {
  Q_OBJECT
public:
  static constexpr int kPhases = 3;
  // The left-axis maximum at start, in percent.
  static constexpr double kInitialMaximum = 10;

  // The chart of a phase (0 A, 1 B, 2 C) for the window's model.
  TBarChart *Chart(int Phase) const;
  QToolButton *UpButton(int Phase) const { return up_[size_t(Phase)]; }
  QToolButton *DownButton(int Phase) const { return down_[size_t(Phase)]; }

  // A spectrum block: each phase's series becomes two bars of 0 (orders 0
  // and 1, left of the axis), then one bar per order, word / 100. A block
  // too short for the model's orders is ignored.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

  // The axis steps: up from below 20 by 5, then by 10 up to 100; down from
  // above 20 by 10, then by 5 down to 5.
  static double StepUp(double Maximum);
  static double StepDown(double Maximum);

protected:
  // PhaseNames: "Volts AN/AB", ... or "I A", ...; ChartNames: the chart
  // object names, PY's then PJ's; ButtonSuffixes: "Va", "Vb", "Vc" or "Ia", ...
  TFrameYL_Spectrum(TFormDeviceUI *AOwner, const std::array<QString, kPhases> &PhaseNames,
                    const std::array<QString, 2 * kPhases> &ChartNames,
                    const std::array<QString, kPhases> &ButtonSuffixes);

private:
  void StepAxis(int Phase, bool Up);

  // By model (0 Kelvro-PJ, 1 Kelvro-PY), then phase.
  std::array<std::array<TBarChart *, kPhases>, 2> charts_{};
  std::array<QToolButton *, kPhases> up_{};
  std::array<QToolButton *, kPhases> down_{};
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
