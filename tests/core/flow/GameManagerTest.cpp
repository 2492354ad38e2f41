/*
 * Puts the game manager through its states, scene loads, audio pauses, videos, focus changes and
 * logins, and checks the effects on music, time scale, saves and scenes. Most tests call
 * OnStateChange, which records the previous and the new state, saves the progress and then applies
 * what the new state asks for; several results depend on which state came before. The manager sets
 * itself up on its first frame, so tests get it through a helper that runs one. Game statics
 * outlive a test and are reset on both sides of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/Audio.h"
#include "core/audio/AudioManager.h"
#include "core/settings/PriceConfig.h"
#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Notifications.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/store/SettingsStore.h"
#include "screens/windows/NoVideoAvailable.h"
#include "services/gameservices/CloudGameSave.h"
#include "services/gameservices/GameCenterWrapper.h"
#include "tests/support/GameStatics.h"
#include "tests/support/AdsFixture.h"

using State = GameManager::gameState;

namespace {

// The saved game is XML text under this key, and StoreHoldsCurrency searches it.
constexpr const char* kGameKey = "ProgressManager+Game+p_game";

// The manager over the ad layer's fakes, with a fresh save object.
class GameManagerTest : public ads_testing::AdsTest {
 protected:
  // Runs after the base fixture is built, and the destructor's reset runs before the base is torn
  // down, so both resets happen while the fixture's world still stands.
  GameManagerTest() { testing_support::ResetGameStatics(); }
  ~GameManagerTest() override { testing_support::ResetGameStatics(); }

  /// The manager, started.
  GameManager& Manager() {
    // Makes a new manager if the last one was destroyed. The frame lets it set itself up; before
    // that it has no loading screen name, for example.
    GameManager& manager = GameManager::instance();
    RunFrames(1);
    return manager;
  }
  // Null while no track is set. Tests compare the pointers to tell a track that went on from one
  // that was started anew.
  engine::AudioSource* Track() { return QRVA::AudioManager::instance().backgroundMusic.get(); }
  std::string TrackName() { return Track() ? Track()->clip()->name() : ""; }
  /// The currency as the store last saved it.
  bool StoreHoldsCurrency(int coins) {
    // The tags are part of the search so that a number can't match inside another: 7 is not found
    // in <currency>107</currency>.
    return engine::SettingsStore::Current().GetString(kGameKey).find("<currency>" + std::to_string(coins) + "</currency>") !=
           std::string::npos;
  }
};

// The window's focus coming back in the input phase of the next frame, after the input system's
// own events and before the widgets take their touches.
class FocusOnce final : public engine::System {
 public:
  void OnInput() override {
    // Clears the flag before sending, so setting it once gives a single focus event.
    if (std::exchange(pending, false)) engine::World::Current().BroadcastAppFocus(true);
  }
  bool pending = false;
};

// An immediate-mode button in the middle of the screen, drawn after the manager's pass.
class GuiProbe final : public engine::Component {
 public:
  // A click adds 1. The middle of this rectangle is 540 + 100 = 640 and 300 + 60 = 360, the point
  // that the focus test taps.
  void OnGui() override { clicks += engine::Gui::Button({540, 300, 200, 120}, "Go"); }
  int clicks = 0;
};

}  // namespace

TEST_F(GameManagerTest, TheManagerIsOneKeptObjectThatSetsItselfUpOnItsFirstFrame) {
  GameManager& manager = GameManager::instance();
  EXPECT_EQ(&GameManager::instance(), &manager);
  EXPECT_EQ(manager.object().name(), "_gameManager");
  EXPECT_TRUE(world().IsKept(manager.object()));
  // The name is optional and is unset here, which is different from an empty name.
  EXPECT_FALSE(manager.preloaderSceneName()) << "no loading screen before it starts";
  RunFrames(1);
  EXPECT_EQ(manager.preloaderSceneName(), "Preloader");
  EXPECT_TRUE(device_->keepAwake);

  // A destroyed manager is made anew: its handle reads empty, and the new one is not set up yet.
  // (Its address may be the old one's: the allocator is free to reuse it.)
  engine::Ref<GameManager> first(&manager);
  // Destroys the object within the call, so the handle can be checked without running a frame.
  world().DestroyImmediate(manager.object());
  EXPECT_FALSE(first);
  GameManager& again = GameManager::instance();
  EXPECT_EQ(again.object().name(), "_gameManager");
  EXPECT_FALSE(again.preloaderSceneName()) << "a new manager, before its first frame";
  EXPECT_TRUE(world().IsKept(again.object()));
}

// Entering Race has two outcomes: from Pause the current track resumes, from StartCounting a new
// one begins. Both have the same clip name, so the test compares the sources.
TEST_F(GameManagerTest, PauseAndBackResumesTheGameplayTrackWhileANewRaceStartsItAnew) {
  GameManager& gm = Manager();
  gm.OnStateChange(State::StartCounting);
  gm.OnStateChange(State::Race);
  engine::AudioSource* race = Track();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(TrackName(), "music_gameplay");
  Audio::Play("car_nitro");
  RunFrames(3);

  gm.OnStateChange(State::Pause);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(Audio::pausedBackground());
  EXPECT_TRUE(Audio::paused());
  EXPECT_FALSE(race->isPlaying());

  // The previous state is Race at this point. The call then swaps the pair, leaving Race as
  // current and Pause as previous.
  gm.OnStateChange(gm.previousState());  // the pause window's resume
  EXPECT_EQ(gm.currentState, State::Race);
  EXPECT_EQ(gm.previousState(), State::Pause);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(Track(), race) << "the same track goes on";
  EXPECT_TRUE(race->isPlaying());
  EXPECT_FALSE(Audio::paused());

  gm.OnStateChange(State::StartCounting);
  gm.OnStateChange(State::Race);
  RunFrames(1);
  EXPECT_EQ(TrackName(), "music_gameplay");
  EXPECT_NE(Track(), race) << "a race after the countdown starts the track anew";
}

TEST_F(GameManagerTest, EachStateSetsItsMusicAndTimeScale) {
  GameManager& gm = Manager();
  gm.OnStateChange(State::Menu);
  engine::AudioSource* menu = Track();
  EXPECT_EQ(TrackName(), "music_interface");
  // Four changes in a row, ending in Menu again; a screen that restarted the music would replace
  // the source.
  for (State s : {State::Levels, State::Shop, State::CarSelect, State::Menu}) gm.OnStateChange(s);
  EXPECT_EQ(Track(), menu) << "screens leave a playing track alone";

  gm.OnStateChange(State::ToDoList);
  // The stopped track and sounds need a frame to be cleaned up before they are checked.
  RunFrames(1);
  EXPECT_EQ(Track(), nullptr) << "the briefing is silent";
  gm.OnStateChange(State::Levels);
  EXPECT_EQ(TrackName(), "music_interface") << "and a screen after it starts the track again";

  // Neither 0 nor 1, so a screen that paused the time or reset it would be noticed.
  engine::Time::SetTimeScale(0.5f);
  gm.OnStateChange(State::Menu);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "screens leave the time scale alone";
  gm.OnStateChange(State::StartCounting);
  EXPECT_EQ(engine::Time::timeScale(), 1);

  gm.OnStateChange(State::Race);
  Audio::Play("car_nitro");
  gm.OnStateChange(State::Finish);
  RunFrames(1);
  EXPECT_EQ(Track(), nullptr);
  // Holds only after the frame above: a stopped sound still counts as playing until the clean-up.
  EXPECT_FALSE(Audio::IsSoundPlaying("car_nitro"));
  EXPECT_TRUE(Audio::IsSoundPlaying("game_finish_intro"));
}

TEST_F(GameManagerTest, OnlyLeavingTheResultOrTheGaragePreparesTheCloudSnapshot) {
  GameManager& gm = Manager();
  ProgressManager::game().LoginToGP = true;  // the snapshot is built only while signed in
  // Walks the states by number up to Finish; a state added after Finish would not be covered. From
  // Shop, for example, the move to CarSelect must log one snapshot, and from Menu none.
  for (int from = 0; from <= static_cast<int>(State::Finish); ++from) {
    SCOPED_TRACE(from);
    gm.OnStateChange(static_cast<State>(from));
    // Drops what entering the starting state logged, so that the count belongs to the move out of
    // it.
    log().Clear();
    gm.OnStateChange(State::CarSelect);
    const bool leaving = from == static_cast<int>(State::Finish) || from == static_cast<int>(State::Shop);
    EXPECT_EQ(log().Count("SaveGameSave"), leaving ? 1u : 0u);
  }
  gm.OnStateChange(State::Finish);
  log().Clear();
  // The rule looks at the state being left and not at whether the state changes, so Finish to
  // Finish counts as well.
  gm.OnStateChange(State::Finish);
  EXPECT_EQ(log().Count("SaveGameSave"), 1u) << "re-entering the result screen leaves it too";
}

TEST_F(GameManagerTest, EveryChangeSavesAndStatesWithoutEffectsOnlyLogWtf) {
  GameManager& gm = Manager();
  for (State s : {State::MainPreloader, State::None, static_cast<State>(42)}) {
    SCOPED_TRACE(static_cast<int>(s));
    // A different amount for each state, such as 142 for state 42, so a save left from an earlier
    // round can't pass for a new one.
    const int coins = 100 + static_cast<int>(s);
    ProgressManager::game().currency = coins;
    log().Clear();
    gm.OnStateChange(s);
    EXPECT_EQ(gm.currentState, s) << "the state is recorded anyway";
    // The backslash keeps the two question marks and the exclamation mark from forming a trigraph,
    // which older C++ standards turn into a vertical bar.
    EXPECT_EQ(log().Count("wtf?\?!"), 1u);
    EXPECT_TRUE(StoreHoldsCurrency(coins));
  }
  ProgressManager::game().currency = 7;
  log().Clear();
  gm.OnStateChange(State::CarSelect);
  EXPECT_FALSE(log().Contains("wtf?\?!"));
  EXPECT_TRUE(StoreHoldsCurrency(7));
}

TEST_F(GameManagerTest, PrevStateAppliesTheStateBeforeItAgainWithoutASnapshot) {
  GameManager& gm = Manager();
  ProgressManager::game().LoginToGP = true;
  gm.OnStateChange(State::Pause);
  gm.OnStateChange(State::Finish);
  log().Clear();
  // PrevState means the state that was current when the call was made, here Finish, and not the
  // Pause before it. PrevState is recorded first and Finish is then applied on top, which gives
  // the pair checked below.
  gm.OnStateChange(State::PrevState);
  EXPECT_EQ(gm.currentState, State::Finish) << "the result state is applied once more";
  EXPECT_EQ(gm.previousState(), State::PrevState);
  EXPECT_FALSE(log().Contains("SaveGameSave")) << "the result state was never left";

  // Set directly, because asking for PrevState normally ends in another state, as above. Here
  // there is no other state to apply.
  gm.currentState = State::PrevState;
  gm.OnStateChange(State::PrevState);  // from PrevState itself: only the records change
  EXPECT_EQ(gm.currentState, State::PrevState);
  EXPECT_EQ(gm.previousState(), State::PrevState);
  EXPECT_FALSE(log().Contains("wtf?\?!"));
}

TEST_F(GameManagerTest, LoadLevelGoesThroughTheLoadingScreenForFiveSecondsOrStraightThere) {
  GameManager& gm = Manager();
  gm.LoadLevel("Empty", true);
  EXPECT_EQ(gm.nextScene(), "Empty");
  RunFrames(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Preloader");
  // With the frame already run this makes about 4.92 s on the loading screen, just short of five;
  // the 0.2 s that follow take it to about 5.12 s.
  RunSeconds(4.9f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Preloader");
  RunSeconds(0.2f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Empty");

  // Starts from the loading screen, so that the arrival in "Empty" can be seen as a change.
  world().LoadSceneNow("Preloader");
  gm.LoadLevel("Preloader", false);
  RunFrames(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Preloader");
  gm.LoadLevel("Empty", false);
  RunFrames(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Empty") << "at once, without the loading screen";
  RunSeconds(6);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Empty");
}

TEST_F(GameManagerTest, AMissingSceneChangesNothingAndAMissingLoadingScreenIsSkipped) {
  GameManager& gm = Manager();
  // Gives nextScene a known value, so the failed load below can be seen to leave it alone.
  gm.LoadLevel("Empty", false);
  RunFrames(1);
  gm.LoadLevel("NoSuchScene", true);
  RunFrames(1);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "NoSuchScene scene doesn't exists!"));
  EXPECT_EQ(gm.nextScene(), "Empty");
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Empty");

  // Moves away from "Empty" first; otherwise the check after the load would pass even if nothing
  // had been loaded.
  world().LoadSceneNow("Preloader");
  gm.SetPreloaderSceneName("NoSuchPreloader");
  gm.LoadLevel("Empty", true);
  RunFrames(1);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "NoSuchPreloader scene doesn't exists!"));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Empty");

  gm.SetPreloaderSceneName(std::nullopt);
  world().LoadSceneNow("Preloader");
  gm.LoadLevel("Empty", true);
  RunFrames(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Empty") << "no loading screen is named";
}

TEST_F(GameManagerTest, TheLoadingSceneLoadedDirectlyStillLeavesForNextSceneFiveSecondsLater) {
  GameManager& gm = Manager();
  // The scene is loaded below without LoadLevel, so the target has to be set by hand.
  gm.SetNextScene("Empty");
  engine::SceneManager::LoadScene("Preloader");
  RunFrames(1);
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "Preloader");
  engine::Time::SetTimeScale(0);  // come from a paused screen: the loading screen runs the time again
  RunSeconds(4.9f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Preloader");
  RunSeconds(0.2f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Empty");
}

TEST_F(GameManagerTest, APauseOfTheAudioComesASecondLaterUnlessAResumeCameFirst) {
  Manager();
  Audio::PlayBackgroundMusic("music_interface");
  engine::Time::SetTimeScale(0);  // the video popups stop the time; the wait is real time
  GameManager::PauseAudio();
  // 0.9 s is within the second of waiting and the 0.2 s below take it to 1.1 s, all with the time
  // scale at 0. A wait counted in scaled time would never end here.
  RunSeconds(0.9f);
  EXPECT_FALSE(Audio::pausedBackground());
  RunSeconds(0.2f);
  EXPECT_TRUE(Audio::pausedBackground());
  EXPECT_TRUE(Audio::paused());

  GameManager::ResumeAudio();
  EXPECT_FALSE(Audio::pausedBackground());
  EXPECT_TRUE(Track()->isPlaying());

  // A popup closed within the second: the pause that was still waiting is dropped.
  GameManager::PauseAudio();
  // Two pauses are waiting now, and the single resume has to drop both. The test runs 2.5 s in
  // all, well past the moment when either would have taken effect.
  GameManager::PauseAudio();
  RunSeconds(0.5f);
  GameManager::ResumeAudio();
  RunSeconds(2);
  EXPECT_FALSE(Audio::pausedBackground());
  EXPECT_FALSE(Audio::paused());
  EXPECT_TRUE(Track()->isPlaying());
}

TEST_F(GameManagerTest, ARewardedVideoAnswersTrueWhenEarnedAndNoVideoOpensThePopupAndAnswersFalse) {
  MakeAds();
  GameManager& gm = Manager();
  std::vector<bool> answers;
  // With no reward video ready the request goes down the popup path and answers false.
  activity_->SetRewardReady(false);
  gm.ShowVeskVideo(false, [&](bool earned) { answers.push_back(earned); });
  RunFrames(3);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_NE(NoVideoAvailable::window(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Closed so that the window found after the next request must be a new one.
  NoVideoAvailable::window()->Close();

  gm.ShowVeskVideo(true, nullptr);  // no caller to tell: the popup still opens
  RunFrames(3);
  EXPECT_NE(NoVideoAvailable::window(), nullptr);

  activity_->SetRewardReady(true);
  gm.ShowVeskVideo(false, [&](bool earned) { answers.push_back(earned); });
  RunFrames(2);
  FromNative([&] {
    // The reward is reported before the video closes, and the two events together must give a
    // single true answer.
    activity_->FireRewarded();
    activity_->FireVideoClosed();
  });
  RunFrames(1);
  // Two answers for three requests: the one made without a callback adds nothing.
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(GameManagerTest, ComingBackFromTheBackgroundCancelsTheLocalNotifications) {
  Manager();
  engine::Notifications::Current().Schedule(2, "Fuel", "full", 600, true);
  world().BroadcastAppPause(true);
  // Going to the background must leave the notification waiting; it is the return that clears it.
  EXPECT_EQ(engine::Notifications::Current().Pending().size(), 1u);
  world().BroadcastAppPause(false);
  EXPECT_TRUE(engine::Notifications::Current().Pending().empty());
}

TEST_F(GameManagerTest, TapsInTheFiveFramesAfterTheFocusReturnsReachNoControl) {
  engine::InputSystem& input = engine::InputSystem::Of(world());
  // Added between the input system and the UI system so that its focus event falls between their
  // turns in the input phase.
  FocusOnce& focus = world().AddSystem<FocusOnce>();
  engine::UiSystem::Of(world());
  GameManager& gm = Manager();
  engine::RectTransform& canvas = engine::RectTransform::Create(world(), "Canvas");
  canvas.object().AddComponent<engine::Canvas>();
  // The widget covers the middle of the screen, as the probe's button does, so one tap tests both
  // kinds of control.
  engine::RectTransform& widget = engine::RectTransform::Create(world(), "Play", &canvas);
  widget.SetSizeDelta({200, 120});
  widget.object().AddComponent<engine::UiImage>();
  int widgetClicks = 0;
  widget.object().AddComponent<engine::Button>()->onClick.Add([&] { ++widgetClicks; });
  GuiProbe& gui = *world().CreateObject("Debug").AddComponent<GuiProbe>();
  auto tap = [&] {  // lands in the next frame, lifts in the one after
    input.Tap({640, 360});
    RunFrames(2);
  };
  tap();
  ASSERT_EQ(widgetClicks, 1);
  ASSERT_EQ(gui.clicks, 1);

  world().BroadcastAppFocus(false);
  // A first full tap with the focus lost, to show that the guard comes from the focus returning
  // and not from any focus event.
  tap();
  EXPECT_EQ(widgetClicks, 2) << "losing the focus guards nothing";

  focus.pending = true;
  // A tap takes two frames, so the three land in frames 1, 3 and 5 after the focus returns. The
  // last one lifts in frame 6, when the guard is already down, and still must not click because
  // its press was held back.
  for (int landing : {1, 3, 5}) {
    SCOPED_TRACE(landing);
    tap();
    // The flag is checked in the last round only; in the earlier ones the guard may still be up.
    EXPECT_TRUE(landing < 5 || !gm.isResumed);
    EXPECT_EQ(widgetClicks, 2);
    EXPECT_EQ(gui.clicks, 2);
  }
  RunFrames(1);
  tap();
  EXPECT_EQ(widgetClicks, 3) << "the guard is gone";
  EXPECT_EQ(gui.clicks, 3);
}

TEST_F(GameManagerTest, TheBackKeyQuitsFromTheMainMenuOnlyOnASecondPressWithinTheWindow) {
  engine::InputSystem& input = engine::InputSystem::Of(world());
  GameManager& gm = Manager();
  auto press = [&] {
    input.PressKey(engine::KeyCode::Escape);
    RunFrames(2);
  };
  // Two quick presses in each of these states, a pair that would quit from the main menu.
  for (State s : {State::None, State::MainPreloader, State::Pause, State::PrevState}) {
    gm.currentState = s;
    press();
    press();
  }
  EXPECT_FALSE(device_->quit) << "nothing to do in these states";

  gm.currentState = State::Menu;
  press();
  RunSeconds(1.5f);
  press();
  EXPECT_FALSE(device_->quit) << "1.5 s apart";
  // The press that came too late counts as a new first press. With the two frames it took, this
  // wait puts the next press about 0.98 s after it, which is within the window, though the very
  // first press is some 2.5 s back.
  RunSeconds(0.95f);
  press();
  EXPECT_TRUE(device_->quit) << "1 s apart";
}

TEST_F(GameManagerTest, AFoundCloudSaveIsOfferedOnceTheLevelMapShows) {
  ProgressManager::game().foundProgress = false;
  GameManager& gm = Manager();
  RunFrames(1);
  EXPECT_TRUE(GameCenterWrapper::OnAvailableSaveFound.empty()) << "no progress was found before";
  // The manager looks at foundProgress when it sets itself up, so the second half needs a new one
  // made after the flag is changed.
  world().DestroyImmediate(gm.object());

  ProgressManager::game().foundProgress = true;
  GameManager& manager = Manager();
  RunFrames(1);
  manager.OnStateChange(State::Menu);
  GameCenterWrapper::OnAvailableSaveFound.Raise();
  // Frames in which the offer could open if the menu allowed it. The event is raised once, so the
  // manager has to remember it until the level map shows.
  RunFrames(3);
  EXPECT_EQ(CloudGameSave::instance(), nullptr);
  manager.OnStateChange(State::Levels);
  RunFrames(2);
  EXPECT_NE(CloudGameSave::instance(), nullptr);
  world().DestroyImmediate(manager.object());
  EXPECT_TRUE(GameCenterWrapper::OnAvailableSaveFound.empty()) << "a manager that has gone is not called";
}

TEST_F(GameManagerTest, TheFirstSocialLoginGrantsASpinAndTheRewardOnce) {
  GameManager& gm = Manager();
  // Read from the price settings, so the test keeps working when the reward is changed.
  const int reward = PriceConfig::instance().facebook.FirstLoginReward;
  ProgressManager::game().currency = 10;
  gm.OnFBLogginIn(false);
  EXPECT_EQ(ProgressManager::game().currency, 10);
  gm.OnFBLogginIn(true);
  EXPECT_EQ(ProgressManager::game().currency, 10 + reward);
  EXPECT_EQ(ProgressManager::facebook().p_fb_freeSpin, 1);

  // An id that is already filled marks the account as linked, so another successful login leaves
  // the currency at 10 plus one reward.
  ProgressManager::facebook().p_fb_id = "linked";
  gm.OnFBLogginIn(true);
  EXPECT_EQ(ProgressManager::game().currency, 10 + reward) << "an account already linked earns nothing";
}
