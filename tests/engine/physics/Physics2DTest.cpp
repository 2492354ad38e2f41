#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace {

class Physics2DTest : public PhysicsTest {
 protected:
  // A static box on a layer at a depth.
  SceneObject& Wall(const char* name, float x, const char* layer, float z = 0) {
    SceneObject& o = world().CreateObject(name);
    o.SetLayer(Layers::NameToLayer(layer));
    o.transform().SetPosition({x, 0, z});
    o.AddComponent<BoxCollider2D>()->SetSize({1, 4});
    return o;
  }
  static std::string NameOf(const RaycastHit2D& hit) { return hit ? hit.object().name() : "nothing"; }
};

}  // namespace

TEST_F(Physics2DTest, RaysSkipMaskedLayersAndStopAtTheirDistanceAndDepth) {
  Wall("Near", 2, "Car", 5);
  Wall("Middle", 4, "EnemyCar");
  Wall("Far", 8, "Ground", -0.5f);
  SceneObject& gate = Wall("Gate", 6, "Default");
  gate.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  struct Case {
    const char* what;
    float distance;
    uint32_t mask;
    float minDepth, maxDepth;
    const char* hit;
    float at;
  };
  const float inf = Physics2D::kInfinity;
  for (const Case& c : std::vector<Case>{
           {"the nearest", inf, Layers::kAll, -inf, inf, "Near", 1.5f},
           {"its layer masked", inf, ~Layers::GetMask("Car"), -inf, inf, "Middle", 3.5f},
           {"only the ground", inf, Layers::GetMask("Ground"), -inf, inf, "Far", 7.5f},
           {"short of it", 7.4f, Layers::GetMask("Ground"), -inf, inf, "nothing", 0},
           {"just reaching", 7.6f, Layers::GetMask("Ground"), -inf, inf, "Far", 7.5f},
           {"depth -1 to 1 skips z 5", inf, Layers::kAll, -1, 1, "Middle", 3.5f},
           {"depth from 0 skips z -0.5", inf, Layers::GetMask("Ground", "Car"), 0, inf, "Near", 1.5f},
           {"a trigger", inf, Layers::GetMask("Default", "Ground"), -inf, inf, "Gate", 5.5f},
       }) {
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, c.distance, c.mask, c.minDepth, c.maxDepth);
    EXPECT_EQ(NameOf(hit), c.hit) << c.what;
    if (!hit) continue;
    EXPECT_NEAR(hit.point.x, c.at, 1e-4f) << c.what;
    EXPECT_NEAR(hit.distance, c.at, 1e-4f) << c.what;
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f) << c.what;
    EXPECT_EQ(hit.rigidbody(), nullptr);
  }
  // The default mask leaves out "Ignore Raycast"; triggers can be left out too.
  Wall("Hidden", 1, "Ignore Raycast");
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0})), "Near");
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(NameOf(Physics2D::Linecast({5, 0}, {9, 0}, Layers::kAll)), "Far");
  EXPECT_EQ(NameOf(Physics2D::Linecast({5, 0}, {7, 0}, Layers::kAll)), "nothing");
}

TEST_F(Physics2DTest, RaysHitEdgesFromBothSidesAndThroughTheirJoins) {
  SceneObject& ground = world().CreateObject("Ground");
  ground.SetLayer(Layers::NameToLayer("Ground"));
  ground.transform().SetPosition({0, 1, 0});
  std::vector<Vector2> points;
  for (int i = -10; i <= 10; ++i) points.push_back({static_cast<float>(i) * 0.5f, std::sin(i * 0.7f) * 0.3f});
  ground.AddComponent<EdgeCollider2D>()->SetPoints(points);
  uint32_t mask = Layers::GetMask("Ground");
  int misses = 0;
  for (int i = -9; i <= 9; ++i) {
    // Straight down through each point of the chain (where two segments meet) and from below.
    float x = static_cast<float>(i) * 0.5f;
    float y = 1 + std::sin(i * 0.7f) * 0.3f;
    RaycastHit2D down = Physics2D::Raycast({x, 5}, {0, -1}, 10, mask);
    RaycastHit2D up = Physics2D::Raycast({x, -5}, {0, 1}, 10, mask);
    misses += !down + !up;
    if (down) {
      EXPECT_NEAR(down.point.y, y, 1e-3f);
      EXPECT_GT(down.normal.y, 0) << "facing the ray";
    }
    if (up) {
      EXPECT_LT(up.normal.y, 0);
    }
  }
  EXPECT_EQ(misses, 0);
  // A ray the colliders were made after the last step still sees them.
  Box("Box", {20, 0});
  EXPECT_TRUE(Physics2D::Raycast({20, 5}, {0, -1}, 10, Layers::kAll));
}

TEST_F(Physics2DTest, TheLayerMatrixDecidesWhatCollides) {
  int car = Layers::NameToLayer("Car"), ground = Layers::NameToLayer("Ground");
  int noCollision = Layers::NameToLayer("NonCollision");
  GroundBox(0);
  for (int layer = 0; layer < 32; ++layer) Physics2D::IgnoreLayerCollision(noCollision, layer);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(noCollision, ground));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(car, ground));
  SceneObject& stays = Box("Stays", {0, 1});
  stays.SetLayer(car);
  SceneObject& falls = Box("Falls", {2, 1});
  falls.SetLayer(noCollision);
  // Layers named while running, beyond the first 16, collide by the matrix too.
  int extra = -1;
  for (int i = 0; extra <= 15 && i < 18; ++i) extra = Layers::Define("Props" + std::to_string(i));
  ASSERT_GT(extra, 15);
  Physics2D::IgnoreLayerCollision(extra, ground);
  SceneObject& prop = Box("Prop", {4, 1});
  prop.SetLayer(extra);
  RunSeconds(1);
  EXPECT_NEAR(Position(stays).y, 0.25f, 0.02f);
  EXPECT_LT(Position(falls).y, -1);
  EXPECT_LT(Position(prop).y, -1);

  // A body moved to another layer while resting stops colliding at once.
  stays.SetLayer(noCollision);
  RunSeconds(0.5f);
  EXPECT_LT(Position(stays).y, -0.5f);
  Physics2D::IgnoreLayerCollision(extra, ground, false);
  prop.transform().SetPosition({4, 1, 0});
  Body(prop).SetVelocity({});
  RunSeconds(1);
  EXPECT_NEAR(Position(prop).y, 0.25f, 0.02f) << "collides again";
}

TEST_F(Physics2DTest, GravityPullsEveryBodyByItsScale) {
  EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -9.81f}));
  Physics2D::SetGravity({0, -2});
  OneStepPerFrame();
  SceneObject& plain = Box("Plain", {0, 0});
  SceneObject& up = Box("Up", {2, 0});
  Body(up).SetGravityScale(-1);
  RunFrames(60);
  EXPECT_NEAR(Body(plain).velocity().y, -2, 1e-3f);
  EXPECT_NEAR(Body(up).velocity().y, 2, 1e-3f);
}

// Casts asked again and again (a pool's columns, a resting object's shadow) are answered as the
// world now is, whatever changed between them: each case casts the same ray straight down before
// and after one change, without a step between and after one.
TEST_F(Physics2DTest, ARayAskedAgainSeesWhatChangedSince) {
  OneStepPerFrame();
  Physics2D::SetQueriesHitTriggers(false);
  struct Case {
    const char* what;
    // Puts the world together under the ray at x and returns the object to change.
    std::function<SceneObject*(float x)> build;
    std::function<void(SceneObject&)> change;
    const char* before;
    const char* now;        // right after the change, before a step
    const char* afterStep;  // after a step
  };
  auto wall = [&](float x) -> SceneObject* { return &Wall("Wall", x, "Ground"); };
  auto staticBody = [&](float x) -> SceneObject* {
    SceneObject* o = &Wall("Wall", x, "Ground");
    o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    return o;
  };
  // A body without gravity `dx` beside the ray, over a floor.
  auto moving = [&](float dx) {
    return [&, dx](float x) -> SceneObject* {
      SceneObject& floor = world().CreateObject("Floor");
      floor.transform().SetPosition({x, -3.5f, 0});
      floor.AddComponent<BoxCollider2D>()->SetSize({20, 1});
      SceneObject* o = &Box("Body", {x + dx, 0}, {1, 1});
      Body(*o).SetGravityScale(0);
      return o;
    };
  };
  const std::vector<Case> cases = {
      {"a wall made under it", [&](float) { return nullptr; }, nullptr, "nothing", "Wall", "Wall"},
      {"the wall destroyed", wall, [&](SceneObject& o) { world().Destroy(o); }, "Wall", "Wall", "nothing"},
      {"the wall switched off", wall, [](SceneObject& o) { o.SetActive(false); }, "Wall", "nothing", "nothing"},
      {"its collider switched off", wall, [](SceneObject& o) { o.GetComponent<BoxCollider2D>()->SetEnabled(false); },
       "Wall", "nothing", "nothing"},
      {"the wall moved aside", wall, [](SceneObject& o) { o.transform().SetPosition({o.transform().position().x + 3, 0, 0}); },
       "Wall", "Wall", "nothing"},
      {"the wall put on a masked layer", wall, [](SceneObject& o) { o.SetLayer(Layers::NameToLayer("Car")); }, "Wall",
       "nothing", "nothing"},
      {"the wall moved out of the depth", wall, [](SceneObject& o) { o.transform().SetPosition({o.transform().position().x, 0, 5}); },
       "Wall", "nothing", "nothing"},
      {"the wall made a trigger", wall, [](SceneObject& o) { o.GetComponent<BoxCollider2D>()->SetIsTrigger(true); }, "Wall",
       "nothing", "nothing"},
      {"the wall's box put aside", wall, [](SceneObject& o) { o.GetComponent<BoxCollider2D>()->SetOffset({3, 0}); }, "Wall",
       "nothing", "nothing"},
      {"a static body moved aside", staticBody,
       [](SceneObject& o) { o.transform().SetPosition({o.transform().position().x + 3, 0, 0}); }, "Wall", "Wall", "nothing"},
      {"a static body no longer simulated", staticBody, [](SceneObject& o) { Body(o).SetSimulated(false); }, "Wall",
       "nothing", "nothing"},
      {"a static body made dynamic and pushed away", staticBody,
       [](SceneObject& o) {
         Body(o).SetBodyType(RigidbodyType2D::Dynamic);
         Body(o).SetGravityScale(0);
         Body(o).SetVelocity({300, 0});
       },
       "Wall", "Wall", "nothing"},
      {"a body moving away", moving(0), [](SceneObject& o) { Body(o).SetVelocity({300, 0}); }, "Body", "Body", "Floor"},
      {"a body moved away", moving(0), [](SceneObject& o) { o.transform().SetPosition({o.transform().position().x + 50, 0, 0}); },
       "Body", "Body", "Floor"},
      {"a body moved in", moving(5), [](SceneObject& o) { o.transform().SetPosition({o.transform().position().x - 5, 0, 0}); },
       "Floor", "Floor", "Body"},
  };
  float x = 0;
  for (const Case& c : cases) {
    x += 100;
    SceneObject* o = c.build(x);
    RunFrames(1);
    auto cast = [&] { return NameOf(Physics2D::Raycast({x, 5}, {0, -1}, 20, ~Layers::GetMask("Car"), -1, 1)); };
    // Asked twice, the second time from memory where the cast is remembered.
    EXPECT_EQ(cast(), c.before) << c.what;
    EXPECT_EQ(cast(), c.before) << c.what;
    if (c.change) c.change(*o);
    else Wall("Wall", x, "Ground");
    EXPECT_EQ(cast(), c.now) << c.what << ", before a step";
    RunFrames(1);
    EXPECT_EQ(cast(), c.afterStep) << c.what << ", after a step";
    EXPECT_EQ(cast(), c.afterStep) << c.what << ", asked again";
  }
}

// A remembered cast that stops on a static stone (a circle, whose box is its outline) is given up
// when the stone goes or changes, wherever along the ray its hit was worked out to lie.
TEST_F(Physics2DTest, ARememberedCastOnAStoneGoesWithTheStone) {
  OneStepPerFrame();
  GroundBox(0, 80);
  const std::vector<std::pair<const char*, std::function<void(SceneObject&)>>> changes = {
      {"destroyed", [&](SceneObject& o) { world().Destroy(o); }},
      {"put on a masked layer", [](SceneObject& o) { o.SetLayer(Layers::NameToLayer("Car")); }},
      {"made a trigger", [](SceneObject& o) { o.GetComponent<CircleCollider2D>()->SetIsTrigger(true); }},
      {"moved out of the depth", [](SceneObject& o) { o.transform().SetPosition({o.transform().position().xy(), 5}); }},
  };
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  const uint32_t mask = ~Layers::GetMask("Car");
  Physics2D::SetQueriesHitTriggers(false);
  for (const auto& [what, change] : changes) {
    for (int i = 0; i < 12; ++i) {
      // Stones of several sizes at several heights: some hits round to just outside the outline.
      const float x = -30 + static_cast<float>(i) * 0.77f, radius = 0.3f + static_cast<float>(i) * 0.01f;
      SceneObject& stone = world().CreateObject("Stone");
      stone.transform().SetPosition({x, 1.3f + static_cast<float>(i) * 0.013f, 0});
      stone.AddComponent<CircleCollider2D>()->SetRadius(radius);
      RunFrames(1);
      auto cast = [&] { return Physics2D::Linecast({x, 10}, {x, -1}, mask, -1, 1); };
      ASSERT_EQ(NameOf(cast()), "Stone");
      ASSERT_EQ(NameOf(cast()), "Stone");  // from memory
      change(stone);
      RunFrames(1);
      const RaycastHit2D got = cast();
      const RaycastHit2D want = physics.RaycastThroughBroadPhase({x, 10}, {x, -1}, mask, -1, 1);
      EXPECT_EQ(NameOf(want), "Ground");
      EXPECT_TRUE(got.collider == want.collider && got.point == want.point)
          << "stone " << i << " " << what << ": the cast still stops at y " << got.point.y;
      if (std::string_view(what) != "destroyed") world().Destroy(stone);
      RunFrames(1);
    }
  }
}

// A body arriving under a remembered cast is seen once it lies on the ray, and only then.
TEST_F(Physics2DTest, ARememberedRaySeesABodyComingIntoIt) {
  OneStepPerFrame();
  Wall("Wall", 0, "Ground");
  SceneObject& ball = Ball("Ball", {-6, 3}, 0.25f);
  Body(ball).SetGravityScale(0);
  Body(ball).SetVelocity({6, 0});
  std::string seen;
  for (int frame = 0; frame < 120; ++frame) {
    RunFrames(1);
    RaycastHit2D hit = Physics2D::Raycast({0, 5}, {0, -1}, 20);
    const std::string name = NameOf(hit);
    if (seen.empty() || seen.substr(seen.rfind(' ') + 1) != name) seen += " " + name;
    const float ballX = Position(ball).x;
    EXPECT_EQ(name == "Ball", std::fabs(ballX) < 0.25f) << "frame " << frame << ", the ball at x " << ballX;
  }
  EXPECT_EQ(seen, " Wall Ball Wall");
}

// Casts are answered beside Box2D's broad phase (from columns of the static fixtures and the
// moving bodies near the ray, or from memory) wherever that gives what the broad phase gives: the
// same collider, point, normal and distance, bit for bit, with thousands of casts remembered. Rays straight down through the ground's points meet
// two segments at once; long rays across, rays from inside a shape, masks, depths and triggers
// are cast too, while static and moving colliders come, go, move and change.
TEST_F(Physics2DTest, CastsComeOutAsTheBroadPhaseCastsThem) {
  OneStepPerFrame();
  const int ground = Layers::NameToLayer("Ground");
  // A bumpy chain with its points on a half-metre grid, and a bridge over part of it.
  auto chain = [&](const char* name, float from, float to, float y, float bump) -> SceneObject& {
    SceneObject& o = world().CreateObject(name);
    o.SetLayer(ground);
    std::vector<Vector2> points;
    for (float x = from; x <= to; x += 0.5f) points.push_back({x, y + bump * std::sin(x * 0.9f)});
    o.AddComponent<EdgeCollider2D>()->SetPoints(points);
    return o;
  };
  chain("Hills", -60, 160, 0, 1.5f);
  SceneObject& bridge = chain("Bridge", 20, 45, 4, 0);
  SceneObject& rock = Wall("Rock", 10, "Ground");
  rock.transform().SetRotation(30);
  SceneObject& stone = world().CreateObject("Stone");
  stone.SetLayer(ground);
  stone.transform().SetPosition({60, 2, 0});
  stone.AddComponent<CircleCollider2D>()->SetRadius(1.2f);
  Wall("Gate", 70, "Default").GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  Wall("Deep", 80, "Ground", 3);
  Wall("CarWall", 90, "Car");
  SceneObject& pillar = Wall("Pillar", 100, "Ground");
  pillar.AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  // Bodies falling onto it all, the nearer ones resting on the hills before long.
  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 24; ++i) {
    const Vector2 at{-40 + i * 7.5f, 6.0f + static_cast<float>(i % 3)};
    SceneObject& o = i % 2 ? Ball("Ball", at, 0.4f) : Box("Box", at, {1.2f, 0.6f});
    o.SetLayer(i % 3 ? ground : Layers::NameToLayer("Car"));
    bodies.push_back(&o);
  }
  // A moving body that a cast could not hit when it was remembered (another layer, a trigger,
  // another depth) and can now.
  auto setDepth = [](SceneObject& o, float z) {
    const Vector3 at = o.transform().position();
    o.transform().SetPosition({at.x, at.y, z});
  };

  PhysicsWorld& physics = PhysicsWorld::Of(world());
  int round = 0;
  auto compare = [&](const std::string& when) {
    const float inf = Physics2D::kInfinity;
    struct Mask {
      uint32_t layers;
      float minDepth, maxDepth;
      bool triggers;
    };
    const Mask masks[] = {{Layers::kAll, -inf, inf, true},
                          {Layers::kAll, -inf, inf, false},
                          {Layers::GetMask("Ground"), -1, 1, true},
                          {~Layers::GetMask("Car"), -inf, inf, true}};
    int differ = 0, hits = 0, rays = 0;
    // `fresh`: a ray not asked before, compared field by field, and again at once (from memory
    // where it was remembered). Otherwise a ray asked in the round before, remembered before the
    // last change: the same collider and point (through a point of a chain either segment's
    // normal may come, as the broad phase's tree stood when it was remembered).
    bool fresh = true;
    auto ask = [&](Vector2 from, Vector2 to) {
      for (const Mask& m : masks) {
        Physics2D::SetQueriesHitTriggers(m.triggers);
        const RaycastHit2D got = Physics2D::Linecast(from, to, m.layers, m.minDepth, m.maxDepth);
        const RaycastHit2D want = physics.RaycastThroughBroadPhase(from, to, m.layers, m.minDepth, m.maxDepth);
        const RaycastHit2D again = fresh ? Physics2D::Linecast(from, to, m.layers, m.minDepth, m.maxDepth) : want;
        ++rays;
        hits += bool(want);
        auto same = [&](const RaycastHit2D& h) {
          return h.collider == want.collider && h.point == want.point &&
                 (!fresh || (h.normal == want.normal && h.distance == want.distance && h.fraction == want.fraction));
        };
        if (!(same(got) && same(again)) && ++differ <= 3)
          ADD_FAILURE() << when << (fresh ? "" : ", asked before") << ": from (" << from.x << ", " << from.y << ") to ("
                        << to.x << ", " << to.y << ") " << NameOf(got) << " at (" << got.point.x << ", " << got.point.y
                        << ") normal (" << got.normal.x << ", " << got.normal.y << "), the broad phase " << NameOf(want)
                        << " at (" << want.point.x << ", " << want.point.y << ") normal (" << want.normal.x << ", "
                        << want.normal.y << ")";
      }
    };
    auto askAll = [&](float lift) {
      for (float x = -50; x <= 150; x += 0.375f) {
        ask({x, 12 + lift}, {x, -12});            // straight down, every fourth through a point of the chains
        ask({x, -12 - lift}, {x, 12});            // from below
        ask({x, 12 + lift}, {x + 3, -12});        // slanting
        ask({x, 0.5f + lift}, {x + 0.5f, 0.5f});  // short and level, now and then from inside a shape
      }
      for (float x : {-290.0f, -285.5f, 305.0f, 311.25f}) ask({x, 12 + lift}, {x, -12});  // ground made far out
      ask({-55, 1 + lift}, {155, 1});         // across the whole ground: too long for the columns
      ask({40, 1 + lift}, {40, 1});           // too short to meet anything
      ask({0.1f, 12 + lift}, {0.1f, -1e7f});  // cut short by the physics
    };
    // Each round asks rays of its own, then those of the round before.
    ++round;
    fresh = true;
    askAll(0.001f * static_cast<float>(round));
    fresh = false;
    if (round > 1) askAll(0.001f * static_cast<float>(round - 1));
    Physics2D::SetQueriesHitTriggers(true);
    EXPECT_GT(hits, rays / 3) << when;
  };

  compare("at the start");
  RunFrames(20);
  compare("while the bodies fall");
  RunFrames(100);
  compare("with the bodies at rest");

  // Static colliders coming, going and changing: asked before the next step and after it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"the bridge destroyed", [&] { world().Destroy(bridge); }},
      {"the rock switched off", [&] { rock.SetActive(false); }},
      {"the rock switched on again", [&] { rock.SetActive(true); }},
      {"the stone moved", [&] { stone.transform().SetPosition({62, 1, 0}); }},
      {"the stone grown", [&] { stone.GetComponent<CircleCollider2D>()->SetRadius(2); }},
      {"the gate no longer a trigger", [&] { world().Find("Gate")->GetComponent<BoxCollider2D>()->SetIsTrigger(false); }},
      {"the wall put on the ground layer", [&] { world().Find("CarWall")->SetLayer(ground); }},
      {"the pillar moved", [&] { pillar.transform().SetPosition({101, 1, 0}); }},
      {"the pillar no longer simulated", [&] { Body(pillar).SetSimulated(false); }},
      {"the pillar simulated again and made dynamic", [&] {
         Body(pillar).SetSimulated(true);
         Body(pillar).SetBodyType(RigidbodyType2D::Dynamic);
       }},
      {"a box at rest on the car layer put on the ground layer", [&] { bodies[0]->SetLayer(ground); }},
      {"a ball at rest made a trigger", [&] { bodies[1]->GetComponent<CircleCollider2D>()->SetIsTrigger(true); }},
      {"that ball no longer a trigger", [&] { bodies[1]->GetComponent<CircleCollider2D>()->SetIsTrigger(false); }},
      {"a box at rest moved deeper", [&] { setDepth(*bodies[2], 3); }},
      {"that box back at depth 0", [&] { setDepth(*bodies[2], 0); }},
      {"new ground far beyond the old", [&] {
         chain("Far", 300, 320, -2, 0.5f);
         chain("FarBack", -300, -280, -2, 0.5f);
         Wall("Post", 130, "Ground");
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    compare(std::string(what) + ", before a step");
    RunFrames(3);
    compare(std::string(what) + ", after a step");
  }
}
