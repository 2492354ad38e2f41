#pragma once
// The multicast event. Handlers run in subscription order; the same handler subscribed twice runs
// twice; Remove takes out one matching subscription (the latest); subscribing or removing while the
// event is being raised is safe and takes effect from the next raise.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  /// Subscribes a callable; the id removes exactly this subscription.
  Id Add(Handler handler) { return Push(std::move(handler), nullptr, {}); }

  /// Subscribes a member function; Remove(object, method) takes it out again.
  template <class T>
  Id Add(T* object, void (T::*method)(Args...)) {
    return Push([object, method](Args... args) { (object->*method)(args...); }, object, Key(method));
  }

  void Remove(Id id) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->id == id) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }

  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    auto key = Key(method);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->object == object && (*it)->method == key) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }

  /// Removes every subscription of an object (its member-function handlers).
  void RemoveAll(const void* object) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const auto& e) { return e->object == object; }),
                   entries_.end());
  }

  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  void Raise(Args... args) const {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    for (const auto& entry : snapshot) entry->handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    Id id;
    Handler handler;
    const void* object;
    std::vector<unsigned char> method;
  };

  template <class M>
  static std::vector<unsigned char> Key(M method) {
    std::vector<unsigned char> bytes(sizeof(M));
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
  }

  Id Push(Handler handler, const void* object, std::vector<unsigned char> method) {
    Id id = ++nextId_;
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), object, std::move(method)}));
    return id;
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  Id nextId_ = 0;
};

}  // namespace engine
