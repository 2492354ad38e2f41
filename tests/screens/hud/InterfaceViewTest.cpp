/*
 * Checks what the race display shows by building the real canvas over a race that only counts and
 * reading back its labels, colours and which objects are active. Tests reach the view by calling
 * it or its model directly, by raising the race's events, or by pressing the model's buttons and
 * running simulated frames. Race fields are set before the event or frame that makes the display
 * read them, and visibility is read only after that. Timed tests depend on the exact amount of
 * time run so far, so adding or reordering a run shifts the later moments they check.
 */
#include "screens/hud/InterfaceView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "race/ranking/CarsPositionsControll.h"
#include "screens/hud/ControllsMessenger.h"
#include "screens/hud/IGUIControllsButton.h"
#include "screens/hud/LablesControll.h"
#include "screens/racewindows/CanvasWindows.h"
#include "tests/screens/hud/HudFixture.h"

namespace {

using namespace hud_testing;

// ---------------------------------------------------------------- the template

TEST_F(HudTest, TheCanvasHoldsItsCameraFirstEveryFieldTheControlsAndTheProgressBar) {
  InterfaceView& v = Hud();
  engine::SceneObject& canvas = v.object();
  EXPECT_EQ(canvas.name(), "CanvasHUD");
  ASSERT_GT(canvas.transform().childCount(), 0u);
  auto* camera = canvas.GetComponentInChildren<engine::Camera>(true);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->transform().parent(), &canvas.transform());
  EXPECT_EQ(canvas.transform().GetChild(0), &camera->transform()) << "the camera first among the children";
  EXPECT_NE(camera, engine::Camera::main());
  auto* drawn = canvas.GetComponent<engine::Canvas>();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->drawingCamera(), camera);
  EXPECT_EQ(model->view.get(), &v);

  // Each reference is reduced to a flag paired with its name, so an unset field is reported by
  // name and one run lists all that are unset instead of stopping at the first.
  std::vector<std::pair<const char*, bool>> set = {
      {"localize", bool(v.localize)}, {"MissionProgressLabel", bool(v.MissionProgressLabel)},
      {"InterfacePanel", bool(v.InterfacePanel)}, {"Coin", bool(v.Coin)}, {"positionLable", bool(v.positionLable)},
      {"timeLabel", bool(v.timeLabel)}, {"StartCountPanel", bool(v.StartCountPanel)}, {"GoSprite", bool(v.GoSprite)},
      {"LeftHandControlls", bool(v.LeftHandControlls)}, {"RightHandControlls", bool(v.RightHandControlls)},
      {"ExtraControlls", bool(v.ExtraControlls)}, {"TiltControlls", bool(v.TiltControlls)},
      {"massagesParent", bool(v.massagesParent)}, {"FORNUMBER", bool(v.FORNUMBER)},
      {"Coins icon", bool(v.MissionProgressIcon.Coins)}, {"Flips icon", bool(v.MissionProgressIcon.Flips)},
      {"Kills icon", bool(v.MissionProgressIcon.Kills)}, {"Place icon", bool(v.MissionProgressIcon.Place)},
      {"Time icon", bool(v.MissionProgressIcon.Time)}, {"Ram icon", bool(v.MissionProgressIcon.Ram)},
      {"Obstacles icon", bool(v.MissionProgressIcon.Obstacles)}, {"WinRaces icon", bool(v.MissionProgressIcon.WinRaces)}};
  for (auto [field, isSet] : set) EXPECT_TRUE(isSet) << field;
  // The countdown has three numbers, and the countdown test indexes this vector from 0 to 2, so a
  // wrong size stops the test here.
  ASSERT_EQ(v.CountSprite.size(), 3u);
  for (const auto& number : v.CountSprite) EXPECT_TRUE(number);
  EXPECT_EQ(TextOf(v.GoSprite), "GO!") << "the word of Go123";

  auto* labels = canvas.GetComponent<LablesControll>();
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(LablesControll::instance(), labels);
  EXPECT_TRUE(labels->HealthSlider && labels->TurboSlider && labels->RocketsLable);

  auto* controls = canvas.GetComponent<ControllsMessenger>();
  ASSERT_NE(controls, nullptr);
  // The sizes follow from the four layouts: one turbo and one rocket button in each gives four,
  // while rotation buttons exist in only three because the tilt layout has none.
  ASSERT_EQ(controls->buttonsTurbo.size(), 4u);
  ASSERT_EQ(controls->buttonsRocket.size(), 4u);
  ASSERT_EQ(controls->rotateLeft.size(), 3u);
  ASSERT_EQ(controls->rotateRight.size(), 3u);
  for (const auto& b : controls->rotateLeft) EXPECT_EQ(b->object().name(), "Left");
  for (const auto& b : controls->rotateRight) EXPECT_EQ(b->object().name(), "Right");
  // Each layout holds one turbo and one rocket button; the tilt layout no rotation.
  for (const auto* layout : {&v.LeftHandControlls, &v.RightHandControlls, &v.ExtraControlls, &v.TiltControlls}) {
    // Buttons are matched by identity against the messenger's lists, so a button that stands in a
    // layout but was never wired to the messenger isn't counted. Turns are counted by object name:
    // one "Left" and one "Right" make the expected 2.
    int turbo = 0, rocket = 0, turn = 0;
    for (auto* b : (*layout)->GetComponentsInChildren<IGUIControllsButton>(true)) {
      for (const auto& t : controls->buttonsTurbo) turbo += t.get() == b;
      for (const auto& r : controls->buttonsRocket) rocket += r.get() == b;
      turn += b->object().name() == "Left" || b->object().name() == "Right";
    }
    EXPECT_EQ(turbo, 1) << (*layout)->name();
    EXPECT_EQ(rocket, 1) << (*layout)->name();
    EXPECT_EQ(turn, layout == &v.TiltControlls ? 0 : 2) << (*layout)->name();
  }

  auto* bar = canvas.GetComponentInChildren<CarsPositionsControll>(true);
  ASSERT_NE(bar, nullptr) << "the race progress bar";
  EXPECT_TRUE(bar->_progressSlider && bar->_enemySlider);

  // The pause button lies on the race panel and pauses the race.
  engine::Transform* pause = v.InterfacePanel->transform().Find("PauseButton");
  ASSERT_NE(pause, nullptr);
  auto* button = pause->object().GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  // The display starts in the briefing with its panel hidden. The race state is set directly,
  // skipping the countdown, and the buttons are shown before the click, so that the hidden panel
  // checked afterwards is the result of the pause.
  Manager().OnStateChange(GS::Race);
  v.ShowInterfaceBtns();
  button->Click();
  EXPECT_EQ(Manager().currentState, GS::Pause);
  EXPECT_FALSE(Shown(v.InterfacePanel));
  EXPECT_TRUE(Shown(CanvasWindows::instance().PauseWindow));
}

// Each top plate's icon stands left of its text, never over its first digit; the countdown's word
// is lettered with an ink rim as the numbers' pictures are, and pops in as they do.
TEST_F(HudTest, ThePlatesIconsStandBesideTheirTextsAndTheGoIsLetteredLikeTheNumbers) {
  InterfaceView& v = Hud();
  // Corner 0 lies on the rectangle's left edge and corner 2, diagonally opposite, on its right
  // edge. A transform that isn't a rectangle yields 0; if both sides of a comparison did, 0 < 0
  // would still fail the test.
  auto left = [](const engine::Transform& t) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&t);
    return rect ? rect->GetWorldCorners()[0].x : 0.0f;
  };
  auto right = [](const engine::Transform& t) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&t);
    return rect ? rect->GetWorldCorners()[2].x : 0.0f;
  };
  std::vector<std::pair<std::string, const engine::Transform*>> icons = {
      {"Coin", v.Coin->transform().parent()->Find("Icon")},
      {"positionLable", v.positionLable->transform().parent()->Find("Icon")}};
  // All eight mission icons share one place beside one text, so each is listed under the same
  // label and measured whether or not it is the icon currently shown.
  for (const auto& icon : {v.MissionProgressIcon.Coins, v.MissionProgressIcon.Flips, v.MissionProgressIcon.Kills,
                           v.MissionProgressIcon.Place, v.MissionProgressIcon.Time, v.MissionProgressIcon.Ram,
                           v.MissionProgressIcon.Obstacles, v.MissionProgressIcon.WinRaces})
    icons.push_back({"MissionProgressLabel", &icon->transform()});
  for (const auto& [label, icon] : icons) {
    ASSERT_NE(icon, nullptr) << label;
    // The label string has two jobs: it picks the text to measure against and names the pair in a
    // failure. A name other than the first two falls through to the mission text, so a new plate
    // needs its own branch here.
    const engine::UiText* text = label == "Coin" ? v.Coin.get()
                                 : label == "positionLable" ? v.positionLable.get()
                                                            : v.MissionProgressLabel.get();
    // The comparison is strict, so an icon that just touches its text fails as well.
    EXPECT_LT(right(*icon), left(text->transform())) << label << " beside " << icon->object().name();
  }

  EXPECT_GT(v.GoSprite->outlineWidth, 0);
  EXPECT_GT(v.GoSprite->outlineColor.a, 0);
  // Shaded like the digits' pictures, from cream at the top to orange at the foot.
  EXPECT_GT(v.GoSprite->shadeColor.a, 0);
  // The text's own colour is the top of the shading and the shade colour its foot. Cream turns to
  // orange by losing much blue and less green, hence the margins of 0.5 and 0.3.
  EXPECT_GT(v.GoSprite->color.b, v.GoSprite->shadeColor.b + 0.5f);
  EXPECT_GT(v.GoSprite->color.g, v.GoSprite->shadeColor.g + 0.3f);
  auto* pop = v.GoSprite->object().GetComponent<engine::Animation>();
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(pop->playAutomatically);
}

// ---------------------------------------------------------------- layouts and icons

TEST_F(HudTest, ExactlyOneLayoutShowsTiltFirstThenLeftHandedThenExtra) {
  InterfaceView& v = Hud();
  struct Case {
    bool tilt, left, extra;
    engine::Ref<engine::SceneObject> InterfaceView::*shown;
  };
  // The rows encode the priority: with all three flags set tilt wins, with left and extra set the
  // left-handed layout wins, and with none set the right-handed one is the fallback.
  const Case cases[] = {
      {true, true, true, &InterfaceView::TiltControlls},      {true, false, false, &InterfaceView::TiltControlls},
      {false, true, true, &InterfaceView::LeftHandControlls}, {false, false, true, &InterfaceView::ExtraControlls},
      {false, false, false, &InterfaceView::RightHandControlls}};
  for (const Case& c : cases) {
    // The same view goes through all the rows, so each call must also switch off the layout the
    // previous row left on.
    v.SetControlls(c.tilt, c.left, c.extra);
    for (auto layout : {&InterfaceView::TiltControlls, &InterfaceView::LeftHandControlls,
                        &InterfaceView::ExtraControlls, &InterfaceView::RightHandControlls})
      EXPECT_EQ((v.*layout)->activeSelf(), layout == c.shown)
          << (v.*layout)->name() << " for tilt " << c.tilt << " left " << c.left << " extra " << c.extra;
  }
  // The controller lays them out from the saved settings.
  auto& settings = ProgressManager::settings();
  // Tilt is cleared explicitly because it would win over the left-handed setting and the wrong
  // layout would be expected below.
  settings.isTilt = false;
  settings.isLeftHanded = true;
  v.CheckControlls();
  EXPECT_TRUE(v.LeftHandControlls->activeSelf());
  EXPECT_FALSE(v.RightHandControlls->activeSelf());
}

TEST_F(HudTest, TheMissionIconFollowsTheMissionKind) {
  InterfaceView& v = Hud();
  using Icon = engine::Ref<engine::SceneObject> InterfaceView::RaceMissionImages::*;
  using R = InterfaceView::RaceMissionImages;
  // KillBoss shares the Kills icon. Demolisher has none: its null member pointer equals no entry
  // of the list below, so all seven icons must be off for it.
  const std::pair<Mission, Icon> cases[] = {
      {Mission::Coins, &R::Coins}, {Mission::Kills, &R::Kills},         {Mission::KillBoss, &R::Kills},
      {Mission::Flips, &R::Flips}, {Mission::Time, &R::Time},           {Mission::Place, &R::Place},
      {Mission::Ram, &R::Ram},     {Mission::Obstacles, &R::Obstacles}, {Mission::Demolisher, nullptr}};
  // The eighth icon, WinRaces, is left out because setting the mission icon must not touch it; it
  // is checked on its own at the end.
  const Icon all[] = {&R::Coins, &R::Flips, &R::Kills, &R::Place, &R::Time, &R::Ram, &R::Obstacles};
  for (auto [mission, icon] : cases) {
    v.SetMissionIcon(mission);
    for (Icon i : all)
      EXPECT_EQ((v.MissionProgressIcon.*i)->activeSelf(), i == icon)
          << (v.MissionProgressIcon.*i)->name() << " for mission " << static_cast<int>(mission);
  }
  v.MissionProgressIcon.WinRaces->SetActive(true);
  v.SetMissionIcon(Mission::Coins);
  EXPECT_TRUE(v.MissionProgressIcon.WinRaces->activeSelf()) << "the cups icon is the challenge's, left alone";
}

// ---------------------------------------------------------------- labels

TEST_F(HudTest, ThePlaceLabelIsGreenInFirstPlaceAndWhiteBehind) {
  InterfaceView& v = Hud();
  race->totalCars = 5;
  // The last row returns to first place to show that this colour is set both ways, unlike the
  // mission label's green, which stays once reached.
  for (auto [place, text, colour] : {std::tuple{1, "1/5", InterfaceView::kGreen}, {2, "2/5", InterfaceView::kWhite},
                                     {1, "1/5", InterfaceView::kGreen}}) {
    race->position = place;
    // The event carries no values, so the display reads the place and the car count from the race;
    // both must be set before it is raised.
    race->OnPositionProgressUpdate.Raise();
    EXPECT_EQ(TextOf(v.positionLable), text);
    EXPECT_EQ(v.positionLable->color, colour) << text;
  }
}

// One row of the mission label test: what the race holds, and the text and colour the label must
// then have.
struct MissionLabel {
  Mission mission;
  float target;
  int count;          // the mission's counter (the place for Place)
  float left;         // seconds left of a Time mission
  const char* text;
  engine::Color color;
};

TEST_F(HudTest, TheMissionLabelCountsAgainstTheTargetAndShowsATimedMissionsTimeLeft) {
  const engine::Color green = InterfaceView::kGreen, white = InterfaceView::kWhite, red = InterfaceView::kRed;
  // Targets and times lose their fractions: 3.5 flips shows as 3, and 75.9 s left becomes 75 whole
  // seconds, "01:15". Counting missions turn green at or above the target, but Place at or below
  // it, so 2 of 3 is green and 4 of 3 white. A timed mission stops at "00:00" in red even at 3 s
  // past the limit, and Demolisher leaves the label empty.
  const MissionLabel cases[] = {
      {Mission::Coins, 30, 12, 0, "12/30", white},   {Mission::Coins, 30, 42, 0, "42/30", green},
      {Mission::KillBoss, 1, 1, 0, "1/1", green},     {Mission::Flips, 3.5f, 2, 0, "2/3", white},
      {Mission::Ram, 2, 2, 0, "2/2", green},          {Mission::Obstacles, 8, 3, 0, "3/8", white},
      {Mission::Place, 3, 2, 0, "2/3", green},        {Mission::Place, 3, 4, 0, "4/3", white},
      {Mission::Time, 0, 0, 75.9f, "01:15", white},   {Mission::Time, 0, 0, 0, "00:00", red},
      {Mission::Time, 0, 0, -3, "00:00", red},        {Mission::Demolisher, 0, 0, 0, "", white}};
  for (const MissionLabel& c : cases) {
    SCOPED_TRACE(c.text);
    // Each row needs a new display because a green label isn't set back to white. The reset is
    // followed by a new ad layer, as in the fixture's constructor, before the display is built.
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    // This runs after Hud has set its own defaults and before the race is made active, so it can
    // replace the position. All five counters get the row's count, whichever mission it is for;
    // only for Place does the count become the position. Time left is turned into time elapsed:
    // 75.9 s left of 100 is 24.1 s elapsed, and -3 is 103.
    InterfaceView& v = Hud(2, 4, c.mission, c.target, [&](RaceManager& r) {
      r.coins = r.enemiesKilled = r.flipsCount = r.enemiesRammed = r.obstaclesCrashed = c.count;
      r.position = c.mission == Mission::Place ? c.count : 1;
      r.totalTime = 100;
      r.timeElapsed = 100 - c.left;
    });
    model->SetMissionProgressBar();
    EXPECT_EQ(TextOf(v.MissionProgressLabel), c.text);
    EXPECT_EQ(v.MissionProgressLabel->color, c.color);
  }
}

TEST_F(HudTest, AReachedCountStaysGreenForTheRestOfTheRace) {
  InterfaceView& v = Hud(2, 4, Mission::Coins, 30);
  race->coins = 30;
  // At 30 of 30 the label turns green. The second raise rewrites the text to 29/30 but leaves the
  // colour, so the two are updated by different rules.
  race->OnMissionProgressUpdate.Raise();
  race->coins = 29;  // never happens in a race, but the colour is not set back
  race->OnMissionProgressUpdate.Raise();
  EXPECT_EQ(TextOf(v.MissionProgressLabel), "29/30");
  EXPECT_EQ(v.MissionProgressLabel->color, InterfaceView::kGreen);
}

TEST_F(HudTest, TheTimeLabelShowsWholeSecondsLeftAndGoesBelowZeroPastTheLimit) {
  InterfaceView& v = Hud(2, 4, Mission::Time, 0, [](RaceManager& r) { r.totalTime = 60; });
  // The seconds left are cut toward zero, not rounded down: 60 - 47.3 = 12.7 gives 12, 60 - 60.4 =
  // -0.4 gives 0, and 60 - 61.2 = -1.2 gives -1. Unlike the timed mission's label, this one
  // doesn't stop at zero.
  for (auto [elapsed, text] : {std::pair{47.3f, "12"}, {60.4f, "0"}, {61.2f, "-1"}}) {
    race->timeElapsed = elapsed;
    // No event is raised here; running a frame is what refreshes this label.
    RunFrames(1);
    EXPECT_EQ(TextOf(v.timeLabel), text) << elapsed;
  }
}

TEST_F(HudTest, TheCoinLabelFollowsTheRaceOutsideChallenges) {
  InterfaceView& v = Hud();
  // The number shown is the event's argument; the race's own coin counter isn't touched in this
  // test.
  race->UpdateCoinLAbelEvent.Raise(17);
  EXPECT_EQ(TextOf(v.Coin), "17");
  // The flag is set after the display has started, so it has to be looked up when the event
  // arrives and not remembered from the start.
  ProgressManager::settings().chalengesStart = true;
  race->UpdateCoinLAbelEvent.Raise(18);
  EXPECT_EQ(TextOf(v.Coin), "17") << "a challenge race shows the challenge there";
}

// ---------------------------------------------------------------- the countdown

TEST_F(HudTest, TheCountdownShowsThreeTwoOneGoAndPutsTheGameInRaceAfterThreeAndThreeQuarterSeconds) {
  InterfaceView& v = Hud();
  EXPECT_EQ(Manager().currentState, GS::ToDoList);
  EXPECT_FALSE(Shown(v.InterfacePanel));
  model->OnButtonStartClick();
  EXPECT_EQ(Manager().currentState, GS::StartCounting);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(Shown(v.InterfacePanel));
  EXPECT_TRUE(Shown(v.StartCountPanel));
  // What shows when: the numbers 0.85 s apart, then the word for 1.2 s.
  struct Moment {
    float at;
    int number;  // index into CountSprite, -1 for none
    bool go;
  };
  // The numbers start at 0, 0.85 and 1.7 s and the word at 2.55 s, ending 1.2 s later at 3.75 s.
  // The first four moments lie 0.1 s after each change, and the last one just before the end.
  const Moment moments[] = {{0.1f, 0, false}, {0.95f, 1, false}, {1.8f, 2, false}, {2.65f, -1, true}, {3.7f, -1, true}};
  float now = 0;
  for (const Moment& m : moments) {
    // Moments are counted from the start press while the run takes a duration, so only the
    // difference from the previous moment is run.
    RunSeconds(m.at - now);
    now = m.at;
    // While the word shows, the expected index is -1, which matches no number, so all three must
    // be hidden.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(v.CountSprite[i]), i == m.number) << "number " << i << " at " << m.at;
    EXPECT_EQ(Shown(v.GoSprite), m.go) << m.at;
    EXPECT_EQ(Manager().currentState, GS::StartCounting) << m.at;
  }
  RunSeconds(0.1f);
  EXPECT_EQ(Manager().currentState, GS::Race) << "at 3.8 s";
  EXPECT_FALSE(Shown(v.StartCountPanel));
  EXPECT_FALSE(Shown(v.GoSprite));
  EXPECT_TRUE(log().Contains("Race: countdown over, go"));
}

TEST_F(HudTest, TheCountdownWaitsWhileThePauseHoldsTime) {
  InterfaceView& v = Hud();
  model->OnButtonStartClick();
  // One second of the 3.75 s countdown passes before the pause, leaving 2.75 s. The five seconds
  // spent paused must take nothing off that.
  RunSeconds(1);
  model->OnButtonPauseClick();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  RunSeconds(5);
  EXPECT_EQ(Manager().currentState, GS::Pause);
  model->OnButtonResumeClick();
  // Resuming goes back to the interrupted countdown, not straight into the race.
  EXPECT_EQ(Manager().currentState, GS::StartCounting);
  EXPECT_TRUE(Shown(v.InterfacePanel));
  // 1 + 2.7 = 3.7 s of running time is still short of 3.75 s; the further 0.2 s brings it to 3.9
  // s, past the end.
  RunSeconds(2.7f);
  EXPECT_EQ(Manager().currentState, GS::StartCounting);
  RunSeconds(0.2f);
  EXPECT_EQ(Manager().currentState, GS::Race);
}

// ---------------------------------------------------------------- bonus messages

TEST_F(HudTest, AMessageWaitsASecondWhileAnotherIsOnScreenAndEachStaysOnePointOneSeconds) {
  struct Case {
    const char* name;
    std::vector<float> sent;
    std::vector<float> shown;  // when each message appears
  };
  // A message that finds another on screen waits one second from its own sending, not from the end
  // of the one before. Kills sent at 0.1 and 0.2 s therefore appear at 1.1 and 1.2 s and overlap
  // on screen.
  const Case cases[] = {{"two flips 0.3 s apart", {0, 0.3f}, {0, 1.3f}},
                        {"three kills 0.1 s apart", {0, 0.1f, 0.2f}, {0, 1.1f, 1.2f}}};
  const float dt = 1.0f / 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    InterfaceView& v = Hud();
    // -1 stands for "not seen yet"; a message that never appears keeps it and fails the comparison
    // at the end.
    std::vector<float> appeared(c.sent.size(), -1), gone(c.sent.size(), -1);
    std::vector<engine::Ref<engine::SceneObject>> labels(c.sent.size());
    size_t next = 0;
    // Four seconds of frames are enough: the latest message appears at 1.3 s and is gone by 2.4 s.
    for (int frame = 0; frame < 60 * 4; ++frame) {
      float now = frame * dt;
      // Half a frame of slack keeps float rounding from pushing a send into the next frame: 0.3 s
      // should fall on frame 18.
      while (next < c.sent.size() && c.sent[next] <= now + dt / 2) {
        LabelPool::LabelObject* free = nullptr;
        // The first inactive label is noted before the event is raised, since it is the one the
        // message will take; afterwards it is active and could no longer be told apart. The parent
        // check below confirms the guess.
        for (auto& l : LabelPool::instance().labelList)
          if (!l.transform->object().activeSelf()) {
            free = &l;
            break;
          }
        ASSERT_NE(free, nullptr);
        labels[next] = &free->transform->object();
        race->OnShowBonusMessage.Raise("Flip", InterfaceView::AnimStyle::BonusMessageAnim);
        EXPECT_EQ(labels[next]->transform().parent(), v.massagesParent.get());
        ++next;
      }
      for (size_t i = 0; i < next; ++i) {
        // A label waiting its turn is held but blank.
        bool on = labels[i]->activeSelf() && labels[i]->GetComponent<engine::UiText>()->text == "Flip";
        // Only the first appearance and the first disappearance after it are kept, so a label
        // blank while waiting isn't taken for one that has gone.
        if (on && appeared[i] < 0) appeared[i] = now;
        if (!on && appeared[i] >= 0 && gone[i] < 0) gone[i] = now;
      }
      RunFrames(1);
    }
    for (size_t i = 0; i < c.sent.size(); ++i) {
      EXPECT_NEAR(appeared[i], c.shown[i], 2 * dt) << "message " << i;
      EXPECT_NEAR(gone[i] - appeared[i], InterfaceView::kMessageTime, 2 * dt) << "message " << i;
    }
  }
}

// A message waiting its turn keeps its label, so twenty at once hold all twenty and the next is
// dropped; each of the twenty is shown.
TEST_F(HudTest, TwentyMessagesAtOnceHoldEveryLabelAndAFurtherOneIsDropped) {
  Hud();
  // Hud sets up the pool with 20 labels, so this loop uses up exactly all of them.
  for (int i = 0; i < 20; ++i)
    race->OnShowBonusMessage.Raise("Kill " + std::to_string(i), InterfaceView::AnimStyle::BonusMessageAnim2);
  EXPECT_FALSE(log().Contains("No free labels!!!"));
  race->OnShowBonusMessage.Raise("Kill", InterfaceView::AnimStyle::BonusMessageAnim2);
  EXPECT_TRUE(log().Contains("No free labels!!!"));
  // This moment is after the one-second wait of the later messages and before the first one's 1.1
  // s are over, so all twenty are on screen together.
  RunSeconds(1.05f);
  std::vector<std::string> shown;
  for (auto& l : LabelPool::instance().labelList)
    if (l.transform->object().activeSelf()) shown.push_back(l.label->text);
  // The texts are then looked up in any order, because which label holds which message doesn't
  // matter.
  ASSERT_EQ(shown.size(), 20u);
  for (int i = 0; i < 20; ++i)
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Kill " + std::to_string(i)), shown.end()) << i;
}

// The word pops in at a new size every frame (its clip scales it from 1.8 times down to 0.95 and
// back to 1). Each size is drawn ahead on a background thread before the frame that draws it, from
// the second frame on (the first is the one that shows it), the clip's turn included; a size met
// before is still drawn.
TEST_F(HudTest, TheGoWordsSizesAreAskedForAheadOfTheFramesThatDrawThem) {
  std::string error;
  // Text sizes are only drawn when something renders, so this test adds an offscreen renderer to
  // the world before the display is built.
  auto backend = engine::SdlBackend::CreateOffscreen(1280, 720, &error);
  ASSERT_TRUE(backend) << error;
  world().AddSystem<engine::RenderSystem>(std::move(backend));
  InterfaceView& v = Hud();
  model->OnButtonStartClick();
  // The word appears at 2.55 s, so stopping at 2.4 s lets the loop below see its very first frame.
  // The loop's 60 frames then cover the pop.
  RunSeconds(2.4f);
  ASSERT_FALSE(Shown(v.GoSprite));
  const engine::UiText& go = *v.GoSprite;
  // Collects the sizes at which the word's text is being drawn ahead, by asking the font at each
  // size from 1 to 1000. The font, style and text must be the label's own, or requests made for it
  // wouldn't be found.
  auto askedAhead = [&] {
    std::set<int> sizes;
    for (int size = 1; size <= 1000; ++size)
      if (engine::Font::Get(go.font, size, go.fontStyle).renderingAhead(go.text)) sizes.insert(size);
    return sizes;
  };
  std::set<int> drawn;
  int frames = 0;
  std::vector<int> missed;
  for (int frame = 0; frame < 60; ++frame) {
    // The requests are read before the frame runs, because the frame takes the size it needs and
    // the request would no longer be there to see.
    const std::set<int> ahead = askedAhead();
    const int before = go.drawnFontSize();
    RunFrames(1);
    // Frames where the word is hidden or kept its size draw nothing new and are skipped, so they
    // don't count as the first frame either.
    if (!Shown(v.GoSprite) || go.drawnFontSize() == before) continue;
    // A size drawn before (on the way down) is kept drawn.
    const int size = go.drawnFontSize();
    // The counter comes first in the condition so that it advances for each counted frame, and
    // only the first is excused. After that, a size is missed if it was neither asked for
    // beforehand nor drawn earlier.
    if (frames++ > 0 && !ahead.contains(size) && !drawn.contains(size)) missed.push_back(size);
    drawn.insert(go.drawnFontSize());
  }
  // Without this check the empty list of missed sizes would also pass if the word had never been
  // drawn.
  EXPECT_GE(drawn.size(), 15u) << "a new size in most frames of the pop";
  EXPECT_EQ(missed, std::vector<int>{}) << "sizes drawn on the frame's thread";
  // None of them is still asked for: each was taken by its frame or dropped.
  RunFrames(1);
  EXPECT_EQ(askedAhead(), std::set<int>{});
}

}  // namespace
