/*
 * Checks the race's windows over the real template, from the step before the start through the
 * pause to the result with its paid bonus. A test first sets what the windows read (a lost level,
 * challenge flags, a bonus stamp), calls Race to set the level up, then shows a window and
 * advances frames or seconds until its waits and counts have run. Presses go in as clicks, as
 * messages or as the back key, and the checks read texts, active objects and the game manager's
 * state. Lost levels and challenge settings live outside the world, so ResetWorld does not clear
 * them between cases.
 */
#include "screens/racewindows/CanvasWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flow/GameManager.h"
#include "core/lang/interfacesLocalizator.h"
#include "core/progress/LevelBooster.h"
#include "core/progress/ProgressManager.h"
#include "core/settings/PriceConfig.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "race/RaceManager.h"
#include "screens/hud/InterfaceModel.h"
#include "tests/screens/hud/HudFixture.h"
#include "tests/support/LocalizedTexts.h"
#include "tests/support/SceneAsked.h"

namespace {

using namespace hud_testing;

/// A race scene's windows over the real template, with the race interface's controller (no
/// display) and a race controller that only counts.
class CanvasWindowsTest : public RaceStageTest {
 protected:
  /// The race of pack p, level l: its controller, the interface in ToDoList, the windows set up.
  CanvasWindows& Race(int p, int l, Mission mission = Mission::Coins) {
    StartRace(p, l, mission);
    model = world().CreateObject("Interface").AddComponent<InterfaceModel>();
    RunFrames(2);  // the controller starts (ToDoList) and the game manager with its back key
    CanvasWindows& windows = CanvasWindows::instance();
    // Init is given the pack and the mission but not the level, so the level the windows show
    // comes from what StartRace set. That is why StartRace has to run first.
    windows.Init(p, static_cast<int>(mission));
    return windows;
  }
  void PressBack() {
    engine::InputSystem::Of(world()).PressKey(engine::KeyCode::Escape);
    // The frames let the press be handled before the caller checks the state.
    RunFrames(2);
  }
  /// Runs the pre-race wait to its end.
  void PreRaceWait() { RunFrames(CanvasWindows::kPreRaceFrames + 1); }
  /// The countdown started exactly once from the pre-race state.
  void ExpectOneStart() {
    // Holds only until the next state change, so call it before the test moves on to Race or
    // Pause.
    EXPECT_EQ(Manager().currentState, GS::StartCounting);
    EXPECT_EQ(Manager().previousState(), GS::ToDoList) << "a second start would follow StartCounting";
  }
};

// ---------------------------------------------------------------- the canvas and its content

TEST_F(CanvasWindowsTest, TheTemplateHoldsEveryWindowPictureAndButton) {
  CanvasWindows& w = CanvasWindows::instance();
  EXPECT_EQ(&CanvasWindows::instance(), &w) << "one canvas per scene";
  // Each field is paired with its name, so that a failure says which reference the template lacks
  // instead of stopping at the first one.
  std::vector<std::pair<const char*, bool>> set = {
      {"Localizator", bool(w.Localizator)}, {"Caption", bool(w.Caption)}, {"DefaultWindow", bool(w.DefaultWindow)},
      {"ToDoWindow", bool(w.ToDoWindow)}, {"ToDoLevels", bool(w.ToDoLevels)}, {"ToDoResume", bool(w.ToDoResume)},
      {"PauseWindow", bool(w.PauseWindow)}, {"LocationText", bool(w.LocationText)}, {"CUPText", bool(w.CUPText)},
      {"STARText", bool(w.STARText)}, {"PauseRestert", bool(w.PauseRestert)},
      {"PauseRestertADS", bool(w.PauseRestertADS)}, {"PauseLevels", bool(w.PauseLevels)},
      {"Pauseresume", bool(w.Pauseresume)}, {"ChalengsPause", bool(w.ChalengsPause)},
      {"chalngesssTEXTpause", bool(w.chalngesssTEXTpause)}, {"ResultWindow", bool(w.ResultWindow)},
      {"StarObj", bool(w.StarObj)}, {"CupObj", bool(w.CupObj)}, {"Chalendg", bool(w.Chalendg)},
      {"TextCHALENDG", bool(w.TextCHALENDG)}, {"coin", bool(w.coin)}, {"spin", bool(w.spin)}, {"fuel", bool(w.fuel)},
      {"CollectedCount", bool(w.CollectedCount)}, {"KilledCound", bool(w.KilledCound)},
      {"totalCount", bool(w.totalCount)}, {"ResultRestart", bool(w.ResultRestart)},
      {"ResultRestartADS", bool(w.ResultRestartADS)}, {"ResultResume", bool(w.ResultResume)},
      {"ResultResumeChallengs", bool(w.ResultResumeChallengs)}, {"ResultVideoAd", bool(w.ResultVideoAd)},
      {"watchAdBoosterAnimator", bool(w.watchAdBoosterAnimator)}, {"Cup", bool(w.Cup)}, {"StarAnim", bool(w.StarAnim)},
      {"WindowsAnimator", bool(w.WindowsAnimator)}};
  for (auto [field, isSet] : set) EXPECT_TRUE(isSet) << field;
  // The pictures are indexed by pack minus one, with the backdrop last: pack 3 uses index 2, the
  // backdrop index 6. The boss pictures below are indexed by the pack itself, which is why they
  // also number seven and the loop starts at 1.
  ASSERT_EQ(w.LocationsImages.size(), 7u) << "six packs and the result backdrop";
  for (const auto& picture : w.LocationsImages) EXPECT_TRUE(picture);
  ASSERT_EQ(w.MissionImages.Boss.size(), 7u);
  for (int pack = 1; pack <= 6; ++pack) EXPECT_TRUE(w.MissionImages.Boss[pack]) << "boss of pack " << pack;
  ASSERT_FALSE(w.MissionImagesNEW.Boss.empty());
  EXPECT_TRUE(w.MissionImagesNEW.Boss[0]);
  EXPECT_FALSE(w.ResultVideoTextReward.empty());
  // The bonus animator sits two levels above the bonus button, the reward icons share a parent.
  EXPECT_NE(w.ResultVideoAd->transform().parent()->parent()->object().GetComponent<engine::Animator>(), nullptr);
  EXPECT_EQ(w.coin->transform().parent(), w.fuel->transform().parent());
  // The controller is loaded from the name the template's animator carries, so a wrong name and a
  // controller without the offer's state both fail here.
  auto offer = engine::AnimatorController::Load(w.watchAdBoosterAnimator->controller);
  ASSERT_NE(offer, nullptr);
  EXPECT_NE(offer->FindState("BoosterWindowAnim"), nullptr);

  // live() only reports the canvas and may give null, while instance() makes one when there is
  // none. The order of these calls matters: asking instance() first would hide a canvas that
  // outlived its scene.
  world().LoadSceneNow("Empty");
  EXPECT_EQ(CanvasWindows::live(), nullptr) << "the canvas goes with its scene";
  CanvasWindows& again = CanvasWindows::instance();
  EXPECT_EQ(CanvasWindows::live(), &again) << "made anew in the next scene";
  EXPECT_TRUE(again.ResultWindow && again.PauseWindow) << "from its template";
}

// A caption made of a word of the language tables shows in the player's language: the word holder
// translates it, unless the windows' code writes it ("PAUSE" becomes the result's caption, the
// pause lines take the level's goals). The cup's and the star's captions read English otherwise.
TEST_F(CanvasWindowsTest, EveryCaptionOfAWordIsTranslatedOrWrittenByTheCode) {
  CanvasWindows& w = CanvasWindows::instance();
  ASSERT_TRUE(w.Localizator);
  ASSERT_GT(w.Localizator->textsToLocalize.size(), 10u);
  // ADD_FAILURE does not end the test, so one run names each untranslated caption.
  for (const std::string& line : testing_support::UntranslatedWords(w.object())) ADD_FAILURE() << line;
}

// ---------------------------------------------------------------- the pre-race step

TEST_F(CanvasWindowsTest, ThePreRaceStepShowsThePicturesThenStartsOrOffersRocketsAfterALoss) {
  // The order of the cases matters. A lost level stays noted across ResetWorld, so 3_7 without a
  // loss has to come before 3_7 with one. The first case shows that level 1_1 makes no offer even
  // after a loss.
  struct Case {
    int pack, level;
    bool lostBefore, offer;
  } cases[] = {{1, 1, true, false}, {3, 7, false, false}, {3, 7, true, true}, {5, 9, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pack) + "_" + std::to_string(c.level) + (c.lostBefore ? " lost" : ""));
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    if (c.lostBefore) LevelBooster::LevelLose(c.pack, c.level);
    CanvasWindows& w = Race(c.pack, c.level, c.level == 9 ? Mission::KillBoss : Mission::Flips);
    w.ShowToDo(false, false, "Flips", 3);
    // One frame short of the wait nothing may have started. The two frames after the check bring
    // the total to kPreRaceFrames + 1, the same as PreRaceWait.
    RunFrames(CanvasWindows::kPreRaceFrames - 1);
    EXPECT_EQ(Manager().currentState, GS::ToDoList) << "four frames first";
    RunFrames(2);
    // Exactly the pack's own picture is lit: for pack 3 that is index 2, and the backdrop at index
    // 6 stays dark in each of these cases.
    for (size_t i = 0; i < w.LocationsImages.size(); ++i)
      EXPECT_EQ(w.LocationsImages[i]->activeSelf(), static_cast<int>(i) + 1 == c.pack) << "picture " << i;
    // Level 9 of pack 5 takes its boss from the MissionImagesNEW set, so the picture that pack 5
    // has in the ordinary set must stay off.
    if (c.level == 9) {
      EXPECT_TRUE(w.MissionImagesNEW.Boss[0]->activeSelf()) << "the tournament's boss";
      EXPECT_FALSE(w.MissionImages.Boss[5]->activeSelf());
    } else {
      EXPECT_TRUE(w.MissionImages.Flips->activeSelf());
      EXPECT_FALSE(w.MissionImages.Coins->activeSelf());
    }
    EXPECT_EQ(w.boosterOfferOpen(), c.offer);
    EXPECT_EQ(Manager().currentState, c.offer ? GS::ToDoList : GS::StartCounting);
  }
}

TEST_F(CanvasWindowsTest, ClosingTheOfferStartsTheRaceOnceAfterItsAnimationWithoutRockets) {
  // The loss has to be noted before the wait ends, because that is when the step decides between
  // the offer and the start.
  LevelBooster::LevelLose(3, 7);
  CanvasWindows& w = Race(3, 7);
  w.ShowToDo(false, false, "Coins", 30);
  PreRaceWait();
  ASSERT_TRUE(w.boosterOfferOpen());
  RunSeconds(1);
  w.OnMessage("Close", {});
  w.OnMessage("Close", {});  // a second close while it closes replaces the first
  EXPECT_EQ(Manager().currentState, GS::ToDoList) << "the race starts once the offer has closed";
  RunSeconds(1);
  EXPECT_FALSE(w.boosterOfferOpen());
  ExpectOneStart();
  EXPECT_FALSE(ProgressManager::game().useBoosterVideo);
  // A late call on a closed offer must not start a second countdown. The second of game time
  // afterwards would let one show up.
  w.HideBoosterVideoAd();  // closed: ignored
  RunSeconds(1);
  ExpectOneStart();
}

TEST_F(CanvasWindowsTest, AWatchedBoosterVideoGrantsTheRocketsOnceAndStartsWhenTheOfferHasClosed) {
  LevelBooster::LevelLose(2, 4);
  CanvasWindows& w = Race(2, 4);
  w.ShowToDo(false, false, "Coins", 30);
  PreRaceWait();
  activity_->SetRewardReady(true);
  w.OnMessage("Watch", {});
  // The type tells the interface which request the video belongs to. It goes back to Default once
  // answered, so that a later video is not taken for a booster.
  EXPECT_EQ(model->pVideoAd, InterfaceModel::VideoAdType::Booster);
  RunFrames(2);
  // The reward has to come before the close. A close with no reward ahead of it counts as a video
  // closed early and pays nothing.
  FromNative([&] {
    activity_->FireRewarded();
    activity_->FireVideoClosed();
  });
  RunSeconds(1);
  EXPECT_EQ(log().Count("Analytics: video | ads watched | booster_rocket | -1"), 1u);
  EXPECT_EQ(model->pVideoAd, InterfaceModel::VideoAdType::Default);
  EXPECT_TRUE(ProgressManager::game().useBoosterVideo);
  EXPECT_FALSE(w.boosterOfferOpen());
  ExpectOneStart();
  // The offer has already been answered and closed, so this repeated success must not grant again:
  // the log still holds one booster line.
  w.AddBoosterInSeconds(true);  // a late second answer grants nothing
  EXPECT_EQ(log().Count("booster_rocket"), 1u);
}

TEST_F(CanvasWindowsTest, WithoutAVideoTheOfferStaysOpenUntilThePlayerClosesIt) {
  LevelBooster::LevelLose(2, 4);
  CanvasWindows& w = Race(2, 4);
  w.ShowToDo(false, false, "Coins", 30);
  PreRaceWait();
  // With no video ready, Watch must neither grant the rockets nor close the offer. The start then
  // comes from Close, and the log holds no booster line at the end.
  activity_->SetRewardReady(false);
  w.OnMessage("Watch", {});
  RunSeconds(1);
  EXPECT_TRUE(w.boosterOfferOpen());
  EXPECT_EQ(Manager().currentState, GS::ToDoList);
  w.OnMessage("Close", {});
  RunSeconds(1);
  ExpectOneStart();
  EXPECT_EQ(log().Count("booster_rocket"), 0u);
}

// A start while one is pending is ignored: the back key in the pre-race wait, or with the offer
// open or closing, gives one countdown and no offer over a running race.
TEST_F(CanvasWindowsTest, TheBackKeyBeforeTheRaceStartsOneCountdownWhateverThePreRaceStepIsDoing) {
  // This one loss serves the whole test: it survives the ResetWorld calls in the loop, where the
  // offer opens again without a new LevelLose.
  LevelBooster::LevelLose(3, 7);
  CanvasWindows& w = Race(3, 7);
  w.ShowToDo(false, false, "Coins", 30);
  PressBack();  // in the wait
  ExpectOneStart();
  // The wait is still running when the back key starts the race. Its remaining frames are run out
  // here, since its end is where an offer or a second start would come from.
  PreRaceWait();
  EXPECT_FALSE(w.boosterOfferOpen()) << "the wait found the race started";
  ExpectOneStart();

  for (bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "offer closing" : "offer open");
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    CanvasWindows& again = Race(3, 7);
    again.ShowToDo(false, false, "Coins", 30);
    PreRaceWait();
    ASSERT_TRUE(again.boosterOfferOpen());
    RunSeconds(1);
    if (closing) again.OnMessage("Close", {});
    PressBack();
    ExpectOneStart();
    again.HideWindows();  // as the display does when the countdown starts
    // Long enough for the closing animation to end. In the closing case that end would start the
    // race itself, so it has to notice that the back key already did.
    RunSeconds(1);
    EXPECT_FALSE(again.boosterOfferOpen());
    ExpectOneStart();
  }
}

TEST_F(CanvasWindowsTest, TheBackKeyPausesTheRaceButNotUnderATutorialStepNorInThePauseWindow) {
  Race(2, 4);
  Manager().OnStateChange(GS::Race);
  PressBack();
  EXPECT_EQ(Manager().currentState, GS::Pause);
  // The same key does not toggle: a second press leaves the race paused instead of resuming it.
  PressBack();
  EXPECT_EQ(Manager().currentState, GS::Pause) << "nothing in the pause window";

  Manager().OnStateChange(GS::StartCounting);
  PressBack();
  EXPECT_EQ(Manager().currentState, GS::Pause) << "the countdown pauses too";

  Manager().OnStateChange(GS::Race);
  // The state is Race just as for the first press, so the zero time scale alone makes the key
  // ignored. The last check makes sure the press did not release the held step either.
  engine::Time::SetTimeScale(0);  // a tutorial step holds the race
  PressBack();
  EXPECT_EQ(Manager().currentState, GS::Race);
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

// ---------------------------------------------------------------- the pause window

TEST_F(CanvasWindowsTest, ThePauseLabelNumbersLevelsAcrossPacksWithLettersForTheArenas) {
  // Levels 1 to 9 count on across the packs: 2_4 is 9 + 4 = 13. Pack 6 is numbered as the fifth
  // and pack 5 as the sixth, so 6_1 is 36 + 1 = 37 and 5_3 is 45 + 3 = 48. Levels 10 to 12 take a
  // letter in that same order and the level minus 9, so 5_12 is F3. Level 13 and pack 7 lie
  // outside both schemes and give an empty text.
  struct Case {
    int pack, level;
    const char* number;
  } cases[] = {{2, 4, "13"}, {5, 3, "48"}, {6, 1, "37"}, {1, 11, "A2"}, {5, 12, "F3"}, {6, 10, "E1"}, {6, 13, ""},
               {4, 12, "D3"}, {7, 10, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(CanvasWindows::LevelNumber(c.pack, c.level), c.number) << c.pack << "_" << c.level;
}

TEST_F(CanvasWindowsTest, ThePauseWindowShowsTheLevelTheMissionAndTheRestartOfItsPack) {
  CanvasWindows& w = Race(2, 4);
  w.ShowPause();
  EXPECT_TRUE(Shown(w.PauseWindow));
  EXPECT_TRUE(Shown(w.DefaultWindow));
  EXPECT_EQ(TextOf(w.Caption), "PAUSE");
  EXPECT_EQ(TextOf(w.LocationText), "LEVEL 13 - POMPEII");
  EXPECT_EQ(TextOf(w.CUPText), "WIN THE RACE");
  // The target is read from the windows' own level entry, so the test does not depend on the
  // number in the level data. The star line must contain it and have no asterisk left, as that is
  // the placeholder the number replaces.
  const auto& entry = w.leveData;
  EXPECT_NE(TextOf(w.STARText).find(std::to_string(static_cast<int>(entry.target))), std::string::npos)
      << TextOf(w.STARText);
  EXPECT_EQ(TextOf(w.STARText).find('*'), std::string::npos);
  EXPECT_TRUE(Shown(w.PauseRestert));
  EXPECT_FALSE(Shown(w.PauseRestertADS));
  EXPECT_FALSE(Shown(w.ChalengsPause));

  ResetWorld();
  world().DontDestroyOnLoad(MakeAds());
  // In pack 5 the plain restart gives way to the PauseRestertADS button, so exactly one of the two
  // is shown in either race.
  CanvasWindows& tournament = Race(5, 12);
  tournament.ShowPause();
  EXPECT_EQ(TextOf(tournament.LocationText), "LEVEL F3 - NEMESIS");
  EXPECT_FALSE(Shown(tournament.PauseRestert));
  EXPECT_TRUE(Shown(tournament.PauseRestertADS));
}

TEST_F(CanvasWindowsTest, AMissionWithNoWordKeepsItsLineAndOnlyHasTheTargetFilledIn) {
  CanvasWindows& w = Race(2, 4);
  // The line is written by hand to show which part is replaced. Demolisher has no word, so only
  // the asterisk changes; Coins has one, so the whole line is rewritten and nothing of this text
  // remains.
  w.STARText->SetText("SMASH * OF THEM");
  w.SetToDoTexts(false, false, static_cast<int>(Mission::Demolisher), 7);
  EXPECT_EQ(TextOf(w.STARText), "SMASH 7 OF THEM");
  w.SetToDoTexts(false, false, static_cast<int>(Mission::Coins), 30);
  EXPECT_EQ(TextOf(w.STARText), "COLLECT 30 COINS");
}

TEST_F(CanvasWindowsTest, InAChallengeRaceThePauseShowsTheChallengeAndItsProgressInsteadOfTheGoals) {
  // The flags are set before Race, and forDailyStart picks entry 1 of the daily list. Despite its
  // name, kilkist is the target. The text adds the coins of the running race to those already
  // booked: 120 + 35 = 155 of 200.
  auto& s = ProgressManager::settings();
  s.chalengesStart = true;
  s.StartDailt = true;
  s.forDailyStart = 1;
  s.StartMissionsCoin = true;
  s.dailyChal[1].collectedCoins = 120;
  s.dailyChal[1].kilkist = 200;
  CanvasWindows& w = Race(2, 4);
  race->coins = 35;
  w.ShowPause();
  EXPECT_EQ(TextOf(w.LocationText), "DAILY CHALLENGE");
  EXPECT_EQ(TextOf(w.chalngesssTEXTpause), "155/200");
  EXPECT_TRUE(Shown(w.ChalengsPause));
  EXPECT_FALSE(Shown(w.PauseRestert));
  EXPECT_FALSE(Shown(w.CUPText));
  EXPECT_FALSE(Shown(w.STARText));
}

// The pause shows the challenge the race books into: with no period flag set, or a daily index
// past the list, that is none, so no other challenge's count appears in its place.
TEST_F(CanvasWindowsTest, ThePauseShowsNoCountWhenNoChallengeIsRunning) {
  struct Case {
    bool daily;
    int forDailyStart;
  };
  for (Case c : {Case{false, 0}, Case{true, 3}}) {
    SCOPED_TRACE(c.forDailyStart);
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    auto& s = ProgressManager::settings();
    // Settings outlive ResetWorld, so they are put back to their defaults before each case sets
    // its own flags.
    s = ProgressManager::Settings{};
    s.chalengesStart = true;
    s.StartDailt = c.daily;
    s.forDailyStart = c.forDailyStart;
    s.StartMissionsCoin = true;
    // The week and the month get counts of their own as decoys. If the pause fell back to one of
    // them, the text would turn into 85/80, from 50 booked and 35 collected.
    s.weekChal.collectedCoins = s.monthChal.collectedCoins = 50;
    s.weekChal.kilkist = s.monthChal.kilkist = 80;
    CanvasWindows& w = Race(2, 4);
    race->coins = 35;
    // The text is compared with what the template holds rather than with an empty one, because the
    // window leaves the line untouched when there is no challenge.
    const std::string before = TextOf(w.chalngesssTEXTpause);
    w.ShowPause();
    EXPECT_EQ(TextOf(w.chalngesssTEXTpause), before);
  }
}

TEST_F(CanvasWindowsTest, TheWindowButtonsHandOverToTheControllerByTheGameState) {
  CanvasWindows& w = Race(2, 4);
  // No window has been shown here, so the handlers are run straight from onClick. What a button
  // does then depends on the game state, which each step sets up before the next press.
  w.ToDoResume->onClick.Invoke();
  ExpectOneStart();
  Manager().OnStateChange(GS::Race);
  model->OnButtonPauseClick();
  w.Pauseresume->onClick.Invoke();
  EXPECT_EQ(Manager().currentState, GS::Race);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  model->OnButtonPauseClick();
  w.PauseLevels->onClick.Invoke();
  EXPECT_TRUE(testing_support::SceneAsked("Levels"));
}

// ---------------------------------------------------------------- the result window

struct Outcome {
  const char* name;
  // Victory is expected when first or mission holds and death does not: the third row has both and
  // still loses.
  bool first, mission, death;
  bool victory;
};

TEST_F(CanvasWindowsTest, TheResultShowsVictoryOrDefeatAndADeadCarLosesEvenInFirstPlace) {
  const Outcome outcomes[] = {{"first and mission", true, true, false, true},
                              {"mission only", false, true, false, true},
                              {"first, car dead", true, true, true, false},
                              {"nothing", false, false, false, false}};
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.name);
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    // The recorded calls are cleared for each outcome, so the banner count below belongs to this
    // result alone.
    activity_->ClearCalls();
    CanvasWindows& w = Race(2, 4);
    Manager().OnStateChange(GS::Finish);
    // After the two flags come the first-place coins (192), the mission's (150), the collected
    // (42) and those for kills (36); the last argument says that the car is dead.
    w.ShowResutl(o.first, o.mission, 192, 150, 42, 36, o.death);
    EXPECT_TRUE(Shown(w.ResultWindow));
    EXPECT_EQ(TextOf(w.Caption), o.victory ? "VICTORY" : "DEFEAT");
    EXPECT_EQ(w.Caption->color, o.victory ? (engine::Color{2, 2, 0, 1}) : (engine::Color{2, 2, 2, 1}));
    EXPECT_EQ(activity_->Count("ShowBanner"), o.victory ? 0u : 1u) << "the bottom banner after a loss";
    // Just one of the two buttons is animated, the next button after a win and the restart after a
    // loss.
    EXPECT_EQ(w.ResultResume->object().GetComponent<engine::Animator>()->enabled(), o.victory);
    EXPECT_EQ(w.ResultRestart->object().GetComponent<engine::Animator>()->enabled(), !o.victory);
    // Showing the result is what notes the loss, and the pre-race step of the same level reads
    // that note to decide on the rocket offer.
    EXPECT_EQ(LevelBooster::IsPreviousLost(2, 4), !o.victory);
    EXPECT_EQ(Shown(w.ResultVideoAd), o.victory) << "the bonus only after a win";
    EXPECT_TRUE(w.LocationsImages.back()->activeSelf()) << "the result backdrop";
    EXPECT_FALSE(w.LocationsImages[1]->activeSelf());
  }
}

TEST_F(CanvasWindowsTest, TheCoinsCountUpOnRealTimeWhileTheGameStandsStill) {
  CanvasWindows& w = Race(2, 4);
  Manager().OnStateChange(GS::Finish);
  engine::Time::SetTimeScale(0);
  // The amounts are counted one after another: 42 collected, 36 for kills, their sum 78, then 78 +
  // 192 = 270 with the first place and 270 + 150 = 420 with the mission. With the time scale at 0,
  // a count on game time would never move.
  w.ShowResutl(true, true, 192, 150, 42, 36, false);
  EXPECT_FALSE(w.ResultResume->interactable);
  RunSeconds(0.55f);
  EXPECT_EQ(TextOf(w.CollectedCount), "42");
  RunSeconds(0.55f);
  EXPECT_EQ(TextOf(w.KilledCound), "36");
  RunSeconds(0.55f);
  EXPECT_EQ(TextOf(w.totalCount), "78");
  EXPECT_TRUE(w.CupObj->activeSelf());
  EXPECT_FALSE(w.StarObj->activeSelf()) << "the star comes after the first-place coins";
  RunSeconds(1.1f);
  EXPECT_EQ(TextOf(w.totalCount), "270");
  EXPECT_TRUE(w.StarObj->activeSelf());
  EXPECT_FALSE(w.ResultResume->interactable) << "not before the last count";
  RunSeconds(1.1f);
  EXPECT_EQ(TextOf(w.totalCount), "420");
  EXPECT_TRUE(w.ResultResume->interactable);
}

TEST_F(CanvasWindowsTest, FirstPlaceWithoutTheMissionCountsItsCoinsWithoutHoldingTheNextButton) {
  CanvasWindows& w = Race(2, 4);
  Manager().OnStateChange(GS::Finish);
  engine::Time::SetTimeScale(0);
  w.ShowResutl(true, false, 192, 0, 0, 0, false);
  RunFrames(2);
  EXPECT_TRUE(w.CupObj->activeSelf());
  EXPECT_FALSE(w.StarObj->activeSelf());
  EXPECT_EQ(TextOf(w.CollectedCount), "0") << "no coins: the template's text";
  EXPECT_FALSE(w.ResultResume->interactable);
  // Here the next button is freed on a wait of its own while the total is still on its way to 192.
  // In the test above, with the mission done as well, it stays locked until the last count has
  // ended.
  RunSeconds(0.52f);
  EXPECT_TRUE(w.ResultResume->interactable) << "one frame and half a second";
  EXPECT_NE(TextOf(w.totalCount), "192") << "still counting";
  RunSeconds(0.6f);
  EXPECT_EQ(TextOf(w.totalCount), "192");
}

TEST_F(CanvasWindowsTest, TheChallengeBlockShowsItsProgressAndTheRewardOnceTheTargetIsReached) {
  // The challenge is set up once, outside the loop, because settings survive ResetWorld; only the
  // flip count changes with each case.
  auto& s = ProgressManager::settings();
  s.chalengesStart = true;
  s.StartWeek = true;
  s.StartMissionsFlips = true;
  s.weekChal.RT = ChallengeRewardType::Fuel;
  s.weekChal.kilkist = 10;
  for (int flips : {4, 10}) {
    SCOPED_TRACE(flips);
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    // The race itself adds no flips, so the text shows this number as it is. 4/10 leaves the
    // reward hidden, and 10/10 shows the fuel icon because RT is Fuel, with the coin icon off both
    // times.
    ProgressManager::settings().weekChal.makeFlip = flips;
    CanvasWindows& w = Race(2, 4);
    Manager().OnStateChange(GS::Finish);
    w.ShowResutl(true, true, 0, 0, 5, 0, false);
    RunFrames(1);
    EXPECT_TRUE(Shown(w.Chalendg));
    EXPECT_EQ(TextOf(w.TextCHALENDG), std::to_string(flips) + "/10");
    EXPECT_EQ(Shown(w.fuel), flips == 10);
    EXPECT_FALSE(Shown(w.coin));
    EXPECT_TRUE(Shown(w.ResultResumeChallengs));
    EXPECT_FALSE(Shown(w.ResultResume));
    EXPECT_FALSE(Shown(w.ResultVideoAd)) << "no bonus in a challenge race";
    // In an ordinary race both marks are out after 2.75 seconds, so three seconds would reveal
    // them here too.
    RunSeconds(3);
    EXPECT_FALSE(w.CupObj->activeSelf()) << "the marks stay as the template has them";
    EXPECT_FALSE(w.StarObj->activeSelf());
  }
}

// ---------------------------------------------------------------- the result bonus

TEST_F(CanvasWindowsTest, TheBonusIsOfferedAfterAWinOutsideTheFirstLevelAndTheTournamentOnceCooledDown) {
  // The cooldown is ten minutes: a stamp five minutes old holds the bonus back, one fifteen
  // minutes old lets it through.
  PriceConfig::instance().timers.resultBonusSeconds = 600;
  PriceConfig::instance().timers.resultBonusPercents = 25;
  // The stamp is local time with the day ahead of the month. The window reads the same pattern, so
  // a change to it has to be made on both sides.
  auto stamp = [&](double minutesAgo) {
    engine::SettingsStore::Current().SetString(
        CanvasWindows::kResultLastVideoAd, clock().NowLocal().AddSeconds(-minutesAgo * 60).Format("yyyy.dd.MM HH:mm:ss"));
  };
  struct Case {
    const char* name;
    int pack, level;
    double minutesAgo;  // < 0: no stamp
    const char* stored;
    bool offered;
  } cases[] = {{"never paid", 2, 4, -1, nullptr, true},
               {"paid 5 minutes ago", 2, 4, 5, nullptr, false},
               {"paid 15 minutes ago", 2, 4, 15, nullptr, true},
               {"first level", 1, 1, -1, nullptr, false},
               {"tournament", 5, 3, -1, nullptr, false},
               {"unreadable stamp", 2, 4, -1, "yesterday", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    // The key is removed first, so that the cases without a stamp do not see the one an earlier
    // case wrote.
    engine::SettingsStore::Current().DeleteKey(CanvasWindows::kResultLastVideoAd);
    if (c.minutesAgo >= 0) stamp(c.minutesAgo);
    if (c.stored) engine::SettingsStore::Current().SetString(CanvasWindows::kResultLastVideoAd, c.stored);
    CanvasWindows& w = Race(c.pack, c.level);
    Manager().OnStateChange(GS::Finish);
    w.ShowResutl(true, true, 0, 0, 10, 0, false);
    EXPECT_EQ(Shown(w.ResultVideoAd), c.offered);
    if (c.offered) {
      EXPECT_EQ(TextOf(w.ResultVideoTextReward[0]), "+25%");
    }
    // Only text that cannot be read as a time is worth a warning. It then counts as no stamp at
    // all, so the bonus is offered rather than blocked for good.
    EXPECT_EQ(log().Contains(engine::LogLevel::Warning, "resultLastVideoAd"), c.stored != nullptr);
  }
}

// The bonus is paid once: its button takes no press until the video has answered, comes back
// after a failed one and goes once the bonus has been shown.
TEST_F(CanvasWindowsTest, TheBonusButtonWaitsForTheAnswerAndGoesOncePaid) {
  PriceConfig::instance().timers.resultBonusPercents = 25;
  CanvasWindows& w = Race(2, 4);
  Manager().OnStateChange(GS::Finish);
  // Second place with the mission done: 0 + 150 + 42 + 36 = 228, the total that the bonus is
  // worked out from below. The three seconds let the counts finish first.
  w.ShowResutl(false, true, 0, 150, 42, 36, false);
  RunSeconds(3);
  ASSERT_TRUE(Shown(w.ResultVideoAd));
  activity_->SetRewardReady(true);
  w.ResultVideoAd->Click();
  EXPECT_FALSE(w.ResultVideoAd->interactable);
  // The message reaches the window without going through the button, so the locked button cannot
  // stop it. The window has to refuse it itself, and ShowReward stays at one call.
  w.OnMessage("VideoAd", {});  // a second press while it waits
  RunFrames(2);
  EXPECT_EQ(activity_->Count("ShowReward"), 1u);
  FromNative([&] { activity_->FireVideoClosed(); });  // closed early: no reward
  RunFrames(2);
  EXPECT_TRUE(w.ResultVideoAd->interactable);
  EXPECT_TRUE(Shown(w.ResultVideoAd));

  // The total is set by hand, as no display fills it in here. The bonus is 25 percent of 228,
  // which is 57.
  model->T_total = 228;
  const int coins = ProgressManager::game().currency;
  w.ResultVideoAd->Click();
  RunFrames(2);
  FromNative([&] {
    activity_->FireRewarded();
    activity_->FireVideoClosed();
  });
  RunFrames(2);
  EXPECT_EQ(ProgressManager::game().currency, coins + 57);
  EXPECT_FALSE(w.ResultVideoAd->interactable) << "paid";
  // The currency has already grown by 57 at this point, so this call must not pay again. It brings
  // the window up to date: the total counts from 228 to 285 and the button goes away.
  w.AddCoinsForVideo(57);  // as the display hands it on
  EXPECT_TRUE(engine::SettingsStore::Current().HasKey(CanvasWindows::kResultLastVideoAd));
  RunSeconds(1.5f);
  EXPECT_FALSE(Shown(w.ResultVideoAd));
  EXPECT_EQ(TextOf(w.totalCount), "285") << "228 counted up by the bonus";
  EXPECT_EQ(activity_->Count("ShowReward"), 2u);
}

}  // namespace
