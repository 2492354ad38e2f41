/*
 * Presses the race display's turbo, rocket and rotation buttons over a real car and reads the
 * effect back from the car's fields and the buttons' states. Most tests call the button handlers
 * directly and write the tank levels themselves, then run frames, because buttons grey out and
 * come back during the frame and not at the moment a tank changes. One test goes through the input
 * system with a touch instead, and the last one sets the labels directly. Controls() has to run
 * first in each test, since the other helpers reach through the car and the messenger that it
 * stores.
 */
#include "screens/hud/ControllsMessenger.h"

#include <gtest/gtest.h>

#include "cars/player/Car2DController.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "screens/hud/IGUIControllsButton.h"
#include "screens/hud/LablesControll.h"
#include "tests/screens/hud/HudFixture.h"

namespace {

using namespace hud_testing;
using State = IGUIControllsButton::State;

/// The display over a race with the real starter car, set up and switched on as the race's start
/// does (it falls through empty space, which the buttons do not mind).
class RaceControlsTest : public HudTest {
 protected:
  // The car is initialised and switched on before the race gets it, and one frame then runs with
  // the car in place before a test touches a button. Each call makes another car, so a test calls
  // this once per world.
  ControllsMessenger& Controls() {
    Hud();
    engine::SceneObject* made = world().Instantiate("Car_Player_0", {0, 5, 0}, 0);
    EXPECT_NE(made, nullptr);
    car = made->GetComponent<Car2DController>();
    car->Init();
    car->SetEnabled(true);
    race->carController = car;
    race->car = made;
    controls = model->object().GetComponent<ControllsMessenger>();
    RunFrames(1);
    return *controls;
  }
  // The index is not checked; the tests use 0 to 3.
  IGUIControllsButton& Turbo(int i) { return *controls->buttonsTurbo[static_cast<size_t>(i)]; }
  IGUIControllsButton& Rocket(int i) { return *controls->buttonsRocket[static_cast<size_t>(i)]; }
  // The tanks are returned by reference so that a test can set a level as well as read it.
  float& TurboTank() { return car->TurboModule.barrel.Value; }
  float& RocketTank() { return car->WeaponModule.barrel.Value; }

  engine::Ref<Car2DController> car;
  engine::Ref<ControllsMessenger> controls;
};

TEST_F(RaceControlsTest, AHeldTurboWorksUntilTheTankIsDryWhileTheOthersGreyOut) {
  Controls();
  TurboTank() = 3;
  Turbo(1).onPress();
  EXPECT_TRUE(car->turboUse);
  // One unit is the least the turbo buttons need, so the loop stops in the first frame that ends
  // below 1. The limit of 600 frames keeps a tank that never drains from hanging the test; the
  // assertion after it then fails.
  for (int frame = 0; frame < 600 && TurboTank() >= 1; ++frame) RunFrames(1);
  ASSERT_LT(TurboTank(), 1) << "held, the turbo drains the tank";
  RunFrames(1);
  EXPECT_EQ(Turbo(1).state, State::Pressed) << "the held one keeps working";
  EXPECT_TRUE(car->turboUse);
  for (int i : {0, 2, 3}) EXPECT_EQ(Turbo(i).state, State::Disabled) << i;
  Turbo(1).onRelease();
  EXPECT_FALSE(car->turboUse);
  // Letting go sets Released at once, even with the tank dry; the next frame's check then turns it
  // into Disabled.
  EXPECT_EQ(Turbo(1).state, State::Released);
  RunFrames(1);
  EXPECT_EQ(Turbo(1).state, State::Disabled) << "greyed out in the next frame";
  Turbo(1).onPress();
  EXPECT_FALSE(car->turboUse) << "a greyed-out button does nothing";
}

// With the tank refilled, one button comes back a frame, in array order; a finger still on the one
// that comes back turns the turbo on without lifting.
TEST_F(RaceControlsTest, AHeldTurboComesBackOnItsOwnOnceTheTankRefills) {
  // Two positions are tried to show that the wait depends on the place in the array: button 0 is
  // back after one frame, button 2 after three.
  for (int held : {0, 2}) {
    SCOPED_TRACE(held);
    // Each round starts from a fresh world, so the ads object has to be made again and kept across
    // scene loads.
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    Controls();
    TurboTank() = 0;
    // A single frame greys out all four turbo buttons, unlike their return, which takes a frame
    // for each.
    RunFrames(1);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Turbo(i).state, State::Disabled) << i;
    // The press has no effect yet, but the button must remember the finger, because no second
    // press follows before the turbo is expected to start.
    Turbo(held).onPress();
    EXPECT_FALSE(car->turboUse) << "pressed while greyed out";
    TurboTank() = car->TurboModule.barrel.MaxValue;
    int frames = 0;
    while (!car->turboUse && frames < 10) {
      RunFrames(1);
      ++frames;
    }
    EXPECT_EQ(frames, held + 1) << "one button a frame";
    EXPECT_EQ(Turbo(held).state, State::Pressed);
    // Four more frames are enough for the buttons still grey: with button 0 held, three are left.
    RunFrames(4);
    for (int i = 0; i < 4; ++i) EXPECT_NE(Turbo(i).state, State::Disabled) << i;
  }
}

TEST_F(RaceControlsTest, ARocketButtonFiresOneVolleyAPressHoweverLongItIsHeld) {
  Controls();
  RocketTank() = 3;
  // Without a pause between shots, only the button's own hold can be what keeps the tank at 2
  // below.
  car->WeaponModule.PauseTime = 0;
  RunFrames(2);
  Rocket(0).onPress();
  EXPECT_TRUE(controls->isPresed);
  EXPECT_FLOAT_EQ(RocketTank(), 2);
  Rocket(0).onDragOver();  // the finger slides off and back: `on` runs again
  RunFrames(30);
  EXPECT_FLOAT_EQ(RocketTank(), 2) << "held: no second volley";
  Rocket(0).onRelease();
  RunFrames(1);
  EXPECT_FALSE(controls->isPresed);
  Rocket(0).onPress();
  // The tank goes from 3 to 2 on the first press and from 2 to 1 here, each time within the press
  // itself, with no frame run in between.
  EXPECT_FLOAT_EQ(RocketTank(), 1) << "the next press fires the next";
  Rocket(0).onRelease();
}

TEST_F(RaceControlsTest, TheRocketButtonsFollowTheTankOneAFrame) {
  Controls();
  RocketTank() = 0;
  for (int frame = 1; frame <= 4; ++frame) {
    RunFrames(1);
    int disabled = 0;
    for (int i = 0; i < 4; ++i) disabled += Rocket(i).state == State::Disabled;
    // One rocket button changes a frame in this direction too, so the number of grey ones equals
    // the number of frames run: 1, 2, 3, 4.
    EXPECT_EQ(disabled, frame) << "frame " << frame;
  }
  RocketTank() = 2;
  RunFrames(1);
  EXPECT_EQ(Rocket(0).state, State::Released);
  EXPECT_EQ(Rocket(1).state, State::Disabled);
}

TEST_F(RaceControlsTest, RotationButtonsTurnByTheirNameAndStopOnRelease) {
  Controls();
  IGUIControllsButton& left = *controls->rotateLeft[0];
  IGUIControllsButton& right = *controls->rotateRight[0];
  left.onPress();
  EXPECT_EQ(car->rotationUse, -1);
  left.onRelease();
  EXPECT_EQ(car->rotationUse, 0);
  right.onPress();
  EXPECT_EQ(car->rotationUse, 1);
  right.onRelease();
  EXPECT_EQ(car->rotationUse, 0);

  // A button of another name does nothing on press and still stops the turn on release.
  engine::SceneObject& other = world().CreateObject("Spin");
  auto* odd = other.AddComponent<IGUIControllsButton>();
  // The new button is hooked up to the same handlers as the display's own, so only its name sets
  // it apart.
  controls->AddEvent(*odd);
  // The turn is set beforehand so that both halves show: the press must leave the 1 alone and the
  // release must clear it.
  car->rotationUse = 1;
  odd->onPress();
  EXPECT_EQ(car->rotationUse, 1);
  odd->onRelease();
  EXPECT_EQ(car->rotationUse, 0);

  car->SetEnabled(false);
  // The turn is already 0 from the release above, so a press that got through would show as -1.
  left.onPress();
  EXPECT_EQ(car->rotationUse, 0) << "a switched-off car does not turn";
}

TEST_F(RaceControlsTest, TheMouseHoldsAButtonAndAReleaseAnywhereLetsItGo) {
  Controls();
  model->OnButtonStartClick();  // the race panel shows with the countdown
  RunFrames(1);
  IGUIControllsButton* shown = nullptr;
  for (const auto& b : controls->buttonsTurbo)
    if (b->object().activeInHierarchy()) shown = b.get();
  ASSERT_NE(shown, nullptr) << "the shown layout's turbo";
  IGUIControllsButton& turbo = *shown;
  auto* canvas = model->object().GetComponent<engine::Canvas>();
  auto* rect = turbo.object().GetComponent<engine::RectTransform>();
  ASSERT_TRUE(canvas && rect);
  auto corners = rect->GetWorldCorners();
  // Corners 0 and 2 lie opposite each other, so half their sum is the button's centre: (100, 100)
  // and (200, 140) give (150, 120). Touches are given in screen pixels, hence the conversion.
  engine::Vector2 at = canvas->WorldToScreen((corners[0] + corners[2]) * 0.5f);
  engine::Vector2 away{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
  auto& input = engine::InputSystem::Of(world());
  input.TouchDown(0, at);
  RunFrames(2);
  EXPECT_EQ(turbo.state, State::Pressed);
  EXPECT_TRUE(car->turboUse);
  // The same finger number ties the move and the lift to the first touch, so the button can be let
  // go from a point outside it.
  input.TouchMove(0, away);
  RunFrames(2);
  EXPECT_TRUE(car->turboUse) << "sliding off does not let go";
  input.TouchUp(0, away);
  RunFrames(2);
  EXPECT_EQ(turbo.state, State::Released);
  EXPECT_FALSE(car->turboUse);
}

TEST_F(RaceControlsTest, TheCarFillsTheBarsAndTheRocketCount) {
  Controls();
  LablesControll* labels = LablesControll::instance();
  ASSERT_NE(labels, nullptr);
  // The count is cut down to whole rockets, not rounded: 2.9 shows as 2, since a part of a rocket
  // cannot be fired.
  labels->ChangeRocketsLable(2.9f);
  EXPECT_EQ(labels->RocketsLable->text, "2");
  // The bars take a fraction from 0 to 1 as their fill. The values are read back with no frame in
  // between, so the car's own updates cannot overwrite them first.
  labels->ChangeHealthLable(0.25f);
  EXPECT_FLOAT_EQ(labels->HealthSlider->fillAmount, 0.25f);
  labels->ChangeHTurboLable(0.5f);
  EXPECT_FLOAT_EQ(labels->TurboSlider->fillAmount, 0.5f);
}

}  // namespace
