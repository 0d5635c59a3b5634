// The workbook threads give a burst's memory back once no job has come for a
// while, not between jobs queued one after the other (giving it back locks
// the window thread's allocation arena too), and at once when waited for.
#include "logging/LogWorkbookPool.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// Runs a job on the pool and returns once it has run (the pool is idle then,
// without being waited for, which would give the memory back).
void RunJob(TLogWorkbookPool &Pool) {
  std::atomic<bool> ran = false;
  Pool.Start([&ran] { ran = true; }, TLogWorkbookPool::Rewrite);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ran.load(); }, 10000));
}

TEST(WorkbookPool, ABurstsMemoryGoesBackOnceTheThreadsAreLeftWithoutAJob) {
  TLogWorkbookPool &pool = TLogWorkbookPool::Instance();
  pool.WaitIdle();
  const int before = pool.Trims();
  QElapsedTimer burst;
  burst.start();
  for (int job = 0; job < 20; ++job) RunJob(pool);
  const int trimsInBurst = pool.Trims();
  // No gap between the jobs was as long as the quiet time when the whole
  // burst was shorter; a test thread kept off the processor longer (a loaded
  // machine) may have left the threads without a job for that long.
  if (burst.elapsed() < TLogWorkbookPool::kTrimQuietMs)
    EXPECT_EQ(trimsInBurst, before) << "jobs that follow one another are one burst";
  EXPECT_TRUE(QTest::qWaitFor([&] { return pool.Trims() > before; }, 10 * TLogWorkbookPool::kTrimQuietMs))
      << "left without a job, the threads give the memory back unasked";

  pool.WaitIdle();
  const int afterQuiet = pool.Trims();
  RunJob(pool);
  pool.WaitIdle();
  EXPECT_EQ(pool.Trims(), afterQuiet + 1) << "waiting for the threads gives the memory back";
}

} // namespace
