#pragma once
// The static bodies that carry the colliders without a rigid body (not for game code).
//
// Box2D finds a fixture it destroys by walking its body's list, so with every ground collider on
// one body, switching a level's coins off one by one cost the square of their number. Solid
// ground keeps one body: the solver and the continuous collision treat every contact with it as
// one body's, and a second static body would give the times of impact otherwise. Triggers meet
// neither, so they lie on bodies of their own, a few dozen fixtures each. Every ground body stays
// unmoved at the origin, so the shapes, contacts and casts are the same whichever carries them.
#include <box2d/box2d.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class GroundBodies {
 public:
  explicit GroundBodies(b2World& world);
  GroundBodies(const GroundBodies&) = delete;
  GroundBodies& operator=(const GroundBodies&) = delete;

  /// The body the fixtures of a collider without a rigid body go on; tell Made what went there.
  b2Body& Take(bool trigger);
  /// `count` fixtures were made on a body Take gave.
  void Made(const b2Body& body, size_t count);
  /// Destroys a fixture of any body, keeping the ground bodies' counts.
  void Destroy(b2Fixture& fixture);

  /// A trigger body takes more only while it carries fewer fixtures than this.
  static constexpr size_t kTriggersEach = 32;

 private:
  struct TriggerBody {
    b2Body* body;
    size_t fixtures = 0;
    bool listed = false;  // on the list of bodies with room
  };

  b2World& world_;
  b2Body* solid_;
  std::vector<TriggerBody> triggers_;
  std::vector<size_t> withRoom_;  // indices into triggers_, the last one taken first
  std::unordered_map<const b2Body*, size_t> indexOf_;
};

}  // namespace engine
