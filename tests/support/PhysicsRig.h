#pragma once
// Small physics worlds shared by the physics tests and the physics benchmark: hilly edge terrain
// in segments (as the race tracks lay it) and a two-wheel car built as the cars hang their wheels:
// a hub under the body on a spring and a slider, the wheel on a hinge of the hub.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace testing_support {

/// Height of the test hills at x (metres): rolling hills with slopes up to about 24 degrees.
inline float HillHeight(float x) { return 1.6f * std::sin(x / 7.0f) + 0.5f * std::sin(x / 2.3f); }

/// Ground from x0 to x1 as edge colliders of `segmentLength` metres on the layer "Ground", each
/// with `steps` + 2 points whose first two coincide (as the terrain builder makes them).
inline std::vector<engine::SceneObject*> BuildTerrain(engine::World& world, float x0, float x1,
                                                      float segmentLength = 10, int steps = 10) {
  std::vector<engine::SceneObject*> segments;
  int ground = engine::Layers::NameToLayer("Ground");
  for (float start = x0; start < x1 - 1e-3f; start += segmentLength) {
    engine::SceneObject& o = world.CreateObject("Segment");
    o.SetLayer(ground);
    engine::Vector2 origin{start, HillHeight(start)};
    o.transform().SetPosition({origin, 0});
    std::vector<engine::Vector2> points{{0, 0}};
    for (int k = 0; k <= steps; ++k) {
      float x = start + segmentLength * static_cast<float>(k) / static_cast<float>(steps);
      points.push_back(engine::Vector2{x, HillHeight(x)} - origin);
    }
    o.AddComponent<engine::EdgeCollider2D>()->SetPoints(points);
    segments.push_back(&o);
  }
  return segments;
}

struct TestCar {
  engine::SceneObject* body = nullptr;
  engine::SceneObject* wheels[2] = {};
  engine::SceneObject* hubs[2] = {};
  engine::SpringJoint2D* springs[2] = {};
  engine::SliderJoint2D* sliders[2] = {};
  engine::HingeJoint2D* hinges[2] = {};
};

inline constexpr float kCarWheelRadius = 0.4f;

/// A car standing with its wheels' lowest points at `at.y`, wheels 1.8 m apart. Its hinge motors
/// drive it forwards at `wheelSpeed` degrees per second. The body is on the layer "Car", the
/// wheels on "Wheels"; the two do not collide.
inline TestCar BuildCar(engine::World& world, engine::Vector2 at, float wheelSpeed = 0) {
  using namespace engine;
  int carLayer = Layers::NameToLayer("Car"), wheelLayer = Layers::NameToLayer("Wheels");
  Physics2D::IgnoreLayerCollision(carLayer, wheelLayer);
  TestCar car;
  SceneObject& body = world.CreateObject("Car");
  body.SetLayer(carLayer);
  body.transform().SetPosition({at.x, at.y + 0.9f, 0});
  auto* rb = body.AddComponent<Rigidbody2D>();
  rb->SetMass(12);
  // A hull with a notch (concave), cut into convex pieces by the collider.
  body.AddComponent<PolygonCollider2D>()->SetPoints(
      {{-1.3f, -0.2f}, {1.3f, -0.2f}, {1.3f, 0.25f}, {0.4f, 0.3f}, {0.1f, 0.7f}, {-0.8f, 0.7f}, {-1.3f, 0.3f}});
  car.body = &body;
  auto grip = PhysicsMaterial2D::Create("Tyre", 1.0f, 0.1f);
  for (int i = 0; i < 2; ++i) {
    Vector2 local{i == 0 ? -0.9f : 0.9f, -0.5f};
    SceneObject& wheel = world.CreateObject(i == 0 ? "RearWheel" : "FrontWheel", &body.transform());
    wheel.SetLayer(wheelLayer);
    wheel.transform().SetLocalPosition({local, 0});
    auto* wheelBody = wheel.AddComponent<Rigidbody2D>();
    wheelBody->SetMass(1.5f);
    auto* tyre = wheel.AddComponent<CircleCollider2D>();
    tyre->SetRadius(kCarWheelRadius);
    tyre->SetSharedMaterial(grip);
    car.wheels[i] = &wheel;

    SceneObject& hub = world.CreateObject("Hub", &body.transform());
    hub.transform().SetPosition(wheel.transform().position());
    hub.AddComponent<Rigidbody2D>()->SetMass(1);
    Vector2 rest = hub.transform().localPosition().xy();
    auto* spring = hub.AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(rb);
    spring->SetAutoConfigureConnectedAnchor(false);
    spring->SetConnectedAnchor(rest);
    spring->SetAutoConfigureDistance(false);
    spring->SetDistance(0.001f);
    spring->SetFrequency(5);
    spring->SetDampingRatio(0.7f);
    auto* slider = hub.AddComponent<SliderJoint2D>();
    slider->SetConnectedBody(rb);
    slider->SetConnectedAnchor(rest);
    slider->SetAutoConfigureAngle(false);
    slider->SetAngle(90);
    slider->SetUseLimits(true);
    slider->SetLimits({-0.2f, 0.2f});
    auto* hinge = hub.AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(wheelBody);
    hinge->SetAutoConfigureConnectedAnchor(false);
    hinge->SetUseMotor(wheelSpeed != 0);
    hinge->SetMotor({wheelSpeed, 60});
    car.hubs[i] = &hub;
    car.springs[i] = spring;
    car.sliders[i] = slider;
    car.hinges[i] = hinge;
  }
  return car;
}

}  // namespace testing_support
