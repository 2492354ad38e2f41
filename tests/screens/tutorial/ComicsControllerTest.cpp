/*
 * Runs a comic of five animations frame by frame and notes when each begins to play, to compare
 * with the expected start times.
 */
#include "screens/tutorial/ComicsController.h"

#include <gtest/gtest.h>

#include "engine/ui/AnimationClip.h"
#include "engine/ui/legacy/WindowAnimation.h"
#include "tests/support/EngineFixture.h"

namespace {

class ComicsControllerTest : public testing_support::EngineTest {
 protected:
  // The swapped content is already in place when this body runs and still is when the destructor's
  // body does. Clearing the cache at both ends keeps clips of the two contents from mixing.
  ComicsControllerTest() { engine::AnimationClip::ClearCache(); }
  ~ComicsControllerTest() override {
    ResetWorld();
    engine::AnimationClip::ClearCache();
  }
  testing_support::ContentSwap content_{testing_support::FixturesDir() / "ui"};
};

TEST_F(ComicsControllerTest, TheFiveAnimationsPlayForwardOnTheirTimetable) {
  std::vector<engine::Animation*> animations;
  auto& comic = *world().CreateObject("Comic").AddComponent<ComicsController>();
  for (int i = 0; i < 5; ++i) {
    auto* animation = world().CreateObject("Frame" + std::to_string(i)).AddComponent<engine::Animation>();
    // With automatic play off, a start can only come from the comic.
    animation->playAutomatically = false;
    animation->clip = "fade_in";
    animations.push_back(animation);
    comic.animationList.emplace_back(animation);
  }

  // -1 means not started yet, so only the first frame in which an animation plays is recorded.
  std::vector<float> started(5, -1);
  for (int frame = 1; frame <= 300; ++frame) {
    RunFrames(1);
    for (size_t i = 0; i < 5; ++i) {
      auto* player = animations[i]->object().GetComponent<engine::legacy::WindowAnimation>();
      if (started[i] < 0 && player && player->isPlaying()) {
        started[i] = (frame - 1) * kFrame;  // the routine's clock starts in the first frame
        EXPECT_EQ(player->direction(), 1);
      }
    }
  }
  const float expected[] = {0.3f, 1.3f, 2.3f, 3.3f, 3.8f};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(started[i], expected[i], kFrame + 1e-3) << "animation " << i;
}

}  // namespace
