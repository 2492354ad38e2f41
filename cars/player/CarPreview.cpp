/*
 * Builds display copies of a player car in two stages: Build instantiates the numbered template
 * and readies its modules, then Garage, CarSelect and Briefing dress the copy, place it and settle
 * its physics. Dressing ends in Wear, which Dress calls directly and Paint calls for cars that are
 * not prebuilt; prebuilt ones only get a colour there. The class keeps nothing between calls, and
 * the three builders return Build's nullptr before touching the car.
 */
#include "cars/player/CarPreview.h"

#include <string>

#include "core/tables/CarsValues.h"
#include "core/tables/Config.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"

Car2DController* CarPreview::Build(int n) {
  const std::string name = kTemplatePrefix + std::to_string(n);
  engine::SceneObject* object = engine::World::Current().Instantiate(name);
  Car2DController* car = object ? object->GetComponent<Car2DController>() : nullptr;
  if (!car) {
    engine::Log::Warning("CarPreview: no car template \"" + name + "\"");
    // An object without the controller is removed again, so a failed build leaves no stray copy in
    // the world.
    if (object) engine::World::Current().Destroy(*object);
    return nullptr;
  }
  // The springs, travel and masses come from the car's start values, as for the race.
  const auto start = Config::Load<CarsValues::StartData>("CarStartValue_" + std::to_string(n));
  Car2DSuspensionModuleBase& suspension = car->SuspensionModule;
  suspension.SetStartValues(start._suspansion);
  suspension.Init(car->GetComponent<engine::Rigidbody2D>(), car->WheelsRigitbodies());
  car->EngineModule.Init(car->WheelsRigitbodies(), &car->object());
  car->EngineModule.Break(true, &car->object());
  return car;
}

bool CarPreview::BuiltAsIs(int n) { return n == 2 || n == 3; }

namespace {

// Folds every negative saved decal into -1, because the skin's Dress skips the decal for exactly
// -1. A -2 passed on as it is would reach the decal setter and be clamped to decal 0.
int ChosenDecal(const ProgressManager::CarUpgrades& r) { return r.activeDecal >= 0 ? r.activeDecal : -1; }

}  // namespace

void CarPreview::Wear(Car2DController& car, const ProgressManager::CarUpgrades& record, int paint) {
  // The levels go in as body, wheels, turbo, engine and absorbers, then rams, paint, colour and
  // weapon. Nearly all are plain ints, so a swapped pair still compiles and dresses the wrong
  // part. The ram list is passed by address and read only during the call.
  car.SkinerModule().Init(record.armorActLev, record.activeWheel, record.nitroActLev, record.engineActLev,
                          record.activeAbsorber, &record.ramSkiner, paint, record.activeColor, record.activeWeapon);
}

void CarPreview::Dress(Car2DController& car, const ProgressManager::CarUpgrades& r) { Wear(car, r, ChosenDecal(r)); }

void CarPreview::DressUnlessBuilt(Car2DController& car, int n, const ProgressManager::CarUpgrades& r) {
  Paint(car, n, r, ChosenDecal(r));
}

// For a prebuilt car `paint` and all levels of the record are ignored; only activeColor counts,
// and the body skin ignores a colour outside 0 to 7.
void CarPreview::Paint(Car2DController& car, int n, const ProgressManager::CarUpgrades& record, int paint) {
  if (!BuiltAsIs(n)) {
    Wear(car, record, paint);
    return;
  }
  // Built as they come, but in the colour the player chose.
  car.SkinerModule().BodySkin.SetBodyColor(record.activeColor);
}

// A 1024 x 768 screen has ratio 1.33, so scale 25 becomes 21.25; 1920 x 1080 (1.78) and exactly
// 3:2 keep 25. A height of zero or less skips the division and counts as wide.
float CarPreview::GarageScale(float scale, engine::Vector2 screen) {
  const bool narrow = screen.y > 0 && screen.x / screen.y < kWideAspect;
  return narrow ? scale * kNarrowScale : scale;
}

void CarPreview::MakeStatic(Car2DController& car) {
  for (engine::Rigidbody2D* body : car.object().GetComponentsInChildren<engine::Rigidbody2D>(true))
    body->SetBodyType(engine::RigidbodyType2D::Static);
}

// Position, rotation and scale are all overwritten in local terms, so nothing of the template's
// own placement survives under the new parent.
void CarPreview::Attach(Car2DController& car, engine::Transform& parent, float scale) {
  engine::Transform& t = car.transform();
  t.SetParent(&parent, false);
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalRotation(0);
  t.SetLocalScale({scale, scale, scale});
}

Car2DController* CarPreview::Garage(int n, const ProgressManager::CarUpgrades& record, engine::Transform& spawn,
                                    float scale, engine::Vector2 screen,
                                    const std::vector<engine::Ref<engine::HingeJoint2D>>& joints) {
  Car2DController* car = Build(n);
  if (!car) return nullptr;
  Dress(*car, record);
  auto* body = car->GetComponent<engine::Rigidbody2D>();
  // The fixed garage masses must come after Build, whose module setup applies the car's start
  // values.
  if (body) body->SetMass(kBodyMass);
  for (const auto& wheel : car->WheelsRigitbodies())
    if (wheel) wheel->SetMass(kWheelMass);
  engine::Transform& t = car->transform();
  // The car becomes a sibling of the spawn point, not its child, so the spawn's own scale does not
  // multiply the car's.
  t.SetParent(spawn.parent(), false);
  t.SetLocalPosition(spawn.localPosition());
  t.SetLocalRotation(spawn.localRotation());
  const float s = GarageScale(scale, screen);
  t.SetLocalScale({s, s, s});
  for (const auto& joint : joints)
    if (joint) joint->SetConnectedBody(body);
  return car;
}

Car2DController* CarPreview::CarSelect(int n, const ProgressManager::CarUpgrades& record, engine::Transform& parent,
                                       float scale, bool owned) {
  engine::Log::Info("SpawnCar " + std::to_string(n));
  Car2DController* car = Build(n);
  if (!car) return nullptr;
  // Every car is shown with all its parts, whatever the player has bought, in its saved colour.
  ProgressManager::CarUpgrades full;
  // Level 5 gives the body tail "5.0" and puts the decal in body class 2, so paint 3 below looks
  // for the decal ending "2.3.0". The four ram entries of 1 show ram parts 0 to 3 at level 1. Cars
  // 2 and 3 use none of this but the colour.
  full.armorActLev = full.activeWheel = full.nitroActLev = full.engineActLev = full.activeAbsorber = 5;
  full.ramSkiner = {1, 1, 1, 1};
  full.activeWeapon = 3;
  full.activeColor = record.activeColor;
  Paint(*car, n, full, 3);
  Attach(*car, parent, scale);
  MakeStatic(*car);
  car->SuspensionModule.isShake = owned;
  return car;
}

Car2DController* CarPreview::Briefing(int n, const ProgressManager::CarUpgrades& record, engine::Transform& parent,
                                      float scale) {
  Car2DController* car = Build(n);
  if (!car) return nullptr;
  DressUnlessBuilt(*car, n, record);
  MakeStatic(*car);
  Attach(*car, parent, scale);
  return car;
}
