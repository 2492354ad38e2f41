#include "services/ads/MainThreadDispatcher.h"

#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(MainThreadDispatcher);

namespace {

// The queue is shared by the threads; the live dispatcher is only dereferenced on the main thread,
// the other threads only ask whether there is one.
struct Shared {
  std::mutex mutex;
  std::vector<MainThreadDispatcher::Work> queue;
  const MainThreadDispatcher* live = nullptr;
};

Shared& State() {
  static Shared shared;
  return shared;
}

}  // namespace

bool MainThreadDispatcher::Enqueue(Work work) {
  Shared& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.live) {
      s.queue.push_back(std::move(work));
      return true;
    }
  }
  engine::Log::Error("MainThreadDispatcher: there is no dispatcher in the loaded scenes; the work is dropped");
  return false;
}

bool MainThreadDispatcher::Exists() {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  return s.live != nullptr;
}

void MainThreadDispatcher::OnCreate() {
  Shared& s = State();
  bool first;
  {
    std::lock_guard lock(s.mutex);
    first = !s.live;
    if (first) s.live = this;
  }
  if (!first) {
    world().Destroy(object());
    return;
  }
  world().DontDestroyOnLoad(object());
}

void MainThreadDispatcher::OnFrame() {
  if (!destroying()) Drain();
}

void MainThreadDispatcher::Drain() {
  std::vector<Work> work;
  {
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    if (s.live != this) return;
    work.swap(s.queue);
  }
  // Started outside the lock: the work may queue more (it runs at the next drain), and the other
  // thread never waits on the main thread's work.
  for (Work& w : work)
    if (w) StartRoutine(w());
}

void MainThreadDispatcher::OnDestroy() {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  if (s.live == this) {
    s.live = nullptr;
    s.queue.clear();
  }
}
