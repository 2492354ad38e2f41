// A change of a transform's pose reaches everything below it: each world pose's count grows, and
// the listeners and watchers below are told in the order of the tree, once until they ask again
// (a listener) or until their mark is cleared (a watcher). Random changes to a random tree, each
// checked against that rule worked out from the tree as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

using engine::SceneObject;
using engine::Transform;

namespace {

struct Heard final : Transform::PoseListener, Transform::Watcher {
  std::vector<const Transform*> told, watched;
  void PoseChanged(Transform& t) override { told.push_back(&t); }
  void TransformChanged(Transform& t) override { watched.push_back(&t); }
};

class TransformChangesTest : public testing_support::EngineTest {
 protected:
  // What the rule says of each transform: told since it last listened again, marked since its mark
  // was last cleared.
  struct Expected {
    bool listening = false, told = false, watched = false, dirty = false;
  };

  void PreOrder(Transform& t, std::vector<Transform*>& out) {
    out.push_back(&t);
    for (Transform* child : t.children()) PreOrder(*child, out);
  }

  // What a change of `t` tells, in order; `marks` for a change through the setters (a quiet write
  // of the pose, as the physics writes its bodies back, tells no watcher).
  void Expect(Transform& t, bool marks, std::vector<const Transform*>& told, std::vector<const Transform*>& watched) {
    std::vector<Transform*> below;
    PreOrder(t, below);
    for (Transform* b : below) {
      Expected& e = expected[b];
      if (e.listening && !e.told) {
        e.told = true;
        told.push_back(b);
      }
      if (marks && e.watched && !e.dirty) {
        e.dirty = true;
        watched.push_back(b);
      }
      changed.insert(b);
    }
  }

  std::map<const Transform*, Expected> expected;
  std::set<const Transform*> changed;
};

TEST_F(TransformChangesTest, AChangeReachesWhatListensOrWatchesBelowItWhereverItHangs) {
  Heard heard;  // outlives every world that tells it
  for (unsigned seed = 1; seed <= 12; ++seed) {
    ResetWorld();
    expected.clear();
    std::mt19937 random(seed);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 40; ++i) {
      Transform* parent = objects.empty() || pick(5) == 0 ? nullptr : &objects[pick(objects.size())]->transform();
      objects.push_back(&world().CreateObject("o" + std::to_string(i), parent));
      expected[&objects.back()->transform()];
    }
    for (int step = 0; step < 400; ++step) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
      Transform& t = objects[pick(objects.size())]->transform();
      Expected& e = expected[&t];
      std::map<const Transform*, uint64_t> before;
      for (SceneObject* o : objects) before[&o->transform()] = o->transform().poseVersion();
      changed.clear();
      heard.told.clear();
      heard.watched.clear();
      std::vector<const Transform*> told, watched;
      switch (pick(10)) {
        case 0:
          t.SetPoseListener(e.listening ? nullptr : &heard);
          e.listening = !e.listening;
          e.told = false;
          break;
        case 1:
          t.ListenAgain();
          e.told = false;
          break;
        case 2:
          // As the physics takes a transform up: watched from now on, its mark cleared.
          t.SetWatcher(&heard);
          t.ClearPoseDirty();
          e.watched = true;
          e.dirty = false;
          break;
        case 3:
          t.ClearPoseDirty();
          e.dirty = false;
          break;
        case 4: {
          // Under another parent (never one of its own descendants), keeping the world pose or not.
          std::vector<Transform*> below;
          PreOrder(t, below);
          Transform* parent = pick(4) == 0 ? nullptr : &objects[pick(objects.size())]->transform();
          if (parent && std::find(below.begin(), below.end(), parent) != below.end()) break;
          if (parent == t.parent()) break;
          Expect(t, true, told, watched);
          t.SetParent(parent, pick(2) == 0);
          break;
        }
        case 5:
          Expect(t, false, told, watched);
          t.SetWorldPoseQuietly(t.position().xy() + engine::Vector2{1, 0}, 5);
          break;
        case 6:
          if (objects.size() < 10) break;
          {
            // Destroyed with its tree: what remains is not told.
            // Its tree leaving the parent counts as a change (the listeners below hear of it).
            if (t.parent()) Expect(t, false, told, watched);
            std::vector<Transform*> below;
            PreOrder(t, below);
            std::set<const SceneObject*> gone;
            for (Transform* b : below) {
              gone.insert(&b->object());
              before.erase(b);
              expected.erase(b);
            }
            world().DestroyImmediate(t.object());
            std::erase_if(objects, [&](SceneObject* o) { return gone.count(o) == 1; });
          }
          break;
        case 7:
          Expect(t, true, told, watched);
          t.SetLocalRotation(t.localRotation() + 10);
          break;
        default:
          Expect(t, true, told, watched);
          t.SetPosition(t.position() + engine::Vector3{0, 1, 0});
          break;
      }
      EXPECT_EQ(heard.told, told);
      EXPECT_EQ(heard.watched, watched);
      for (SceneObject* o : objects) {
        const Transform* ot = &o->transform();
        uint64_t now = ot->poseVersion();
        EXPECT_GE(now, before[ot]) << o->name();
        EXPECT_EQ(now != before[ot], changed.count(ot) == 1) << o->name();
        if (expected[ot].watched) {
          EXPECT_EQ(ot->poseDirty(), expected[ot].dirty) << o->name();
        }
      }
    }
  }
  ResetWorld();
}

}  // namespace
