#include "engine/core/BackgroundWork.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

namespace engine {
namespace {

class Pool {
 public:
  Pool() {
    int count = std::clamp(static_cast<int>(std::thread::hardware_concurrency() / 4), 1, 3);
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Serve(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void Add(std::shared_ptr<BackgroundWork::Job> job, BackgroundWork::Urgency urgency) {
    {
      std::lock_guard lock(mutex_);
      (urgency == BackgroundWork::Urgency::Soon ? soon_ : canWait_).push_back(std::move(job));
    }
    wake_.notify_one();
  }
  int size() const { return static_cast<int>(threads_.size()); }

 private:
  void Serve();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<BackgroundWork::Job>> soon_, canWait_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

// Jobs still queued when the program ends are dropped: whoever wanted them is gone.
void Pool::Serve() {
  for (;;) {
    std::shared_ptr<BackgroundWork::Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !soon_.empty() || !canWait_.empty(); });
      if (stopping_) return;
      auto& queue = soon_.empty() ? canWait_ : soon_;
      job = std::move(queue.front());
      queue.pop_front();
    }
    job->RunIfQueued();
  }
}

void BackgroundWork::Job::RunIfQueued() {
  {
    std::lock_guard lock(mutex_);
    if (state_ != State::Queued) return;
    state_ = State::Running;
  }
  Run();
  {
    std::lock_guard lock(mutex_);
    state_ = State::Done;
  }
  finished_.notify_all();
}

void BackgroundWork::Job::Wait() {
  RunIfQueued();
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return state_ == State::Done; });
}

bool BackgroundWork::Job::done() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Done;
}

void BackgroundWork::Start(std::shared_ptr<Job> job, Urgency urgency) { ThePool().Add(std::move(job), urgency); }

int BackgroundWork::threads() { return ThePool().size(); }

}  // namespace engine
