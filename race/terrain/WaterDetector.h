#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "race/terrain/Water.h"

/// The trigger of one water column: a body falling in splashes the water.
class WaterDetector : public engine::Component {
 public:
  float Density = 100;

  Water* water();
  void OnTriggerBegin(engine::Collider2D& other) override;

  template <class V>
  void Fields(V& v) {
    v("Density", Density);
  }

 private:
  engine::Ref<Water> _water;
};
