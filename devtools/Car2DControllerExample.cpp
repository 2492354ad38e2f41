/*
 * Sets up the car's modules once, then turns keyboard state into module calls on each physics
 * step. Skin and ghost are prepared in either mode, while the driving modules are set up only with
 * WriteGhost on. The key_h and key_v flags remember that an axis was in use, so its release is
 * passed on once.
 */
#include "devtools/Car2DControllerExample.h"

#include "cars/CarBodies.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_COMPONENT(Car2DControllerExample);

using engine::Input;

void Car2DControllerExample::Init() {
  const CarParts::Bodies wheels = CarParts::Wheels(object());
  const CarParts::Bodies all = CarParts::All(object());
  SkinerModule.Init(3, 0, 0, 0, 0, nullptr, -1, -1);
  // The key ends in the place of the object's name within itself, which is always 0.
  GhostModule.Init(CarParts::Transforms(wheels), &transform(), "1_0_0", 1, 1, 1, 1, 0, {}, -1, -1);
  // With WriteGhost off, the engine, suspension, turbo, jump and weapon modules get no Init and
  // are not enabled here.
  if (!WriteGhost) return;
  EngineModule.Init(wheels, &object());
  SuspensionModule.Init(GetComponent<engine::Rigidbody2D>(), wheels);
  TurboModule.Init(all);
  JumpModule.Init(all);
  WeaponModule.Init(&transform(), nullptr);
  SuspensionModule.Enabled = EngineModule.Enabled = HealthModule.Enabled = TurboModule.Enabled =
      WeaponModule.Enabled = true;
}

void Car2DControllerExample::OnPhysicsStep() {
  const float h = Input::GetAxis("Horizontal");
  // An axis counts only beyond 0.5 either way: 0.5 itself is neutral, 0.6 calls Rotate(-1) and
  // -0.6 calls Rotate(1).
  if (h > 0.5f || h < -0.5f) {
    Rotate(h > 0 ? -1.0f : 1.0f);
    key_h = true;
  } else if (key_h) {
    // Sent once when the axis falls back to neutral. As key_h starts true, a first step with no
    // input also sends this zero.
    Rotate(0);
    key_h = false;
  }
  const float v = Input::GetAxis("Vertical");
  if (v > 0.5f || v < -0.5f) {
    Accelerate(v > 0 ? 1.0f : -1.0f);
    key_v = true;
  } else if (key_v) {
    Accelerate(0);
    key_v = false;
  }
  Turbo(Input::GetKey(engine::KeyCode::LeftShift));
  Jump(Input::GetKeyDown(engine::KeyCode::Space));
  // The harness's own Fire stays empty: X goes to the weapon itself.
  if (Input::GetKeyDown(engine::KeyCode::X)) WeaponModule.Fire();
}

void Car2DControllerExample::Courotine(engine::Routine routine, bool play) {
  if (!routine.valid()) return;
  if (play) courotine_ = StartRoutine(std::move(routine));
  else courotine_.Stop();
}
