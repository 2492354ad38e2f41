/*
 * Numbers types from one map per family, both guarded by a single mutex.
 */
#include "engine/core/TypeNumbers.h"

#include <map>
#include <mutex>
#include <typeindex>

namespace engine {

size_t TypeNumber(TypeFamily family, const std::type_info& type) {
  static std::mutex mutex;
  static std::map<std::type_index, size_t> numbers[2];
  auto& counted = numbers[family == TypeFamily::Component ? 0 : 1];
  std::lock_guard lock(mutex);
  // The size is read before inserting, so a family's first type gets 0; a known type keeps its
  // number.
  return counted.try_emplace(type, counted.size()).first->second;
}

}  // namespace engine
