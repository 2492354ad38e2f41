/*
 * Builds the real templates by name and checks them first at rest, then in motion. The early tests
 * read components, fields and references: effects and debris, pick-ups, the race pool's stock,
 * breakables and props. The later ones take one template, run frames and watch a value such as a
 * height or a sideways speed, two of them sending in a body made by CarPart. ASSERT stands where
 * later lines dereference a pointer, as it ends the test, while EXPECT lets the remaining checks
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "race/objects/Boosts.h"
#include "race/objects/ObjectActor.h"
#include "core/effects/DeactivateParticle.h"
#include "race/objects/props/hazards/Explosion.h"
#include "race/objects/props/hazards/StartBurner.h"
#include "race/objects/props/movers/SpikeController.h"
#include "race/objects/props/releasers/Pumper.h"
#include "race/objects/props/rotators/Rotator.h"
#include "race/objects/props/movers/SpikeTrigger.h"
#include "race/objects/props/rotators/CircleRotator.h"
#include "race/objects/props/rotators/Rotate.h"
#include "race/pools/Pool.h"
#include "tests/support/EngineFixture.h"

using engine::SceneObject;

namespace {

// The real content: every template the level objects load by name.
class ObjectsContentTest : public testing_support::EngineTest {
 protected:
  /// A body of the player car on `layer`, set going at `velocity` from `from` with no gravity.
  engine::Rigidbody2D& CarPart(const char* layer, engine::Vector3 from, engine::Vector2 velocity, float radius = 0.4f) {
    SceneObject& o = world().CreateObject("CarPart");
    o.SetLayer(engine::Layers::NameToLayer(layer));
    o.SetTag("CarMainChild");
    o.transform().SetPosition(from);
    auto* body = o.AddComponent<engine::Rigidbody2D>();
    // Without gravity the body keeps the velocity it was given until it touches something, so a
    // test can work out where it would be after a number of frames.
    body->SetGravityScale(0);
    body->SetVelocity(velocity);
    o.AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    return *body;
  }
};

TEST_F(ObjectsContentTest, EveryEffectAndDebrisKindHasATemplateThatGivesItselfBack) {
  for (const auto& member : engine::EnumInfo<Pool::Explosion>::members) {
    // Pool::name gives an optional that is dereferenced just below, so the member that stands for
    // no effect has to be passed over first.
    if (member.value == Pool::Explosion::none) continue;
    std::string name = *Pool::name(member.value);
    SCOPED_TRACE(name);
    SceneObject* o = world().Instantiate(name);
    ASSERT_NE(o, nullptr);
    // The instance must carry the bare template name, with nothing added to it, because the pool
    // test below looks copies up and compares them by that same name.
    EXPECT_EQ(o->name(), name);
    EXPECT_NE(o->GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_NE(o->GetComponent<DeactivateParticle>(), nullptr);
  }
  for (const auto& member : engine::EnumInfo<Pool::Scraps>::members) {
    if (member.value == Pool::Scraps::none) continue;
    std::string name = *Pool::name(member.value);
    SCOPED_TRACE(name);
    SceneObject* o = world().Instantiate(name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), name);
    auto* sprite = o->GetComponent<engine::CollectionSprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->sprite(), nullptr) << "drawn, not a placeholder";
  }
  EXPECT_FALSE(log().Contains(engine::LogLevel::Error, ""));
}

TEST_F(ObjectsContentTest, PickUpsCarryTheKindOfTheirName) {
  struct Case {
    const char* name;
    Boosts::enBoost kind;
  };
  // Each template is paired with the kind it must hold, so two pick-ups with their kinds swapped
  // fail even though both are otherwise complete.
  for (Case c : {Case{"Coin", Boosts::enBoost::Coin}, Case{"Health", Boosts::enBoost::Health},
                 Case{"Nitro", Boosts::enBoost::Nitro}, Case{"Rocket", Boosts::enBoost::Rocket}}) {
    SCOPED_TRACE(c.name);
    SceneObject* o = world().Instantiate(c.name);
    ASSERT_NE(o, nullptr);
    auto* boost = o->GetComponent<Boosts>();
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->BoostType, c.kind);
    EXPECT_GT(boost->Cost, 0);
    // Asked for by the base collider type, so a pick-up may have any shape as long as it is a
    // trigger.
    auto* trigger = o->GetComponent<engine::Collider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
  }
}

TEST_F(ObjectsContentTest, TheRacePoolStoresACopyOfEveryKeyTheGameAsksFor) {
  SceneObject* root = world().Instantiate("RacePool");
  ASSERT_NE(root, nullptr);
  Pool* pool = Pool::instance();
  ASSERT_NE(pool, nullptr);
  // This key is written out by hand; the rest are gathered from the two enumerations, so a member
  // added to either is checked here without touching the test.
  std::vector<std::string> keys{"effect3_2"};
  for (const auto& m : engine::EnumInfo<Pool::Explosion>::members)
    if (m.value != Pool::Explosion::none) keys.push_back(*Pool::name(m.value));
  for (const auto& m : engine::EnumInfo<Pool::Scraps>::members)
    if (m.value != Pool::Scraps::none) keys.push_back(*Pool::name(m.value));
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const auto* list = pool->allObjectsWithName(key);
    // Null and empty are separate failures: no list under the key at all, or a list without a copy
    // in it. Both must be ruled out before element 0 is read.
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->empty());
    EXPECT_EQ((*list)[0]->name(), key);
    // A stored copy waits switched off until it is wanted.
    EXPECT_FALSE((*list)[0]->activeSelf());
    EXPECT_EQ((*list)[0]->transform().parent()->position(), (engine::Vector3{})) << "groups sit at the origin";
  }
}

TEST_F(ObjectsContentTest, BreakablesAndPropsAreWholeTemplates) {
  for (const char* name : {"Breakable_1_Vase", "Breakable_1_Urn", "Breakable_1_Bricks", "Breakable_2_Crate",
                           "Breakable_2_Chest", "Breakable_2_Stone", "Breakable_3_BarrelBlue", "Breakable_3_BarrelGreen",
                           "Breakable_3_BarrelBrown", "Breakable_3_Ice", "Breakable_4_Coffin", "Breakable_4_CoffinDark",
                           "Breakable_4_Tomb", "Breakable_5_Crate", "Breakable_5_CrateRed", "Breakable_6_GasCan",
                           "Breakable_6_LavaRock"}) {
    SCOPED_TRACE(name);
    SceneObject* o = world().Instantiate(name);
    ASSERT_NE(o, nullptr);
    auto* actor = o->GetComponent<ObjectActor>();
    ASSERT_NE(actor, nullptr);
    EXPECT_GT(actor->Health, 0);
    EXPECT_NE(actor->scrap, Pool::Scraps::none);
    // A scrap kind other than none is not enough: it must also have a name, since the name is what
    // finds its copies in the pool.
    EXPECT_TRUE(Pool::name(actor->scrap).has_value());
    EXPECT_NE(o->GetComponent<engine::CollectionSprite>()->sprite(), nullptr);
  }
  SceneObject* spike = world().Instantiate("Spike");
  ASSERT_NE(spike, nullptr);
  EXPECT_NE(spike->GetComponentInChildren<SpikeController>(), nullptr);
  // The trigger and the spike it refers to are separate components, so a template could hold both
  // and still leave the reference empty. The gate's Body and the burner's ParticleObj are checked
  // for the same reason.
  EXPECT_NE(spike->GetComponentInChildren<SpikeTrigger>()->spike.get(), nullptr);
  EXPECT_NE(world().Instantiate("SwingGate")->GetComponentInChildren<CircleRotator>()->Body.get(), nullptr);
  EXPECT_NE(world().Instantiate("Burner")->GetComponentInChildren<StartBurner>()->ParticleObj.get(), nullptr);
  EXPECT_NE(world().Instantiate("Windmill")->GetComponentInChildren<Rotate>(), nullptr);
  EXPECT_FALSE(log().Contains(engine::LogLevel::Error, ""));
}

// The game's spike, raced as its template builds it: fired, it drives out, comes back to rest and
// can fire again; at rest it writes its back-in line every frame, at the debug level only.
TEST_F(ObjectsContentTest, TheSpikeComesBackToRestAndFiresAgain) {
  SceneObject* root = world().Instantiate("Spike");
  ASSERT_NE(root, nullptr);
  auto* spike = root->GetComponentInChildren<SpikeController>();
  ASSERT_NE(spike, nullptr);
  RunFrames(3);
  // Three frames give exactly three lines, one for each frame, which also shows that the spike did
  // not start out moving.
  EXPECT_EQ(log().Count("onLower isfly  = false"), 3u) << "at rest from the first frame";
  EXPECT_FALSE(log().Contains(engine::LogLevel::Info, "onLower")) << "a debug line";
  for (int shot = 0; shot < 2; ++shot) {
    SCOPED_TRACE(shot);
    // Cleared before each shot, so the MoveUp line found below can only come from this activation
    // and not from the previous one.
    log().Clear();
    spike->onActivate();
    EXPECT_TRUE(log().Contains(" onActivate MoveUp ")) << "it was back at rest";
    // The highest point is tracked frame by frame because the spike is back down by the end of the
    // run, when its final height would no longer show that it had driven out.
    float top = spike->transform().localPosition().y;
    for (int frame = 0; frame < 120; ++frame) {
      RunFrames(1);
      top = std::max(top, spike->transform().localPosition().y);
    }
    EXPECT_GT(top, 0.5f) << "it drove out";
    EXPECT_FALSE(spike->isFly) << "and came back";
  }
}

// A wheel of the player car that rolls onto the tumbleweed pushes it back towards -x again.
TEST_F(ObjectsContentTest, AWheelOnTheTumbleweedPushesItBack) {
  SceneObject* root = world().Instantiate("Tumbleweed");
  ASSERT_NE(root, nullptr);
  auto* pumper = root->GetComponentInChildren<Pumper>();
  ASSERT_NE(pumper, nullptr);
  RunFrames(2);  // it has made its body and given it the first push
  engine::Rigidbody2D* weed = pumper->rb2d.get();
  ASSERT_NE(weed, nullptr);
  // Gravity and the first push are both taken away, so any sideways speed measured at the end
  // comes from the meeting with the wheel.
  weed->SetGravityScale(0);
  weed->SetVelocity({0, 0});
  // Straight down onto its top: the touch itself gives it no sideways speed.
  const engine::Vector3 at = pumper->transform().position();
  // The wheel starts 1.6 above the weed's centre and sinks at 1.5 a second. Sixty frames, about
  // one second, would carry it to 0.1 above the centre if nothing were in its way, so it is sure
  // to reach the top.
  CarPart("Wheels", {at.x, at.y + 1.6f, 0}, {0, -1.5f}, 0.3f);
  RunFrames(60);
  EXPECT_LT(weed->velocity().x, -0.5f);
}

// A car body dropping onto the buoy sinks past its float into the pool: moored at the water line,
// a float that stopped it would hold the car up over the water.
TEST_F(ObjectsContentTest, ACarBodyFallingOnTheBuoySinksPastItsFloat) {
  SceneObject* root = world().Instantiate("Buoy");
  ASSERT_NE(root, nullptr);
  engine::Transform* floatPart = root->transform().Find("Float");
  ASSERT_NE(floatPart, nullptr);
  RunFrames(2);
  // Read after the first frames have run, so the body is placed over where the float is then, not
  // over where the template put it.
  const engine::Vector3 at = floatPart->position();
  // At 3 a second from 1.5 above, a body that meets no resistance ends about 1.5 below the float's
  // starting point after sixty frames. One that the float holds up stays above the limit checked
  // below.
  engine::Rigidbody2D& body = CarPart("Car", {at.x, at.y + 1.5f, 0}, {0, -3}, 0.5f);
  RunFrames(60);
  EXPECT_LT(body.transform().position().y, root->transform().position().y - 0.5f) << "held over the mooring";
}

// The lantern swings to and fro under its hook, turning back at each end of its swing.
TEST_F(ObjectsContentTest, TheLanternSwingsToAndFroUnderItsHook) {
  SceneObject* root = world().Instantiate("Lantern");
  ASSERT_NE(root, nullptr);
  auto* rotator = root->GetComponentInChildren<Rotator>();
  ASSERT_NE(rotator, nullptr);
  engine::Transform* hook = root->transform().Find("Hook");
  engine::Transform* light = root->transform().Find("Swing/Light");
  ASSERT_TRUE(hook && light);
  int turns = 0;
  // Both starting values lie outside the expected range, so the first frame replaces them: with
  // the light 2 below the hook, min(0, -2) and max(-100, -2) both give -2.
  float lowest = 0, highest = -100;
  bool wasLeft = rotator->isLeft;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    RunFrames(1);
    // The comparison adds 1 in a frame where the direction flipped and 0 otherwise. wasLeft must
    // be updated afterwards, or the same turn would be counted again.
    turns += rotator->isLeft != wasLeft;
    wasLeft = rotator->isLeft;
    const float below = light->position().y - hook->position().y;
    lowest = std::min(lowest, below);
    highest = std::max(highest, below);
  }
  // Three flips need a turn at one end, one at the other and one more at the first, so a lantern
  // that turns once and then keeps going fails.
  EXPECT_GE(turns, 3) << "it turned back at both ends, more than once";
  EXPECT_LT(highest, -1.5f) << "the lantern stays below its hook";
  EXPECT_GT(lowest, -2.5f);
}

}  // namespace
