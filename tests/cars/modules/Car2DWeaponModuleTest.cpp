// The weapon: rockets made once, volleys of RocketNum 0.2 s apart, one unit per volley that
// launched, the pause, the ammunition grants and the nearest target; with a stand-in rocket that
// records its launches.
#include <gtest/gtest.h>

#include <vector>

#include "cars/modules/Car2DWeaponModuleBase.h"
#include "engine/core/Registry.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::FixtureCarTest;

/// A rocket that flies for half a second and then comes back to the store.
class TestRocket : public engine::Component, public IItemBase {
 public:
  // Shared by all rockets, because the weapon makes them itself and the tests count launches
  // across the whole store. Weapon() sets it back to 0, as it would otherwise carry over between
  // tests.
  static inline int launches = 0;
  engine::Transform& transform() const override { return engine::Component::transform(); }
  void SetTransform(engine::Transform*) override {}
  float FlyTime() const override { return flyTime_; }
  void SetFlyTime(float value) override { flyTime_ = value; }
  float AngularSpeed() const override { return angularSpeed_; }
  void SetAngularSpeed(float value) override { angularSpeed_ = value; }
  float Speed() const override { return speed_; }
  void SetSpeed(float value) override { speed_ = value; }
  float _damage() const override { return damage_; }
  void Set_damage(float value) override { damage_ = value; }
  // Being active is what marks a rocket as in flight. It is switched on here and off again when
  // the landing routine ends.
  void Go(engine::Vector2 position, engine::Transform* target, bool) override {
    ++launches;
    lastTarget = target;
    object().SetActive(true);
    transform().SetPosition({position, 0});
    StartRoutine(Land());
  }
  engine::Transform* lastTarget = nullptr;
  template <class V>
  void Fields(V&) {}

 private:
  // After half a second the rocket goes inactive, which makes it available for another volley.
  engine::Routine Land() {
    co_await engine::WaitSeconds{0.5f};
    object().SetActive(false);
  }
  float flyTime_ = 0, angularSpeed_ = 0, speed_ = 0, damage_ = 0;
};
// The weapon knows its rocket by name, so the type has to be registered under the name that
// Weapon() puts into Whizbang.
ENGINE_REGISTER_COMPONENT(TestRocket);

class Car2DWeaponModuleTest : public FixtureCarTest {
 protected:
  // Fills in the fields before Init, because Init makes the rockets from the name and the capacity
  // given by then. The module is enabled last.
  Car2DWeaponModuleBase& Weapon(float rockets, float capacity, float ammunition) {
    TestRocket::launches = 0;
    body_ = &world().CreateObject("Car");
    weapon_.Whizbang = "TestRocket";
    weapon_.RocketNum = rockets;
    weapon_.PauseTime = 1;
    weapon_.StartPower = 0;
    weapon_.barrel.MaxValue = capacity;
    weapon_.barrel.Value = ammunition;
    // Notes each request for a skin and dresses the sprite if there is one, so the number of
    // entries shows how many rockets were made.
    weapon_.Init(&body_->transform(), [this](const std::string& name, engine::CollectionSprite* sprite) {
      skinned_.push_back(name);
      if (sprite) sprite->SetSprite(name);
    });
    weapon_.Enabled = true;
    return weapon_;
  }

  engine::SceneObject* body_ = nullptr;
  Car2DWeaponModuleBase weapon_;
  std::vector<std::string> skinned_;
};

TEST_F(Car2DWeaponModuleTest, RocketsAreMadeOnceAsManyAsTheFullStoreHolds) {
  // The number of rockets follows from the capacity, rounded up, and not from the single unit of
  // ammunition in store.
  Car2DWeaponModuleBase& weapon = Weapon(1, 2.5f, 1);
  EXPECT_EQ(weapon.Storage.size(), 3u) << "a capacity of 2.5 makes 3";
  EXPECT_EQ(skinned_.size(), 3u);
  EXPECT_EQ(weapon.Storage[0].object().transform().parent()->object().name(), "Storage");
  EXPECT_FLOAT_EQ(weapon.Storage[0].item->_damage(), 50);
  weapon.dmg = 70;
  weapon.SpriteName = "weapon3";
  // Passes the new damage and sprite on to the rockets already made, so an upgrade needs no second
  // Init.
  weapon.UpdateModuleValues();
  EXPECT_FLOAT_EQ(weapon.Storage[2].item->_damage(), 70);
  EXPECT_EQ(weapon.Storage[2].object().GetComponentInChildren<engine::CollectionSprite>(true)->spriteName(), "weapon3");
}

TEST_F(Car2DWeaponModuleTest, AVolleyLaunchesItsRocketsApartAndCostsOneUnit) {
  Car2DWeaponModuleBase& weapon = Weapon(3, 5, 5);
  // The first rocket leaves inside the call; the two others come from later frames, 0.2 s apart,
  // which steps of 0.21 s just cover.
  weapon.Fire();
  EXPECT_EQ(TestRocket::launches, 1) << "the first at once";
  EXPECT_FLOAT_EQ(weapon.barrel.Value, 4);
  EXPECT_FALSE(weapon.canShoot);
  RunSeconds(0.21f);
  EXPECT_EQ(TestRocket::launches, 2);
  RunSeconds(0.21f);
  EXPECT_EQ(TestRocket::launches, 3);
  EXPECT_FLOAT_EQ(weapon.barrel.Value, 4) << "one unit for the whole volley";
}

// A press during the pause, or with every rocket in flight, launches nothing and draws nothing.
TEST_F(Car2DWeaponModuleTest, NoDrawWithoutALaunch) {
  Car2DWeaponModuleBase& weapon = Weapon(1, 5, 5);
  weapon.Fire();
  EXPECT_FLOAT_EQ(weapon.barrel.Value, 4);
  // Five presses, one a frame, all fall well within the pause of 1 s set by Weapon().
  for (int i = 0; i < 5; ++i) {
    weapon.Fire();
    RunFrames(1);
  }
  EXPECT_EQ(TestRocket::launches, 1);
  EXPECT_FLOAT_EQ(weapon.barrel.Value, 4) << "presses during the pause cost nothing";
  // Long enough for the pause to end and for the first rocket, up for 0.5 s, to land.
  RunSeconds(1);
  ASSERT_TRUE(weapon.canShoot);
  // With the pause out of the way, whether a volley starts depends on free rockets and ammunition
  // alone.
  weapon.PauseTime = 0;
  // Marks the whole store as in flight without launching anything, so the counter stays where it
  // is.
  for (const auto& rocket : weapon.Storage) rocket.object().SetActive(true);
  weapon.Fire();  // every rocket is up: nothing launches
  EXPECT_EQ(TestRocket::launches, 1);
  EXPECT_FLOAT_EQ(weapon.barrel.Value, 4);
  for (const auto& rocket : weapon.Storage) rocket.object().SetActive(false);
  weapon.Fire();
  EXPECT_EQ(TestRocket::launches, 2);
  EXPECT_FLOAT_EQ(weapon.barrel.Value, 3);
  weapon.barrel.Value = 0;
  // Lets the last rocket land, so that the empty store is the one reason left for the next press
  // to fail.
  RunSeconds(0.6f);
  weapon.Fire();
  EXPECT_EQ(TestRocket::launches, 2) << "an empty store launches nothing";
  // Half a unit is less than a volley costs, yet it is enough to start one.
  weapon.barrel.Value = 0.5f;
  weapon.Fire();
  EXPECT_EQ(TestRocket::launches, 3) << "a player's volley starts from above 0";
}

TEST_F(Car2DWeaponModuleTest, GrantsAddOnceAndOnlyToASetUpModule) {
  struct Case {
    bool enabled, ignoreDisabled;
    float expected;
  };
  // The four rounds cover both flags. An accepted grant of 3 arrives as 12 and a refused one
  // leaves 0; a refusal takes a disabled module together with a caller that does not ignore this.
  for (Case c : {Case{true, true, 12}, Case{false, true, 12}, Case{false, false, 0}, Case{true, false, 12}}) {
    ResetWorld();
    Car2DWeaponModuleBase weapon;
    weapon.barrel.MaxValue = 100;
    // Before Init the grant is dropped even though the caller asks to ignore the disabled state.
    weapon.Increase(3, true);
    EXPECT_FLOAT_EQ(weapon.barrel.Value, 0) << "not set up";
    weapon.Init(&world().CreateObject("Car").transform(), nullptr);
    weapon.Enabled = c.enabled;
    weapon.Increase(3, c.ignoreDisabled);
    EXPECT_FLOAT_EQ(weapon.barrel.Value, c.expected) << c.enabled << c.ignoreDisabled;
  }
}

// A and B are both 10 away, so the one added first wins. C at (5, 5) is about 7.07 away and takes
// over. Removing it makes the weapon choose again at once, as newTarget is read without another
// call to Target().
TEST_F(Car2DWeaponModuleTest, TheNearestTargetFirstOfEqualsAndTheMarkersReport) {
  Car2DWeaponModuleBase& weapon = Weapon(1, 3, 3);
  engine::SceneObject& a = world().CreateObject("A");
  engine::SceneObject& b = world().CreateObject("B");
  engine::SceneObject& c = world().CreateObject("C");
  a.transform().SetPosition({10, 0, 0});
  b.transform().SetPosition({-10, 0, 0});
  c.transform().SetPosition({5, 5, 0});
  weapon.AddTarget(&a.transform());
  weapon.AddTarget(&b.transform());
  EXPECT_EQ(weapon.Target(), &a.transform());
  weapon.AddTarget(&c.transform());
  EXPECT_EQ(weapon.Target(), &c.transform());
  weapon.RemoveTarget(&c.transform());
  EXPECT_EQ(weapon.newTarget.get(), &a.transform());

  engine::SceneObject& camera = world().CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<engine::Camera>();
  std::vector<engine::Vector2> reports;
  auto id = Car2DWeaponModuleBase::TargetEvent.Add([&](engine::Vector2 p) { reports.push_back(p); });
  RunFrames(1);
  ASSERT_FALSE(reports.empty());
  // The point (0, 0) stands for no target, so a real one has to be reported as something else.
  EXPECT_FALSE(reports.back().x == 0 && reports.back().y == 0);
  weapon.barrel.Value = 0;
  RunFrames(1);
  EXPECT_TRUE(reports.back().x == 0 && reports.back().y == 0) << "no ammunition: no target shown";
  (void)id;
  // The event is static and would outlive this test, while the subscribed lambda refers to the
  // local reports. Loading another scene drops the subscription before that vector goes away.
  world().LoadSceneNow("Empty");
  EXPECT_TRUE(Car2DWeaponModuleBase::TargetEvent.empty()) << "the race scene's subscriptions go with it";
}

}  // namespace
