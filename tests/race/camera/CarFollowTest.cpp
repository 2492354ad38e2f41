/*
 * Checks how a camera tracks a car: its zoom, the height band, the look-ahead, the shake, and a
 * plainer follower that stays inside the terrain. The zoom rule is called directly with a table of
 * inputs. The other tests share a fixture with one camera and one car; they move the car by
 * position or velocity, run frames so that the follower reacts, and read the result from the
 * camera. Steps within a test build on each other, because the camera keeps its place and zoom
 * from one step to the next.
 */
#include "race/camera/CarFollow.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/RaceManager.h"
#include "tests/support/BareRace.h"
#include "race/camera/CameraFollow2D.h"
#include "race/terrain/Tervale2DManager.h"
#include "tests/support/EngineFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

struct ZoomCase {
  float zoomOnSpeed;
  float speed;
  bool airborne;
  bool hidden;
  float expected;  // with the current target 99 standing for "unchanged"
};

// The rows also fix which condition wins. A hidden car gets the fast zoom less 4 (11 gives 7)
// whatever its speed and even in the air; next, an airborne one gets the fast zoom plus 1 (14
// gives 15 at speed 20). Speed decides only after these, and exactly 10 already counts as
// unchanged while 9.9 is slow.
TEST(CarFollowZoom, TargetTable) {
  FollowSystem::Zoom zoom;
  for (const ZoomCase& c : std::vector<ZoomCase>{
           {11, 14, false, false, 11}, {14, 14, false, false, 14},  // fast
           {11, 0, false, false, 7},   {14, 9.9f, false, false, 10},  // slow, on the ground
           {11, 0, true, false, 12},   {14, 20, true, false, 15},    // airborne, however fast
           {11, 20, false, true, 7},   {14, 0, true, true, 10},      // the car is hidden
           {11, 12, false, false, 99}, {14, 10, false, false, 99},   // between 10 and 13: unchanged
       }) {
    zoom.ZoomOnSpeed = c.zoomOnSpeed;
    EXPECT_EQ(zoom.Target(c.speed, c.airborne, c.hidden, 99), c.expected)
        << c.zoomOnSpeed << " " << c.speed << " " << c.airborne << " " << c.hidden;
  }
}

class CarFollowTest : public testing_support::EngineTest {
 protected:
  CarFollowTest() {
    engine::SceneObject& cam = world().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    camera = cam.AddComponent<engine::Camera>();
    camera->SetOrthographicSize(10);
    follow = cam.AddComponent<CarFollow>();
    engine::SceneObject& car = world().CreateObject("Car");
    body = car.AddComponent<engine::Rigidbody2D>();
    // A kinematic body ignores gravity, so the car stays where a test puts it unless it is given a
    // velocity.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    follow->car = &car.transform();
    follow->StartFollow();
  }

  /// The car's height as a fraction of the screen from the bottom.
  float ScreenHeight() const {
    return camera->WorldToViewportPoint(follow->car->position()).y;
  }

  engine::Camera* camera = nullptr;
  CarFollow* follow = nullptr;
  engine::Rigidbody2D* body = nullptr;
};

TEST_F(CarFollowTest, StandingCarZoomsInTowardsFourBelowTheFastZoom) {
  follow->zoom.ZoomOnSpeed = 11;
  // Ground right below, so the car is not in the air.
  engine::SceneObject& ground = world().CreateObject("Ground");
  ground.SetLayer(engine::Layers::NameToLayer("Ground"));
  // Centred at -1 and one unit high, the box has its top at -0.5, just under the car at 0. Without
  // it the zoom would head for 11 + 1 = 12 instead of 7.
  ground.transform().SetPosition({0, -1, 0});
  ground.AddComponent<engine::BoxCollider2D>()->SetSize({40, 1});
  RunFrames(240);
  // The target is reached exactly, but the camera's own size only eases towards it, hence the
  // tolerance on the next line.
  EXPECT_EQ(follow->zoom.currentZoom, 7);
  EXPECT_NEAR(camera->orthographicSize(), 7, 0.05f);
  follow->zoom.ZoomOnSpeed = 14;
  RunFrames(240);
  EXPECT_NEAR(camera->orthographicSize(), 10, 0.05f);
}

TEST_F(CarFollowTest, CameraHeightStaysInsideTheBandAndFollowsAboveIt) {
  RunFrames(1);
  EXPECT_NEAR(ScreenHeight(), 0.5f, 1e-3f);
  // Taken after the first frame, once the follower has placed the camera.
  float cameraY = camera->transform().position().y;
  // Up to 60 % of the screen height the camera does not rise.
  follow->car->SetPosition({0, cameraY + 0.09f * 20, 0});
  RunFrames(1);
  EXPECT_FLOAT_EQ(camera->transform().position().y, cameraY);
  // Above the band the camera rises so that the car sits on its upper edge.
  follow->car->SetPosition({0, cameraY + 0.2f * 20, 0});
  RunFrames(1);
  EXPECT_GT(camera->transform().position().y, cameraY);
  EXPECT_NEAR(ScreenHeight(), 0.6f, 1e-3f);
  // Down to 35 % it stays again; below it the camera sinks with the car.
  cameraY = camera->transform().position().y;
  // The height is now worked out from the current size, as the zoom may have changed. 0.1 below
  // the centre is 0.4 of the screen, still in the band; the later 0.4 below is 0.1, under its
  // lower edge.
  follow->car->SetPosition({0, cameraY - 0.1f * camera->orthographicSize() * 2, 0});
  RunFrames(1);
  EXPECT_FLOAT_EQ(camera->transform().position().y, cameraY);
  follow->car->SetPosition({0, cameraY - 0.4f * camera->orthographicSize() * 2, 0});
  RunFrames(1);
  EXPECT_NEAR(ScreenHeight(), 0.35f, 1e-3f);
}

TEST_F(CarFollowTest, FastCarIsLedByALookAheadAndSlowOneIsNot) {
  body->SetVelocity({20, 0});
  RunFrames(600);
  // The car sits at 35 % of the screen width: 15 % of the visible width behind the centre.
  float width = 2 * camera->orthographicSize() * camera->aspect();
  EXPECT_NEAR(follow->offset.xOffset, 0.15f * width, 0.02f * width);
  float ahead = follow->offset.xOffset;
  body->SetVelocity({11.5f, 0});  // between 10 and 13: the look-ahead keeps its value
  RunFrames(30);
  EXPECT_FLOAT_EQ(follow->offset.xOffset, ahead);
  body->SetVelocity({0, 0});
  RunFrames(600);
  EXPECT_NEAR(follow->offset.xOffset, 0, 0.01f);
}

TEST_F(CarFollowTest, NothingMovesWhileTimeStands) {
  RunFrames(2);
  engine::Time::SetTimeScale(0);
  follow->car->SetPosition({30, 30, 0});
  Vector3 before = camera->transform().position();
  float size = camera->orthographicSize();
  // Both the jump of the car and the shake would move the camera if either ran on unscaled time.
  follow->Shake();
  RunFrames(30);
  EXPECT_EQ(camera->transform().position(), before);
  EXPECT_EQ(camera->orthographicSize(), size);
  engine::Time::SetTimeScale(1);
  RunFrames(1);
  EXPECT_NE(camera->transform().position(), before);
}

TEST_F(CarFollowTest, ShakeFadesAndLeavesTheCameraWhereTheFollowerPutIt) {
  RunFrames(2);
  // With following off, only the shake can move the camera, so the resting place can be compared
  // exactly at the end.
  follow->StopFollow();
  Vector3 rest = camera->transform().position();
  follow->Shake();
  RunFrames(3);
  EXPECT_NE(camera->transform().position(), rest);
  RunFrames(60);
  EXPECT_EQ(camera->transform().position(), rest);
}

TEST_F(CarFollowTest, AKilledOpponentShakesTheView) {
  auto* race = testing_support::BareRace(world());
  // The fixture started following before this race existed, so it is started again with the race
  // in place.
  follow->StartFollow();
  RunFrames(1);
  ASSERT_TRUE(follow->shake);
  EXPECT_FALSE(follow->shake->shaking());
  race->onEnemyKilledEvent.Raise();
  // No frame runs after the event: the shake has to begin within the call itself.
  EXPECT_TRUE(follow->shake->shaking());
}

TEST_F(CarFollowTest, CameraFollow2DKeepsInsideTheTerrain) {
  // Keeps the two followers from both placing the same camera.
  follow->StopFollow();
  engine::SceneObject& segment = world().CreateObject("Tervale2DSegment");
  // Inactive while its points are set, so that the node already has them when it is switched on.
  segment.SetActive(false);
  auto* node = segment.AddComponent<Tervale2DNode>();
  node->p4 = {200, 0, 0};
  node->p2 = {60, 0, 0};
  node->p3 = {140, 0, 0};
  segment.SetActive(true);
  auto* plain = camera->object().AddComponent<CameraFollow2D>();
  plain->target = follow->car.get();
  follow->car->SetPosition({2, 30, 0});
  RunFrames(2);
  float half = camera->orthographicSize() * camera->aspect();
  // The view's left edge rests on x = 0 although the car is at 2. Near the other end, with the car
  // at 199, the right edge rests on 200, and a car at height 3 leaves the bottom edge on y = 0.
  EXPECT_FLOAT_EQ(camera->transform().position().x, half);
  EXPECT_FLOAT_EQ(camera->transform().position().y, 30);
  follow->car->SetPosition({199, 3, 0});
  RunFrames(2);
  EXPECT_FLOAT_EQ(camera->transform().position().x, 200 - half);
  EXPECT_FLOAT_EQ(camera->transform().position().y, camera->orthographicSize());
}

}  // namespace
