#pragma once

#include <vector>

#include "core/SingleInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/CollectionSprite.h"

class Shadow;

/// On an owner: asks the pool for a shadow each time the owner is switched on.
class Shadow : public engine::Component {
 public:
  float size = 0;
  engine::Ref<engine::Transform> shadow;

  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    v("size", size);
  }

 private:
  engine::Routine WaitForSize();
};
