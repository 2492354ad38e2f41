/*
 * Keeps a race button's state, look and scale in step with the finger and runs the on and off
 * callbacks. A press sets the state before it calls on, and Look then changes sprite and scale
 * together. While disabled, presses and releases are only recorded in _isPressed, so the owner can
 * tell that a finger is still down when it enables the button again.
 */
#include "screens/hud/IGUIControllsButton.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(IGUIControllsButton);

// The scene's scale is taken as the button is made: the controls grey buttons out before a hidden
// layout's buttons have started.
void IGUIControllsButton::OnCreate() { defaultScale = transform().localScale().x; }

void IGUIControllsButton::OnStart() {
  if (!Image) Image = GetComponent<engine::UiImage>();
}

void IGUIControllsButton::Look(const std::string& sprite, float scale) {
  if (Image && !sprite.empty()) Image->sprite = sprite;
  transform().SetLocalScale({scale, scale, transform().localScale().z});
}

void IGUIControllsButton::onPress() {
  _isPressed = true;
  if (!_enabled) return;
  state = State::Pressed;
  if (on) on();
  Look(Pressed, PressedScale);
  isPressed_ = true;
}

void IGUIControllsButton::onRelease() {
  _isPressed = false;
  if (!_enabled) return;
  state = State::Released;
  if (off) off();
  Look(Released, defaultScale);
  isPressed_ = false;
}

void IGUIControllsButton::onDragOver() {
  if (!_enabled || !isPressed_) return;
  if (on) on();
  Look(Pressed, PressedScale);
}

void IGUIControllsButton::onDragOut() {
  if (!_enabled || !isPressed_) return;
  if (off) off();
  Look(Released, defaultScale);
}

void IGUIControllsButton::DisableBtn() {
  state = State::Disabled;
  Look(Disabled, defaultScale);
  _enabled = false;
}

void IGUIControllsButton::EnableBtn() {
  // Runs neither callback: a press held through the disabled spell acts again only if the caller
  // calls onPress.
  state = State::Released;
  Look(Released, defaultScale);
  _enabled = true;
}
