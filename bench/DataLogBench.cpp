// The data log page of a Kelvro VQD reading log 1 of 60,000 records from an
// in-process simulator (the kelvro-vqd profile's registers and write hook):
// each request the window queues is answered at once, the reply decoded and
// routed to the page (window decode and grid fill) and the event loop run
// before the next. Records read: 100 (from record 59,901) and 1,000 (from
// record 1); the time should follow the records read, not the records the
// log holds, so the second takes about ten times the first (goal: within
// twelve). Then the filled grid saved as CSV and as a workbook, 100 rows
// against 1,000 (goal: within twelve as well).
#include "support/RequestQueueAccess.h"
#include "core/ProfileKelvroVQ.h"
#include "core/ProfileKelvroVQParts.h"
#include "core/RegisterStore.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQD_DataLog.h"
#include "framework/ListExport.h"
#include "support/ScriptedDialogs.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kUsedRecords = 60000;
constexpr Table kHolding = Table::HoldingRegisters;

// The meter: a request text answered against the store, a read's words
// handed to the window as the port would hand them.
class TInProcessMeter {
public:
  TInProcessMeter() {
    LoadKelvroVQProfile(store_, KelvroVQModel::VQD, 1);
    SetKelvroVQDataLogRecords(store_, 0, kUsedRecords, kUsedRecords);
  }

  void Answer(TFormKelvroVQForm &Window, const QString &Request) {
    QVector<uint8_t> bytes;
    for (const QString &part : Request.split(u',')) bytes << uint8_t(part.toUInt(nullptr, 16));
    if (bytes.size() < 6) return;
    const uint16_t start = uint16_t(bytes[2] << 8 | bytes[3]);
    const int count = bytes[4] << 8 | bytes[5];
    if (bytes[1] == 0x10) {
      QList<quint16> words;
      for (int k = 0; k < count; ++k) words << quint16(bytes[7 + 2 * k] << 8 | bytes[8 + 2 * k]);
      store_.write(kHolding, start, words);
      KelvroVQWriteHook(store_, kHolding, start, count);
    } else if (bytes[1] == 0x03) {
      const QList<quint16> words = store_.read(kHolding, start, count);
      Window.DecodeRegisters(start, QVector<uint16_t>(words.begin(), words.end()));
    }
  }

  void Read(TFormKelvroVQForm &Window, uint16_t Start, int Count) {
    const QList<quint16> words = store_.read(kHolding, Start, Count);
    Window.DecodeRegisters(Start, QVector<uint16_t>(words.begin(), words.end()));
  }

private:
  RegisterStore store_;
};

struct TBench {
  TFormKelvroVQForm Window{nullptr, vqVQD,
                           [](TFormDeviceLogic *Owner) -> TFormDeviceUI * { return new TFormKelvroVQ(Owner); }};
  TInProcessMeter Meter;
  TFrameYQD_DataLog *Page = nullptr;

  bool Open() {
    Window.DevAddr = 1;
    Window.resize(1000, 700);
    Window.show();
    Window.UIFrame->ShowPage(KelvroVQPage::DataLog);
    Page = qobject_cast<TFrameYQD_DataLog *>(Window.UIFrame->CurrentPage);
    if (!Page) return false;
    // Log 1's set-up, its status and the window header, as the page's reads bring them.
    Meter.Read(Window, 0x1100, 2);
    Meter.Read(Window, 0x1102, 117);
    Meter.Read(Window, 0x6100, 12);
    Meter.Read(Window, 0x6000, 4);
    Page->ComboDataLog->setCurrentIndex(0);
    Page->ComboDataCount->setCurrentIndex(int(TDataLogReadMode::Records1000));
    QApplication::processEvents();
    return Page->LabelUsedRecord[0]->text() == QString::number(kUsedRecords);
  }

  // Read All, every request answered until none is left; the rows filled.
  int Read(int Records) {
    Page->EditStartRecord->setText(QString::number(Records == 1000 ? 1 : kUsedRecords - Records + 1));
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    ClearRequests(Window);
    Page->ButtonReadAllClick();
    QApplication::processEvents();
    while (Window.RequestsPending()) {
      QString request;
      Window.NextRequest(request);
      Meter.Answer(Window, request);
      QApplication::processEvents();
    }
    const auto &grid = Page->Grid->Grid();
    return int(std::count_if(grid.begin() + 1, grid.end(),
                             [](const QStringList &Row) { return !Row.value(0).isEmpty(); }));
  }
};

void BM_ReadDataLog(benchmark::State &State) {
  const int records = int(State.range(0));
  TBench bench;
  if (!bench.Open()) {
    State.SkipWithError("no data log page");
    return;
  }
  for (auto _ : State)
    if (bench.Read(records) != records) State.SkipWithError("the read did not fill the plan");
  State.counters["records"] = records;
}
BENCHMARK(BM_ReadDataLog)->ArgName("records")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ExportDataLog(benchmark::State &State) {
  const int records = int(State.range(0));
  TBench bench;
  QTemporaryDir folder;
  if (!bench.Open() || bench.Read(records) != records) {
    State.SkipWithError("no grid to save");
    return;
  }
  for (auto _ : State) {
    // The rows the page's save command gives each format.
    const QVector<QStringList> &grid = bench.Page->Grid->Grid();
    if (!ExportRows(LogGridTextRows(grid, DataLogReads().Export), folder.filePath("log.csv")) ||
        !ExportRows(LogGridWorkbookRows(grid, DataLogReads().Export), folder.filePath("log.xlsx")))
      State.SkipWithError("the save failed");
  }
  State.counters["records"] = records;
}
BENCHMARK(BM_ExportDataLog)->ArgName("records")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
