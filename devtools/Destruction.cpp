/*
 * Turns a click or a new touch into a cut in the terrain. OnFrame picks one screen point and Cut
 * converts it to world space through the camera on this same object, cuts there and places the
 * effect.
 */
#include "devtools/Destruction.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "race/terrain/Tervale2DManager.h"

ENGINE_REGISTER_COMPONENT(Destruction);

using engine::Input;

void Destruction::OnStart() { Tervale2DManager::Instance().getAllHill2DNodes(); }

void Destruction::OnFrame() {
  // A mouse press takes precedence and touches are read only without one, so a frame makes at most
  // one cut even if a touch is also reported as a press.
  if (Input::GetMouseButtonDown(0)) {
    const engine::Vector3 mouse = Input::mousePosition();
    Cut({mouse.x, mouse.y}, false);
  } else {
    for (const engine::Touch& touch : Input::touches())
      if (touch.phase == engine::TouchPhase::Began) {
        Cut(touch.position, true);
        // Only the first new touch of the frame cuts.
        break;
      }
  }
  if (Input::GetKeyUp(engine::KeyCode::Escape)) engine::Device::Current().Quit();
}

void Destruction::Cut(engine::Vector2 screen, bool activate) {
  auto* camera = object().GetComponent<engine::Camera>();
  if (!camera) return;
  const engine::Vector3 point = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  Tervale2DManager::Instance().DestructSegmentCircle(point.x, point.y, 5, 0.2f);
  if (par.empty()) return;
  // A touch switches the effect on, while after a click it keeps the active state it was
  // instantiated with.
  if (engine::SceneObject* effect = world().Instantiate(par, {point.x, point.y, 0}); effect && activate)
    effect->SetActive(true);
}

void Destruction::OnGui() { engine::Gui::Label({25, 25, 400, 200}, "Click or Touch on the terrain to destroy it."); }
