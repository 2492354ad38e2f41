#pragma once
// The component registry: content names a component by its type name, and the registry makes it,
// reads its field values and copies it for clones. Each component type registers itself once, in
// its own source file:
//
//   ENGINE_REGISTER_COMPONENT(Button);                  // content name "Button"
//   ENGINE_REGISTER_COMPONENT_AS(KTR::AdsController, "AdsController");
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/ContentFields.h"

namespace engine {

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  unsigned hooks = 0;
  bool isTransform = false;
  std::function<std::unique_ptr<Component>()> create;
  std::function<void(Component&, const Json&, ReadContext&)> read;
  std::function<void(const Component&, Component&, const CloneContext&)> copy;
  /// Walks the objects the component's fields point at (ReferenceWalk).
  std::function<void(Component&, const std::function<void(const std::type_index&, Object*)>&)> references;
};

class ComponentRegistry {
 public:
  static bool Add(ComponentType type);
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(const std::type_index& type);

  template <class T>
  static bool Register(std::string name) {
    ComponentType t;
    t.name = std::move(name);
    t.type = typeid(T);
    t.hooks = HooksOf<T>();
    t.isTransform = std::is_base_of_v<Transform, T>;
    t.create = [] { return std::make_unique<T>(); };
    t.read = [](Component& c, const Json& j, ReadContext& ctx) {
      ReadFields(j, static_cast<T&>(c), ctx, {"type", "enabled"});
    };
    t.copy = [](const Component& from, Component& to, const CloneContext& ctx) {
      CopyFields(static_cast<const T&>(from), static_cast<T&>(to), ctx);
    };
    t.references = [](Component& c, const std::function<void(const std::type_index&, Object*)>& each) {
      if constexpr (Reflected<T>) {
        ReferenceWalk walk{each};
        static_cast<T&>(c).Fields(walk);
      }
    };
    return Add(std::move(t));
  }
};

}  // namespace engine

#define ENGINE_REGISTER_CONCAT2(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT2(a, b)
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name)                                       \
  [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(engine_registered_, __LINE__) = \
      ::engine::ComponentRegistry::Register<Type>(Name)
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, #Type)
