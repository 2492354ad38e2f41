#pragma once
// The cars' tests: a headless engine with an empty settings store and no save object yet, ground
// of flat or hilly edge colliders on the layer "Ground", and a single body or wheel to drive.
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/core/ProgressFixture.h"
#include "tests/support/PhysicsRig.h"

namespace testing_support {

class CarTest : public ProgressTest {
 protected:
  CarTest() { engine::Log::SetEcho(false); }
  ~CarTest() override {
    engine::Time::SetTimeScale(1);
    engine::Log::SetEcho(true);
  }

  /// A flat floor at y = 0 from x0 to x1.
  engine::SceneObject& Floor(float x0 = -50, float x1 = 400) {
    engine::SceneObject& floor = world().CreateObject("Floor");
    floor.SetLayer(engine::Layers::NameToLayer("Ground"));
    floor.AddComponent<engine::EdgeCollider2D>()->SetPoints({{x0, 0}, {x1, 0}});
    return floor;
  }

  /// A free body with a circle collider, spinning at `spin` degrees per second.
  engine::Rigidbody2D& Wheel(float spin = 0, engine::Vector2 at = {0, 5}) {
    engine::SceneObject& wheel = world().CreateObject("Wheel");
    wheel.transform().SetPosition({at, 0});
    auto* body = wheel.AddComponent<engine::Rigidbody2D>();
    wheel.AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
    body->SetGravityScale(0);
    body->SetAngularVelocity(spin);
    return *body;
  }
};

}  // namespace testing_support
