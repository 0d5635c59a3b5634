// The time-of-use programme page (the VQT's and the SJ's, 275 controls)
// and the ten-year holiday page (the VQT's, 323 controls) against the
// classic family's Alarm settings page (a row grid of nine rules, 55
// controls), per control: building the page on its UI frame, one
// LoadFromData and one SaveToData. The counter us_per_control is each
// figure divided by the page's controls (edits, lists, check boxes, radio
// buttons, spin boxes); the goal is at most twice the Alarm page's figure.
// Every window holds a value in every field, as after a meter's reply.
// Run: build/bench/TouPageBench --benchmark_repetitions=3  (offscreen)
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/sj/frmYJ_TOUSettings.h"
#include "families/vq/frmYQT_TOUSettings.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/frmDeviceUI.h"
#include "support/FakePortHost.h"
#include "support/TouSettingsFixture.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The editors: edits (not a spin box's own), spin boxes, lists, check boxes and radio buttons.
int ControlCount(const QWidget *Page) {
  int count = 0;
  for (const QWidget *widget : Page->findChildren<QWidget *>())
    count += (qobject_cast<const QLineEdit *>(widget) && !qobject_cast<QAbstractSpinBox *>(widget->parentWidget())) ||
             qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget) ||
             qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget);
  return count;
}

enum TBenchStep { Build, Load, Save };

template <class TWindow, class TFrame> void PageBench(benchmark::State &State, int Model, int Page) {
  FakePortHost host;
  auto window = std::make_unique<TWindow>(nullptr, Model, UIFrameClassOf<TFrame>());
  window->DevAddr = 1;
  // Both pages show values a meter gave: every edit holds a text.
  if constexpr (requires { window->Tou; }) window->Tou = TouFilledSettings();
  if constexpr (requires { window->Alarm; })
    for (auto &rule : window->Alarm.Rules) rule.TargetValue = QStringLiteral("100");
  TFormDeviceUI *ui = window->UIFrame;
  ui->ShowPage(Page);
  const int controls = ControlCount(ui->CurrentPage);
  for (auto _ : State) {
    switch (State.range(0)) {
    case Build:
      ui->ShowPage(Page);
      // The window thread's loop delivers what the build posted and deletes the
      // retired page; without it the posted events pile up across iterations.
      State.PauseTiming();
      QCoreApplication::sendPostedEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      State.ResumeTiming();
      break;
    case Load: ui->CurrentPage->LoadFromData(); break;
    case Save: ui->CurrentPage->SaveToData(); break;
    }
  }
  State.counters["controls"] = controls;
  State.counters["us_per_control"] =
      benchmark::Counter(double(State.iterations()) * controls / 1e6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AlarmSettingsPage(benchmark::State &State) {
  PageBench<TFormKelvroForm, TFormKelvro>(State, kmKelvroPlus, KelvroPage::Alarm);
}
void BM_TouSettingsPageVQT(benchmark::State &State) {
  PageBench<TFormKelvroVQForm, TFormKelvroVQ>(State, vqVQT, KelvroVQPage::TOUSettings);
}
void BM_TouSettingsPageSJ(benchmark::State &State) {
  PageBench<TFormKelvroSJForm, TFormKelvroSJ>(State, sjKelvroSJ, KelvroSJPage::TOUSettings);
}
void BM_TouHolidayPageVQT(benchmark::State &State) {
  PageBench<TFormKelvroVQForm, TFormKelvroVQ>(State, vqVQT, KelvroVQPage::TOUHolidaySettings);
}

// The argument: 0 building, 1 LoadFromData, 2 SaveToData.
BENCHMARK(BM_AlarmSettingsPage)->ArgName("step")->DenseRange(Build, Save)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouSettingsPageVQT)->ArgName("step")->DenseRange(Build, Save)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouSettingsPageSJ)->ArgName("step")->DenseRange(Build, Save)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouHolidayPageVQT)->ArgName("step")->DenseRange(Build, Save)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
