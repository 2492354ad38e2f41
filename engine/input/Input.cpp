/*
 * Gives static access to the input state of the current world. Each call looks up the world's
 * InputSystem afresh, so nothing here goes stale when the world changes. Without a world or that
 * system, reads give neutral answers: no touches, no keys, zero axes and vectors.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// May return null, so each caller checks the result before using it.
InputSystem* Current() {
  World* world = World::CurrentOrNull();
  return world ? world->GetSystem<InputSystem>() : nullptr;
}

const std::vector<Touch>& NoTouches() {
  // Static because callers receive a reference that must outlive the call.
  static const std::vector<Touch> none;
  return none;
}

}  // namespace

const std::vector<Touch>& Input::touches() {
  InputSystem* s = Current();
  return s ? s->touches() : NoTouches();
}

Touch Input::GetTouch(int index) {
  const auto& all = touches();
  // The index is checked for a negative value before the cast to size_t below, where -1 would
  // become a huge number. A bad index is logged and yields a default Touch.
  if (index < 0 || index >= static_cast<int>(all.size())) {
    Log::Error("Input::GetTouch: no touch " + std::to_string(index) + " (there are " + std::to_string(all.size()) + ")");
    return {};
  }
  return all[static_cast<size_t>(index)];
}

bool Input::multiTouchEnabled() {
  InputSystem* s = Current();
  // Without an input system multi-touch reads as enabled, unlike the other queries here.
  return !s || s->multiTouchEnabled();
}

void Input::SetMultiTouchEnabled(bool enabled) {
  // Without a world the setting is dropped, not kept for a later one.
  if (World* world = World::CurrentOrNull()) InputSystem::Of(*world).SetMultiTouchEnabled(enabled);
}

bool Input::GetKey(KeyCode key) {
  InputSystem* s = Current();
  return s && s->key(key);
}
bool Input::GetKeyDown(KeyCode key) {
  InputSystem* s = Current();
  return s && s->keyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  InputSystem* s = Current();
  return s && s->keyUp(key);
}
bool Input::anyKey() {
  InputSystem* s = Current();
  return s && s->anyKey();
}
bool Input::anyKeyDown() {
  InputSystem* s = Current();
  return s && s->anyKeyDown();
}

// The flag passed to axis() is all that separates this from GetAxisRaw.
float Input::GetAxis(std::string_view axis) {
  InputSystem* s = Current();
  return s ? s->axis(axis, false) : 0;
}
float Input::GetAxisRaw(std::string_view axis) {
  InputSystem* s = Current();
  return s ? s->axis(axis, true) : 0;
}
void Input::ResetInputAxes() {
  if (InputSystem* s = Current()) s->ResetAxes();
}

Vector3 Input::acceleration() {
  InputSystem* s = Current();
  return s ? s->acceleration() : Vector3{};
}

Vector3 Input::mousePosition() {
  InputSystem* s = Current();
  return s ? s->mousePosition() : Vector3{};
}
bool Input::GetMouseButton(int button) {
  InputSystem* s = Current();
  return s && s->mouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
  InputSystem* s = Current();
  return s && s->mouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
  InputSystem* s = Current();
  return s && s->mouseButtonUp(button);
}

}  // namespace engine
