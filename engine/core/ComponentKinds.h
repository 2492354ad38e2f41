#pragma once
// Component look-ups by type without a dynamic cast every time: a dynamic cast compares type names
// along the class tree, and the frame path asks objects for their components often. Each component
// class gets a number when its first component is attached; what a cast from that class to a type
// gives (the pointer's offset, or nothing) is worked out once per thread and remembered.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentKinds {
 public:
  /// The number of a component class (the most derived type), the same for the whole program.
  static int Of(const std::type_info& type);

  /// The component as a T, or nullptr; the same as a dynamic cast.
  template <class T>
  static T* Cast(Component* c) {
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
      return c;
    } else {
      const int kind = c->kind();
      if (kind < 0) return dynamic_cast<T*>(c);
      thread_local std::vector<std::ptrdiff_t> memo;
      if (static_cast<size_t>(kind) >= memo.size()) memo.resize(static_cast<size_t>(kind) + 1, kUnknown);
      std::ptrdiff_t& offset = memo[static_cast<size_t>(kind)];
      if (offset == kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNone;
        return t;
      }
      if (offset == kNone) return nullptr;
      return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
  }

 private:
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN + 1;
};

}  // namespace engine
