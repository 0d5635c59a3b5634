#pragma once
// The harmonic spectrum panel of the families' spectrum pages: one row per
// phase with its bar charts (a page may hold the charts of several models
// and show those of its window's) and an up and a down button that step the
// left-axis maximum of every chart of the phase through 5, 10, 15, 20, 30,
// ... 100 %. A row may also have a cycle button that switches between two
// of its charts (orders 2 to 31 and 32 to 63). Each chart's series starts at order 0: the orders left of the
// bottom axis are bars of 0.
#include <QString>
#include <QVector>
#include <QWidget>

#include <vector>

class QToolButton;
class TBarChart;

class THarmonicCharts : public QWidget {
  Q_OBJECT
public:
  // The left-axis maximum at start, in percent.
  static constexpr double kInitialMaximum = 10;

  // ButtonSuffixes name the phases' buttons: "SpBtnUp_" and "SpBtnDown_"
  // followed by the suffix ("Va", "Ia", ...).
  THarmonicCharts(QWidget *Parent, const QStringList &ButtonSuffixes);

  int Phases() const { return int(phases_.size()); }
  // A chart of Phase showing orders FirstOrder to LastOrder, named Name.
  TBarChart *AddChart(int Phase, const QString &Name, const QString &Title, int FirstOrder, int LastOrder);
  // The chart of Phase not hidden; the first one when all are.
  TBarChart *Chart(int Phase) const;
  // Every chart of Phase, hidden ones included, in the order added.
  const std::vector<TBarChart *> &Charts(int Phase) const { return phases_[size_t(Phase)].Charts; }

  // A cycle button named Name below Phase's down button: a click shows
  // Second in place of First when First shows, else First in place of
  // Second when Second shows.
  QToolButton *AddCycleButton(int Phase, const QString &Name, TBarChart *First, TBarChart *Second);
  static void Cycle(TBarChart *First, TBarChart *Second);

  // The shown chart of Phase takes Orders, the values of its first order on.
  void ShowSpectrum(int Phase, const QVector<double> &Orders);
  // Chart takes Orders, the values of its first order on: bar i stands at
  // order i, the orders left of its bottom axis are bars of 0.
  static void ShowSpectrum(TBarChart *Chart, const QVector<double> &Orders);

  // The axis steps: up from below 20 by 5, then by 10 up to 100; down from
  // above 20 by 10, then by 5 down to 5.
  static double StepUp(double Maximum);
  static double StepDown(double Maximum);

private:
  struct TPhase {
    std::vector<TBarChart *> Charts;
    QToolButton *Up = nullptr;
    QToolButton *Down = nullptr;
    class QVBoxLayout *ChartColumn = nullptr;
    class QVBoxLayout *ButtonColumn = nullptr;
  };
  void StepAxis(int Phase, bool Up);

  std::vector<TPhase> phases_;
};
