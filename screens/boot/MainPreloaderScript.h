#pragma once
// The title screen: music and the title's animation until the player taps; the tap fades the
// screen to black and leads on, to the main menu "Locations" through the loading screen, or on a
// first run (the race tutorial not yet done) to the intro comic "Comix".
#include <any>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiImage.h"

class MainPreloaderScript final : public engine::Component {
 public:
  /// The overlay that turns black with rising alpha; its parent carries the title's animation.
  engine::Ref<engine::UiImage> image;
  /// The alpha rises by 1 / shadeDt / 100 a frame.
  float shadeDt = 1;

  template <class V>
  void Fields(V& v) {
    v("image", image);
    v("shadeDt", shadeDt);
  }

  /// The tap to continue. Either leads on; where to is decided when the fade ends. Only the first
  /// tap counts.
  void LoadLocations();
  void LoadComix();
  /// Leads on when the social login succeeded.
  void OnFBLogged(bool isLogged);
  void LoginFB() {}
  void LoginFb() {}

  void OnEnable() override;
  void OnStart() override;
  /// "LoadLocations" and "LoadComix", from the tap-to-continue control.
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  void StartShading();
  engine::Routine shading();

  bool _shading = false;
};
