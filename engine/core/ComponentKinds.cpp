#include "engine/core/ComponentKinds.h"

#include <unordered_map>

#include "engine/core/TypeNumbers.h"

namespace engine {

int ComponentKinds::Of(const std::type_info& type) {
  // Each thread keeps the classes it has met by their type_info, in front of the program's count.
  thread_local std::unordered_map<const std::type_info*, int> seen;
  if (auto it = seen.find(&type); it != seen.end()) return it->second;
  const int kind = static_cast<int>(TypeNumber(TypeFamily::Component, type));
  seen.emplace(&type, kind);
  return kind;
}

}  // namespace engine
