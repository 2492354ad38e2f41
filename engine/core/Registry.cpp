/*
 * Keeps the component types in two tables. A lookup by C++ type first finds the content name and
 * then goes through the table by name, so both kinds of Find return the same entry.
 */
#include "engine/core/Registry.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Tables {
  std::map<std::string, ComponentType, std::less<>> byName;
  std::map<std::type_index, std::string> byType;
};

// Built on first use, because registrations run during static initialization, whose order across
// source files is not fixed.
Tables& Registry() {
  static Tables tables;
  return tables;
}

}  // namespace

bool ComponentRegistry::Add(ComponentType type) {
  auto& t = Registry();
  if (t.byName.count(type.name)) {
    Log::Error("component type \"" + type.name + "\" is registered twice");
    return false;
  }
  t.byType[type.type] = type.name;
  std::string name = type.name;
  t.byName.emplace(std::move(name), std::move(type));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& t = Registry();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_index& type) {
  auto& t = Registry();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : Find(it->second);
}

ENGINE_REGISTER_COMPONENT_AS(Transform, "Transform");

}  // namespace engine
