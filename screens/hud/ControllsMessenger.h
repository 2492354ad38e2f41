#pragma once
// Binds the race display's on-screen buttons to the player car: turbo (held), rockets (one volley a
// press) and the body's rotation left and right. Each of the four control layouts has its own
// turbo and rocket buttons; the turbo and rocket buttons grey out while their tanks are empty.
// The keyboard is the car's own business: nothing here reads a key.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class Car2DController;
class IGUIControllsButton;

class ControllsMessenger final : public engine::Component {
 public:
  std::vector<engine::Ref<IGUIControllsButton>> buttonsTurbo;
  std::vector<engine::Ref<IGUIControllsButton>> buttonsRocket;
  /// Rotation buttons of the layouts that have them; a left one's object is named "Left", a right
  /// one's "Right".
  std::vector<engine::Ref<IGUIControllsButton>> rotateLeft;
  std::vector<engine::Ref<IGUIControllsButton>> rotateRight;
  /// A rocket volley has been fired during the current press.
  bool isPresed = false;

  template <class V>
  void Fields(V& v) {
    v("buttonsTurbo", buttonsTurbo);
    v("buttonsRocket", buttonsRocket);
    v("rotateLeft", rotateLeft);
    v("rotateRight", rotateRight);
  }

  /// The player car, taken from the race on first use and kept.
  Car2DController* Car();

  void TurboOn();
  void TurboOff();
  void RocketOn();
  void Rot(engine::SceneObject* go);
  void StopRot();
  /// Makes `b` a rotation button: press turns by its object's name, release stops.
  void AddEvent(IGUIControllsButton& b);

  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Ref<Car2DController> _car;
};
