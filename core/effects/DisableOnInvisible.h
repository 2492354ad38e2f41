#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class Renderer;
}  // namespace engine

/// Switches its object off once no camera sees any of `rends` (every active renderer of the
/// object and its children when none are set), checked every fourth frame. A lost car part
/// carries it, so parts that fell out of view cost nothing more.
class DisableOnInvisible : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Renderer>> rends;

  void OnEnable() override;
  template <class V>
  void Fields(V& v) {
    v("rends", rends);
  }

 private:
  engine::Routine Watch();
};
