#pragma once
// Work taken off the frame path: decoding pictures and sounds, indexing the content. A few shared
// threads take jobs in the order they were started, those wanted soon (what the next frame draws)
// before those that can wait (pictures of what is not shown yet), and those before the last (sounds
// not heard yet). Jobs that can wait and the last may be held back, for a while, from the threads
// (a window's first picture: its frame has the cores to itself). Whoever needs a job's result before a thread has begun it runs it there and then
// instead of waiting, so a job never finishes later than it would have without the threads. A job holds everything it works on (never a pointer into a
// scene), so its starter may go away before it runs; its result is then dropped.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {

class BackgroundWork {
 public:
  class Job {
   public:
    virtual ~Job() = default;
    /// Returns once the job has run: runs it on this thread when no thread has begun it.
    void Wait();
    /// Whether it has run (never waits).
    bool done() const;
    /// Runs the job on this thread unless some thread has taken it already.
    void RunIfQueued();

   protected:
    /// The work itself; it throws nothing (a failure is part of its result).
    virtual void Run() = 0;

   private:
    friend class BackgroundWork;
    enum class State { Queued, Running, Done };
    bool waitingBehind_ = false;  // queued behind the jobs wanted soon, not hurried since (the pool's lock)
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    State state_ = State::Queued;
  };

  enum class Urgency { Soon, CanWait, Last };
  /// Queues a job for the background threads (started on first use): behind the jobs of its
  /// urgency and of every more urgent one.
  static void Start(std::shared_ptr<Job> job, Urgency urgency = Urgency::Soon);
  /// A queued job that could wait is wanted soon after all: it goes behind the jobs wanted soon,
  /// held back no longer. Nothing for any other job.
  static void Hurry(const std::shared_ptr<Job>& job);
  /// While a hold lasts the threads begin only jobs wanted soon (each hold is released once).
  static void HoldJobsThatCanWait();
  static void ReleaseJobsThatCanWait();
  /// How many background threads there are.
  static int threads();

 private:
  class Pool;
  static Pool& ThePool();
};

/// A value made by a background job, and the job's handle.
template <class T>
class Background {
 public:
  Background() = default;
  /// Starts making the value off this thread.
  explicit Background(std::function<T()> make, BackgroundWork::Urgency urgency = BackgroundWork::Urgency::Soon)
      : job_(std::make_shared<Making>(std::move(make))) {
    BackgroundWork::Start(job_, urgency);
  }
  /// Whether a job was started.
  bool valid() const { return job_ != nullptr; }
  bool ready() const { return job_ && job_->done(); }
  /// Wanted soon after all, if it was started as work that can wait.
  void Hurry() const {
    if (job_) BackgroundWork::Hurry(job_);
  }
  /// The value, once made (made here if no thread has begun it yet).
  T& Get() {
    job_->Wait();
    return *job_->value;
  }

 private:
  struct Making final : BackgroundWork::Job {
    explicit Making(std::function<T()> m) : make(std::move(m)) {}
    void Run() override {
      value.emplace(make());
      make = nullptr;
    }
    std::function<T()> make;
    std::optional<T> value;
  };
  std::shared_ptr<Making> job_;
};

}  // namespace engine
