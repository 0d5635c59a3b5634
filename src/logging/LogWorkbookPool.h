#pragma once
// The threads that write log workbooks anew and compress closed ones: a
// few, shared by every workbook, so a burst of rewrites (every device's
// workbook running out of room in the same minute) takes neither a thread
// nor an allocation arena per workbook. Rewrites of open workbooks go
// before compressions of closed ones. When no job has come for
// kTrimQuietMs after the last job of a burst, the memory the burst freed is
// given back to the system (WaitIdle gives it back at once). At exit the
// queued jobs are finished before the program ends (a closed workbook is
// compressed before it is left).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TLogWorkbookPool {
public:
  enum TPriority { Rewrite, Compression };
  // The most threads the workbook jobs run on at once.
  static constexpr int kMaxThreads = 2;
  // How long the threads are left without a job before a burst's memory is given back.
  static constexpr int kTrimQuietMs = 1000;

  static TLogWorkbookPool &Instance();
  ~TLogWorkbookPool();
  TLogWorkbookPool(const TLogWorkbookPool &) = delete;
  TLogWorkbookPool &operator=(const TLogWorkbookPool &) = delete;

  void Start(std::function<void()> Job, TPriority Priority);
  // Returns once no job is queued or running, the burst's memory given back.
  void WaitIdle();

  // Threads started, and the most jobs that ran at once since the last call.
  int ThreadsStarted();
  int TakePeakBusy();
  // Times the memory of a burst was given back.
  int Trims();

private:
  TLogWorkbookPool() = default;
  void Work();
  // Gives the memory of the last burst back; Lock is released meanwhile.
  void Trim(std::unique_lock<std::mutex> &Lock);

  std::mutex lock_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queues_[2];
  std::vector<std::thread> threads_;
  int busy_ = 0, waiting_ = 0, peakBusy_ = 0, trims_ = 0;
  bool stopping_ = false, trimPending_ = false;
};
