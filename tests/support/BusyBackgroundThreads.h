#pragma once
// Keeps every background thread (engine/core/BackgroundWork.h) busy while it lives, so that a test
// sees what happens to jobs that no thread has begun.
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/BackgroundWork.h"

namespace testing_support {

class BusyBackgroundThreads {
 public:
  BusyBackgroundThreads() {
    for (int i = 0; i < engine::BackgroundWork::threads(); ++i)
      jobs_.emplace_back([this] {
        ++started_;
        while (!released_) std::this_thread::yield();
        return 0;
      });
    while (started_ < engine::BackgroundWork::threads()) std::this_thread::yield();
  }
  ~BusyBackgroundThreads() {
    released_ = true;
    for (auto& job : jobs_) job.Get();
  }

 private:
  std::atomic<int> started_{0};
  std::atomic<bool> released_{false};
  std::vector<engine::Background<int>> jobs_;
};

}  // namespace testing_support
