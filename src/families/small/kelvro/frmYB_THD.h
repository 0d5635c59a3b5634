#pragma once
// The classic family's graphic Readings pages:
//   TFrameYB_THD_V       "Voltage Spectrum": a bar chart of orders 2 to 31 per phase
//   TFrameYB_THD_I       "Current Spectrum": the same for the currents
//   TFrameYB_PhaseAngle  "Phase Angles": the phasor diagram of the wiring and
//                        the angles against V A (LN panel) or V AB (LL panel)
#include "framework/HarmonicCharts.h"
#include "framework/PageFrame.h"
#include "framework/TablePage.h"

#include <QStringList>

class TBarChart;
class TFormKelvroForm;
class TPhasorDiagram;
struct TPhasor;

class TFrameYB_Spectrum : public TPageFrame {
  Q_OBJECT
public:
  static constexpr int kPhases = 3;

  THarmonicCharts *Charts = nullptr;

  TBarChart *Chart(int Phase) const { return Charts->Chart(Phase); }

  // Each phase's 30 harmonic ratios (word / 100) from its group of the block.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

protected:
  // PhaseNames: "Volts AN/AB", ... or "I A", ...; Suffixes: "Va", ... or "Ia", ...
  // (the charts are "ChartTHD_" and the suffix); GroupWords: the words of a phase's group.
  TFrameYB_Spectrum(TFormDeviceUI *AOwner, const QStringList &PhaseNames, const QStringList &Suffixes,
                    int GroupWords);

private:
  int groupWords_;
};

class TFrameYB_THD_V : public TFrameYB_Spectrum {
  Q_OBJECT
public:
  explicit TFrameYB_THD_V(TFormDeviceUI *AOwner);
};

class TFrameYB_THD_I : public TFrameYB_Spectrum {
  Q_OBJECT
public:
  explicit TFrameYB_THD_I(TFormDeviceUI *AOwner);
};

class TFrameYB_PhaseAngle : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYB_PhaseAngle(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  TPhasorDiagram *PaintBoxPA = nullptr;

  // The angles the window holds, as the phasors of its wiring; none while
  // the angles have not been read.
  static QVector<TPhasor> Phasors(const TFormKelvroForm &Window);
  // The diagram and the labels show the window's angles and wiring.
  void ShowAngles();
  // The panel of the wiring, and the diagram drawn with the phasors of the wiring.
  void ShowWiring(bool LineLine) override;
};
