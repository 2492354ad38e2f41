/*
 * Finds the tagged car once at start, then copies its position to this object every frame, so a
 * car that appears later is not picked up.
 */
#include "devtools/CameraFollowExample.h"

#include <charconv>

#include "devtools/CameraController.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "race/objects/ObjectsActivator.h"
#include "race/terrain/ParallaxSystem.h"

ENGINE_REGISTER_COMPONENT(CameraFollowExample);

void CameraFollowExample::OnStart() {
  engine::SceneObject* car = world().FindWithTag("CarMain");
  Player = car ? &car->transform() : nullptr;
}

void CameraFollowExample::OnFrame() {
  if (!Player) return;
  const engine::Vector3 p = Player->position();
  // Only x and y come from the car; z stays at -10, whatever the car's depth.
  transform().SetPosition({p.x, p.y, -10});
}
