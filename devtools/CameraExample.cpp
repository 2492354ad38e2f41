/*
 * Looks up the tagged car and the main camera once at start and hands both to the offset and zoom
 * tools, after the base class has done its own start.
 */
#include "devtools/CameraExample.h"

#include <charconv>

#include "devtools/CameraController.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "race/objects/ObjectsActivator.h"
#include "race/terrain/ParallaxSystem.h"

ENGINE_REGISTER_COMPONENT(CameraExample);

void CameraExample::OnStart() {
  FollowSystem::OnStart();
  engine::SceneObject* car = world().FindWithTag("CarMain");
  engine::Camera* camera = engine::Camera::main();
  // Without a tagged car both tools are still attached, with a null target.
  offset.Attach(car ? &car->transform() : nullptr, camera);
  zoom.Attach(car ? &car->transform() : nullptr, camera);
}
