/*
 * Checks that the demo starter produces a kept demo manager within one frame, and that a tap on
 * its "Level" button logs an error and leaves the next scene empty when that scene doesn't exist.
 */
#include <gtest/gtest.h>

#include "core/flow/GAMEexample.h"
#include "core/flow/GameManagerExample.h"
#include "engine/core/Registry.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

class GAMEexampleTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(GAMEexampleTest, TheStarterSetsUpTheDemoManagerWhoseButtonsChangeSceneThroughTheLoadingScreen) {
  engine::InputSystem& input = engine::InputSystem::Of(world());
  engine::UiSystem::Of(world());
  world().CreateObject("Starter").AddComponent<GameManagerExample>();
  RunFrames(1);
  GAMEexample& demo = GAMEexample::instance();
  EXPECT_EQ(log().Count("create _gameManager"), 1u);
  EXPECT_TRUE(world().IsKept(demo.object()));
  EXPECT_EQ(demo.preloaderSceneName(), "Preloader");

  // Taps count y from the bottom, so 47 below the top becomes 673.
  input.Tap({360, 720 - 47});  // "Level", at x 310 to 410 and y 10 to 85 from the top
  RunFrames(2);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Level scene doesn't exists!"));
  EXPECT_EQ(demo.nextScene(), "");
}
