#pragma once
// The marker of the player's rocket target on the race display; the player's weapon tells it
// where the target is each frame.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"

/// The on-screen marker of the player's target: follows TargetEvent, 15 pixels below the target,
/// wobbling a little.
class Target : public engine::Component {
 public:
  engine::Ref<engine::Camera> MyCam;
  engine::Ref<engine::UiImage> sprit;
  engine::Vector3 buf{};
  float offsetX = 0;
  float offsetY = 0;
  float d = 0.0012f;
  float r = 0.0016f;
  float max = 0.06f;

  void OnStart() override;
  void OnDestroy() override;
  void TargetDirect(engine::Vector2 point);

  template <class V>
  void Fields(V& v) {
    v("MyCam", MyCam);
    v("d", d);
    v("r", r);
    v("max", max);
  }

 private:
  void Anim();
  engine::Event<engine::Vector2>::Id subscription_ = 0;
};
