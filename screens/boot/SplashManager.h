#pragma once
// The splash scene: the camera's background fades from white to black, then the maker's logo is
// shown; the logo's animation ends by loading the title scene (LoadMenu).
#include <any>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

class SplashManager final : public engine::Component {
 public:
  /// The publisher's logo, hidden when the scene starts.
  engine::Ref<engine::SceneObject> LogoVeskgames;
  /// The maker's logo, shown when the fade ends.
  engine::Ref<engine::SceneObject> LogoQuorva;
  /// The camera whose background fades.
  engine::Ref<engine::Camera> SplashCamera;
  /// The fade runs while set.
  bool _isActive = false;
  /// The background's grey level: 1 white, 0 black.
  float temp = 1;
  /// Grey level lost per second of game time.
  float speed = 2;

  template <class V>
  void Fields(V& v) {
    v("LogoVeskgames", LogoVeskgames);
    v("LogoQuorva", LogoQuorva);
    v("SplashCamera", SplashCamera);
    v("_isActive", _isActive);
    v("temp", temp);
    v("speed", speed);
  }

  /// Runs the fade again (from where the grey level is) and shows the maker's logo at its end.
  void ShowQuorvaLogo();
  /// Loads the title scene "MainPreloader" directly.
  void LoadMenu();

  void OnCreate() override;
  void OnFrame() override;
  /// "ShowQuorvaLogo" and "LoadMenu", from the scene's animations and controls.
  bool OnMessage(std::string_view message, const std::any& argument) override;
};
