/*
 * Checks three ways of holding one shared component: by object name, by a place in the scene, and
 * as a singleton that makes itself. The tests create and destroy instances in a set order and ask
 * each holder what it serves after every step. The difference that matters is between an object
 * marked for destruction, which exists until the frame ends, and one destroyed at once. The
 * components are empty, since only their identity and lifetime count.
 */
#include "core/SingleInstance.h"

#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "tests/support/EngineFixture.h"

namespace {

class SingleInstanceTest : public testing_support::EngineTest {};

class Keeper final : public engine::Component {};
class Placed final : public engine::Component {};
class Tracker final : public Analytics::MonoSingleton<Tracker> {};
ENGINE_REGISTER_COMPONENT(Keeper);
ENGINE_REGISTER_COMPONENT(Placed);
ENGINE_REGISTER_COMPONENT(Tracker);

}  // namespace

// Two holders of the same type share the scene and differ in how they treat a dying instance, so
// each step can compare their answers.
TEST_F(SingleInstanceTest, ANamedInstanceIsFoundOrMadeAndReplacedOnceItIsMarkedForDestruction) {
  NamedInstance<Keeper> kept{"_keeper", {.keep = true}};
  NamedInstance<Keeper> lasting{"_lasting", {.replaceWhileDestroying = false}};

  Keeper& made = kept.get();
  EXPECT_EQ(made.object().name(), "_keeper");
  EXPECT_TRUE(world().IsKept(made.object()));
  EXPECT_EQ(&kept.get(), &made);
  EXPECT_EQ(&lasting.get(), &made) << "a live one in the scene is found, not made again";

  // Destroy only marks the object. The default holder drops it at once, while the one with
  // replaceWhileDestroying off keeps serving it until the frame is over.
  world().Destroy(made.object());
  EXPECT_EQ(kept.live(), nullptr);
  EXPECT_EQ(lasting.live(), &made) << "serves until it is gone";
  Keeper& next = kept.get();
  EXPECT_EQ(next.object().name(), "_keeper");
  EXPECT_FALSE(next.object().destroying());

  RunFrames(1);
  EXPECT_EQ(lasting.live(), nullptr);
  // The search goes by type and not by name: lasting accepts the object called _keeper instead of
  // making _lasting.
  EXPECT_EQ(&lasting.get(), &next);

  NamedInstance<Placed> plain{"_placed"};
  EXPECT_FALSE(world().IsKept(plain.get().object()));
}

TEST_F(SingleInstanceTest, AnInstanceThatServesUntilItIsGoneServesWhatTheWorldTearsDownAfterIt) {
  // The world goes root by root in one destroy: what goes after the instance's object still finds
  // it from its OnDestroy, and nothing new is made then.
  static NamedInstance<Keeper> lasting{"_lasting", {.replaceWhileDestroying = false}};
  // These are static because a local class cannot use the automatic variables of the function
  // around it.
  static const Keeper* found = nullptr;
  static bool asked = false;
  class AsksOnDestroy : public engine::Component {
   public:
    void OnDestroy() override {
      asked = true;
      found = lasting.live();
    }
  };
  const Keeper* keeper = &lasting.get();
  // Created after the keeper's object, so the world tears it down later and its OnDestroy runs
  // when the keeper has already had its turn.
  world().CreateObject("After").AddComponent<AsksOnDestroy>();
  ResetWorld();
  EXPECT_TRUE(asked);
  EXPECT_EQ(found, keeper);
  // The static holder outlives this test, so it must let go of the destroyed keeper.
  lasting.Reset();
}

TEST_F(SingleInstanceTest, ASceneInstanceIsClaimedByTheFirstTakenByTheNewestAndFoundByType) {
  SceneInstance<Placed> first;
  SceneInstance<Placed> newest;
  Placed& a = *world().CreateObject("A").AddComponent<Placed>();
  Placed& b = *world().CreateObject("B").AddComponent<Placed>();

  EXPECT_TRUE(first.Claim(a));
  // Claiming again is harmless for the holder and succeeds; only another component is turned away.
  EXPECT_TRUE(first.Claim(a));
  EXPECT_FALSE(first.Claim(b));
  EXPECT_EQ(first.get(), &a);
  newest.Take(a);
  newest.Take(b);
  EXPECT_EQ(newest.get(), &b);

  first.Release(b);
  EXPECT_EQ(first.get(), &a) << "only the holder frees the place";
  world().DestroyImmediate(a.object());
  EXPECT_EQ(first.get(), nullptr) << "never found again without a claim";
  // The destroyed holder left the place empty, so b, refused earlier, can now claim it.
  EXPECT_TRUE(first.Claim(b));

  SceneInstance<Placed> looked;
  // Find needs no earlier Claim or Take: it searches the scene and meets b, the only Placed left.
  EXPECT_EQ(looked.Find(), &b);
  world().DestroyImmediate(b.object());
  EXPECT_EQ(looked.Find(), nullptr);
}

TEST_F(SingleInstanceTest, AMonoSingletonIsMadeOnceKeptAndNeverAgainOnceDestroyed) {
  Tracker* tracker = Tracker::Instance();
  ASSERT_NE(tracker, nullptr);
  EXPECT_EQ(Tracker::Instance(), tracker);
  EXPECT_EQ(tracker->object().name(), "Tracker");
  EXPECT_TRUE(world().IsKept(tracker->object()));

  world().DestroyImmediate(tracker->object());
  // After destruction Instance returns null instead of making a new object, so callers must be
  // ready for null late in the run.
  EXPECT_EQ(Tracker::Instance(), nullptr);
  EXPECT_EQ(world().Find("Tracker"), nullptr);
}
