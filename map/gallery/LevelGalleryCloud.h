#pragma once
// A decoration layer of the map (clouds) that follows the scroll view's content at its own rate:
// (1, 1) moves with it, 0.5 at half its speed.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class LevelGalleryCloud final : public engine::Component {
 public:
  engine::Vector2 dxyMovement{1, 1};
  engine::Ref<engine::Transform> scrollContent;

  template <class V>
  void Fields(V& v) {
    v("dxyMovement", dxyMovement);
    v("scrollContent", scrollContent);
  }

  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Vector3 prevContentPosition;
};
