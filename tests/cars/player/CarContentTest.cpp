// The player car templates and their sprites: what the controller expects of each template, every
// sprite the skin can switch to in the car's collection.
#include <gtest/gtest.h>

#include <string>

#include "cars/player/Car2DController.h"
#include "cars/player/RamTrigger.h"
#include "engine/render/Sprite.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarTest;

// Creates each player car template in turn, checks the parts the controller looks up by name, tag
// or component, and then compares sprite names with the collection of the same number. Cars that
// can be upgraded are also dressed at every level and put through several health values, with the
// names checked again after each change. Each car is destroyed before the next one is made.
class CarContentTest : public CarTest {};

TEST_F(CarContentTest, EveryTemplateHoldsTheCarThatTheControllerExpects) {
  for (int number = 0; number < 5; ++number) {
    std::string name = "Car_Player_" + std::to_string(number);
    engine::SceneObject* car = world().Instantiate(name);
    ASSERT_NE(car, nullptr) << name;
    EXPECT_EQ(car->tag(), "CarMain") << name;
    auto* controller = car->GetComponent<Car2DController>();
    ASSERT_NE(controller, nullptr) << name;
    EXPECT_NE(car->GetComponent<engine::Rigidbody2D>(), nullptr) << name;
    EXPECT_NE(car->GetComponent<NEWCar2DSkinerModule>(), nullptr) << name;
    EXPECT_EQ(controller->WheelsRigitbodies().size(), 2u) << name;
    for (const char* child : {"Hull", "RearWheel", "FrontWheel", "Player", "turboTransform", "Ram", "Body0"})
      EXPECT_NE(car->transform().Find(child), nullptr) << name << " lacks " << child;
    auto* ram = car->transform().Find("Ram");
    ASSERT_NE(ram, nullptr);
    EXPECT_EQ(ram->object().tag(), "CarMainChild") << name;
    EXPECT_NE(ram->object().GetComponent<RamTrigger>(), nullptr) << name;
    auto parts = controller->BodyObjects();
    ASSERT_EQ(parts.size(), 2u) << name;
    EXPECT_EQ(parts[1]->name(), "Hull") << name << ": the hull is the car's first polygon collider";

    // Every sprite the skin shows now, and every one it can be dressed with, is in the collection.
    NEWCar2DSkinerModule& skin = controller->SkinerModule();
    const engine::SpriteCollection* collection = engine::Sprites::FindCollection("car" + std::to_string(number));
    ASSERT_NE(collection, nullptr) << name;
    // The true argument includes inactive objects, so sprites that are hidden at first are checked
    // as well.
    for (auto* sprite : car->GetComponentsInChildren<engine::CollectionSprite>(true))
      EXPECT_TRUE(collection->HasSprite(sprite->spriteName())) << name << ": " << sprite->spriteName();
    // Cars 2 and 3 take no upgrades, so only the sprites they start with matter.
    bool upgradable = number != 2 && number != 3;
    if (upgradable) {
      for (int level = 0; level <= 6; ++level) {
        std::vector<int> rams{1, 1, 1, 1};
        // All four ram places are filled so that their sprites are tested too. One argument wraps
        // at 4 while the others run up to 6: at level 6 it is 2.
        skin.Init(level, level, level, level, level, &rams, level % 4, level, level);
        for (auto* sprite : car->GetComponentsInChildren<engine::CollectionSprite>(true))
          EXPECT_TRUE(collection->HasSprite(sprite->spriteName())) << name << " level " << level << ": " << sprite->spriteName();
        for (int damage = 0; damage < 3; ++damage) {
          // Falling health makes the body switch pictures; 80, 45 and 10 are tried at every level,
          // since the names depend on both.
          skin.BodySkin.CheckBodyDetail(damage == 0 ? 80.0f : damage == 1 ? 45.0f : 10.0f);
          for (auto* sprite : skin.BodySkin.BodySprites->object().GetComponentsInChildren<engine::CollectionSprite>(true))
            EXPECT_TRUE(collection->HasSprite(sprite->spriteName())) << name << ": " << sprite->spriteName();
        }
      }
    }
    // Removed at once rather than at the end of a frame, because no frame runs inside this loop
    // and the cars would pile up.
    world().DestroyImmediate(*car);
  }
}

}  // namespace
