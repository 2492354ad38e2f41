#pragma once
// The preview cars of the garage, the car selection and the level briefing: a copy of the player
// car template "Car_Player_<n>" whose suspension and engine modules are set up and whose engine
// brake is on, so it stands (or hangs) still, dressed one of three ways:
//
//   Garage     from the car's saved record (every car, 2 and 3 included: the garage shows what
//              the player bought), dynamic (body 175 kg, wheels 125 kg), placed where the spawn
//              point is and hung from the scene's hinge joints, so a purchase can swing it;
//   CarSelect  fully upgraded whatever the player owns, every body static, the suspension's idle
//              shake on only for an owned car;
//   Briefing   from the active car's saved record, every body static.
//
//   Car2DController* car = CarPreview::CarSelect(n, *spawnPoint, 25, owned);
//
// As in the race, cars 2 and 3 come fully built and keep their template's look in the car
// selection and the briefing; every car takes its saved body colour. A missing template is logged
// by name and gives no preview (nullptr). Main thread only.
#include <vector>

#include "cars/player/Car2DController.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint2D.h"

class CarPreview {
 public:
  static constexpr const char* kTemplatePrefix = "Car_Player_";
  static constexpr float kBodyMass = 175;
  static constexpr float kWheelMass = 125;
  /// Screens narrower than this (width / height) show the garage's car smaller.
  static constexpr float kWideAspect = 1.5f;
  static constexpr float kNarrowScale = 0.85f;

  /// The copy of car `n`'s template with its suspension and engine modules set up and the brake
  /// on; nullptr when there is no such template.
  static Car2DController* Build(int n);

  /// The garage's hanging car, from `record`; it goes under `spawn`'s parent at `spawn`'s local
  /// position and rotation, at `scale` (times 0.85 on a screen narrower than 3:2).
  static Car2DController* Garage(int n, const ProgressManager::CarUpgrades& record, engine::Transform& spawn, float scale,
                                 engine::Vector2 screen, const std::vector<engine::Ref<engine::HingeJoint2D>>& joints);
  /// The car selection's still car, fully upgraded, a child of `parent` at its origin.
  static Car2DController* CarSelect(int n, const ProgressManager::CarUpgrades& record, engine::Transform& parent,
                                    float scale, bool owned);
  /// The briefing's still car, from `record`, a child of `parent` at its origin.
  static Car2DController* Briefing(int n, const ProgressManager::CarUpgrades& record, engine::Transform& parent,
                                   float scale);

  /// Cars 2 and 3: outside the garage their template is the finished car, never dressed.
  static bool BuiltAsIs(int n);
  /// Puts the saved parts and colour on the car, whichever it is (the decal only when one is
  /// chosen): the garage's dressing.
  static void Dress(Car2DController& car, const ProgressManager::CarUpgrades& record);
  /// As Dress, but cars 2 and 3 take the colour only.
  static void DressUnlessBuilt(Car2DController& car, int n, const ProgressManager::CarUpgrades& record);
  /// The record's parts with paint `paint`, and its colour (-1 keeps the template's).
  static void Paint(Car2DController& car, int n, const ProgressManager::CarUpgrades& record, int paint);
  /// The scale of the garage's car on a screen of that size.
  static float GarageScale(float scale, engine::Vector2 screen);
  /// Every rigid body of the car becomes static.
  static void MakeStatic(Car2DController& car);

 private:
  static void Attach(Car2DController& car, engine::Transform& parent, float scale);
  /// The skin module's dressing with the record's parts, paint `paint` and colour.
  static void Wear(Car2DController& car, const ProgressManager::CarUpgrades& record, int paint);
};
