#pragma once
// The -X family's "Voltage Spectrum" and "Current Spectrum" pages (Kelvro-HV,
// -HZ): a bar chart of harmonics 2 to 31 per phase, in percent, with up and
// down buttons that step the chart's vertical range (5, 10, 15, 20, 30 ...
// 100 %, 10 when the page opens); a bar's mark shows its value with one
// decimal, none for 0.0. The charts' texts follow the page's text size.
#include "framework/HarmonicCharts.h"
#include "framework/PageFrame.h"

#include <cstdint>

class TFrameYX_Spectrum : public TPageFrame {
  Q_OBJECT
public:
  THarmonicCharts *Charts = nullptr;

  // The axis labels, title and marks of every chart at Size points.
  void ApplyChartFontSize(int Size);
  // The page's spectrum block: per phase GroupWords words, harmonics 2 to 31
  // first, in hundredths of a percent.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

protected:
  TFrameYX_Spectrum(TFormDeviceUI *AOwner, const char *Name, const QStringList &PhaseNames,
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
