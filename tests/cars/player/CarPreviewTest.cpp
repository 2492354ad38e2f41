// The preview builder on the real player car templates: the three dressings, where the car goes,
// its bodies and the missing template.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "cars/player/CarPreview.h"
#include "tests/garage/GarageFixture.h"

namespace {

using engine::RigidbodyType2D;

// The helpers take a part by its path below the car's root, so a renamed template part shows up
// here as a failed lookup. A part that is found must carry a CollectionSprite, because its result
// is used unchecked.
class CarPreviewTest : public garage_testing::GarageTest {
 protected:
  // A missing part gives an empty name, so a comparison with a real sprite name fails with a
  // readable message instead of stopping the run.
  static std::string SpriteAt(Car2DController& car, const char* path) {
    engine::Transform* part = car.transform().Find(path);
    return part ? part->object().GetComponent<engine::CollectionSprite>()->spriteName() : "";
  }
  // False stands for two things, a missing part or a disabled sprite.
  static bool Shown(Car2DController& car, const char* path) {
    engine::Transform* part = car.transform().Find(path);
    return part && part->object().GetComponent<engine::CollectionSprite>()->enabled();
  }
  static std::vector<RigidbodyType2D> Types(Car2DController& car) {
    std::vector<RigidbodyType2D> types;
    for (auto* body : car.object().GetComponentsInChildren<engine::Rigidbody2D>(true)) types.push_back(body->bodyType());
    return types;
  }
  // The position is local and is set after parenting, so with a parent it is an offset: CarSpawn
  // at (0.5, -1) under Stand at (2, 1) lies at (2.5, 0) in the world.
  engine::Transform& Point(const char* name, engine::Vector3 at, engine::Transform* parent = nullptr) {
    engine::SceneObject& point = world().CreateObject(name, parent);
    point.transform().SetLocalPosition(at);
    return point.transform();
  }
};

// The record's numbers reappear in the sprite names: armour 2 gives body2.0 and wheel 3 gives
// wheel3.0.
TEST_F(CarPreviewTest, TheGarageCarIsDressedFromItsRecordAndHangsFromTheJoints) {
  ProgressManager::CarUpgrades record;
  record.armorActLev = 2;
  record.activeWheel = 3;
  // One entry per ram slot: the 1 shows Ram0, and each -1 keeps its ram hidden.
  record.ramSkiner = {1, -1, -1, -1};
  record.activeDecal = 1;
  // The stand is off the origin and the spawn is off the stand, so a car placed in world space or
  // below the spawn would fail the local position check.
  engine::Transform& stand = Point("Stand", {2, 1, 0});
  engine::Transform& spawn = Point("CarSpawn", {0.5f, -1, 0}, &stand);
  std::vector<engine::Ref<engine::HingeJoint2D>> joints;
  // The joints start unconnected on two fixed anchors, and Garage has to tie both to the car's
  // body.
  for (float x : {-1.5f, 1.5f}) {
    engine::SceneObject& anchor = world().CreateObject("Chain");
    anchor.transform().SetPosition({x, 3, 0});
    anchor.AddComponent<engine::Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    joints.push_back(anchor.AddComponent<engine::HingeJoint2D>());
  }

  // 1280 by 800 is a ratio of 1.6, wide enough to leave the scale at 1.5.
  Car2DController* car = CarPreview::Garage(0, record, spawn, 1.5f, {1280, 800}, joints);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(SpriteAt(*car, "Body0"), "body2.0");
  EXPECT_EQ(SpriteAt(*car, "RearWheel"), "wheel3.0");
  EXPECT_TRUE(Shown(*car, "Body0/Ram0"));
  EXPECT_FALSE(Shown(*car, "Body0/Ram1"));
  EXPECT_TRUE(Shown(*car, "Body0/Decal"));
  EXPECT_EQ(car->transform().parent(), &stand) << "beside the spawn point, not under it";
  EXPECT_EQ(car->transform().localPosition(), (engine::Vector3{0.5f, -1, 0}));
  EXPECT_EQ(car->transform().localScale().x, 1.5f);
  auto* body = car->GetComponent<engine::Rigidbody2D>();
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_EQ(body->mass(), 175);
  for (const auto& wheel : car->WheelsRigitbodies()) EXPECT_EQ(wheel->mass(), 125);
  // The constraint is compared exactly: only sideways movement is frozen, so the dynamic body can
  // still swing and settle vertically on its joints.
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints2D::FreezePositionX) << "the brake holds it";
  for (const auto& joint : joints) EXPECT_EQ(joint->connectedBody(), body);

  // On a 4:3 screen the car is drawn smaller.
  EXPECT_FLOAT_EQ(CarPreview::GarageScale(1.5f, {1280, 800}), 1.5f);
  // 1024 by 768 is 4:3, so 1.5 shrinks by 0.85 to 1.275.
  EXPECT_FLOAT_EQ(CarPreview::GarageScale(1.5f, {1024, 768}), 1.5f * 0.85f);
}

// Both cars get an untouched record, so body5.0, wheel5.0 and the four visible rams can only come
// from the selection's own dressing.
TEST_F(CarPreviewTest, TheCarSelectionShowsEveryCarFullyUpgradedAndStill) {
  engine::Transform& parent = Point("Slot", {4, 0, 0});
  ProgressManager::CarUpgrades bare;
  // The last argument decides whether the suspension shakes; it is the only thing besides the car
  // number that differs between the two calls.
  Car2DController* owned = CarPreview::CarSelect(0, bare, parent, 0.6f, true);
  Car2DController* locked = CarPreview::CarSelect(1, bare, parent, 0.6f, false);
  ASSERT_TRUE(owned && locked);
  EXPECT_TRUE(log().Contains("SpawnCar 1"));
  EXPECT_EQ(SpriteAt(*owned, "Body0"), "body5.0");
  EXPECT_EQ(SpriteAt(*owned, "RearWheel"), "wheel5.0");
  for (const char* ram : {"Body0/Ram0", "Body0/Ram1", "Body0/Ram2", "Body0/Ram3"}) EXPECT_TRUE(Shown(*owned, ram)) << ram;
  for (RigidbodyType2D type : Types(*owned)) EXPECT_EQ(type, RigidbodyType2D::Static);
  EXPECT_TRUE(owned->SuspensionModule.isShake);
  EXPECT_FALSE(locked->SuspensionModule.isShake);
  EXPECT_EQ(owned->transform().parent(), &parent);
  // A zero local position puts the car exactly on its slot, at (4, 0, 0) in the world.
  EXPECT_EQ(owned->transform().localPosition(), (engine::Vector3{}));
  EXPECT_EQ(owned->transform().localScale().y, 0.6f);
  // Still means still: a second of physics leaves it where it was.
  const engine::Vector3 before = owned->transform().position();
  // The positions can be compared exactly, because static bodies are not moved by gravity, even
  // with isShake on.
  RunFrames(60);
  EXPECT_EQ(owned->transform().position(), before);
}

// Both cars get the same record with armour 4. Car 0 follows it to body4.0, while car 2 ignores it
// and shows body6.0.
TEST_F(CarPreviewTest, TheBriefingDressesFromTheRecordButCarsTwoAndThreeKeepTheirLook) {
  engine::Transform& parent = Point("ToDo", {0, 0, 0});
  ProgressManager::CarUpgrades record;
  record.armorActLev = 4;
  Car2DController* starter = CarPreview::Briefing(0, record, parent, 17);
  Car2DController* built = CarPreview::Briefing(2, record, parent, 17);
  ASSERT_TRUE(starter && built);
  EXPECT_EQ(SpriteAt(*starter, "Body0"), "body4.0");
  EXPECT_EQ(SpriteAt(*built, "Body0"), "body6.0");
  for (RigidbodyType2D type : Types(*starter)) EXPECT_EQ(type, RigidbodyType2D::Static);
  EXPECT_EQ(starter->transform().localScale().x, 17);
}

TEST_F(CarPreviewTest, EveryCarIsShownInItsSavedColourInEveryDressing) {
  engine::Transform& parent = Point("Slot", {0, 0, 0});
  engine::Transform& spawn = Point("CarSpawn", {0, 0, 0}, &parent);
  const engine::Color green = engine::Color::FromBytes(110, 190, 0, 255);  // colour 2
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    ProgressManager::CarUpgrades record;
    record.activeColor = 2;
    // The spawn needs a parent here because Garage hangs the car beside it. An empty joint list is
    // accepted and leaves the car unattached.
    Car2DController* cars[] = {CarPreview::Garage(n, record, spawn, 1, {1280, 720}, {}),
                               CarPreview::CarSelect(n, record, parent, 1, true), CarPreview::Briefing(n, record, parent, 1)};
    for (Car2DController* car : cars) {
      ASSERT_NE(car, nullptr);
      // The sprite is reached through the skin module rather than by path, so the check does not
      // depend on how each template names its parts.
      engine::CollectionSprite* body = car->SkinerModule().BodySkin.BodySprites.get();
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(body->color().r, green.r);
      EXPECT_EQ(body->color().g, green.g);
      EXPECT_EQ(body->color().b, green.b);
    }
  }
}

// No template exists for number 9. The call returns null, logs the name it looked for and leaves
// no half-built object under the parent.
TEST_F(CarPreviewTest, AMissingTemplateIsNamedAndGivesNoCar) {
  engine::Transform& parent = Point("Slot", {0, 0, 0});
  EXPECT_EQ(CarPreview::CarSelect(9, ProgressManager::CarUpgrades{}, parent, 1, true), nullptr);
  EXPECT_TRUE(log().Contains("Car_Player_9"));
  EXPECT_TRUE(parent.children().empty());
}

}  // namespace
