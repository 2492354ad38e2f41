#pragma once
// The slot behind each device service's static `Current()`: the app installs the desktop service,
// tests install a fake, and a default stands in until then.
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace engine::device {

template <class T>
class CurrentInstance {
 public:
  /// `makeDefault` builds the service used while none is installed; it may return nullptr.
  explicit CurrentInstance(std::function<std::shared_ptr<T>()> makeDefault) : makeDefault_(std::move(makeDefault)) {}

  /// The installed service (made from the default on first use). The pointer stays valid until
  /// the next `Install`.
  T* Get() {
    std::lock_guard lock(mutex_);
    if (!made_) {
      value_ = makeDefault_();
      made_ = true;
    }
    return value_.get();
  }

  /// Installs a service; nullptr puts the default back. Returns the one installed before (nullptr
  /// when that was a default not made yet).
  std::shared_ptr<T> Install(std::shared_ptr<T> value) {
    std::lock_guard lock(mutex_);
    auto previous = std::move(value_);
    value_ = std::move(value);
    made_ = value_ != nullptr;  // the default is made when it is first asked for
    return previous;
  }

 private:
  std::mutex mutex_;
  std::function<std::shared_ptr<T>()> makeDefault_;
  std::shared_ptr<T> value_;
  bool made_ = false;
};

/// The one slot of service `T`, whose default is a `Default` made with no arguments (or none at
/// all when `Default` is void).
template <class T, class Default>
CurrentInstance<T>& SlotOf() {
  static CurrentInstance<T> slot([]() -> std::shared_ptr<T> {
    if constexpr (std::is_void_v<Default>)
      return nullptr;
    else
      return std::make_shared<Default>();
  });
  return slot;
}

}  // namespace engine::device
