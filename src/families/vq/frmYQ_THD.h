#pragma once
// The VQ family's "Harmonics" pages (all four models):
//   TFrameYQ_THD_total  "THD": the total distortions of the THD block and,
//                       per phase, the odd and even distortion, crest factor,
//                       telephone form factor (volts) or K factor (currents)
//                       of the harmonic blocks
//   TFrameYQ_THD_V      "Voltage Spectrum": per phase a bar chart of orders
//                       2 to 31 on a VQ; on a VQD, VQT and VQF orders 2 to 31
//                       and 32 to 63, one shown at a time by the row's cycle
//                       button
//   TFrameYQ_THD_I      "Current Spectrum": the same for the currents
// Each row's up and down buttons step the maximum of all three of its
// charts, hidden ones included.
#include "families/vq/KelvroVQRegisters.h"
#include "framework/HarmonicCharts.h"
#include "framework/PageFrame.h"
#include "framework/TablePage.h"

#include <QStringList>

#include <array>

class TBarChart;

class TFrameYQ_THD_total : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_THD_total(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};

class TFrameYQ_Spectrum : public TPageFrame {
  Q_OBJECT
public:
  static constexpr int kPhases = 3;

  THarmonicCharts *Charts = nullptr;

  // A phase's chart of the VQ (orders 2 to 31), and the first (2 to 31) and
  // second (32 to 63) charts of the other models.
  TBarChart *ChartVQ(int Phase) const { return Charts->Charts(Phase)[0]; }
  TBarChart *ChartFirst(int Phase) const { return Charts->Charts(Phase)[1]; }
  TBarChart *ChartSecond(int Phase) const { return Charts->Charts(Phase)[2]; }

  // The lower orders (their phase groups) to the model's first charts, the
  // upper orders (32 words a phase) to the second charts.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

protected:
  struct TKind {
    QStringList PhaseNames;   // "Volts AN/AB", ... or "I A", ...
    QStringList Suffixes;     // "Va", ... or "Ia", ...: the charts' and buttons' names
    QString UpperTitle;       // the second charts' title, %1 the phase name
    int GroupWords;           // the words of a phase in the lower block
    TKelvroVQBlock Lower;     // orders 2 to 31 with the phase's factors
    TKelvroVQBlock Upper;     // orders 32 to 63
  };
  TFrameYQ_Spectrum(TFormDeviceUI *AOwner, const TKind &Kind);

private:
  TKind kind_;
};

class TFrameYQ_THD_V : public TFrameYQ_Spectrum {
  Q_OBJECT
public:
  explicit TFrameYQ_THD_V(TFormDeviceUI *AOwner);
};

class TFrameYQ_THD_I : public TFrameYQ_Spectrum {
  Q_OBJECT
public:
  explicit TFrameYQ_THD_I(TFormDeviceUI *AOwner);
};
