/*
 * Pans its own object from the raw input axes each frame, and on a button press swaps the parallax
 * backdrop beneath it. The typed text stays in locnums between GUI passes; SetLocation turns it
 * into locnum.
 */
#include "devtools/CameraController.h"

#include <charconv>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "race/objects/ObjectsActivator.h"
#include "race/terrain/ParallaxSystem.h"

ENGINE_REGISTER_COMPONENT(CameraController);

void CameraController::OnFrame() {
  engine::Vector3 p = transform().position();
  // Vertical input moves a third as far as horizontal, and z is put back to 0 on each frame.
  transform().SetPosition({p.x + engine::Input::GetAxisRaw("Horizontal"), p.y + engine::Input::GetAxisRaw("Vertical") / 3, 0});
}

void CameraController::OnGui() {
  locnums = engine::Gui::TextArea({10, 10, 100, 20}, locnums);
  if (engine::Gui::Button({10, 40, 100, 20}, "SetLocation")) SetLocation();
}

void CameraController::SetLocation() {
  int value = 0;
  const char* end = locnums.data() + locnums.size();
  auto [stop, error] = std::from_chars(locnums.data(), end, value);
  // The whole text must be used up: "12" passes, "12a" stops at the a and is refused.
  if (error != std::errc{} || stop != end || locnums.empty()) return;
  locnum = value;
  if (transform().childCount() > 0)
    if (auto* old = object().GetComponentInChildren<ParallaxSystem>(); old && &old->object() != &object())
      world().Destroy(old->object());
  ParallaxSystem::Create(&transform(), locnum);
}
