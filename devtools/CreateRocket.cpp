/*
 * Collects clicks in frames and launches rockets in physics steps, from this object's position
 * towards the world point under the pointer or first touch. The clicked_ flag carries a click from
 * one to the other.
 */
#include "devtools/CreateRocket.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "race/objects/RocketScript.h"

ENGINE_REGISTER_COMPONENT(CreateRocket);

using engine::Input;

void CreateRocket::OnFrame() {
  // The press is latched because a frame may pass without a physics step; several clicks before
  // the next step give one rocket.
  if (Input::GetMouseButtonDown(0)) clicked_ = true;
}

void CreateRocket::OnPhysicsStep() {
  if (clicked_) {
    clicked_ = false;
    const engine::Vector3 mouse = Input::mousePosition();
    Launch({mouse.x, mouse.y});
  }
  if (Input::touchCount() > 0) Launch(Input::GetTouch(0).position);
}

void CreateRocket::Launch(engine::Vector2 screen) {
  engine::Camera* camera = engine::Camera::main();
  // Without a main camera or a template name nothing is launched, and the click is already spent.
  if (!camera || Rocket.empty()) return;
  const engine::Vector3 point = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  engine::SceneObject* rocket = world().Instantiate(Rocket, transform().position());
  if (!rocket) return;
  if (auto* script = rocket->GetComponent<RocketScript>()) script->Go({point.x, point.y}, cube.get(), false);
}
