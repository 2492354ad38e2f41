// Jobs off the frame path: each runs once, its result is there for whoever asks, and asking never
// waits behind busy threads for a job none of them has begun.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/BackgroundWork.h"
#include "tests/support/BusyBackgroundThreads.h"

using namespace engine;

using testing_support::BusyBackgroundThreads;

TEST(BackgroundWorkTest, EveryJobRunsOnceAndItsResultIsThereForTheAsker) {
  std::atomic<int> runs{0};
  std::vector<Background<int>> jobs;
  for (int i = 0; i < 64; ++i)
    jobs.emplace_back([i, &runs] {
      ++runs;
      return i * i;
    });
  // Some were taken by the threads, others run here as they are asked for.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(jobs[i].Get(), i * i);
  for (auto& job : jobs) EXPECT_TRUE(job.ready());
  EXPECT_EQ(runs, 64);
  EXPECT_FALSE(Background<int>().valid());
}

TEST(BackgroundWorkTest, AJobNoThreadHasBegunRunsOnTheThreadThatAsks) {
  std::thread::id ranOn;
  {
    BusyBackgroundThreads busy;
    Background<int> job([&ranOn] {
      ranOn = std::this_thread::get_id();
      return 7;
    });
    EXPECT_EQ(job.Get(), 7);  // with every thread busy, waiting would never end
  }
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(BackgroundWorkTest, AJobWhoseStarterIsGoneStillRunsAndIsDropped) {
  auto flag = std::make_shared<std::atomic<bool>>(false);
  { Background<int> dropped([flag] { return (*flag = true), 1; }); }
  Background<int> later([] { return 2; });
  EXPECT_EQ(later.Get(), 2);
  // A thread takes it in time, though nobody holds it any more.
  while (!*flag) std::this_thread::yield();
}

TEST(BackgroundWorkTest, JobsThatCanWaitStartAfterEveryJobWantedSoon) {
  const int threads = BackgroundWork::threads();
  std::atomic<int> started{0};
  std::atomic<bool> go{false}, waitedRan{false};
  std::optional<Background<int>> canWait;
  std::vector<Background<int>> soon;
  {
    BusyBackgroundThreads busy;
    canWait.emplace([&waitedRan] { return (waitedRan = true), 0; }, BackgroundWork::Urgency::CanWait);
    for (int i = 0; i < threads; ++i)
      soon.emplace_back([&] {
        ++started;
        while (!go) std::this_thread::yield();
        return 1;
      });
  }
  // The freed threads take the jobs wanted soon, though the one that can wait was queued first.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (started < threads && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_EQ(started, threads);
  EXPECT_FALSE(waitedRan);
  go = true;
  for (auto& job : soon) EXPECT_EQ(job.Get(), 1);
  EXPECT_EQ(canWait->Get(), 0);
  EXPECT_TRUE(waitedRan);
}
