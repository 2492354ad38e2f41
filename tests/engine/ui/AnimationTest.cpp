#include <any>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/legacy/Tween.h"
#include "engine/ui/legacy/WindowAnimation.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

/// Counts the messages that clips send to its object.
class MessageCounter : public Component {
 public:
  std::vector<std::string> received;
  bool OnMessage(std::string_view message, const std::any&) override {
    received.emplace_back(message);
    return true;
  }
};

class AnimationTest : public ui_test::UiTest {
 protected:
  AnimationTest() : content_(testing_support::FixturesDir() / "ui") { canvas_ = &MakeCanvas("Canvas"); }

  /// A framed widget with an icon below it, as the fixture clips expect.
  RectTransform& MakeFrame(const std::string& name) {
    RectTransform& frame = MakeRect(*canvas_->rectTransform(), name, {0, 0}, {200, 200});
    frame.object().AddComponent<UiImage>();
    MakeRect(frame, "Icon", {0, 0}, {50, 50}).object().AddComponent<UiImage>();
    return frame;
  }
  static float Alpha(RectTransform& r) { return r.object().GetComponent<UiImage>()->color.a; }
  static Vector2 IconPosition(RectTransform& frame) {
    return static_cast<RectTransform*>(frame.Find("Icon"))->anchoredPosition();
  }

  testing_support::ContentSwap content_;
  Canvas* canvas_;
};

TEST_F(AnimationTest, AnAnimatorOnUnscaledTimeRunsWhileTheGameIsPaused) {
  RectTransform& real = MakeFrame("Real");
  auto* realAnimator = real.object().AddComponent<Animator>();
  realAnimator->controller = "frame";
  realAnimator->updateMode = Animator::UpdateMode::UnscaledTime;
  auto* messages = real.object().AddComponent<MessageCounter>();
  RectTransform& game = MakeFrame("Game");
  auto* gameAnimator = game.object().AddComponent<Animator>();
  gameAnimator->controller = "frame";
  realAnimator->SetEnabled(false);  // started afresh with its settings
  realAnimator->SetEnabled(true);
  gameAnimator->SetEnabled(false);
  gameAnimator->SetEnabled(true);

  Time::SetTimeScale(0);
  RunFrames(30);  // half a second of real time
  EXPECT_NEAR(Alpha(real), 0.5f, 1e-3f);
  EXPECT_NEAR(IconPosition(real).x, 50, 0.1f);
  EXPECT_FLOAT_EQ(Alpha(game), 0);
  EXPECT_TRUE(realAnimator->GetCurrentAnimatorStateInfo().IsName("Intro"));

  // The intro ends (its event fires) and the exit-time transition moves on to the idle loop.
  RunFrames(31);
  EXPECT_EQ(messages->received, (std::vector<std::string>{"OnFadedIn"}));
  EXPECT_TRUE(realAnimator->GetCurrentAnimatorStateInfo().IsName("Idle"));
  EXPECT_TRUE(gameAnimator->GetCurrentAnimatorStateInfo().IsName("Intro"));
  EXPECT_FLOAT_EQ(gameAnimator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
}

TEST_F(AnimationTest, TriggersBoolsAndCrossFadesMoveTheStateMachine) {
  RectTransform& frame = MakeFrame("Frame");
  auto* animator = frame.object().AddComponent<Animator>();
  animator->controller = "frame";
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  animator->Play("Idle");
  animator->SetTrigger("Hide");
  RunFrames(1);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName("Hidden"));
  EXPECT_FALSE(animator->GetBool("Hide"));  // the transition used the trigger
  // A quarter second into the half-second fade: "Hidden" (at double speed) has reached its end
  // at y -400, and half of it shows.
  RunFrames(15);
  EXPECT_NEAR(frame.anchoredPosition().y, -200, 0.5f);
  RunFrames(16);
  EXPECT_FALSE(animator->IsInTransition());
  Animator::StateInfo info = animator->GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("Hidden"));
  EXPECT_FLOAT_EQ(info.length, 0.25f);
  EXPECT_FLOAT_EQ(frame.anchoredPosition().y, -400);

  // "Any" transitions leave from every state.
  animator->SetBool("Done", true);
  RunFrames(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Finished"));
  RunFrames(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Finished"));

  // Switched off it stands still; switched on it starts again from its default state.
  animator->SetEnabled(false);
  RunFrames(5);
  animator->SetEnabled(true);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Intro"));
  EXPECT_FALSE(animator->GetBool("Done"));
}

TEST_F(AnimationTest, LegacyClipsPlayByNameAndKnowTheirLength) {
  RectTransform& window = MakeFrame("Window");
  MakeRect(window, "Shade", {0, 0}, {10, 10});
  auto* animation = window.object().AddComponent<Animation>();
  animation->clips = {"window_open", "pulse"};
  animation->playAutomatically = false;
  EXPECT_FLOAT_EQ(animation->Length("window_open"), 0.5f);  // the last key's time
  EXPECT_FALSE(animation->Play("no_such_clip"));

  ASSERT_TRUE(animation->Play("window_open"));
  EXPECT_TRUE(animation->IsPlaying("window_open"));
  SceneObject& shade = window.Find("Shade")->object();
  EXPECT_FALSE(shade.activeSelf());
  RunFrames(16);
  EXPECT_TRUE(shade.activeSelf());  // stepped on at a quarter second
  EXPECT_GT(window.localScale().x, 0.7f);  // eased out: well past halfway at half time
  RunFrames(15);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_FLOAT_EQ(window.localScale().x, 1);

  // A looping clip keeps going and wraps.
  animation->Play("pulse");
  RunFrames(150);  // 2.5 s of a 2 s loop
  EXPECT_TRUE(animation->IsPlaying("pulse"));
  EXPECT_NEAR(window.localRotation(), 90, 0.01f);
}

TEST_F(AnimationTest, AWindowAnimationPlayedBackwardsCallsItsFinishCallbackOnce) {
  RectTransform& window = MakeFrame("Window");
  MakeRect(window, "Shade", {0, 0}, {10, 10});
  auto* animation = window.object().AddComponent<Animation>();
  animation->clip = "window_open";
  animation->playAutomatically = false;
  window.object().SetActive(false);

  // Open: activated first, played forwards.
  int opened = 0;
  auto* player = legacy::WindowAnimation::Play(*animation, "", legacy::Direction::Forward, legacy::EnableCondition::EnableThenPlay);
  ASSERT_NE(player, nullptr);
  player->onFinished.Add([&] { ++opened; }, true);
  EXPECT_TRUE(window.object().activeSelf());
  RunSeconds(0.6f);
  EXPECT_EQ(opened, 1);
  EXPECT_FLOAT_EQ(window.localScale().x, 1);

  // Close, while the game is paused (the player runs on real time), and deactivate at the end.
  Time::SetTimeScale(0);
  int firstClose = 0, secondClose = 0;
  legacy::WindowAnimation::Play(*animation, "", legacy::Direction::Reverse, legacy::EnableCondition::DoNothing,
                             legacy::DisableCondition::DisableAfterReverse)
      ->onFinished.Add([&] { ++firstClose; }, true);
  RunSeconds(0.25f);
  EXPECT_TRUE(window.object().activeSelf());
  EXPECT_LT(window.localScale().x, 1);
  // Asked again while closing: the finish list starts over, the playback goes on from where it is.
  legacy::WindowAnimation::Play(*animation, "", legacy::Direction::Reverse, legacy::EnableCondition::DoNothing,
                             legacy::DisableCondition::DisableAfterReverse)
      ->onFinished.Add([&] { ++secondClose; }, true);
  RunSeconds(0.3f);
  EXPECT_EQ(firstClose, 0);
  EXPECT_EQ(secondClose, 1);
  EXPECT_FALSE(window.object().activeSelf());
  EXPECT_FLOAT_EQ(window.localScale().x, 0);
  EXPECT_FALSE(window.Find("Shade")->object().activeSelf());
  EXPECT_EQ(opened, 1);

  // An inactive window that is not to be activated plays nothing.
  EXPECT_EQ(legacy::WindowAnimation::Play(*animation, "", legacy::Direction::Forward), nullptr);
}

TEST_F(AnimationTest, AWindowAnimationOfAnAnimatorFollowsItsUpdateMode) {
  RectTransform& frame = MakeFrame("Frame");
  auto* animator = frame.object().AddComponent<Animator>();
  animator->controller = "frame";
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  Time::SetTimeScale(0);
  int finished = 0;
  legacy::WindowAnimation::Play(*animator, "Hidden", legacy::Direction::Forward)->onFinished.Add([&] { ++finished; }, true);
  RunSeconds(1);
  EXPECT_EQ(finished, 0);  // game time stands still
  EXPECT_FLOAT_EQ(frame.anchoredPosition().y, 0);
  Time::SetTimeScale(1);
  RunSeconds(0.55f);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(frame.anchoredPosition().y, -400);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hidden"));  // held at its end
  RunSeconds(0.5f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hidden"));
}

TEST_F(AnimationTest, TweensEaseToTheirTargetAndFinishOnce) {
  RectTransform& button = MakeFrame("Button");
  int finished = 0;
  auto* scale = legacy::TweenScale::Begin(button.object(), 0.5f, {2, 2, 1});
  scale->method = Ease::EaseInOut;
  scale->onFinished.Add([&] { ++finished; });
  Time::SetTimeScale(0);  // tweens run on real time unless told otherwise
  RunFrames(15);
  EXPECT_NEAR(button.localScale().x, 1.5f, 1e-3f);
  RunFrames(20);
  EXPECT_FLOAT_EQ(button.localScale().x, 2);
  EXPECT_FALSE(scale->enabled());
  EXPECT_EQ(finished, 1);
  scale->PlayReverse();
  RunFrames(40);
  EXPECT_FLOAT_EQ(button.localScale().x, 1);
  EXPECT_EQ(finished, 2);

  // Alpha of a graphic, back and forth on game time.
  auto* fade = legacy::TweenAlpha::Begin(button.object(), 1, 0);
  fade->ignoreTimeScale = false;
  fade->style = legacy::Tween::Style::PingPong;
  RunFrames(30);
  EXPECT_FLOAT_EQ(Alpha(button), 1);  // paused
  Time::SetTimeScale(1);
  RunFrames(90);  // down to 0 in a second, then halfway back up
  EXPECT_NEAR(Alpha(button), 0.5f, 1e-3f);
  EXPECT_TRUE(fade->enabled());
}

TEST_F(AnimationTest, ABrokenClipIsAnErrorNamingTheFileAndThePlace) {
  EXPECT_EQ(AnimationClip::Load("broken"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "animations/broken.json: curves[0]: no property \"colour\""));
  EXPECT_EQ(AnimationClip::Load("never_made"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "animations/never_made.json"));
}

}  // namespace
