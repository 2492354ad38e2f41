#pragma once
// A test harness of the loading screen: a scene with this component names the scene to go to,
// then loads the loading-screen scene "Preloader" directly, as no screen of the game does. The
// game manager must still leave it for that scene five seconds of game time later.
//
//   gravelrush --headless --frames 330 --content tests/fixtures/scene-flow --scene PreloaderCheck
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

class PreloaderCheck final : public engine::Component {
 public:
  /// The scene the loading screen leaves for.
  std::string nextScene;

  template <class V>
  void Fields(V& v) {
    v("nextScene", nextScene);
  }

  void OnStart() override;

 private:
  engine::Routine Run();
};
