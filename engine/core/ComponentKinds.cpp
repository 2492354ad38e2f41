#include "engine/core/ComponentKinds.h"

#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

int ComponentKinds::Of(const std::type_info& type) {
  // Each thread keeps the classes it has met by their type_info; the numbers are the program's,
  // given by the type itself (libraries loaded apart may each hold a type_info for a type).
  thread_local std::unordered_map<const std::type_info*, int> seen;
  if (auto it = seen.find(&type); it != seen.end()) return it->second;
  static std::mutex mutex;
  static std::map<std::type_index, int> kinds;
  int kind;
  {
    std::lock_guard lock(mutex);
    kind = kinds.try_emplace(type, static_cast<int>(kinds.size())).first->second;
  }
  seen.emplace(&type, kind);
  return kind;
}

}  // namespace engine
