#pragma once
// The physics tests' fixture: a headless world and quick ways to put bodies and ground in it.
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/ContactLog.h"
#include "tests/support/EngineFixture.h"

class PhysicsTest : public testing_support::EngineTest {
 protected:
  /// Frames of 1/60 s with one physics step each.
  void OneStepPerFrame() { world().time().fixedDeltaTime = kFrame; }

  /// Ground without a body: a box whose top is at `top`.
  engine::SceneObject& GroundBox(float top = 0, float width = 40, const char* name = "Ground") {
    engine::SceneObject& o = world().CreateObject(name);
    o.SetLayer(engine::Layers::NameToLayer("Ground"));
    o.transform().SetPosition({0, top - 0.5f, 0});
    o.AddComponent<engine::BoxCollider2D>()->SetSize({width, 1});
    return o;
  }

  /// A dynamic body with a box collider.
  engine::SceneObject& Box(const char* name, engine::Vector2 at, engine::Vector2 size = {0.5f, 0.5f}, float mass = 1) {
    engine::SceneObject& o = world().CreateObject(name);
    o.transform().SetPosition({at, 0});
    o.AddComponent<engine::Rigidbody2D>()->SetMass(mass);
    o.AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return o;
  }

  /// A dynamic body with a circle collider.
  engine::SceneObject& Ball(const char* name, engine::Vector2 at, float radius = 0.25f) {
    engine::SceneObject& o = world().CreateObject(name);
    o.transform().SetPosition({at, 0});
    o.AddComponent<engine::Rigidbody2D>();
    o.AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    return o;
  }

  static engine::Rigidbody2D& Body(engine::SceneObject& o) { return *o.GetComponent<engine::Rigidbody2D>(); }
  static engine::Vector2 Position(const engine::SceneObject& o) { return o.transform().position().xy(); }
};
