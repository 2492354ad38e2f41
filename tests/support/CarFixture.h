#pragma once
// The cars' tests: a headless engine with an empty settings store and no save object yet, ground
// of flat or hilly edge colliders on the layer "Ground", and a single body or wheel to drive.
#include <string>

#include "cars/player/Car2DController.h"
#include "engine/core/Layers.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "race/RaceManager.h"
#include "tests/support/BareRace.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/ProgressFixture.h"
#include "tests/support/PhysicsRig.h"

namespace testing_support {

/// Tests on the small fixture car and tables of tests/fixtures/cars.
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

  /// A player car from the template of that name, set up (Init) and, when `drive`, released and
  /// switched on as the race's start does.
  Car2DController& Car(engine::Vector2 at = {0, 0.8f}, bool drive = true, const std::string& templateName = "Car_Player_0",
                       const std::string& name = "") {
    engine::SceneObject* object = world().Instantiate(templateName, {at, 0});
    EXPECT_NE(object, nullptr) << templateName;
    if (!name.empty()) object->SetName(name);
    auto* car = object->GetComponent<Car2DController>();
    car->Init();
    if (drive) {
      car->EngineModule.Break(false, nullptr);
      car->SetEnabled(true);
    }
    return *car;
  }

  /// The race scene's controller, holding `car` as the player's.
  RaceManager& Race(Car2DController* car) {
    RaceManager* race = testing_support::BareRace(world(), "RaceManager");
    race->carController = car;
    if (car) race->car = &car->object();
    return *race;
  }

  engine::InputSystem& input() { return engine::InputSystem::Of(world()); }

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

namespace testing_support {

/// The fixture content: a small car template, its tables and a test sprite collection.
class FixtureCarTest : public CarTest {
 protected:
  FixtureCarTest() : content_(FixturesDir() / "cars") { ResetWorld(); }

 private:
  ContentSwap content_;
};

}  // namespace testing_support
