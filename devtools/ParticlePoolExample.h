#pragma once
// An example pool with effect names of its own and a flying-debris animation, and the two-button
// caller that tries it (ParticlePoolExampleCall).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "race/pools/PoolBase.h"

class ParticlePoolExample final : public PoolBase {
 public:
  enum class Explosion { exp1 = 0, exp2 = 1 };
  enum class Scrups { scrup1 = 0, scrup2, scrup3, scrup4, scrup5, scrup6, scrup7 };

  struct ScrapObject {
    engine::Ref<engine::SceneObject> transform;
    float gravity = 0;
    float lifeTime = 0;
    bool rotate = false;
    float time = 0;
    engine::Vector3 force;
    float iter = 0;
  };

  std::vector<ScrapObject> activeScraps;
  /// The debris routine runs.
  bool isUpdate = false;

  template <class V>
  void Fields(V& v) {
    PoolBase::Fields(v);
  }

  /// The example pool, made on first use on the object "ParticlePoolExample".
  static ParticlePoolExample& instance();

  void OnCreate() override;
  /// Five copies of "ParticlePoolExampleParticle".
  void Init();

  static std::optional<std::string> getParticleName(Explosion exp);
  static std::optional<std::string> getScrapName(Scrups scrap);

  /// Spawns the named effect at the point; the layer is not used.
  engine::SceneObject* Animate(Explosion exp, engine::Vector3 position, const std::string& layer = {});
  engine::SceneObject* Animate(Scrups exp, engine::Vector3 position, const std::string& layer = {});
  /// Throws a free copy of the named piece; the layer is not used.
  engine::SceneObject* Scrup(Scrups scrap, engine::Vector2 start, float angle, float force, float lifeTime, bool rotate,
                             float gravity, const std::string& layer = {});

  /// One step of the debris: moves, turns and drops every piece, and puts away those whose time
  /// is up.
  void StepScraps(float step);

 private:
  engine::SceneObject* _animateScrap(engine::SceneObject* obj, engine::Vector2 start, float angle, float force,
                                     float lifeTime, bool rotate, float gravity);
  engine::Routine UpdateScraps();
};
