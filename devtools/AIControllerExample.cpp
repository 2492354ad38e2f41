/*
 * Initialises and enables the three modules at start, and runs or stops a routine through one kept
 * handle.
 */
#include "devtools/AIControllerExample.h"

#include "cars/CarBodies.h"
#include "devtools/Car2DControllerExample.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_COMPONENT(AIControllerExample);

void AIControllerExample::OnStart() {
  const CarParts::Bodies wheels = CarParts::Wheels(object());
  EngineModule.InitAI(wheels, 1);
  EngineModule.Enabled = true;
  SuspensionModule.InitAI(GetComponent<engine::Rigidbody2D>(), wheels, 1);
  SuspensionModule.Enabled = true;
  TurboModule.InitAI(CarParts::All(object()), 1);
  TurboModule.Enabled = true;
}

void AIControllerExample::Courotine(engine::Routine routine, bool play) {
  // An invalid routine changes nothing, even when play is false.
  if (!routine.valid()) return;
  if (play) courotine_ = StartRoutine(std::move(routine));
  else courotine_.Stop();
}
