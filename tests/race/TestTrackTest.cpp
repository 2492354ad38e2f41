// The test level that the race issues build on: what it holds, and that its test car drives it
// from the start to the end.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "race/camera/CarFollow.h"
#include "race/terrain/Tervale2DManager.h"
#include "tests/support/EngineFixture.h"

namespace {

class TestTrackTest : public testing_support::EngineTest {
 protected:
  // A fatal failure here makes the framework skip the test body, so the tests can take the level
  // as loaded.
  void SetUp() override { ASSERT_TRUE(world().LoadSceneNow("TestTrack")); }
};

TEST_F(TestTrackTest, HoldsTerrainOfEveryStyleAndTheMarkers) {
  Tervale2DManager& terrain = Tervale2DManager::Instance();
  terrain.getAllHill2DNodes();
  std::set<GroundStyle> styles;
  for (auto& node : terrain.tervale2DNodes) {
    ASSERT_TRUE(node);
    styles.insert(node->groundStyle);
    EXPECT_EQ(node->object().layer(), engine::Layers::NameToLayer("Ground"));
  }
  // A set drops duplicates, so this asks for exactly these three styles: a missing one fails, and
  // so does a fourth.
  EXPECT_EQ(styles, (std::set<GroundStyle>{GroundStyle::STRAIGHT, GroundStyle::BEZIER, GroundStyle::PIPE}));
  EXPECT_FALSE(terrain.tervale2DDeko.empty());
  EXPECT_LE(terrain.getMinX(), -30);
  EXPECT_GE(terrain.getMaxX() - terrain.getMinX(), 300);
  engine::SceneObject* start = world().FindWithTag("Start");
  engine::SceneObject* finish = world().FindWithTag("Finish");
  // Stops the test if either marker is missing, since the lines below dereference both.
  ASSERT_TRUE(start && finish);
  EXPECT_EQ(start->name(), "Start");
  EXPECT_EQ(finish->name(), "Finish");
  EXPECT_NEAR(start->transform().position().x, 0, 1);
  EXPECT_LT(finish->transform().position().x, terrain.getMaxX());
}

TEST_F(TestTrackTest, CameraFollowsTheTestCarToTheEnd) {
  CarFollow* follow = CarFollow::instance();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->object().GetComponent<engine::Camera>(), engine::Camera::main());
  engine::SceneObject* car = world().Find("TestCar");
  ASSERT_NE(car, nullptr);
  // The test never hands the follower its car; one frame has to pass before the two are compared.
  RunFrames(1);
  EXPECT_EQ(follow->car.get(), &car->transform());
  EXPECT_TRUE(follow->offset.Enabled && follow->zoom.Enabled);
  float finish = world().FindWithTag("Finish")->transform().position().x;
  int frames = 0;
  // The position is read once per 60 frames, so the car may be well past the finish when the loop
  // ends. A car that gets stuck ends it too, after 60 * 90 = 5400 frames, and the check below
  // tells the two cases apart.
  while (car->transform().position().x < finish && frames < 60 * 90) {
    RunFrames(60);
    frames += 60;
  }
  EXPECT_GE(car->transform().position().x, finish) << "after " << frames << " frames";
  EXPECT_NEAR(follow->transform().position().x, car->transform().position().x, 10);
}

}  // namespace
