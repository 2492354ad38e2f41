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

// A window holds back the work that can wait until its first picture: the threads begin only jobs
// wanted soon meanwhile; one that is asked for still runs for the asker, one hurried runs on the
// threads, and the rest run once the hold is released.
TEST(BackgroundWorkTest, HeldJobsWaitForTheReleaseButJobsWantedSoonOrHurriedDoNot) {
  auto ranOn = [](std::thread::id& where) {
    return [&where] {
      where = std::this_thread::get_id();
      return 1;
    };
  };
  std::thread::id asked, hurried, canWait, last, soon;
  BackgroundWork::HoldJobsThatCanWait();
  Background<int> askedJob(ranOn(asked), BackgroundWork::Urgency::CanWait);
  Background<int> hurriedJob(ranOn(hurried), BackgroundWork::Urgency::Last);
  Background<int> canWaitJob(ranOn(canWait), BackgroundWork::Urgency::CanWait);
  Background<int> lastJob(ranOn(last), BackgroundWork::Urgency::Last);
  Background<int> soonJob(ranOn(soon));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!soonJob.ready() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(soonJob.ready()) << "a job wanted soon is not held";
  hurriedJob.Hurry();
  while (!hurriedJob.ready() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(hurriedJob.ready()) << "a hurried job is not held";
  EXPECT_NE(hurried, std::this_thread::get_id());
  // Idle threads would have taken these by now, were they not held.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(canWaitJob.ready());
  EXPECT_FALSE(lastJob.ready());
  EXPECT_EQ(askedJob.Get(), 1);
  EXPECT_EQ(asked, std::this_thread::get_id()) << "asked for while held, it ran for the asker";
  BackgroundWork::ReleaseJobsThatCanWait();
  while (!(canWaitJob.ready() && lastJob.ready()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_TRUE(canWaitJob.ready() && lastJob.ready()) << "released, the threads take them";
  EXPECT_NE(canWait, std::this_thread::get_id());
  EXPECT_NE(last, std::this_thread::get_id());
}

// The last jobs (sounds not heard yet) come after those that can wait (pictures not shown yet),
// though started before them.
TEST(BackgroundWorkTest, TheLastJobsStartAfterTheJobsThatCanWait) {
  const int threads = BackgroundWork::threads();
  std::atomic<int> started{0};
  std::atomic<bool> go{false}, lastRan{false};
  std::optional<Background<int>> last;
  std::vector<Background<int>> canWait;
  {
    BusyBackgroundThreads busy;
    last.emplace([&lastRan] { return (lastRan = true), 0; }, BackgroundWork::Urgency::Last);
    for (int i = 0; i < threads; ++i)
      canWait.emplace_back(
          [&] {
            ++started;
            while (!go) std::this_thread::yield();
            return 1;
          },
          BackgroundWork::Urgency::CanWait);
  }
  // The freed threads take one each of those that can wait and stay in it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (started < threads && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_EQ(started, threads);
  EXPECT_FALSE(lastRan);
  go = true;
  for (auto& job : canWait) EXPECT_EQ(job.Get(), 1);
  EXPECT_EQ(last->Get(), 0);
}
