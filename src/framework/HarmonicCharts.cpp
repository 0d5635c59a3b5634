/*
 * Builds a grid with one row per phase, charts in the left column and axis buttons in the right,
 * and fills the charts with spectra. The constructor lays out the rows first; charts and cycle
 * buttons are then added to a phase by its index, which must be below Phases(). Which chart takes
 * a phase's spectrum is not stored: it follows from the charts' hidden state, which the cycle
 * button changes. The axis buttons act on the hidden charts too, so their scales move along.
 */
#include "framework/HarmonicCharts.h"

#include "framework/BarChart.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double kAxisStepSmall = 5, kAxisStepLarge = 10, kAxisLargeFrom = 20, kAxisMaximum = 100;
// The cycle button stands apart from the up and down pair.
constexpr int kCycleButtonGap = 12;

QToolButton *ArrowButton(QWidget *Parent, const QString &Name, Qt::ArrowType Arrow) {
  auto *button = new QToolButton(Parent);
  button->setObjectName(Name);
  button->setArrowType(Arrow);
  button->setAutoRepeat(false);
  return button;
}
} // namespace

THarmonicCharts::THarmonicCharts(QWidget *Parent, const QStringList &ButtonSuffixes) : QWidget(Parent) {
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  phases_.resize(size_t(ButtonSuffixes.size()));
  for (int phase = 0; phase < Phases(); ++phase) {
    TPhase &row = phases_[size_t(phase)];
    row.ChartColumn = new QVBoxLayout;
    row.ChartColumn->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(row.ChartColumn, phase, 0);
    auto *buttons = row.ButtonColumn = new QVBoxLayout;
    row.Up = ArrowButton(this, QStringLiteral("SpBtnUp_") + ButtonSuffixes[phase], Qt::UpArrow);
    row.Down = ArrowButton(this, QStringLiteral("SpBtnDown_") + ButtonSuffixes[phase], Qt::DownArrow);
    buttons->addStretch(1);
    buttons->addWidget(row.Up);
    buttons->addWidget(row.Down);
    buttons->addStretch(1);
    grid->addLayout(buttons, phase, 1);
    grid->setRowStretch(phase, 1);
    // The phase is captured by value because the loop variable is gone at the click. StepAxis
    // looks the charts up then, so charts added after the constructor are stepped as well.
    connect(row.Up, &QToolButton::clicked, this, [this, phase] { StepAxis(phase, true); });
    connect(row.Down, &QToolButton::clicked, this, [this, phase] { StepAxis(phase, false); });
  }
  grid->setColumnStretch(0, 1);
}

TBarChart *THarmonicCharts::AddChart(int Phase, const QString &Name, const QString &Title, int FirstOrder,
                                     int LastOrder) {
  auto *chart = new TBarChart(this);
  chart->setObjectName(Name);
  chart->SetTitle(Title);
  chart->SetBottomAxis(FirstOrder, LastOrder);
  chart->SetLeftAxisMaximum(kInitialMaximum);
  TPhase &row = phases_[size_t(Phase)];
  row.Charts.push_back(chart);
  row.ChartColumn->addWidget(chart);
  return chart;
}

QToolButton *THarmonicCharts::AddCycleButton(int Phase, const QString &Name, TBarChart *First, TBarChart *Second) {
  TPhase &row = phases_[size_t(Phase)];
  auto *button = new QToolButton(this);
  button->setObjectName(Name);
  button->setText(QStringLiteral("\u21BB"));
  // Below the down button, before the closing stretch.
  const int at = row.ButtonColumn->indexOf(row.Down) + 1;
  // The column holds stretch 0, up 1, down 2, stretch 3: the gap goes in at 3 and the button at 4,
  // which pushes the closing stretch to 5.
  row.ButtonColumn->insertSpacing(at, kCycleButtonGap);
  row.ButtonColumn->insertWidget(at + 1, button);
  connect(button, &QToolButton::clicked, this, [First, Second] { Cycle(First, Second); });
  return button;
}

void THarmonicCharts::Cycle(TBarChart *First, TBarChart *Second) {
  // isHidden tells the chart's own state, so the test also works while the page around it is not
  // on show, when isVisible would be false for both. With both charts hidden nothing changes.
  if (!First->isHidden()) {
    First->hide();
    Second->show();
  } else if (!Second->isHidden()) {
    First->show();
    Second->hide();
  }
}

TBarChart *THarmonicCharts::Chart(int Phase) const {
  const std::vector<TBarChart *> &charts = phases_[size_t(Phase)].Charts;
  for (TBarChart *chart : charts)
    if (!chart->isHidden()) return chart;
  // A phase without charts gives nullptr, and ShowSpectrum by phase then does nothing.
  return charts.empty() ? nullptr : charts.front();
}

void THarmonicCharts::ShowSpectrum(int Phase, const QVector<double> &Orders) {
  if (TBarChart *chart = Chart(Phase)) ShowSpectrum(chart, Orders);
}

void THarmonicCharts::ShowSpectrum(TBarChart *Chart, const QVector<double> &Orders) {
  Chart->Clear();
  // With a bottom axis from 2, bars 0 and 1 are zeros and Orders[0] becomes bar 2.
  for (int order = 0; order < Chart->BottomFirst(); ++order) Chart->Add(0);
  for (const double value : Orders) Chart->Add(value);
}

double THarmonicCharts::StepUp(double Maximum) {
  // At exactly 20 the large step applies: 20 goes to 30, while 15 goes to 20. 100 stays.
  if (Maximum < kAxisLargeFrom) return Maximum + kAxisStepSmall;
  if (Maximum < kAxisMaximum) return Maximum + kAxisStepLarge;
  return Maximum;
}

double THarmonicCharts::StepDown(double Maximum) {
  // At exactly 20 the small step applies, so 30, 20, 15 retraces the way up. 5 stays, which keeps
  // the axis from reaching 0.
  if (Maximum > kAxisLargeFrom) return Maximum - kAxisStepLarge;
  if (Maximum > kAxisStepSmall) return Maximum - kAxisStepSmall;
  return Maximum;
}

void THarmonicCharts::StepAxis(int Phase, bool Up) {
  for (TBarChart *chart : phases_[size_t(Phase)].Charts)
    chart->SetLeftAxisMaximum(Up ? StepUp(chart->LeftAxisMaximum()) : StepDown(chart->LeftAxisMaximum()));
}
