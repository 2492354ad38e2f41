// The opponents on the game's own templates: set-up and difficulty, the per-frame rules, the fire
// rule, the health bar, death and its reports, the skin's names, and activation by the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "cars/ai/AIMove.h"
#include "cars/ai/Car2DAIController.h"
#include "core/GameLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "race/objects/ObjectActor.h"
#include "core/effects/DisableOnInvisible.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarTest;

class OpponentTest : public CarTest {
 protected:
  /// An opponent from its template at `at`, set up and given the level's step.
  Car2DAIController& Opponent(const std::string& model = "2", engine::Vector2 at = {0, 1.2f}, int step = 0, int pack = 1) {
    std::string name = "Car_Enemy_" + std::to_string(pack) + "_" + model;
    engine::SceneObject* object = world().Instantiate(name, {at, 0});
    EXPECT_NE(object, nullptr) << name;
    auto* ai = object->GetComponent<Car2DAIController>();
    ai->Init();
    ai->Difficuld(step, step, step);
    return *ai;
  }
  /// The race with a player car at `at` (held, not driving).
  RaceManager& RaceWithPlayer(engine::Vector2 at) {
    Car2DController& player = Car(at, false);
    return Race(&player);
  }
};

// The template's values, then the routines' own +10 % step, then the level's step on top.
TEST_F(OpponentTest, InitAndTheLevelsStepRaiseSpeedTorqueTurboAndHealth) {
  const float factor[] = {1.0f, 1.1f, 1.2f};
  for (int step = 0; step <= 2; ++step) {
    ResetWorld();
    engine::SceneObject* object = world().Instantiate("Car_Enemy_1_2", {0, 1.2f, 0});
    ASSERT_NE(object, nullptr);
    Car2DAIController& ai = *object->GetComponent<Car2DAIController>();
    const float speed = ai.EngineModule.MaxSpeed, torque = ai.EngineModule.Torque;
    const float turning = ai.SuspensionModule.RotationAcceleration, nitro = ai.Turbo.Power;
    const float health = ai.HealthModule.MaxValue;
    ai.Init();
    EXPECT_NEAR(ai.EngineModule.MaxSpeed, speed * 1.1f, 0.05f) << "the routine's first step runs at once";
    ai.Difficuld(step, step, step);
    float f = 1.1f * factor[step];
    EXPECT_NEAR(ai.EngineModule.MaxSpeed, speed * f, 0.05f) << step;
    EXPECT_NEAR(ai.EngineModule.Torque, torque * f, 0.01f) << step;
    EXPECT_FLOAT_EQ(ai.basicSpeed, ai.EngineModule.MaxSpeed) << step;
    RunFrames(1);
    EXPECT_NEAR(ai.SuspensionModule.RotationAcceleration, turning * f, 0.01f) << step;
    EXPECT_NEAR(ai.Turbo.Power, nitro * f, 0.001f) << step;
    EXPECT_FLOAT_EQ(ai.HealthModule.MaxValue, health + 3.0f * step) << step;
    EXPECT_FLOAT_EQ(ai.HealthModule.Value, ai.HealthModule.MaxValue) << step;
  }
  Car2DAIController& ai = Opponent("3");
  EXPECT_EQ(ai.SkinerModule.BodySkin.BodySprites->spriteName(), "m3_body0.0");
  EXPECT_FALSE(ai.Player()->object().activeSelf()) << "the pilot hides until the death";
  EXPECT_EQ(ai.Turbo.TurboTransform->object().name(), "turboTransform");
  EXPECT_EQ(ai.Wheels.size(), 2u);
  EXPECT_FALSE(ai.Enabled()) << "inert until activation";
}

TEST_F(OpponentTest, CatchUpSpeedCapAndWheelBlurEachFrame) {
  Floor();
  RaceWithPlayer({20, 0.9f});
  Car2DAIController& ai = Opponent("2", {0, 1.2f});
  RunFrames(1);
  EXPECT_FLOAT_EQ(ai.EngineModule.MaxSpeed, ai.basicSpeed * 1.15f) << "behind the player";
  ai.transform().SetPosition({25, 1.2f, 0});
  RunFrames(1);
  EXPECT_FLOAT_EQ(ai.EngineModule.MaxSpeed, ai.basicSpeed) << "ahead of the player";

  // Blur by spin: below 1200, from 1200, from 1900 degrees per second (the bodies keep their spin
  // in radians, so the bounds are set a hair above).
  const std::pair<float, char> blur[] = {{1199, '0'}, {1200.1f, '1'}, {1899, '1'}, {1900.1f, '2'}};
  for (auto [spin, digit] : blur) {
    ai.Wheels[0]._wheel->SetAngularVelocity(spin);
    ai.object().GetComponent<Car2DAIController>()->OnFrame();
    EXPECT_EQ(ai.Wheels[0].WheelSprite()->spriteName().back(), digit) << spin;
  }

  auto* root = ai.GetComponent<engine::Rigidbody2D>();
  root->SetVelocity({80, 3});
  ai.OnFrame();
  engine::Vector2 dir = engine::Vector2{80, 3}.Normalized();
  EXPECT_NEAR(root->velocity().x, ai.maxVelocityX * dir.x, 0.01f);
  EXPECT_FLOAT_EQ(root->velocity().y, 3);
}

// The dust hook of a wheel on the ground takes the size of its spin: a wheel rolling forward to the
// right spins clockwise (a negative spin). It leaves the wheel's direction and its share of spin.
TEST_F(OpponentTest, WheelDustTakesTheSizeOfTheSpin) {
  RaceManager& race = RaceWithPlayer({20, 30});
  Car2DAIController& ai = Opponent("2", {0, 30});
  ASSERT_EQ(ai.CarMain(), &race.carController->transform()) << "the race's player car, kept";
  engine::Transform* player = ai.CarMain();
  race.carController = nullptr;
  race.car = nullptr;
  EXPECT_EQ(ai.CarMain(), player) << "kept once found";
  struct Case {
    bool started;
    engine::Vector2 velocity;
    float spin;
    bool dust;
    float angle, power;
  };
  const Case cases[] = {
      {true, {5, 0}, -2000, true, 0, 1},     // clockwise, fast for its speed
      {true, {0, 5}, 2000, true, 90, 1},
      {true, {10, 0}, -700, true, 0, 0.7f},  // 700 / 10 / 100
      {true, {10, 0}, -500, false, 0, 0},    // below 0.6
      {true, {0, 0}, -2000, false, 0, 0},    // not moving
      {false, {5, 0}, -2000, false, 0, 0},   // the race has not started
  };
  for (const Case& c : cases) {
    race.isStarted = c.started;
    ai.angle = ai.power = -1;
    engine::Rigidbody2D& wheel = *ai.Wheels[0]._wheel;
    wheel.SetVelocity(c.velocity);
    wheel.SetAngularVelocity(c.spin);
    ai.Wheels[0].CollNum = 3;
    ai.Wheels[1].CollNum = 0;
    ai.OnFrame();
    if (c.dust) {
      EXPECT_NEAR(ai.angle, c.angle, 1e-3f) << c.spin;
      EXPECT_NEAR(ai.power, c.power, 1e-3f) << c.spin;
    } else {
      EXPECT_EQ(ai.power, -1) << c.spin << " " << c.started;
    }
  }
}

// A car with no top speed gets no grip instead of a friction of NaN.
TEST_F(OpponentTest, NoTopSpeedGivesNoGripRatherThanNaN) {
  Floor();
  RaceWithPlayer({20, 0.9f});
  Car2DAIController& ai = Opponent();
  ai.basicSpeed = 0;
  RunFrames(1);
  ASSERT_TRUE(ai.Wheels[0].material);
  EXPECT_EQ(ai.Wheels[0].material->friction(), 0.0f);
}

// The opponent's weapon fires only from behind the player within Radius (20 for this model).
TEST_F(OpponentTest, FiresOnlyFromBehindWithinRadius) {
  struct Case {
    const char* what;
    float playerX;
    bool fires;
  };
  const Case cases[] = {{"behind, within range", 15, true},
                        {"level with the player", 0, false},
                        {"ahead of the player", -10, false},
                        {"beyond the range", 25, false}};
  for (const Case& c : cases) {
    ResetWorld();
    RaceWithPlayer({c.playerX, 30});
    Car2DAIController& ai = Opponent("2", {0, 30});
    ai.SetEnabled(true);
    float before = ai.WeaponModule.barrel.Value;
    RunFrames(2);
    EXPECT_EQ(ai.WeaponModule.barrel.Value < before, c.fires) << c.what;
  }
  // A negative rocket type empties the store: nothing to fire.
  ResetWorld();
  RaceWithPlayer({15, 30});
  Car2DAIController& ai = Opponent("2", {0, 30});
  ai.WeaponModule.InitAI(&ai.transform(), -1, 20, ai.CarMain(), nullptr);
  EXPECT_EQ(ai.WeaponModule.barrel.Value, 0);
}

TEST_F(OpponentTest, HealthBarSitsAboveTheCarAndScalesWithHealth) {
  Car2DAIController& ai = Opponent("2", {5, 1.2f});
  engine::Transform* bar = ai.HealthLabel();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->parent(), &ai.transform());
  EXPECT_GT(ai.yOffset.y, 0.5f) << "the body's height";
  EXPECT_EQ(ai.HealthLine(), bar->children().front());
  for (auto* sprite : bar->object().GetComponentsInChildren<engine::CollectionSprite>(true))
    EXPECT_EQ(sprite->collectionName(), "enemy1") << "the bar takes the car's collection";
  ai.SetEnabled(true);
  ai.object().SendMessageUpwards("ChangeHealth", -ai.HealthModule.MaxValue / 2);
  EXPECT_FLOAT_EQ(ai.HealthLine()->localScale().x, 0.5f);
  RunFrames(1);
  EXPECT_NEAR(bar->position().y, ai.transform().position().y + ai.yOffset.y, 1e-4f);
}

// A death reports the kill once (a boss as a boss), leaves the ranking and takes the car apart;
// the carrier's DeathEffect does the same without a kill.
TEST_F(OpponentTest, DeathReportsOneKillAndTakesTheCarApart) {
  struct Case {
    const char* model;
    bool effectOnly;
    int kills, ordinaryKills;
  };
  const Case cases[] = {{"2", false, 1, 1}, {"B", false, 1, 0}, {"2", true, 0, 0}};
  for (const Case& c : cases) {
    ResetWorld();
    RaceManager& race = RaceWithPlayer({40, 0.9f});
    int ordinary = 0;
    race.onEnemyKilledEvent.Add([&] { ++ordinary; });
    Car2DAIController& ai = Opponent(c.model, {0, 3});
    race.carTransforms.push_back(&ai.transform());
    ai.SetEnabled(true);
    auto wheels = ai.WheelsRigitbodies();
    if (c.effectOnly) {
      ai.DeathEffect();
    } else {
      ai.ChangeHealth(-1000);
      ai.ChangeHealth(-1000);
    }
    EXPECT_EQ(race.enemiesKilled, c.kills) << c.model;
    EXPECT_EQ(ordinary, c.ordinaryKills) << c.model;
    EXPECT_EQ(race.carTransforms.empty(), !c.effectOnly) << c.model;
    EXPECT_FALSE(ai.object().activeSelf());
    EXPECT_FALSE(ai.enabled());
    for (const auto& wheel : wheels) {
      EXPECT_EQ(wheel->transform().parent(), nullptr);
      EXPECT_NE(wheel->object().GetComponent<ObjectActor>(), nullptr);
      EXPECT_TRUE(OnLayer(wheel->object(), GameLayers::kCar)) << "a thrown-off wheel is loose on the car layer";
    }
    EXPECT_TRUE(ai.Player()->object().activeSelf()) << "the pilot is thrown out";
    EXPECT_EQ(ai.Player()->parent(), nullptr);
  }
}

TEST_F(OpponentTest, SkinSetsDamageByNameAndBreaksTheBodyAway) {
  Car2DAIController& ai = Opponent("1");
  auto& body = ai.SkinerModule.BodySkin;
  body.CheckBodyDetail(0, 50.0f);
  EXPECT_EQ(body.BodySprites->spriteName(), "m1_body0.1");
  body.CheckBodyDetail(0, 20.0f);
  EXPECT_EQ(body.BodySprites->spriteName(), "m1_body0.2");
  ai.SkinerModule.BodySkin.SetSprite(4);
  EXPECT_EQ(body.BodySprites->spriteName(), "m1_body4.0") << "a name the collection lacks is still set";
  engine::Color before = body.BodySprites->color();
  ai.SkinerModule.Init(0, 0, 0, 0, 0, nullptr, -1, -1);
  EXPECT_EQ(body.BodySprites->color(), before) << "colour -1 keeps the template's";
  ai.SkinerModule.Init(0, 0, 0, 0, 0, nullptr, -1, 3);
  EXPECT_NE(body.BodySprites->color(), before);

  // A part at zero health: the body leaves at once, grey, as debris that hides itself once unseen.
  engine::SceneObject& piece = body.BodySprites->object();
  piece.AddComponent<engine::BoxCollider2D>();
  body.CheckBodyDetail(0, 0.0f);
  ASSERT_NE(piece.transform().parent(), nullptr);
  engine::SceneObject& debris = piece.transform().parent()->object();
  EXPECT_EQ(debris.name(), "DestroyedComponent");
  EXPECT_NE(debris.GetComponent<DisableOnInvisible>(), nullptr);
  EXPECT_FALSE(piece.GetComponent<engine::BoxCollider2D>()->enabled());
  EXPECT_EQ(body.BodySprites->color(), engine::Color::FromBytes(100, 100, 100, 255));
}

// Given a ram list, the opponent's skin dresses its rams as the player's does, but writes none of
// the player's "TuningType i" lines.
TEST_F(OpponentTest, TheSkinDressesRamsWithoutALogLine) {
  Car2DAIController& ai = Opponent("1");
  engine::SceneObject& ram = world().CreateObject("Ram0", &ai.SkinerModule.BodySkin.BodySprites->object().transform());
  auto* sprite = ram.AddComponent<engine::CollectionSprite>();
  sprite->SetSprite("ram000");
  ai.SkinerModule.TuningSkin.TuningSprites.push_back(sprite);
  const std::vector<int> rams{2};
  log().Clear();
  ai.SkinerModule.Init(0, 0, 0, 0, 0, &rams, -1, -1);
  EXPECT_EQ(sprite->spriteName(), "ram020");
  EXPECT_FALSE(log().Contains("TuningType i"));
}

// Every pack's racers and boss carry what the controller and activation rely on, with every sprite
// in their collection and a flame of the race pool; the bar's sprites are in every collection.
TEST_F(OpponentTest, EveryPacksOpponentTemplatesAreComplete) {
  for (int pack = 1; pack <= 6; ++pack) {
    for (const char* model : {"1", "2", "3", "B"}) {
      std::string name = "Car_Enemy_" + std::to_string(pack) + "_" + model;
      engine::SceneObject* car = world().Instantiate(name, {pack * 20.0f, 50, 0});
      ASSERT_NE(car, nullptr) << name;
      EXPECT_EQ(car->tag(), "CarEnemy") << name;
      // Every part of an opponent is on its own layer, so no prop or flip combo takes it for the player.
      EXPECT_TRUE(OnLayer(*car, GameLayers::kEnemyCar)) << name;
      for (auto* collider : car->GetComponentsInChildren<engine::Collider2D>(true))
        EXPECT_TRUE(OnLayer(collider->object(), GameLayers::kEnemyCar)) << name << ": " << collider->object().name();
      auto* ai = car->GetComponent<Car2DAIController>();
      ASSERT_NE(ai, nullptr) << name;
      EXPECT_EQ(ai->isBoss, std::string(model) == "B") << name;
      EXPECT_EQ(ai->WheelsRigitbodies().size(), 2u) << name;
      EXPECT_NE(car->transform().Find("RearWheel"), nullptr) << name;
      EXPECT_NE(car->GetComponentInChildren<engine::PolygonCollider2D>(true), nullptr) << name;
      for (auto* sprite : car->GetComponentsInChildren<engine::CollectionSprite>(true))
        EXPECT_NE(sprite->sprite(), nullptr) << name << ": " << sprite->spriteName();
      EXPECT_TRUE(Pool::name(ai->Turbo.turboScrap).has_value()) << name << ": a flame the race pool has";
      ai->Init();
      engine::Transform* bar = ai->HealthLabel();
      ASSERT_NE(bar, nullptr) << name;
      for (auto* sprite : bar->object().GetComponentsInChildren<engine::CollectionSprite>(true))
        EXPECT_NE(sprite->sprite(), nullptr) << name << ": " << sprite->spriteName();
    }
  }
}

// ---------------------------------------------------------------- activation

class AIMoveTest : public OpponentTest {
 protected:
  /// The main camera at x with the view of a 16:9 phone (orthographic size 5) and AIMove on it.
  AIMove& Camera(float x) {
    engine::SceneObject& camera = world().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({x, 0, -10});
    auto* cam = camera.AddComponent<engine::Camera>();
    cam->SetOrthographicSize(5);
    cam->SetAspect(16.0f / 9.0f);
    return *camera.AddComponent<AIMove>();
  }
  void MoveCamera(AIMove& move, float x) {
    move.transform().SetPosition({x, 0, -10});
    RunFrames(1);
  }
};

TEST_F(AIMoveTest, ShownWithinDHiddenBeyondDPlusTen) {
  Floor(-100, 400);
  RaceManager& race = RaceWithPlayer({-60, 0.9f});
  Car2DAIController& ai = Opponent("2", {100, 100});
  ai.object().SetTag("CarEnemy");
  AIMove& move = Camera(0);
  RunFrames(2);
  ASSERT_TRUE(move.inited);
  EXPECT_NEAR(move.distanceToActivate, 5 * 2.5f * 16.0f / 9.0f, 1e-4f);
  ASSERT_EQ(move.aiCars.size(), 1u);
  AIMove::AiVisibility& entry = move.aiCars.front();
  EXPECT_FALSE(ai.object().activeSelf());

  float x = ai.transform().position().x;
  MoveCamera(move, x - 23);
  EXPECT_FALSE(entry.visible) << "beyond D";
  EXPECT_FLOAT_EQ(ai.transform().position().x, x) << "no movement before the start";
  MoveCamera(move, x - 22);
  EXPECT_TRUE(entry.visible);
  EXPECT_TRUE(ai.object().activeSelf());
  EXPECT_NEAR(ai.transform().position().y, 3.75f, 1e-3f) << "flat ground, 3.75 above it";
  EXPECT_NEAR(std::remainder(ai.transform().rotation(), 360.0f), 0, 1e-3f);
  EXPECT_FALSE(ai.Enabled()) << "held before the start";
  EXPECT_EQ(race.carController->WeaponModule.Targets.size(), 1u);

  MoveCamera(move, x - 31);
  EXPECT_TRUE(entry.visible) << "between D and D + 10 it stays";
  MoveCamera(move, x - 33);
  EXPECT_FALSE(entry.visible);
  EXPECT_FALSE(ai.object().activeSelf());
  EXPECT_FLOAT_EQ(ai.transform().position().y, 100);
  EXPECT_TRUE(race.carController->WeaponModule.Targets.empty());

  // After the start a hidden opponent is carried along: MaxSpeed × 0.007 per second ahead.
  race.isStarted = true;
  float before = ai.transform().position().x;
  RunFrames(60);
  EXPECT_NEAR(ai.transform().position().x - before, ai.EngineModule.MaxSpeed * 0.007f, 0.2f);
}

TEST_F(AIMoveTest, PlacedOnTheSlopeAndPushedWhenBehindTheCamera) {
  // A 20 degree slope from x 0 on.
  engine::SceneObject& hill = world().CreateObject("Hill");
  hill.SetLayer(engine::Layers::NameToLayer("Ground"));
  float t = std::tan(20 * engine::kDeg2Rad);
  hill.AddComponent<engine::EdgeCollider2D>()->SetPoints({{-10, -10 * t}, {200, 200 * t}});
  RaceManager& race = RaceWithPlayer({-150, 100});
  race.isStarted = true;
  Car2DAIController& ai = Opponent("2", {50, 100});
  ai.object().SetTag("CarEnemy");
  AIMove& move = Camera(80);
  RunFrames(2);
  ASSERT_EQ(move.aiCars.size(), 1u);
  MoveCamera(move, ai.transform().position().x + 20);
  ASSERT_TRUE(move.aiCars.front().visible);
  EXPECT_NEAR(std::remainder(ai.transform().rotation(), 360.0f), 20, 0.5f);
  EXPECT_TRUE(ai.Enabled()) << "shown after the start: racing";
  RunFrames(2);
  EXPECT_GT(ai.GetComponent<engine::Rigidbody2D>()->velocity().x, 5) << "pushed forward, behind the camera";
}

// A missed ray counts as level ground; with no ground under either wheel the car stays hidden.
TEST_F(AIMoveTest, NoGroundKeepsTheCarHidden) {
  RaceWithPlayer({-60, 0.9f});
  Car2DAIController& ai = Opponent("2", {10, 100});
  ai.object().SetTag("CarEnemy");
  AIMove& move = Camera(0);
  RunFrames(3);
  ASSERT_EQ(move.aiCars.size(), 1u);
  EXPECT_FALSE(move.aiCars.front().visible);
  EXPECT_FALSE(move.aiCars.front().actived);
  EXPECT_FALSE(ai.object().activeSelf());
}

TEST_F(AIMoveTest, DeadOpponentsLeaveTheList) {
  Floor(-100, 400);
  RaceManager& race = RaceWithPlayer({-60, 0.9f});
  race.isStarted = true;
  Car2DAIController& ai = Opponent("2", {10, 100});
  ai.object().SetTag("CarEnemy");
  AIMove& move = Camera(0);
  RunFrames(3);
  ASSERT_TRUE(move.aiCars.front().visible);
  ai.ChangeHealth(-1000);
  RunFrames(1);
  EXPECT_TRUE(move.aiCars.empty());
  EXPECT_FLOAT_EQ(ai.transform().position().y, 100);
  EXPECT_TRUE(race.carController->WeaponModule.Targets.empty());
}

TEST(AIMoveRules, BonusLevelsByTheSceneName) {
  const std::pair<const char*, bool> cases[] = {{"1_5", true}, {"2_4_x", true}, {"1_3", false}, {"1_0", false},
                                                {"TestTrack", false}, {"ab", false}};
  for (auto [name, bonus] : cases) EXPECT_EQ(AIMove::IsBonusScene(name), bonus) << name;
}

TEST_F(AIMoveTest, OnABonusLevelAnOpponentWaitsUntilTheCameraHasPassedIt) {
  Floor(-100, 400);
  RaceManager& race = RaceWithPlayer({-60, 0.9f});
  Car2DAIController& ai = Opponent("2", {50, 100});
  ai.object().SetTag("CarEnemy");
  AIMove& move = Camera(-100);
  RunFrames(2);
  move.isBonusLevel = true;
  race.isStarted = true;
  MoveCamera(move, 40);
  RunFrames(30);
  EXPECT_FALSE(move.aiCars.front().visible);
  EXPECT_FLOAT_EQ(ai.transform().position().x, 50) << "stays where it was spawned";
  MoveCamera(move, 50 + 23);
  EXPECT_TRUE(move.aiCars.front().visible) << "shown behind the camera";
}

}  // namespace
