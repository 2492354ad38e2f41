#pragma once
// Routines: work that spans frames, written as C++20 coroutines and started on a component.
//
//   engine::Routine Blink(engine::Ref<Image> image) {   // parameters by value: they outlive suspension
//     for (int i = 0; i < 3; ++i) {
//       co_await engine::WaitRealSeconds(0.5f);
//       ...
//     }
//   }
//   StartRoutine(Blink(image));
//
// A condition with captures is made as a named local and then awaited:
//     engine::WaitUntil ready{[shown] { return shown->done; }};
//     co_await std::move(ready);
// GCC 12 destroys a lambda temporary that holds captures twice when it is created inside the
// co_await expression itself (`co_await engine::WaitUntil{[p] {...}}`), so that form is avoided.
//
// A routine runs at once up to its first wait. It stops when its object is deactivated or destroyed,
// or when stopped by handle; a stopped routine is never resumed again.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
class World;

/// Resumes in the next frame (after OnFrame).
struct NextFrame {};
/// Resumes after this many frames.
struct WaitFrames {
  int frames;
};
/// Resumes once this many seconds of scaled game time have passed (holds while the time scale is 0).
struct WaitSeconds {
  float seconds;
};
/// Resumes once this many seconds of real time have passed (runs while the time scale is 0).
struct WaitRealSeconds {
  float seconds;
};
/// Resumes at the next physics step, before the world steps.
struct NextPhysicsStep {};
/// Resumes at the end of this frame, after drawing.
struct EndOfFrame {};
/// Resumes in the first frame in which the condition holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

namespace detail {
struct RoutineState;
}

class Routine;

/// A started routine; empty once the routine has ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  bool running() const;
  void Stop();
  explicit operator bool() const { return running(); }
  std::shared_ptr<detail::RoutineState> lockState() const { return state_.lock(); }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::weak_ptr<detail::RoutineState> state;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) noexcept {}
      void await_resume() const noexcept {}
    };

    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitFrames wait);
    Awaiter await_transform(WaitSeconds wait);
    Awaiter await_transform(WaitRealSeconds wait);
    Awaiter await_transform(NextPhysicsStep);
    Awaiter await_transform(EndOfFrame);
    Awaiter await_transform(WaitUntil wait);
    Awaiter await_transform(WaitWhile wait);
    /// Runs another routine on the same component and resumes when it has ended.
    Awaiter await_transform(Routine child);
    /// Waits for a routine that was already started.
    Awaiter await_transform(RoutineHandle started);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

}  // namespace engine
