#pragma once
// A race button held with a finger (or the mouse): it acts on press and again on release, with a
// look and a scale for each of its three states. A release anywhere lets it go: the widget layer
// sends the lift to the object that took the press, wherever the finger is then.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiImage.h"

class IGUIControllsButton final : public engine::Component,
                                  public engine::PointerDownHandler,
                                  public engine::PointerUpHandler {
 public:
  enum class State : int32_t { Released = 0, Pressed = 1, Disabled = 2 };

  State state = State::Released;
  /// Run on press and on release.
  std::function<void()> on;
  std::function<void()> off;
  /// The scale while released or disabled; taken from the scene's scale when the button is made.
  float defaultScale = 1.2f;
  float PressedScale = 0.9f;
  engine::Ref<engine::UiImage> Image;
  /// Sprite names of the three looks; an empty one leaves the picture as it is.
  std::string Released;
  std::string Pressed;
  std::string Disabled;

  template <class V>
  void Fields(V& v) {
    v("PressedScale", PressedScale);
    v("Image", Image);
    v("Released", Released);
    v("Pressed", Pressed);
    v("Disabled", Disabled);
  }

  /// Whether the button reacts to the finger.
  bool enabledForFinger() const { return _enabled; }
  /// A finger is down on it, whether or not it is enabled.
  bool fingerDown() const { return _isPressed; }
  /// Pressed and acting.
  bool isPressed() const { return isPressed_; }

  void onPress();
  void onRelease();
  void onDragOver();
  void onDragOut();
  void DisableBtn();
  void EnableBtn();

  void OnCreate() override;
  void OnStart() override;
  void OnPointerDown(engine::PointerEventData&) override { onPress(); }
  void OnPointerUp(engine::PointerEventData&) override { onRelease(); }

 private:
  void Look(const std::string& sprite, float scale);

  bool _enabled = true;
  bool _isPressed = false;
  bool isPressed_ = false;
};

ENGINE_ENUM(IGUIControllsButton::State, Released, Pressed, Disabled);
