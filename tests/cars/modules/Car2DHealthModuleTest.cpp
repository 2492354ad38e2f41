// Health as damage parts: the spread, breaking parts, death once, the hull's reporter, and the
// damage reaching the skin's sprites.
#include <gtest/gtest.h>

#include "cars/modules/Car2DHealthModuleBase.h"
#include "cars/player/Car2DController.h"
#include "core/progress/ProgressManager.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::FixtureCarTest;

// Drives the health module on bare parts first and then through the fixture car, down to the
// sprites that show the damage. Module() builds the parts, lets the module initialise itself and
// then overwrites the health of each part, so tests can pick uneven maxima. A hit enters through
// ChangeHealth, either spread over the parts or aimed at one index, or through the hull's contact
// reporter. From there it lowers the parts, reports their percentages and, once the total is gone,
// raises the death event.
class Car2DHealthModuleTest : public FixtureCarTest {
 protected:
  /// A module with parts named Part0, Part1, ... of these maxima, each with a collider.
  Car2DHealthModuleBase& Module(std::vector<float> maxima) {
    std::vector<engine::SceneObject*> parts;
    for (size_t i = 0; i < maxima.size(); ++i) {
      engine::SceneObject& part = world().CreateObject("Part" + std::to_string(i));
      part.AddComponent<engine::BoxCollider2D>();
      parts.push_back(&part);
    }
    // Init needs a maximum before it builds the parts; the real figures replace it afterwards.
    module_.MaxValue = maxima.empty() ? 0 : maxima[0];
    module_.Init([this](uint8_t index, float rate) { reports_.push_back({index, rate}); }, parts, 3);
    // Has to follow Init, which creates the entries written to here.
    for (size_t i = 0; i < maxima.size(); ++i) module_.ElementHealth[i]->MaxValue = module_.ElementHealth[i]->Value = maxima[i];
    module_.MaxValue = module_.Value = 0;
    // Adds up the parts so that maximum and value agree with them: {50, 10} runs through 50 to 60.
    for (float m : maxima) module_.MaxValue = module_.Value = module_.MaxValue + m;
    module_.Enabled = true;
    return module_;
  }

  Car2DHealthModuleBase module_;
  std::vector<std::pair<uint8_t, float>> reports_;
};

// A hit is divided by the number of parts still standing: -30 over two is -15 each, 50 to 35. A
// broken part empties its slot but the slot stays, so the indices of the others do not shift.
TEST_F(Car2DHealthModuleTest, DamageSpreadsEvenlyAndABrokenPartLeavesItsSlot) {
  Car2DHealthModuleBase& health = Module({50, 50});
  EXPECT_FLOAT_EQ(health.ChangeHealth(-30), 70);
  EXPECT_FLOAT_EQ(health.ElementHealth[0]->Value, 35);
  EXPECT_FLOAT_EQ(health.ElementHealth[1]->Value, 35);

  // Sets up the same module_ again, so health and uneven are one object and the reports of the
  // first hit have to be cleared.
  Car2DHealthModuleBase& uneven = Module({50, 10});
  reports_.clear();
  // Each part is due 20. The first goes from 50 to 30, the second has only 10 to lose, so the
  // total ends at 30 and not at 60 - 40 = 20.
  EXPECT_FLOAT_EQ(uneven.ChangeHealth(-40), 30) << "each gets -20; the small part breaks";
  EXPECT_FLOAT_EQ(uneven.ElementHealth[0]->Value, 30);
  EXPECT_FALSE(uneven.ElementHealth[1].has_value());
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_FLOAT_EQ(reports_[1].second, 0) << "the skin hears the part at 0 %";
  EXPECT_FLOAT_EQ(uneven.ChangeHealth(-10), 20) << "the survivor takes it all";
}

TEST_F(Car2DHealthModuleTest, HealingStopsAtThePartsMaximumAndPercentagesAreOfTheTotal) {
  Car2DHealthModuleBase& health = Module({100});
  health.ChangeHealth(-5);
  // 95 + 20 would be 115; the part stops at its maximum of 100.
  health.ChangeHealth(20);
  EXPECT_FLOAT_EQ(health.Value, 100);
  Car2DHealthModuleBase& two = Module({100, 100});
  two.ChangeHealth(-100);
  // The pool stands at 100 of 200. A quarter of the maximum is 50, which gives 150; a quarter of
  // the current value would give 125.
  two.IncreaseHealth(25);
  EXPECT_FLOAT_EQ(two.Value, 150) << "25 % of 200 spread over both parts";
}

TEST_F(Car2DHealthModuleTest, TheCarDiesOnceBelowAFiftiethAndThenTakesNoMore) {
  Car2DHealthModuleBase& health = Module({1});
  int deaths = 0, changes = 0;
  health.OnDieEvent.Add([&] { ++deaths; });
  health.OnHealthChangeEvent.Add([&] { ++changes; });
  // Leaves 0.049 of 1, which already counts as dead, and the remainder is cut to 0.
  health.ChangeHealth(-0.951f);
  EXPECT_EQ(deaths, 1);
  EXPECT_FLOAT_EQ(health.Value, 0);
  EXPECT_FALSE(health.Inited);
  EXPECT_EQ(changes, 1) << "the change event comes after the death too";
  health.ChangeHealth(-1);
  // Healing is refused as well as damage once Inited is false, so a dead car does not come back
  // this way.
  health.ChangeHealth(5);
  EXPECT_EQ(deaths, 1);
  EXPECT_FLOAT_EQ(health.Value, 0);
  // A part exactly at 0 after a hit breaks.
  Car2DHealthModuleBase& exact = Module({10});
  // The form with two arguments hits one part: index first, then the amount.
  exact.ChangeHealth(0, -10);
  EXPECT_FALSE(exact.ElementHealth[0].has_value());
}

// A car given no health (or less) has its part all the same and dies at the first hit, spread or
// on the part; only the revive leaves out a part without health.
TEST_F(Car2DHealthModuleTest, ACarGivenNoHealthHasItsPartAndDiesAtTheFirstHit) {
  for (float health : {0.0f, -5.0f}) {
    for (bool spread : {true, false}) {
      SCOPED_TRACE(std::to_string(health) + (spread ? " spread" : " on the part"));
      engine::SceneObject& part = world().CreateObject("Part0");
      part.AddComponent<engine::BoxCollider2D>();
      Car2DHealthModuleBase module;
      module.MaxValue = health;
      // No reporter is passed, so the hits below also run without a listener.
      module.Init(nullptr, {&part}, 3);
      module.Enabled = true;
      int deaths = 0;
      module.OnDieEvent.Add([&] { ++deaths; });
      ASSERT_EQ(module.ElementHealth.size(), 1u) << "the part is built";
      EXPECT_TRUE(module.ElementHealth[0].has_value());
      if (spread) module.ChangeHealth(-1);
      else module.ChangeHealth(0, -1);
      EXPECT_EQ(deaths, 1);
      EXPECT_FALSE(module.Inited);
      EXPECT_FLOAT_EQ(module.Value, 0);

      module.MaxValue = health;  // the revive, with no health to give either
      // Calling Init again on the module that has just died is the revive path. Unlike the first
      // Init, it gives no slot with health to a maximum of 0 or less.
      module.Init(nullptr, {&part}, 3);
      EXPECT_TRUE(module.ElementHealth.empty() || !module.ElementHealth[0]) << "no part without health offered";
      // Removes the part at once, so the next round starts without a second Part0 in the world.
      world().DestroyImmediate(part);
    }
  }
}

TEST_F(Car2DHealthModuleTest, AHullHitSpreadsByTheTournamentsDivisorAndAListStartingWithHullHasNoParts) {
  engine::SceneObject& hull = world().CreateObject("Hull");
  hull.AddComponent<engine::PolygonCollider2D>();
  engine::SceneObject& body = world().CreateObject("Body0");
  Car2DHealthModuleBase health;
  health.MaxValue = 100;
  health.Init(nullptr, {&body, &hull}, 3);
  health.Enabled = true;
  EXPECT_FLOAT_EQ(health.MaxValue, 100) << "one part without a collider, fed by the hull";
  auto* reporter = hull.GetComponent<CarComponentDamage>();
  ASSERT_NE(reporter, nullptr);
  // 255 is the largest value of the index type and marks the hull's reporter, whose hits are
  // spread instead of going to one part.
  EXPECT_EQ(reporter->_index, 255);
  engine::Collision2D hit;
  hit.collider = hull.GetComponent<engine::Collider2D>();
  // A relative speed of 20 costs 4 health at first, 20 / 5. With pack 5 active the same hit costs
  // 20 / 3, about 6.67, so the divisor is read at the time of the hit.
  hit.relativeVelocity = {20, 0};
  reporter->OnContactBegin(hit);
  EXPECT_FLOAT_EQ(health.Value, 96);
  ProgressManager::levels().active_pack = 5;
  reporter->OnContactBegin(hit);
  EXPECT_NEAR(health.Value, 96 - 20.0f / 3, 1e-4);

  Car2DHealthModuleBase none;
  none.MaxValue = 100;
  // The same two objects in the other order: with the hull first no part is built, and the maximum
  // falls from 100 to 0.
  none.Init(nullptr, {&hull, &body}, 3);
  EXPECT_FLOAT_EQ(none.MaxValue, 0);
  EXPECT_TRUE(none.ElementHealth.empty());
}

// The fixture car's body shows the damage of the part last reported, on itself and the sprites
// below it; dressing it again shows it whole.
TEST_F(Car2DHealthModuleTest, PartDamageReachesTheSkinByThresholds) {
  Car2DController& car = Car();
  Race(&car);
  auto& body = car.SkinerModule().BodySkin;
  auto* ram = car.transform().Find("Body0/Ram0")->object().GetComponent<engine::CollectionSprite>();
  struct Case {
    float percent;
    const char* body;
    const char* ram;
  };
  for (Case c : {Case{60, "body0.0", "ram010"}, Case{30, "body0.1", "ram011"}, Case{29.9f, "body0.2", "ram012"}}) {
    // Sets the part 1 above the wanted percentage and lets a hit of 1 bring it there, so the
    // sprites change through the normal damage path. Exactly 30 % still shows the middle sprite,
    // 29.9 % the last one.
    car.HealthModule.ElementHealth[0]->Value = car.HealthModule.ElementHealth[0]->MaxValue * c.percent / 100 + 1;
    car.HealthModule.ChangeHealth(0, -1);
    EXPECT_EQ(body.BodySprites->spriteName(), c.body) << c.percent;
    EXPECT_EQ(ram->spriteName(), c.ram) << c.percent;
  }
  // Dressing changes the sprite without healing the part, so the look and the health may differ
  // afterwards.
  car.SkinerModule().BodySkin.SetSprite(0);
  EXPECT_EQ(body.BodySprites->spriteName(), "body0.0");
}

// Calls CheckBodyDetail twice with the same arguments, part 0 at 0 %, so the revive flag alone
// decides whether the body sprite stays on the car or moves under a new debris object.
TEST_F(Car2DHealthModuleTest, TheBodyBreaksAwayOnlyOnceTheReviveIsUsed) {
  Car2DController& car = Car();
  RaceManager& race = Race(&car);
  auto& body = car.SkinerModule().BodySkin;
  body.CheckBodyDetail(0, 0.0f);
  EXPECT_EQ(body.BodySprites->object().transform().parent(), &car.transform()) << "before the revive it stays";
  race.TakeRevive = true;
  body.CheckBodyDetail(0, 0.0f);
  engine::SceneObject& piece = body.BodySprites->object();
  // The parent is dereferenced on the next line, so a missing one has to end the test here.
  ASSERT_NE(piece.transform().parent(), nullptr);
  engine::SceneObject& debris = piece.transform().parent()->object();
  EXPECT_EQ(debris.name(), "DestroyedComponent");
  EXPECT_FLOAT_EQ(debris.GetComponent<engine::Rigidbody2D>()->mass(), 10000);
  EXPECT_EQ(piece.layer(), engine::Layers::NameToLayer("DeadCar"));
  engine::Color grey = body.BodySprites->color();
  EXPECT_NEAR(grey.r, 100 / 255.0f, 1e-3);
}

}  // namespace
