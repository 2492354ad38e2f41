#pragma once
// Moves every debris piece of a race (debris, sparks, turbo flames, dirt) in one routine, one
// step per physics step: a ballistic path whose downward pull grows each step, an optional spin,
// and the end of life, at which the piece is deactivated and so returned to the pool. The routine
// runs only while pieces fly. The component lives on "_scrapListUpdate" in the scene that first
// used it. Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class ScrapCommonLogic : public engine::Component {
 public:
  struct ScrapObject {
    explicit ScrapObject(engine::Transform* piece) : transform(piece) {}
    engine::Ref<engine::Transform> transform;
    float gravity = 0;
    float lifeTime = 0;
    bool rotate = false;
    float time = 0;
    engine::Vector3 force{};
    float iter = 0;
  };

  /// The live instance of this scene, made on "_scrapListUpdate" when there is none.
  static ScrapCommonLogic& instance();

  /// Launches a piece from a world point (its group sits at the origin) at `angle` degrees with a
  /// speed of about `force`; a piece already active is left as it is. Returns the piece.
  virtual engine::SceneObject* animateScrap(engine::SceneObject* obj, engine::Vector2 startPosition, float angle,
                                            float force, float lifeTime, bool rotate, float gravity);

  std::vector<ScrapObject> activeScraps;
  bool isUpdate = false;

 private:
  engine::Routine MoveScraps();
};
