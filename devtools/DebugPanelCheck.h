#pragma once
// Check component for the docs' pictures of the developer tools, laid over a scene of the game:
// it makes the debug panel in any build, shows the bar with its frame-rate window and console
// ("panel"), or opens the cheat menu ("cheats").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class DebugPanelCheck final : public engine::Component {
 public:
  std::string show = "panel";

  template <class V>
  void Fields(V& v) {
    v("show", show);
  }

  void OnStart() override;

 private:
  engine::Routine Open();
};
