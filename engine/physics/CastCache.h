#pragma once
// Ray casts remembered between physics steps (not for game code). Many casts ask the same thing
// step after step (a pool's columns looking for the ground, a resting object's shadow), and the
// answer can only change where the world changed. A cast is remembered when no fixture of a moving
// body that it could hit lay on it up to its hit; it is answered from memory while no static
// fixture near it has changed since and no fixture of a moving body that it could hit now (its
// layer, depth and kind as they are at the look-up) lies on the ray up to the remembered hit: a car
// in a pool leaves the pool's casts for the ground remembered. Anything else is cast anew: against
// the static fixtures' grid and the moving bodies' fixtures near the ray, or through Box2D's broad
// phase where the two could differ (two fixtures met at the same distance, which the broad phase
// settles by the order of its tree) or the ray is too long across.
#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/physics/StaticFixtureGrid.h"

namespace engine {

class RayQuery;

class CastCache {
 public:
  /// CastRay's answer for these arguments.
  RaycastHit2D Cast(b2World& world, Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth,
                    bool hitTriggers);

  /// Static fixtures changed in a way that is not known fixture by fixture (a body's type, a
  /// static body moved, switched or gone): nothing remembered holds any more.
  void StaticChanged() {
    ++version_;
    entries_.Clear();
    forget_.clear();
    statics_.Invalidate();
  }
  /// A static fixture was made, is about to go or to change, or its object changed layer or
  /// depth: the casts that may meet it go (before the next cast is asked, all at once: colliders
  /// are made and unmade many at a time).
  void ForgetNear(const b2Fixture& fixture);
  /// A fixture of an enabled static body was made, or is about to go.
  void StaticMade(b2Fixture& fixture) {
    ++version_;
    statics_.Add(fixture);
  }
  void StaticGoing(b2Fixture& fixture) {
    ++version_;
    statics_.Remove(fixture);
  }
  /// A static collider's transform moved and its fixtures follow at the next step: until then
  /// casts are not remembered (its depth already counts, its place not yet).
  void SetStaticPending(bool pending) {
    if (pending != staticPending_) ++version_;
    staticPending_ = pending;
  }
  /// Changes whenever a cast may answer otherwise for anything but a moving body: static fixtures
  /// made, gone or changed, or a static collider about to move (while it is, at every call).
  uint64_t version() { return staticPending_ ? ++version_ : version_; }
  /// Whether a fixture of a moving body overlaps the box (the boxes Box2D last fitted them to).
  bool MovingWithin(b2World& world, const b2AABB& box);
  /// Fixtures of moving bodies may have moved, been made or gone.
  void BodiesMoved() { boxesValid_ = false; }
  /// After each step: the moving fixtures have moved; casts not asked for in the last step are
  /// forgotten once many are kept.
  void AfterStep();

 private:
  struct Key {
    float fromX, fromY, toX, toY, minDepth, maxDepth;
    uint32_t mask;
    bool triggers;
    bool operator==(const Key&) const = default;
  };
  static size_t Hash(const Key& k);
  // What the scans over all remembered casts read, kept apart from the keys and hits so that a
  // scan runs through a short array.
  struct Reach {
    b2AABB box;     // the ray up to the hit; for a free slot a box that overlaps nothing
    uint64_t used;  // the step it was last asked in; for a free slot the largest number
  };
  // The remembered casts in one flat table, probed from the key's hash: a look-up reads a slot or
  // two side by side (the pool asks 150 a step), where a map of nodes chased pointers.
  class Table {
   public:
    static constexpr size_t kNone = ~size_t{0};
    static constexpr size_t kFree = 0;
    /// The slot holding the key, or kNone.
    size_t Find(const Key& key, size_t hash) const;
    const RaycastHit2D& hit(size_t slot) const { return slots_[slot].hit; }
    Reach& reach(size_t slot) { return reaches_[slot]; }
    void Put(const Key& key, size_t hash, const RaycastHit2D& hit, const Reach& reach);
    void EraseAt(size_t slot);
    /// Takes out every cast for which drop(reach) holds.
    template <class Drop>
    void EraseIf(Drop&& drop);
    void Clear();
    size_t size() const { return count_; }

   private:
    struct Slot {
      Key key;
      RaycastHit2D hit;
    };
    size_t Home(size_t hash) const { return (hash * 0x9E3779B97F4A7C15ull) >> shift_; }
    void Free(size_t slot);
    void Grow();

    std::vector<size_t> hashes_;  // the probes run through these (kFree: a free slot)
    std::vector<Slot> slots_;     // beside them, one for one, as are the reaches
    std::vector<Reach> reaches_;
    size_t count_ = 0;
    int shift_ = 64;
  };

  struct MovingChild {
    b2AABB box;  // the box its proxy was last fitted to
    b2Fixture* fixture;
    int32 child;
  };

  // The moving bodies' fixtures, gathered once after each step or change.
  void GatherMoving(b2World& world);
  // Calls visit(child) for each fixture of a moving body whose box overlaps `box`.
  template <class F>
  void VisitMoving(b2World& world, const b2AABB& box, F&& visit);
  // The remembered casts that meet the boxes of ForgetNear go.
  void Forget();
  // The nearest hit from the grid and the moving fixtures; false when only the broad phase can
  // tell. `metMoving`: a moving fixture the cast could hit lies on the ray up to the hit.
  bool NearestWithout(b2World& world, const RayQuery& query, RaycastHit2D& hit, bool& metMoving);
  // Whether a fixture of a moving body that the query could hit overlaps the box.
  bool MovingMet(b2World& world, const b2AABB& box, const RayQuery& query);

  Table entries_;
  std::vector<b2AABB> forget_;  // the boxes of ForgetNear since the last cast
  StaticFixtureGrid statics_;
  std::vector<MovingChild> moving_;  // by their boxes' left edge
  float widest_ = 0;
  bool boxesValid_ = false;
  bool staticPending_ = false;
  uint64_t step_ = 0;
  uint64_t version_ = 0;
};

}  // namespace engine
