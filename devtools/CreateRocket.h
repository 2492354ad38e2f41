#pragma once
// Rocket and body harnesses: CreateRocket launches a homing rocket at the pointer (one more in
// every physics step while the screen is touched); SphereController pushes a body with the arrow
// keys.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class CreateRocket final : public engine::Component {
 public:
  /// The rockets' target.
  engine::Ref<engine::Transform> cube;
  /// The rocket template.
  std::string Rocket;

  template <class V>
  void Fields(V& v) {
    v("cube", cube);
    v("Rocket", Rocket);
  }

  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  void Launch(engine::Vector2 screen);
  /// A click seen in a frame, launched at the next physics step.
  bool clicked_ = false;
};
