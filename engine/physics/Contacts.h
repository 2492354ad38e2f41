#pragma once
// Contacts between colliders (not for game code). Box2D reports each touching pair of fixtures,
// inside and outside the step; the game wants each pair of colliders, told after the step. So
// Box2D's reports are only written down here, and the physics world dispatches them after the
// step, when callbacks may change the world freely. Layers decide who collides (Box2D's own
// filter has only 16 categories).
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class Contacts final : public b2ContactListener, public b2ContactFilter {
 public:
  Contacts();

  /// Whether layer a collides with layer b; both run from 0 to 31.
  bool LayersCollide(int a, int b) const { return (masks_[a] & (1u << b)) != 0; }
  void SetLayersCollide(int a, int b, bool collide);

  /// After a step: pairs that touched before it and still do stay (for those that listen).
  void CollectStays();
  /// Tells the step's begins, stays and ends to the components that listen.
  void Dispatch();

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  enum class Kind { Begin, Stay, End };
  // What a step found between two colliders; normals point from a to b.
  struct Event {
    Kind kind;
    bool trigger;
    Ref<Collider2D> a, b;
    Vector2 velocityA, velocityB;
    size_t firstPoint = 0, pointCount = 0;
  };
  // Colliders that touch, with the Box2D contacts of their pieces.
  struct Pair {
    Collider2D* a;
    Collider2D* b;
    bool trigger;
    // Whether a component of either side's objects has the hook at all, as of hooksGained() = heardAt_.
    bool mayHear;
    uint64_t begunIn;  // the step (collected_) the pair began in
    std::vector<b2Contact*> contacts;
  };
  using Key = std::pair<Collider2D*, Collider2D*>;
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
    }
  };
  static Key KeyOf(Collider2D* a, Collider2D* b) { return a < b ? Key{a, b} : Key{b, a}; }

  void AddPoints(b2Contact* contact, const Collider2D* a);
  void Record(Kind kind, const Pair& pair, b2Contact* withPoints);
  static void Deliver(Component& c, const Event& e, Collider2D& other, const Collision2D* collision);
  static void DeliverTo(SceneObject& object, const Event& e, const Ref<Collider2D>& other, const Collision2D* collision);
  void Side(const Event& e, const Ref<Collider2D>& own, const Ref<Collider2D>& other, bool flip);

  uint32_t masks_[32];
  std::vector<Pair> pairs_;
  // Most touching pairs have nobody to hear them (crates on the ground): while no pair may hear and
  // no object gained a hook, the steps' stays need no walk over the pairs.
  size_t mayHearCount_ = 0;
  uint64_t heardAt_ = ~uint64_t{0};
  uint64_t collected_ = 0;  // the steps whose stays were collected
  std::unordered_map<Key, size_t, KeyHash> pairIndex_;
  std::vector<Event> events_;
  std::vector<ContactPoint2D> points_;
  std::vector<ContactPoint2D> flipped_;  // points as side a of an event sees them
};

}  // namespace engine
