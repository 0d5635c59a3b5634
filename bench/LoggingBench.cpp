// Data logging: the cost of one record near the start of a set and near its
// row limit (appending keeps the two alike), for a Text set of one category
// and, with every category, for a CSV set and a workbook (on the UI thread,
// and until the workbook is saved), and the CPU time of one logging
// second in which 128 devices, every category enabled, close their cycles,
// write their records and start the next cycles. The devices are test family
// windows on connections that are never opened; their values are set as if
// every logging read had been answered. And the decoding of one full logging
// cycle, every item chosen, of a Kelvro VQT (twelve reads into thirteen
// arrays) beside that of a Kelvro+, the replies taken from the simulator's
// profiles, as the cost per logged value.
#include "comm/frmPModbus.h"
#include "core/ProfileKelvro.h"
#include "core/ProfileKelvroVQ.h"
#include "core/RegisterStore.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/vq/frmKelvroVQForm.h"
#include "logging/ExcelLogWriter.h"
#include "logging/LogFileNames.h"
#include "logging/LogScheduler.h"
#include "logging/LogWorkbookPackage.h"
#include "logging/LogWorkbookPool.h"
#include "logging/LogWorkbookSaver.h"
#include "logging/LogText.h"
#include "logging/TextLogWriter.h"
#include "logging/WorkbookTemplates.h"
#include "platform/Dialogs.h"
#include "shell/glbMain.h"
#include "support/FamilyLogicFixture.h"
#include "support/LogHost.h"
#include "support/Openpyxl.h"
#include "support/RequestQueueAccess.h"
#include "support/TestFamily.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

const QString kTemplate = QStringLiteral("Mon_Bench");
// Values per category, about what the largest families log.
constexpr std::array<int, kLogCategoryCount> kValueCounts = {40, 10, 12, 16, 8, 8, 8, 8, 93, 93, 96, 96, 9};
constexpr int kDevices = 128;
constexpr int kDevicesPerPort = 16;

std::unique_ptr<QTemporaryDir> benchDir;

// Templates with a header line for every category.
void WriteTemplates() {
  QDir().mkpath(benchDir->filePath("TMPL"));
  for (int c = 0; c < kLogCategoryCount; ++c) {
    QFile file(LogTemplateFile(kTemplate, c, lfText));
    if (!file.open(QIODevice::WriteOnly)) return;
    QByteArray header = "Time";
    for (int i = 1; i <= kValueCounts[c]; ++i) header += "\tValue " + QByteArray::number(i);
    file.write(header + "\r\n");
  }
  MakeWorkbookTemplate(benchDir->filePath("TMPL"), benchDir->filePath("TMPL"), kTemplate, nullptr);
}

void FillValues(TLogValues &values, int seed) {
  for (int c = 0; c < kLogCategoryCount; ++c) {
    values[c].resize(kValueCounts[c]);
    for (int i = 0; i < kValueCounts[c]; ++i) values[c][i] = 230.0 + 0.01 * ((seed + i) % 997);
  }
}

// One Real-Time record at a set that already holds Rows rows.
// The file of a set as an earlier run left it: a header line, Rows - 1
// copies of Line, "EOF". False when it cannot be written.
bool WriteEarlierSet(const QString &FileName, const QByteArray &Line, int Rows) {
  QFile file(FileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray block;
  for (int i = 0; i < 1000; ++i) block += Line;
  file.write("Time\r\n");
  for (int written = 1; written < Rows - 1;) {
    const int n = std::min(1000, Rows - 1 - written);
    file.write(n == 1000 ? block : block.left(n * Line.size()));
    written += n;
  }
  file.write("EOF\r\n");
  return true;
}

void BM_RecordAtRow(benchmark::State &state) {
  const int rows = int(state.range(0));
  const QString folder = benchDir->filePath(QStringLiteral("row%1").arg(rows));
  TLogSetSpec spec;
  spec.LogFilePath = folder;
  spec.LogFileName = QStringLiteral("Bench");
  spec.FileDate = QStringLiteral("20240105");
  spec.TemplateName = kTemplate;
  spec.Categories[lcRealTime] = true;
  TLogValues values;
  FillValues(values, 0);
  TCategoryReceived received{};
  received[lcRealTime] = true;
  const QDateTime time = QDateTime::currentDateTime();
  QDir().mkpath(folder);
  if (!WriteEarlierSet(LogSetName(folder, spec.LogFileName, spec.FileDate).File(lcRealTime, ".txt"),
                       TLogRecordFormat(time, lfText).Line(values[lcRealTime], true).toUtf8() + "\r\n", rows)) {
    state.SkipWithError("cannot write the set");
    return;
  }
  TTextLogWriter writer;
  if (writer.Open(spec, true, {}) != rows - 1) {
    state.SkipWithError("the set was not continued");
    return;
  }
  for (auto _ : state) writer.Write({time, values, received}, {});
  state.counters["row"] = rows;
}
BENCHMARK(BM_RecordAtRow)->Arg(10)->Arg(60000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

TLogSetSpec EveryCategory(const QString &Folder, int Format) {
  TLogSetSpec spec;
  spec.LogFilePath = Folder;
  spec.LogFileName = QStringLiteral("Bench");
  spec.FileDate = QStringLiteral("20240105");
  spec.TemplateName = kTemplate;
  spec.Format = Format;
  spec.Categories.fill(true);
  return spec;
}

// A number from /proc/self/status ("VmRSS:", "Threads:").
double ProcStatus(const char *Key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(Key)) return line.mid(int(qstrlen(Key))).trimmed().split(' ').value(0).toDouble();
  return 0;
}

// The program's resident memory now (VmRSS), in MB.
double ResidentMB() { return ProcStatus("VmRSS:") / 1024; }

// A workbook set of every category whose next record goes into row Row,
// built by writing its records (once per row count for both benchmarks).
std::map<int, std::unique_ptr<TExcelLogWriter>> workbooksAtRow;

TExcelLogWriter *WorkbookAtRow(int Row, const TLogValues &Values, const TCategoryReceived &Received) {
  auto &writer = workbooksAtRow[Row];
  if (writer) return writer.get();
  writer = std::make_unique<TExcelLogWriter>();
  const QDateTime time = QDateTime::currentDateTime();
  if (writer->Open(EveryCategory(benchDir->filePath(QStringLiteral("xlsx%1").arg(Row)), lfExcel), false, {}) != 1)
    return nullptr;
  for (int r = 2; r < Row; ++r) writer->Write({time, Values, Received}, {});
  writer->Flush();
  return writer.get();
}

// One record of every category into a workbook at row Row: the work on the
// UI thread (the save runs on the save thread, waited for outside the timing).
void BM_WorkbookRecordAtRow(benchmark::State &state) {
  TLogValues values;
  FillValues(values, 0);
  TCategoryReceived received;
  received.fill(true);
  TExcelLogWriter *writer = WorkbookAtRow(int(state.range(0)), values, received);
  if (!writer) return state.SkipWithError("the workbook was not opened");
  const QDateTime time = QDateTime::currentDateTime();
  for (auto _ : state) {
    writer->Write({time, values, received}, {});
    state.PauseTiming();
    writer->Flush();
    state.ResumeTiming();
  }
  state.counters["row"] = double(state.range(0));
}
BENCHMARK(BM_WorkbookRecordAtRow)->Arg(10)->Arg(60000)->Iterations(20)->Unit(benchmark::kMicrosecond);

// The same record until the workbook holding it is saved.
void BM_WorkbookSavedRecordAtRow(benchmark::State &state) {
  TLogValues values;
  FillValues(values, 0);
  TCategoryReceived received;
  received.fill(true);
  TExcelLogWriter *writer = WorkbookAtRow(int(state.range(0)), values, received);
  if (!writer) return state.SkipWithError("the workbook was not opened");
  const QDateTime time = QDateTime::currentDateTime();
  for (auto _ : state) {
    writer->Write({time, values, received}, {});
    writer->Flush();
  }
  QFile file(LogWorkbookFile(LogSetName(benchDir->filePath(QStringLiteral("xlsx%1").arg(state.range(0))), "Bench",
                                        "20240105")));
  state.counters["row"] = double(state.range(0));
  state.counters["file_MB"] = double(file.size()) / 1e6;
  // The same file zipped again with every entry deflated at level 6.
  state.counters["vs_deflated"] = double(file.size()) / double(RezippedSize(file.fileName()));
  // The program's memory with the set open (compare the rows: the set holds no rows in memory).
  state.counters["rss_MB"] = ResidentMB();
}
BENCHMARK(BM_WorkbookSavedRecordAtRow)->Arg(10)->Arg(60000)->Iterations(20)->Unit(benchmark::kMicrosecond);

// The workbook of BM_WorkbookSavedRecordAtRow closed: the time until it is
// compressed (off the UI thread) and its size against the same file zipped
// again with deflate at level 6.
void BM_WorkbookClosedAtRow(benchmark::State &state) {
  TLogValues values;
  FillValues(values, 0);
  TCategoryReceived received;
  received.fill(true);
  for (auto _ : state) {
    if (!WorkbookAtRow(int(state.range(0)), values, received)) return state.SkipWithError("the workbook was not opened");
    std::unique_ptr<TExcelLogWriter> writer = std::move(workbooksAtRow[int(state.range(0))]);
    const QString fileName = LogWorkbookFile(
        LogSetName(benchDir->filePath(QStringLiteral("xlsx%1").arg(state.range(0))), "Bench", "20240105"));
    QElapsedTimer compressing;
    compressing.start();
    writer.reset();
    TLogWorkbookSaver::WaitForJobs();
    state.SetIterationTime(double(compressing.nsecsElapsed()) / 1e9);
    const double size = double(QFileInfo(fileName).size());
    state.counters["file_MB"] = size / 1e6;
    state.counters["vs_deflated"] = size / double(RezippedSize(fileName));
  }
  state.counters["row"] = double(state.range(0));
}
BENCHMARK(BM_WorkbookClosedAtRow)->Arg(10)->Arg(60000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Values as a meter's display gives them (two decimals), drifting from
// record to record.
void FillDriftingValues(TLogValues &values, int Record, int Seed) {
  for (int c = 0; c < kLogCategoryCount; ++c) {
    values[c].resize(kValueCounts[c]);
    for (int i = 0; i < kValueCounts[c]; ++i) {
      const double x = 230.0 + 20 * std::sin(0.013 * Record + 0.7 * i + Seed) + 0.37 * ((Record * 7919 + i * 104729 + Seed) % 13);
      values[c][i] = std::round(x * 100) / 100;
    }
  }
}

// CPU time of the whole process (every thread) in seconds.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A day of 1-minute records of every category into one workbook, with the
// room a sheet gets when the file is written anew at RoomShare = range(0) %
// of its compressed size: the largest size of the open workbook against
// the same file deflated (looked at every 30 records), the CPU time of the
// whole day (records and rewrites), then the closed workbook against the
// same file deflated and the time its compression took.
void BM_WorkbookDayOfMinutes(benchmark::State &state) {
  const double savedShare = TLogWorkbookPackage::RoomShare;
  TLogWorkbookPackage::RoomShare = double(state.range(0)) / 100;
  TLogValues values;
  TCategoryReceived received;
  received.fill(true);
  int run = 0;
  for (auto _ : state) {
    const QString folder = benchDir->filePath(QStringLiteral("day%1-%2").arg(state.range(0)).arg(run++));
    const QString fileName = LogWorkbookFile(LogSetName(folder, "Bench", "20240105"));
    auto writer = std::make_unique<TExcelLogWriter>();
    const QDateTime start(QDate(2024, 1, 5), QTime(0, 0));
    if (writer->Open(EveryCategory(folder, lfExcel), false, {}) != 1) return state.SkipWithError("not opened");
    const double cpu = ProcessCpuSeconds();
    QElapsedTimer day;
    day.start();
    double worst = 0;
    for (int minute = 0; minute < 1440; ++minute) {
      FillDriftingValues(values, minute, 0);
      const QDateTime time = start.addSecs(60 * minute);
      writer->Write({time, values, received}, {});
      if (minute % 30 == 29) {
        writer->Flush();
        worst = std::max(worst, double(QFileInfo(fileName).size()) / double(RezippedSize(fileName)));
      }
    }
    writer->Flush();
    TLogWorkbookSaver::WaitForJobs();
    state.counters["day_cpu_s"] = ProcessCpuSeconds() - cpu;
    state.counters["day_wall_s"] = double(day.nsecsElapsed()) / 1e9;
    state.counters["open_MB"] = double(QFileInfo(fileName).size()) / 1e6;
    state.counters["open_vs_deflated_worst"] = worst;
    state.counters["open_vs_deflated"] = double(QFileInfo(fileName).size()) / double(RezippedSize(fileName));
    QElapsedTimer compressing;
    compressing.start();
    writer.reset();
    TLogWorkbookSaver::WaitForJobs();
    state.SetIterationTime(double(compressing.nsecsElapsed()) / 1e9);
    state.counters["closed_MB"] = double(QFileInfo(fileName).size()) / 1e6;
    state.counters["closed_vs_deflated"] = double(QFileInfo(fileName).size()) / double(RezippedSize(fileName));
  }
  TLogWorkbookPackage::RoomShare = savedShare;
}
BENCHMARK(BM_WorkbookDayOfMinutes)->Arg(25)->Arg(50)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One record of every category into a CSV set whose files hold Rows rows.
void BM_CsvRecordAtRow(benchmark::State &state) {
  const int rows = int(state.range(0));
  const TLogSetSpec spec = EveryCategory(benchDir->filePath(QStringLiteral("csv%1").arg(rows)), lfCsv);
  TLogValues values;
  FillValues(values, 0);
  TCategoryReceived received;
  received.fill(true);
  const QDateTime time = QDateTime::currentDateTime();
  QDir().mkpath(spec.LogFilePath);
  for (int c = 0; c < kLogCategoryCount; ++c) {
    if (!WriteEarlierSet(LogSetName(spec.LogFilePath, spec.LogFileName, spec.FileDate).File(c, ".csv"),
                         TLogRecordFormat(time, lfCsv).Line(values[c], true).toUtf8() + "\r\n", rows))
      return state.SkipWithError("cannot write the set");
  }
  TTextLogWriter writer;
  if (writer.Open(spec, true, {}) != rows - 1) return state.SkipWithError("the set was not continued");
  for (auto _ : state) writer.Write({time, values, received}, {});
  state.counters["row"] = rows;
}
BENCHMARK(BM_CsvRecordAtRow)->Arg(10)->Arg(60000)->Iterations(200)->Unit(benchmark::kMicrosecond);

class YesDialogs final : public TDialogs {
public:
  TMsgResult MessageBox(const QString &, const QString &, TMsgButtons, TMsgIcon, TMsgResult) override {
    return TMsgResult::Yes;
  }
  bool InputQuery(const QString &, const QString &, QString &, const QFont *) override { return false; }
  bool PasswordQuery(const QString &, const QString &, const QString &, int, QString &) override { return false; }
  QString OpenFileName(const QString &, const QString &, const QString &) override { return {}; }
  QString SaveFileName(const QString &, const QString &, const QString &, int &) override { return {}; }
  QString BrowseFolder(const QString &, const QString &) override { return {}; }
};

class BenchHost : public TLogSchedulerHost {
public:
  QList<TDeviceWindow *> Windows;
  QList<TDeviceWindow *> DeviceWindows() const override { return Windows; }
  TLogSettings LogSettings() const override { return {}; }
};

// 128 test family windows, 16 to a connection (or DevicesPerPort), logging every category
// every minute into Folder, their values as if every logging read had been
// answered.
struct TBenchPlant {
  std::vector<std::unique_ptr<TFormPModbus>> Ports;
  std::vector<std::unique_ptr<TTestFamilyForm>> Windows;
  BenchHost Host;

  explicit TBenchPlant(const QString &Folder, int DevicesPerPort = kDevicesPerPort) {
    for (int d = 0; d < kDevices; ++d) {
      if (d % DevicesPerPort == 0) {
        Ports.push_back(std::make_unique<TFormPModbus>());
        Ports.back()->ConnectionName = QStringLiteral("COM%1").arg(Ports.size());
        ::Ports << Ports.back().get();
      }
      Windows.push_back(std::make_unique<TTestFamilyForm>(uint8_t(d % DevicesPerPort + 1)));
      TTestFamilyForm &w = *Windows.back();
      w.TemplateName = kTemplate;
      w.MonEnabled = true;
      w.LogItems.fill(true);
      w.MonIntervalMin = 1;
      w.LogFilePath = Folder;
      w.LogFileName = QStringLiteral("Device %1").arg(d);
      FillValues(w.LogValues, d);
      Ports.back()->AddDevice(&w);
      Host.Windows << &w;
    }
  }
  ~TBenchPlant() {
    for (auto &port : Ports) ::Ports.removeAll(port.get());
  }
  // What the decoders would have left: every category answered.
  void AnswerEverything() {
    for (auto &w : Windows) w->CategoryReceived.fill(true);
  }
};

// One tick in which every one of 128 devices is due: its cycle is closed,
// its record (13 files) written, its row advanced and its next cycle queued.
void BM_LoggingSecond128Devices(benchmark::State &state) {
  YesDialogs dialogs;
  SetDialogs(&dialogs);
  TBenchPlant plant(benchDir->filePath("second"));
  quint32 tick = 0;
  TLogScheduler scheduler(plant.Host);
  scheduler.Clock = {[&tick] { return tick; }, [] { return QDateTime::currentDateTime(); }};
  if (!scheduler.OperateStartMonitorExecute() || !LoggingStarted(scheduler)) {
    state.SkipWithError("logging did not start");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    plant.AnswerEverything();
    tick += 60000;
    state.ResumeTiming();
    scheduler.MonitoringTimerTimer();
  }
  scheduler.StopLogging();
  SetDialogs(nullptr);
  if (plant.Windows.front()->CurrentRow != int(state.iterations()) + 2) state.SkipWithError("a record was missed");
}
BENCHMARK(BM_LoggingSecond128Devices)->Iterations(50)->Unit(benchmark::kMillisecond);

// The files of a folder.
int FilesIn(const QString &Folder) { return int(QDir(Folder).entryList(QDir::Files).size()); }

// The start of logging with 128 devices as the window thread sees it, each
// step one pass of its event loop: Start Data Logging (every set opened from
// the templates, the first cycles started; start_ms is its longest pass), the first due tick, in which
// every device has the first record of its 13 new files written, and every
// pass of the event loop after it until all 1,664 files are on disk (work
// the logging leaves to later passes). The time of an iteration is the
// longest pass; each step's longest is a counter, and later_passes counts
// the passes after the tick.
void BM_StartLogging128DevicesLongestPass(benchmark::State &state) {
  YesDialogs dialogs;
  SetDialogs(&dialogs);
  int run = 0;
  double laterPasses = 0;
  for (auto _ : state) {
    const QString folder = benchDir->filePath(QStringLiteral("start%1").arg(run++));
    TBenchPlant plant(folder);
    quint32 tick = 0;
    TLogScheduler scheduler(plant.Host);
    scheduler.Clock = {[&tick] { return tick; }, [] { return QDateTime::currentDateTime(); }};
    QElapsedTimer pass;
    pass.start();
    bool started = scheduler.OperateStartMonitorExecute();
    double startMs = double(pass.nsecsElapsed()) / 1e6;
    // The start goes on in later passes until every set is open.
    while (started && scheduler.Starting()) {
      pass.restart();
      QCoreApplication::processEvents();
      startMs = std::max(startMs, double(pass.nsecsElapsed()) / 1e6);
    }
    started = started && scheduler.LoggingActive();
    if (!started) {
      state.SkipWithError("logging did not start");
      break;
    }
    plant.AnswerEverything();
    tick += 60000;
    pass.restart();
    scheduler.MonitoringTimerTimer();
    const double firstRecordsMs = double(pass.nsecsElapsed()) / 1e6;
    double laterMs = 0;
    QElapsedTimer patience;
    patience.start();
    while (FilesIn(folder) < kDevices * kLogCategoryCount && patience.elapsed() < 10000) {
      pass.restart();
      QCoreApplication::processEvents();
      laterMs = std::max(laterMs, double(pass.nsecsElapsed()) / 1e6);
      ++laterPasses;
    }
    if (FilesIn(folder) < kDevices * kLogCategoryCount) state.SkipWithError("the first records did not reach the disk");
    state.SetIterationTime(std::max({startMs, firstRecordsMs, laterMs}) / 1e3);
    state.counters["start_ms"] += startMs;
    state.counters["first_records_ms"] += firstRecordsMs;
    state.counters["later_pass_ms"] += laterMs;
    scheduler.StopLogging();
    if (plant.Windows.front()->CurrentRow != 3) state.SkipWithError("a first record was missed");
  }
  for (const char *counter : {"start_ms", "first_records_ms", "later_pass_ms"})
    state.counters[counter] /= double(state.iterations());
  state.counters["later_passes"] = laterPasses / double(state.iterations());
  SetDialogs(nullptr);
}
BENCHMARK(BM_StartLogging128DevicesLongestPass)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// An hour of logging 128 devices, every category every 5 s, into
// workbooks, on a virtual clock: each step is one tick of the scheduler 5 s
// later, its records written at once; the workbook threads then have the
// time the 5 s would give them (the step waits for them). The resident
// memory is sampled every simulated minute (printed), and the threads of
// the process and the workbook jobs running at once (the peak over the
// hour). Then logging stops and the 128 closed workbooks are compressed.
void BM_LoggingHour128DevicesWorkbooks(benchmark::State &state) {
  YesDialogs dialogs;
  SetDialogs(&dialogs);
  constexpr int kStepSeconds = 5;
  constexpr int kMinutes = 60;
  for (auto _ : state) {
    // Four to a connection: the logging reads of every category of sixteen
    // would not fit a connection's 5 s.
    TBenchPlant plant(benchDir->filePath("hour"), 4);
    for (auto &w : plant.Windows) {
      w->LogFileFormat = lfExcel;
      w->MonUnitIsSec = true;
      w->MonIntervalMin = kStepSeconds;
    }
    quint32 tick = 0;
    QDateTime now(QDate(2024, 1, 5), QTime(8, 0));
    TLogScheduler scheduler(plant.Host);
    scheduler.Clock = {[&tick] { return tick; }, [&now] { return now; }};
    scheduler.PassBudgetMs = 1 << 30;
    if (!scheduler.OperateStartMonitorExecute() || !LoggingStarted(scheduler)) {
      state.SkipWithError("logging did not start");
      break;
    }
    TLogWorkbookPool::Instance().TakePeakBusy();
    std::vector<double> rss;
    double threads = 0;
    int step = 0;
    for (int minute = 1; minute <= kMinutes; ++minute) {
      for (int s = 0; s < 60 / kStepSeconds; ++s, ++step) {
        for (size_t d = 0; d < plant.Windows.size(); ++d) FillDriftingValues(plant.Windows[d]->LogValues, step, int(d));
        plant.AnswerEverything();
        tick += kStepSeconds * 1000;
        now = now.addSecs(kStepSeconds);
        scheduler.MonitoringTimerTimer();
        QCoreApplication::processEvents();
        threads = std::max(threads, ProcStatus("Threads:"));
        TLogWorkbookSaver::WaitForJobs();
      }
      rss.push_back(ResidentMB());
      std::fprintf(stderr, "minute %2d: RSS %.1f MB\n", minute, rss.back());
    }
    const int peakBusy = TLogWorkbookPool::Instance().TakePeakBusy();
    scheduler.StopLogging();
    TLogWorkbookSaver::WaitForJobs();
    state.counters["rss_10min_MB"] = rss[9];
    state.counters["rss_60min_MB"] = rss.back();
    state.counters["growth_after_10min_MB"] = *std::max_element(rss.begin() + 10, rss.end()) - rss[9];
    state.counters["rss_closed_MB"] = ResidentMB();
    state.counters["threads_peak"] = threads;
    state.counters["workbook_jobs_at_once"] = peakBusy;
    state.counters["workbook_threads"] = TLogWorkbookPool::Instance().ThreadsStarted();
    state.counters["records"] = double(plant.Windows.front()->CurrentRow);
  }
  SetDialogs(nullptr);
}
BENCHMARK(BM_LoggingHour128DevicesWorkbooks)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

namespace {

// ---- One logging cycle of a family window --------------------------------------

// A reply for every read of the window's logging cycle (and the blocks a
// connection reads first), from a profile's registers.
struct TCycleReplies {
  std::vector<std::pair<uint16_t, QVector<uint16_t>>> Connect, Cycle;
};

std::pair<uint16_t, QVector<uint16_t>> Reply(const RegisterStore &Store, uint16_t Start, int Count) {
  const QList<quint16> words = Store.read(Table::HoldingRegisters, Start, Count);
  return {Start, QVector<uint16_t>(words.begin(), words.end())};
}

// The start and count of a read request text "01,03,40,00,00,48".
std::pair<uint16_t, int> ReadOf(const QString &Request) {
  const QStringList bytes = Request.split(',');
  return {uint16_t(bytes[2].toUInt(nullptr, 16) << 8 | bytes[3].toUInt(nullptr, 16)),
          int(bytes[4].toUInt(nullptr, 16) << 8 | bytes[5].toUInt(nullptr, 16))};
}

// Connects Window from Store's Connect blocks, chooses every log item and
// answers its first cycle's reads from Store.
template <class W>
TCycleReplies PrepareCycle(W &Window, const RegisterStore &Store, std::initializer_list<std::pair<uint16_t, int>> Connect) {
  TCycleReplies replies;
  for (const auto &[start, count] : Connect) {
    replies.Connect.push_back(Reply(Store, start, count));
    Window.DecodeRegisters(start, replies.Connect.back().second);
  }
  for (int item = 0; item < kLogItemCount; ++item) Window.LogItems[item] = true;
  LoggingQueue(Window).clear();
  Window.StartLoggingCycle();
  for (const QString &request : LoggingQueue(Window)) {
    const auto [start, count] = ReadOf(request);
    replies.Cycle.push_back(Reply(Store, start, count));
  }
  Window.FinishLoggingCycle();
  return replies;
}

// One cycle per iteration: queued, every reply decoded, finished. The
// counter gives the time per logged value (the values of the categories the
// cycle received).
// Not inlined, so callgrind can count its instructions alone (--toggle-collect).
template <class W>
[[gnu::noinline]] void RunCycles(benchmark::State &state, W &Window, const TCycleReplies &Replies) {
  int values = 0;
  for (auto _ : state) {
    LoggingQueue(Window).clear();
    Window.StartLoggingCycle();
    for (const auto &[start, words] : Replies.Cycle) Window.DecodeRegisters(start, words);
    values = 0;
    for (int c = 0; c < kLogCategoryCount; ++c)
      if (Window.CategoryReceived[c]) values += int(Window.LogValues[c].size());
    Window.FinishLoggingCycle();
  }
  state.counters["reads"] = double(Replies.Cycle.size());
  state.counters["values"] = values;
  state.counters["per_value"] =
      benchmark::Counter(double(values), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoggingCycleKelvroVQT(benchmark::State &state) {
  RegisterStore store;
  LoadKelvroVQProfile(store, KelvroVQModel::VQT, 1);
  auto window = NewFamilyWindow<TFormKelvroVQForm>(vqVQT);
  // Identity, General, the reading flag, the modules fitted and their set-up.
  const TCycleReplies replies =
      PrepareCycle(*window, store, {{0xF000, 6}, {0x1000, 29}, {0x101D, 1}, {0x102E, 10}, {0x109E, 40}});
  RunCycles(state, *window, replies);
}
BENCHMARK(BM_LoggingCycleKelvroVQT)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_LoggingCycleKelvroPlus(benchmark::State &state) {
  RegisterStore store;
  LoadKelvroProfile(store, KelvroModel::KelvroPlus, 1);
  auto window = NewFamilyWindow<TFormKelvroForm>(kmKelvroPlus);
  // Identity and General.
  const TCycleReplies replies = PrepareCycle(*window, store, {{0x0510, 9}, {0x0100, 19}});
  RunCycles(state, *window, replies);
}
BENCHMARK(BM_LoggingCycleKelvroPlus)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QApplication app(argc, argv);
  benchDir = std::make_unique<QTemporaryDir>();
  SetAppDirForTests(benchDir->path());
  WriteTemplates();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The workbooks closed, and compressed, before their folder goes.
  workbooksAtRow.clear();
  TLogWorkbookSaver::WaitForJobs();
  benchDir.reset();
  return 0;
}
