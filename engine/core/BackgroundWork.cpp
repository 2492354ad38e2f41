/*
 * Runs queued jobs on one to three shared threads. Start puts a job into the queue of its urgency,
 * a thread in Serve takes it out and calls RunIfQueued, and Wait calls that same method on the
 * thread that needs the result. The pool's lock guards the queues, the hold count and
 * waitingBehind_; each job's own lock guards its state.
 */
#include "engine/core/BackgroundWork.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWork::Pool {
 public:
  Pool() {
    // A quarter of the hardware threads: 8 give 2, 16 are capped at 3, and an unknown count,
    // reported as 0, gives 1.
    int count = std::clamp(static_cast<int>(std::thread::hardware_concurrency() / 4), 1, 3);
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Serve(); });
  }
  ~Pool() {
    {
      // Set under the lock, so a thread that has just found nothing to do cannot miss the wake-up
      // and leave join waiting.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void Add(std::shared_ptr<Job> job, Urgency urgency) {
    {
      std::lock_guard lock(mutex_);
      job->waitingBehind_ = urgency != Urgency::Soon;
      queues_[static_cast<int>(urgency)].push_back(std::move(job));
    }
    wake_.notify_one();
  }
  // The job stays in its own queue too: whichever entry a thread reaches first runs it, the other
  // finds it taken.
  void Hurry(const std::shared_ptr<Job>& job) {
    {
      std::lock_guard lock(mutex_);
      // The flag is cleared by the first Hurry or when a thread takes the job, so calling again
      // adds no further entry.
      if (!job->waitingBehind_) return;
      job->waitingBehind_ = false;
      queues_[0].push_back(job);
    }
    wake_.notify_one();
  }
  void Hold(int change) {
    {
      std::lock_guard lock(mutex_);
      holds_ += change;
    }
    // A release may free several queued jobs at once, so waking one thread would not be enough.
    wake_.notify_all();
  }
  int size() const { return static_cast<int>(threads_.size()); }

 private:
  void Serve();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queues_[3];  // by urgency, the most urgent first
  int holds_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

BackgroundWork::Pool& BackgroundWork::ThePool() {
  static Pool pool;
  return pool;
}

// Jobs still queued when the program ends are dropped: whoever wanted them is gone.
void BackgroundWork::Pool::Serve() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      auto next = [&]() -> std::deque<std::shared_ptr<Job>>* {
        for (auto& queue : queues_) {
          if (!queue.empty()) return &queue;
          if (holds_ > 0) return nullptr;  // only jobs wanted soon while held
        }
        return nullptr;
      };
      std::deque<std::shared_ptr<Job>>* queue = nullptr;
      // After a stop queue may still be null; the return below comes before it is used.
      wake_.wait(lock, [&] { return stopping_ || (queue = next()) != nullptr; });
      if (stopping_) return;
      job = std::move(queue->front());
      queue->pop_front();
      job->waitingBehind_ = false;
    }
    job->RunIfQueued();
  }
}

void BackgroundWork::Job::RunIfQueued() {
  {
    // Moving from Queued to Running under the lock settles which thread runs the job. Run itself
    // goes unlocked, so done() can answer meanwhile.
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
  // Does nothing when another thread has taken the job; the wait below then lasts until that
  // thread is done.
  RunIfQueued();
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return state_ == State::Done; });
}

bool BackgroundWork::Job::done() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Done;
}

void BackgroundWork::Start(std::shared_ptr<Job> job, Urgency urgency) { ThePool().Add(std::move(job), urgency); }

void BackgroundWork::Hurry(const std::shared_ptr<Job>& job) { ThePool().Hurry(job); }

void BackgroundWork::HoldJobsThatCanWait() { ThePool().Hold(1); }

void BackgroundWork::ReleaseJobsThatCanWait() { ThePool().Hold(-1); }

int BackgroundWork::threads() { return ThePool().size(); }

}  // namespace engine
