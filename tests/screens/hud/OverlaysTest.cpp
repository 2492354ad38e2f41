// The race canvas's overlays in the real "CanvasHUD": the tutorial's lessons per layout over
// copies of the display's buttons, the revive offer and the target marker; then the offer in a
// whole race, where the car crashes on "RaceUiCrash" (tests/fixtures/race-ui), or lies on its
// roof on "RaceUiCheck", nobody answers and the race ends in a defeat.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cars/modules/Car2DWeaponModuleBase.h"
#include "cars/modules/Target.h"
#include "cars/player/Car2DController.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "race/RaceManager.h"
#include "screens/hud/ControllsMessenger.h"
#include "screens/hud/IGUIControllsButton.h"
#include "screens/hud/LablesControll.h"
#include "screens/hud/ReviveControllerForUI.h"
#include "screens/racewindows/CanvasWindows.h"
#include "screens/tutorial/TutorialInterface.h"
#include "tests/screens/hud/HudFixture.h"

namespace {

using namespace hud_testing;

// The copies are matched to the display's buttons by object name plus the name of the parent
// layout, because the same button name can occur in more than one layout. Renaming a button or a
// layout in only one of the two trees fails the test at the lookup, before any position is
// compared.
TEST_F(HudTest, TheCanvasHoldsTheLessonsOverCopiesOfItsButtonsAndTheReviveOffer) {
  InterfaceView& v = Hud();
  auto* tutorial = v.object().GetComponentInChildren<TutorialInterface>(true);
  ASSERT_NE(tutorial, nullptr);
  for (auto [field, isSet] : std::vector<std::pair<const char*, bool>>{
           {"transperent", bool(tutorial->transperent)}, {"textBalance", bool(tutorial->textBalance)},
           {"textNitro", bool(tutorial->textNitro)}, {"textRocket", bool(tutorial->textRocket)},
           {"textTilt", bool(tutorial->textTilt)}, {"imageTilt", bool(tutorial->imageTilt)},
           {"LeftHandControlls", bool(tutorial->LeftHandControlls)},
           {"RightHandControlls", bool(tutorial->RightHandControlls)}, {"TiltControlls", bool(tutorial->TiltControlls)}})
    EXPECT_TRUE(isSet) << field;
  // A group per layout and lesson (none for balancing by tilt), each copy where the display's
  // own button is.
  EXPECT_EQ(tutorial->controlButtons.size(), 2u);
  EXPECT_EQ(tutorial->nitroButtons.size(), 3u);
  EXPECT_EQ(tutorial->rocketButtons.size(), 3u);
  // ControllsMessenger holds the display's own buttons, so its lists are the reference that the
  // lesson copies are measured against.
  auto* controls = v.object().GetComponent<ControllsMessenger>();
  ASSERT_NE(controls, nullptr);
  for (const auto* groups : {&tutorial->controlButtons, &tutorial->nitroButtons, &tutorial->rocketButtons})
    for (const auto& group : *groups) {
      ASSERT_TRUE(group);
      // A group hangs directly under its layout, so the parent's name says which layout's buttons
      // to look for below.
      const std::string layout = group->transform().parent()->object().name();
      for (auto* copy : group->GetComponentsInChildren<engine::Button>(true)) {
        const IGUIControllsButton* own = nullptr;
        // A lesson group does not say which kind of button it copies, so all four lists are
        // searched. Empty entries are skipped, and the last match wins.
        for (const auto* list : {&controls->buttonsTurbo, &controls->buttonsRocket, &controls->rotateLeft,
                                 &controls->rotateRight})
          for (const auto& b : *list)
            if (b && b->object().name() == copy->object().name() &&
                b->transform().parent()->object().name() == layout)
              own = b.get();
        ASSERT_NE(own, nullptr) << layout << "/" << copy->object().name();
        // Anchored positions exist only on RectTransform, so both transforms are cast and the
        // casts are checked before anything is read through them.
        auto* a = dynamic_cast<engine::RectTransform*>(&copy->transform());
        auto* b = dynamic_cast<const engine::RectTransform*>(&own->transform());
        ASSERT_TRUE(a && b);
        // An anchored position is measured from the anchors, so equal offsets under different
        // anchors would land in different places. That is why anchorMin is compared as well.
        EXPECT_EQ(a->anchoredPosition(), b->anchoredPosition()) << layout << "/" << copy->object().name();
        EXPECT_EQ(a->anchorMin(), b->anchorMin()) << layout << "/" << copy->object().name();
      }
    }
  EXPECT_FALSE(Shown(tutorial->transperent)) << "hidden until a lesson";

  ReviveControllerForUI* revive = v.ReviveForUi.get();
  ASSERT_NE(revive, nullptr);
  EXPECT_TRUE(revive->Window && revive->_close && revive->_video && revive->Text_timer && revive->Fill);
  EXPECT_FALSE(Shown(revive->Window)) << "hidden until the car dies";
  EXPECT_FLOAT_EQ(revive->TimeToDie, 5);
}

// The rocket's target marker sits on the race canvas, drawn through the canvas camera: hidden
// until the weapon reports a target, then placed 15 pixels below the reported point.
TEST_F(HudTest, TheCanvasHoldsTheTargetMarkerThatFollowsTheWeaponsReport) {
  InterfaceView& v = Hud();
  Target* marker = v.object().GetComponentInChildren<Target>(true);
  ASSERT_NE(marker, nullptr) << "CanvasHUD holds the marker";
  ASSERT_TRUE(marker->sprit) << "with its picture";
  engine::Camera* canvasCamera = v.object().GetComponentInChildren<engine::Camera>(true);
  EXPECT_EQ(marker->MyCam.get(), canvasCamera);
  EXPECT_FALSE(marker->sprit->enabled()) << "nothing to mark yet";

  // The event is raised directly with a screen point, so the marker is tested without a car, a
  // weapon or a target in the scene.
  Car2DWeaponModuleBase::TargetEvent.Raise({640, 400});
  EXPECT_TRUE(marker->sprit->enabled());
  // The marker lives in world space while the report is in pixels. The expected point goes through
  // the same camera after the 15 pixels come off y: 400 - 15 = 385, with x left at 640.
  const engine::Vector3 expected = canvasCamera->ScreenToWorldPoint({640, 385, 0});
  EXPECT_NEAR(marker->transform().position().x, expected.x, 0.07f);
  EXPECT_NEAR(marker->transform().position().y, expected.y, 0.07f);
  // The zero point is the report for no target, and it hides the marker through the same event
  // that showed it.
  Car2DWeaponModuleBase::TargetEvent.Raise({0, 0});
  EXPECT_FALSE(marker->sprit->enabled()) << "no target, no marker";
}

using ReviveRunTest = RaceUiLevelTest;

// The loop samples the offer window after each frame and keeps the frame numbers at which it first
// shows and then first hides. It stops at the hiding, or after 2400 frames, which is 40 seconds at
// 60 frames a second.
TEST_F(ReviveRunTest, OnTheCrashLevelTheUnansweredOfferRunsOutIntoADefeat) {
  ASSERT_TRUE(world().LoadSceneNow("RaceUiCrash"));
  int openedAt = -1, closedAt = -1;
  engine::Ref<ReviveControllerForUI> revive;
  for (int frame = 0; frame < 2400 && closedAt < 0; ++frame) {
    RunFrames(1);
    // The display may not be there in the first frames, so the offer is looked up until it is
    // found. Until then it counts as closed.
    if (!revive)
      if (InterfaceModel* m = InterfaceModel::instance(); m && m->view) revive = m->view->ReviveForUi;
    const bool open = revive && Shown(revive->Window);
    if (open && openedAt < 0) openedAt = frame;
    // Closing counts only after an opening has been seen, otherwise the hidden window of the first
    // frame would end the loop at once.
    if (!open && openedAt >= 0) closedAt = frame;
  }
  ASSERT_TRUE(revive) << "the canvas holds the offer";
  ASSERT_GE(openedAt, 0) << "the car died and the offer opened";
  ASSERT_TRUE(LablesControll::instance() && LablesControll::instance()->HealthSlider);
  EXPECT_FLOAT_EQ(LablesControll::instance()->HealthSlider->fillAmount, 0) << "the bar shows the death";
  ASSERT_GE(closedAt, 0);
  // Frames become seconds at 60 a second: opened at frame 600 and closed at 900 gives 5.0. The
  // tolerance of 0.1 allows about six frames either way.
  EXPECT_NEAR((closedAt - openedAt) / 60.0, revive->TimeToDie, 0.1) << "five seconds of game time";
  EXPECT_TRUE(log().Contains("Race: revive offer ran out"));
  RaceManager* race = RaceManager::instance();
  ASSERT_NE(race, nullptr);
  EXPECT_TRUE(race->TakeRevive);
  // The offer running out does not mark the race as finished. The defeat shows further down in the
  // game state and in T_death, so isFinished alone does not tell that a race is over.
  EXPECT_FALSE(race->isFinished);
  // The result does not have to be up in the frame where the offer closes, so the state and the
  // window are checked only after four more seconds.
  RunSeconds(4);
  EXPECT_EQ(Manager().currentState, GS::Finish);
  CanvasWindows* windows = CanvasWindows::live();
  ASSERT_NE(windows, nullptr);
  EXPECT_TRUE(Shown(windows->ResultWindow));
  ASSERT_TRUE(InterfaceModel::instance());
  EXPECT_TRUE(InterfaceModel::instance()->T_death) << "a defeat";
}

// A car on its roof on flat ground does not hold the race up: it is wrecked, the offer opens
// and, unanswered, runs out into the result.
TEST_F(ReviveRunTest, ACarLeftOnItsRoofIsWreckedIntoTheOfferAndTheResult) {
  ASSERT_TRUE(PlayScript("race-roof.txt"));
  ASSERT_TRUE(world().LoadSceneNow("RaceUiCheck"));
  int openedAt = -1, roofAt = -1;
  engine::Ref<ReviveControllerForUI> revive;
  // The live windows are fetched anew on each call and checked for null, since the loop asks from
  // its first frame on.
  auto resultShown = [] { return CanvasWindows::live() && Shown(CanvasWindows::live()->ResultWindow); };
  // This loop runs on past the offer until the result window shows, so the 3000 frames (50
  // seconds) must cover the roll, the wait on the roof, the offer and the result.
  for (int frame = 0; frame < 3000 && !resultShown(); ++frame) {
    RunFrames(1);
    if (!revive)
      if (InterfaceModel* m = InterfaceModel::instance(); m && m->view) revive = m->view->ReviveForUi;
    RaceManager* race = RaceManager::instance();
    // The rotation is in degrees, and a cosine below -0.5 means more than 120 degrees from
    // upright, whichever way the car rolled and however many turns it made. At 180 or 540 degrees
    // the cosine is -1; on its side, at 90, it is 0 and does not count. Only the first such frame
    // is kept.
    if (roofAt < 0 && race && race->carController &&
        std::cos(race->carController->transform().rotation() * engine::kDeg2Rad) < -0.5f)
      roofAt = frame;
    if (openedAt < 0 && revive && Shown(revive->Window)) openedAt = frame;
  }
  // The script is stopped before the first assertion, because a failing ASSERT leaves the test at
  // once and would skip the stop.
  StopScript();
  ASSERT_GE(roofAt, 0) << "the script rolled the car onto its roof";
  ASSERT_GE(openedAt, 0) << "the stuck car was wrecked and the offer opened";
  EXPECT_TRUE(log().Contains("the car is stuck: wrecked"));
  ASSERT_TRUE(LablesControll::instance() && LablesControll::instance()->HealthSlider);
  EXPECT_FLOAT_EQ(LablesControll::instance()->HealthSlider->fillAmount, 0);
  // This is a lower bound only: the offer must not open sooner than half a second short of
  // kStallSeconds after the car was first seen on its roof.
  EXPECT_GT((openedAt - roofAt) / 60.0, RaceManager::kStallSeconds - 0.5) << "after lying there a while";
  EXPECT_TRUE(log().Contains("Race: revive offer ran out"));
  // The loop also ends when its frames run out, so this check tells a shown result from a timeout.
  EXPECT_TRUE(resultShown());
  EXPECT_EQ(Manager().currentState, GS::Finish);
  ASSERT_TRUE(InterfaceModel::instance());
  EXPECT_TRUE(InterfaceModel::instance()->T_death) << "a defeat";
}

}  // namespace
