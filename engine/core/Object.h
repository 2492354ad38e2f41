#pragma once
// Identity for everything the engine hands out weakly: scene objects and components.
// `Ref<T>` is the weak handle: it reads as empty once its target is destroyed (also when the
// target's scene unloads), so nothing ever holds a dangling pointer to a destroyed object.
#include <memory>
#include <type_traits>

namespace engine {

class Object {
 public:
  Object() : cell_(std::make_shared<Cell>(Cell{this})) {}
  virtual ~Object() {
    cell_->alive = false;
    cell_->freed = true;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  struct Cell {
    Object* object;
    bool alive = true;   // not destroyed
    bool freed = false;  // its memory is gone (destroyed objects wait for the end of the frame's destroy)
  };
  const std::shared_ptr<Cell>& cell() const { return cell_; }

 protected:
  /// References read as empty from now on (the object is destroyed, not yet freed).
  void Forget() { cell_->alive = false; }

 private:
  std::shared_ptr<Cell> cell_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : cell_(other.cell_), ptr_(other.ptr_) {}

  Ref& operator=(T* target) {
    Reset(target);
    return *this;
  }

  T* get() const { return cell_ && cell_->alive ? ptr_ : nullptr; }
  /// The target also once it is destroyed, until it is freed (what keeps serving while the world
  /// is torn down).
  T* unfreed() const { return cell_ && !cell_->freed ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void Reset(T* target = nullptr) {
    if (target) {
      cell_ = static_cast<const Object*>(target)->cell();
      ptr_ = target;
    } else {
      cell_.reset();
      ptr_ = nullptr;
    }
  }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<Object::Cell> cell_;
  T* ptr_ = nullptr;
};

}  // namespace engine
