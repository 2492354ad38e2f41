#pragma once
// What the older toolkit runs when a tween or a window animation finishes: callbacks in the order
// they were added; a one-shot callback is taken off before it runs, so it runs once.
#include <functional>
#include <vector>

namespace engine::legacy {

class FinishList {
 public:
  using Callback = std::function<void()>;

  void Add(Callback callback, bool oneShot = false) { entries_.push_back({std::move(callback), oneShot}); }
  /// Replaces every callback with this one.
  void Set(Callback callback) {
    entries_.clear();
    Add(std::move(callback));
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  /// Runs the callbacks (those added while running wait for the next time).
  void Run() {
    auto now = entries_;
    std::erase_if(entries_, [](const Entry& e) { return e.oneShot; });
    for (const Entry& e : now)
      if (e.callback) e.callback();
  }

 private:
  struct Entry {
    Callback callback;
    bool oneShot;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine::legacy
