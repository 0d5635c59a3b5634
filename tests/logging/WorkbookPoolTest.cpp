// The workbook threads give a burst's memory back once no job has come for a
// while, not between jobs queued one after the other (giving it back locks
// the window thread's allocation arena too), and at once when waited for.
#include "logging/LogWorkbookPool.h"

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
  for (int job = 0; job < 20; ++job) RunJob(pool);
  EXPECT_EQ(pool.Trims(), before) << "jobs that follow one another are one burst";
  EXPECT_TRUE(QTest::qWaitFor([&] { return pool.Trims() == before + 1; }, 10 * TLogWorkbookPool::kTrimQuietMs));

  RunJob(pool);
  pool.WaitIdle();
  EXPECT_EQ(pool.Trims(), before + 2) << "waiting for the threads gives the memory back";
}

} // namespace
