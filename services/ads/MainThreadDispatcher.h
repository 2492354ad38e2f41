#pragma once
// The main-thread dispatcher: work that another thread (the native ad layer's) hands to the main
// thread. Any thread may queue a routine; the dispatcher starts every queued routine once per
// frame, in the order they were queued, so a routine's first step runs within that frame.
//
// One dispatcher is placed in the first scene and kept across scene loads; a second copy (the
// first scene loaded again additively) removes itself.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class MainThreadDispatcher final : public engine::Component {
 public:
  using Work = std::function<engine::Routine()>;

  /// Any thread. Queues `work` for the live dispatcher's next drain. Without a live dispatcher the
  /// work is dropped with an error in the log and false is returned: the calling thread (often the
  /// native one) carries on.
  static bool Enqueue(Work work);
  /// Any thread: whether a dispatcher is live.
  static bool Exists();

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Drain();
};
