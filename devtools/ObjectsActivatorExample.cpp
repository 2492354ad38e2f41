/*
 * Starts an ObjectsActivator on the main camera's transform as soon as the component starts.
 */
#include "devtools/ObjectsActivatorExample.h"

#include <charconv>

#include "devtools/CameraController.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "race/objects/ObjectsActivator.h"
#include "race/terrain/ParallaxSystem.h"

ENGINE_REGISTER_COMPONENT(ObjectsActivatorExample);

void ObjectsActivatorExample::OnStart() {
  // Both steps can yield null: without a main camera, or without an activator for it, nothing is
  // started.
  if (engine::Camera* camera = engine::Camera::main())
    if (ObjectsActivator* activator = ObjectsActivator::Create(&camera->transform(), 3)) activator->StartActivation();
}
