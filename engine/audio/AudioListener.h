#pragma once
// Where the world is heard from. A world has one; a second enabled listener is a warning.
#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Component {
 public:
  void OnEnable() override;
  template <class V>
  void Fields(V&) {}
};

}  // namespace engine
