// Jobs off the frame path: each runs once, its result is there for whoever asks, and asking never
// waits behind busy threads for a job none of them has begun.
#include <gtest/gtest.h>

#include <atomic>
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
