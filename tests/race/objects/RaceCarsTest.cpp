// The level objects on the real cars: rockets of each side against each kind of part, one kill per
// opponent however many rockets finish it, rockets following the player's weapon target, and the
// hazards taking the player car's health — the game's own car, opponent and rocket templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cars/ai/Car2DAIController.h"
#include "core/progress/ProgressManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/RocketScript.h"
#include "race/objects/props/hazards/Damager.h"
#include "race/objects/props/movers/SpikeController.h"
#include "race/pools/Pool.h"
#include "tests/support/CarFixture.h"

namespace {

using engine::SceneObject;

class RaceCarsTest : public testing_support::CarTest {
 protected:
  /// A floor, the race pool, the player car held at x 0 and an opponent held at `opponentX`, both
  /// with their health on as in a race.
  void Race(float opponentX = 12) {
    Floor();
    world().time().fixedDeltaTime = kFrame;
    ASSERT_NE(world().Instantiate("RacePool", {}, 0), nullptr);
    player = &Car({0, 0.8f}, false);
    player->HealthModule.Enabled = true;
    CarTest::Race(player);
    SceneObject* made = world().Instantiate("Car_Enemy_1_1", {opponentX, 1.2f, 0});
    ASSERT_NE(made, nullptr);
    opponent = made->GetComponent<Car2DAIController>();
    opponent->Init();
    opponent->HealthModule.Enabled = true;
    RunFrames(30);  // both settle on the floor
  }

  /// A rocket of that side launched 3 m left of `at` (`dy` above its height), flying straight right.
  RocketScript& Launch(engine::Transform& at, bool isEnemy, float damage = 8, float dy = 0) {
    SceneObject* made = world().Instantiate("Whizbang", {}, 0);
    EXPECT_NE(made, nullptr);
    auto* rocket = made->GetComponent<RocketScript>();
    rocket->Set_damage(damage);
    engine::Vector3 from = at.position() + engine::Vector3{-3, dy, 0};
    rocket->Go(from.xy(), &at, isEnemy);
    Pool::FlyingRocket& flight = Pool::instance()->rockets.back();
    flight.root = 0;
    flight.angularSpeed = 0;
    rocket->transform().SetRotation(0);
    return *rocket;
  }

  /// The hull of a car: the part a rocket from behind meets first.
  static engine::Transform& Hull(engine::Component& car) { return *car.transform().Find("Hull"); }

  Car2DController* player = nullptr;
  Car2DAIController* opponent = nullptr;
};

// Only a car of the other side loses health; every touch blows the rocket up.
TEST_F(RaceCarsTest, ARocketHurtsOnlyACarOfTheOtherSide) {
  enum class Part { OpponentHull, OpponentWheel, PlayerHull, PlayerWheel, Wall };
  struct Case {
    const char* name;
    bool isEnemy;
    Part part;
    float opponentLoss, playerLoss;
  };
  const Case cases[] = {
      {"player's rocket, opponent's hull", false, Part::OpponentHull, 8, 0},
      {"player's rocket, opponent's wheel", false, Part::OpponentWheel, 8, 0},
      {"player's rocket, own hull", false, Part::PlayerHull, 0, 0},
      {"player's rocket, a wall", false, Part::Wall, 0, 0},
      {"opponent's rocket, player's hull", true, Part::PlayerHull, 0, 8},
      {"opponent's rocket, player's wheel", true, Part::PlayerWheel, 0, 8},
      {"opponent's rocket, an opponent", true, Part::OpponentHull, 0, 0},
      {"opponent's rocket, a wall", true, Part::Wall, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    Race();
    engine::Transform* target = nullptr;
    switch (c.part) {
      case Part::OpponentHull: target = &Hull(*opponent); break;
      case Part::OpponentWheel: target = &opponent->WheelsRigitbodies().front()->transform(); break;
      case Part::PlayerHull: target = &Hull(*player); break;
      case Part::PlayerWheel: target = &player->WheelsRigitbodies().front()->transform(); break;
      case Part::Wall: {
        SceneObject& wall = world().CreateObject("Wall");
        wall.transform().SetPosition({30, 1, 0});
        wall.AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 4});
        target = &wall.transform();
        break;
      }
    }
    const float opponentBefore = opponent->HealthModule.Value, playerBefore = player->HealthModule.Value;
    RocketScript& rocket = Launch(*target, c.isEnemy);
    RunFrames(40);
    EXPECT_FALSE(rocket.object().activeSelf()) << "blown up at the touch";
    EXPECT_LT(rocket.transform().position().x, target->position().x + 1) << "not flown through";
    EXPECT_NEAR(opponentBefore - opponent->HealthModule.Value, c.opponentLoss, 0.01f);
    EXPECT_NEAR(playerBefore - player->HealthModule.Value, c.playerLoss, 0.01f);
  }
}

// However many rockets finish an opponent — a volley side by side, one after another, or several
// touches handled in one physics step before the death has hidden it — its death counts one kill
// for the race and one rocket kill.
TEST_F(RaceCarsTest, AnOpponentFinishedBySeveralRocketsCountsOneKill) {
  enum class How { Volley, InARow, TouchesOfOneStep };
  struct Case {
    const char* name;
    How how;
    float health;  // the opponent's health when the rockets come, in rockets' damage
  };
  const Case cases[] = {{"a volley of three side by side", How::Volley, 0.5f},
                        {"three in a row", How::InARow, 1.5f},
                        {"three touches of one step", How::TouchesOfOneStep, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    Race();
    RaceManager& race = *RaceManager::instance();
    auto& statistics = ProgressManager::game().statistics;
    const int killsBefore = statistics.killsByRocket;
    opponent->HealthModule.ChangeHealth(c.health * 8 - opponent->HealthModule.Value);
    for (int i = 0; i < 3; ++i) {
      // Side by side, as rockets touching each other blow each other up.
      RocketScript& rocket = Launch(Hull(*opponent), false, 8, c.how == How::Volley ? 0.25f * static_cast<float>(i - 1) : 0.0f);
      if (c.how == How::TouchesOfOneStep) rocket.AddDamage(Hull(*opponent).object());
      if (c.how == How::InARow) RunFrames(30);
    }
    RunFrames(40);
    EXPECT_FALSE(opponent->object().activeSelf()) << "destroyed";
    EXPECT_EQ(race.enemiesKilled, 1);
    EXPECT_EQ(statistics.killsByRocket, killsBefore + 1);
  }
}

// The player's rocket turns to the weapon's current target; an opponent's keeps the player car.
TEST_F(RaceCarsTest, APlayersRocketFollowsTheWeaponsTargetAndAnOpponentsKeepsThePlayer) {
  Race(40);
  SceneObject& decoy = world().CreateObject("Decoy");
  decoy.transform().SetPosition({10, 30, 0});
  player->WeaponModule.AddTarget(&opponent->transform());
  Pool& pool = *Pool::instance();

  Launch(Hull(*player), false);  // aimed at nothing of the opponent's side
  pool.rockets.back().transformTarget = &decoy.transform();
  RunFrames(1);
  EXPECT_EQ(pool.rockets.back().transformTarget.get(), &opponent->transform()) << "the weapon's target";

  RocketScript& enemyRocket = Launch(Hull(*opponent), true);
  pool.rockets.back().transformTarget = &player->transform();
  RunFrames(1);
  ASSERT_TRUE(enemyRocket.object().activeSelf());
  EXPECT_EQ(pool.rockets.back().transformTarget.get(), &player->transform());
}

// A Damager and a raised spike that the player car drives into take their damage from its health.
TEST_F(RaceCarsTest, HazardsTakeThePlayerCarsHealth) {
  for (bool spike : {false, true}) {
    SCOPED_TRACE(spike ? "spike" : "damager");
    ResetWorld();
    Floor();
    world().time().fixedDeltaTime = kFrame;
    Car2DController& car = Car({0, 0.8f}, true);
    CarTest::Race(&car);
    SceneObject& hazard = world().CreateObject("Hazard");
    hazard.transform().SetPosition({8, 0.5f, 0});
    hazard.AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 1});
    engine::Ref<Car2DController>* carMain = nullptr;
    if (spike) {
      auto* s = hazard.AddComponent<SpikeController>();
      s->damage = 15;
      s->moveUp = true;
      s->loop = false;
      carMain = &s->_carMain;
    } else {
      auto* d = hazard.AddComponent<Damager>();
      d->damage = 15;
      carMain = &d->_carMain;
    }
    EXPECT_FALSE(*carMain) << "looked up on first need";
    const float before = car.HealthModule.Value;
    // The car bounces back off the hazard's post: how far it got counts, not where it ends.
    float farthest = 0;
    for (int i = 0; i < 180; ++i) {
      RunFrames(1);
      farthest = std::max(farthest, car.transform().position().x);
    }
    EXPECT_GT(farthest, 4) << "drove up to it";
    EXPECT_LE(car.HealthModule.Value, before - 15 + 0.01f);
    EXPECT_LT(car.HealthModule.Value, before);
    EXPECT_EQ(carMain->get(), &car) << "the race's player car, kept";
  }
}

}  // namespace
