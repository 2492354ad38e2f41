/*
 * Pushes the body on its own object along the two raw input axes every frame, each axis scaled by
 * 10000. An object without a Rigidbody2D is left alone.
 */
#include "devtools/SphereController.h"

#include "devtools/CreateRocket.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "race/objects/RocketScript.h"

ENGINE_REGISTER_COMPONENT(SphereController);

using engine::Input;

void SphereController::OnFrame() {
  auto* body = object().GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  body->AddForce({Input::GetAxisRaw("Horizontal") * 10000, 0});
  body->AddForce({0, Input::GetAxisRaw("Vertical") * 10000});
}
