// The skin's name building per part on the fixture car's sprites (collection "fixturecar"), the
// colour table, the ghost's look and the wheel's state digit.
#include <gtest/gtest.h>

#include "cars/player/Car2DController.h"
#include "cars/skin/NEWCar2DSkinerModule.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::FixtureCarTest;

// Each test gets a fresh car_ from the fixture's template, and skin_ points to a component on that
// same car, so both are valid only while the car lives.
class NEWCar2DSkinerModuleTest : public FixtureCarTest {
 protected:
  // The base fixture is constructed first, so the world is ready when the car is instantiated
  // here.
  NEWCar2DSkinerModuleTest() {
    car_ = world().Instantiate("Car_Player_0");
    skin_ = car_->GetComponent<NEWCar2DSkinerModule>();
  }
  // The lookup is unchecked: the path must name an existing part with a CollectionSprite.
  engine::CollectionSprite& Sprite(const char* path) {
    return *car_->transform().Find(path)->object().GetComponent<engine::CollectionSprite>();
  }
  engine::SceneObject* car_ = nullptr;
  NEWCar2DSkinerModule* skin_ = nullptr;
};

TEST_F(NEWCar2DSkinerModuleTest, EachPartBuildsItsNameFromItsNumbers) {
  // A negative entry hides its ram, so only slots 1 and 3 are visible, as ram110 and ram310: slot,
  // chosen number, then 0.
  std::vector<int> rams{-1, 1, -1, 1};
  skin_->Init(3, 2, 2, 0, 0, &rams, 7, -1, 3);
  EXPECT_EQ(Sprite("Body0").spriteName(), "body3.0");
  EXPECT_EQ(Sprite("RearWheel").spriteName(), "wheel2.0");
  for (int i = 0; i < 4; ++i) {
    auto& ram = Sprite(("Body0/Ram" + std::to_string(i)).c_str());
    EXPECT_EQ(ram.enabled(), rams[i] >= 0) << i;
    if (rams[i] >= 0) {
      EXPECT_EQ(ram.spriteName(), "ram" + std::to_string(i) + "10");
    }
  }
  auto& decal = Sprite("Body0/Decal");
  EXPECT_TRUE(decal.enabled());
  EXPECT_EQ(decal.spriteName(), "decal0.3.0") << "decal 7 is drawn as 3; body 3 is class 1, which lacks it";
  // Decal names read class, decal, damage digit. Decal 1 on body 3 uses class 1 and becomes
  // decal1.1.0, with no need to fall back to class 0 as decal 3 did above.
  skin_->PaintsSkin.SetSprite(1, 3);
  EXPECT_EQ(decal.spriteName(), "decal1.1.0");
  skin_->PaintsSkin.SetSprite(3, 6);
  EXPECT_EQ(decal.spriteName(), "decal2.3.0") << "body 6 is class 2";
  std::string before = Sprite("Body0/Ram0").spriteName();
  // A null list differs from a list of -1 entries: it skips the rams altogether, so Ram1 stays
  // visible from the first Init.
  skin_->Init(0, 0, 0, 0, 0, nullptr, -1, -1, 0);
  EXPECT_EQ(Sprite("Body0/Ram1").spriteName(), "ram110") << "no tuning list leaves the rams as they are";
  EXPECT_TRUE(Sprite("Body0/Ram1").enabled());
  EXPECT_TRUE(log().Contains("TuningType i 3 - 1"));
}

TEST_F(NEWCar2DSkinerModuleTest, DamageDigitsAndRedressing) {
  auto& body = skin_->BodySkin;
  // 29.9 is low enough for damage digit 2. Only the digit after the last dot changes, so the body
  // keeps its number.
  body.CheckBodyDetail(29.9f);
  EXPECT_EQ(Sprite("Body0").spriteName(), "body0.2");
  EXPECT_EQ(Sprite("Body0/Decal").spriteName(), "decal0.0.2") << "the sprites below the body take the digit";
  body.SetSprite(0);
  EXPECT_EQ(Sprite("Body0").spriteName(), "body0.0") << "dressing it again shows it whole";
  // A digit the collection lacks changes nothing.
  Sprite("Body0").SetSprite("body9.0");
  // The digit for 10.0 would need a damaged sprite of body 9, which the collection does not have,
  // so the name stays at body9.0.
  body.CheckBodyDetail(10.0f);
  EXPECT_EQ(Sprite("Body0").spriteName(), "body9.0");
}

// Alpha 0.5 is 127.5 in bytes and comes back as 127, so the colour passes through whole bytes and
// the alpha can lose a fraction.
TEST_F(NEWCar2DSkinerModuleTest, BodyColourTableKeepsTheAlphaAndIgnoresOtherIndices) {
  auto& body = Sprite("Body0");
  body.SetColor({1, 1, 1, 0.5f});
  skin_->BodySkin.SetBodyColor(7);
  engine::Color c = body.color();
  EXPECT_NEAR(c.r * 255, 103, 0.01);
  EXPECT_NEAR(c.a * 255, 127, 0.01) << "127.5 cut toward zero";
  skin_->BodySkin.SetBodyColor(8);
  // Both neighbours of the table's range are tried, 8 above and -1 below; red must still be the
  // 103 that colour 7 gave.
  skin_->BodySkin.SetBodyColor(-1);
  EXPECT_NEAR(body.color().r * 255, 103, 0.01);
}

// ChangeDefoultSprite swaps the last digit, turning wheel0.0 into wheel0.2. Choosing another wheel
// with SetSprite starts again at digit 0, and wheel5.0 stays because there is no wheel5.1.
TEST_F(NEWCar2DSkinerModuleTest, TheWheelsStateDigitSwitchesOnlyToNamesThatExist) {
  auto& wheel = Sprite("RearWheel");
  skin_->Render.ChangeDefoultSprite(&wheel, 2);
  EXPECT_EQ(wheel.spriteName(), "wheel0.2");
  skin_->WheelSkin.SetSprite(2);
  EXPECT_EQ(wheel.spriteName(), "wheel2.0");
  wheel.SetSprite("wheel5.0");
  skin_->Render.ChangeDefoultSprite(&wheel, 1);
  EXPECT_EQ(wheel.spriteName(), "wheel5.0");
}

TEST_F(NEWCar2DSkinerModuleTest, AGhostIsWhiteAtHalfAlphaFurtherBackWithNoCollidersOrDynamicBodies) {
  // The start colour is neither white nor half transparent, so both changes made by GhostAlpha can
  // be seen.
  Sprite("Body0").SetColor({1, 0.5f, 0, 1});
  int order = Sprite("Body0").sortingOrder();
  skin_->Render.GhostAlpha(car_);
  // A frame passes before the checks, so that a removal which waits for the end of the frame has
  // also taken effect.
  RunFrames(1);
  engine::Color c = Sprite("Body0").color();
  EXPECT_FLOAT_EQ(c.g, 1);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  EXPECT_EQ(Sprite("Body0").sortingOrder(), order - 20);
  // The root loses its body entirely, while the bodies on its children remain and are only made
  // kinematic.
  EXPECT_EQ(car_->GetComponent<engine::Rigidbody2D>(), nullptr);
  for (auto* body : car_->GetComponentsInChildren<engine::Rigidbody2D>(true)) EXPECT_TRUE(body->isKinematic());
  for (auto* collider : car_->GetComponentsInChildren<engine::Collider2D>(true)) EXPECT_FALSE(collider->enabled());
}

}  // namespace
