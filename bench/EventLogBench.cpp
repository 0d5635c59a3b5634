// The VQF's event log page: filling its list by a read of Records events
// from record 1, window after window of ten as the meter answers them, each
// reply handled and the event loop run (the list's deferred column fitting
// and painting) before the next. Records is 100 and 1,000: the time per
// record should not grow with the rows already shown, so the second takes
// about ten times the first (goal: within twelve).
#include "support/RequestQueueAccess.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQF_EventLog.h"
#include "framework/MaxMinList.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr uint16_t kEventWindowStart = 0x8CFD;

// The 83-word window of Count events from First, of a log whose newest is Newest.
QVector<uint16_t> EventWindow(int Newest, int First, int Count) {
  QVector<uint16_t> words{uint16_t(Newest), uint16_t(First), uint16_t(Count)};
  for (int e = 0; e < 10; ++e) {
    const int n = First + e;
    words += {uint16_t(26 << 8 | 12), uint16_t((1 + n % 28) << 8 | n % 24), uint16_t((n % 60) << 8 | n % 60),
              uint16_t(n % 1000), uint16_t(1 + n % 2), 230, uint16_t(n % 2 ? 90 : 110), uint16_t(3 + n % 20)};
  }
  return words;
}

void BM_FillEventList(benchmark::State &State) {
  const int records = int(State.range(0));
  TFormKelvroVQForm window(nullptr, vqVQF,
                           [](TFormDeviceLogic *Owner) -> TFormDeviceUI * { return new TFormKelvroVQ(Owner); });
  window.DevAddr = 1;
  window.resize(1000, 700);
  window.show();
  window.UIFrame->ShowPage(KelvroVQPage::EventLog);
  auto *page = qobject_cast<TFrameYQF_EventLog *>(window.UIFrame->CurrentPage);
  if (!page) {
    State.SkipWithError("no event log page");
    return;
  }
  page->UpdatePageControls(true);
  page->ComboDataCount->setCurrentIndex(TFrameYQF_EventLog::Read1000);
  page->EditStartRecord->setText(QStringLiteral("1"));
  QApplication::processEvents();
  for (auto _ : State) {
    window.EventRecordCount = records;
    ClearRequests(window);
    page->ButtonReadClick();
    QApplication::processEvents();
    for (int first = 1; first <= records; first += 10) {
      window.DecodeRegisters(kEventWindowStart, EventWindow(records, first, std::min(10, records - first + 1)));
      QApplication::processEvents();
    }
    if (page->List->RowCount() != records || window.EventReadTarget != 0) State.SkipWithError("the read did not end");
  }
  State.counters["records"] = records;
}
BENCHMARK(BM_FillEventList)->ArgName("records")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
