#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class Collider2D;
}  // namespace engine

/// A bird that flies while a camera sees it and falls when anything hits it.
class BirdScript : public engine::Component {
 public:
  engine::Vector3 Speed{};
  engine::Vector3 FallSpeed{};
  float FallTime = 5;
  bool isLive = true;
  std::string Sound;

  void OnStart() override;
  void OnVisible() override;
  void OnInvisible() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("Speed", Speed);
    v("FallSpeed", FallSpeed);
    v("FallTime", FallTime);
    v("Sound", Sound);
  }

 private:
  engine::Routine Fly();
  void SetCollider(bool enabled);
};
