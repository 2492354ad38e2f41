// The revive offer over a race controller that only counts: its countdown on game time and its
// text, and each way out (close, the time running out, a video that fails or is closed early, a
// paid video) ending the race for the player exactly once, or bringing the car back.
#include "screens/hud/ReviveControllerForUI.h"

#include <gtest/gtest.h>

#include <string>

#include "cars/player/Car2DController.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "race/RaceManager.h"
#include "screens/windows/NoVideoAvailable.h"
#include "tests/support/BareRace.h"
#include "tests/support/AdsFixture.h"

namespace {

bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }

class ReviveControllerForUITest : public ads_testing::AdsTest {
 protected:
  ReviveControllerForUITest() {
    engine::SettingsStore::Install(nullptr);
    ProgressManager::levels().active_pack = 1;
    ProgressManager::levels().active_level = 2;
    ProgressManager::tutorial().p_tutorRace = 1;
    world().DontDestroyOnLoad(MakeAds());
    race = testing_support::BareRace(world());
    // The player's car, set up as the race sets it up, already dead.
    engine::SceneObject* made = world().Instantiate("Car_Player_0", {0, 2, 0}, 0);
    car = made->GetComponent<Car2DController>();
    car->Init();
    race->carController = car;
    race->car = made;
    race->interfaceRequests.CalculateResult = [this] { ++ends; };
    race->interfaceRequests.StartReviveWindow = [this] {
      ++offers;
      revive->StartWindow();
    };

    engine::RectTransform& root = engine::RectTransform::Create(world(), "Revive");
    revive = root.object().AddComponent<ReviveControllerForUI>();
    auto node = [&](const char* name, engine::Transform* parent) -> engine::SceneObject& {
      return engine::RectTransform::Create(world(), name, parent).object();
    };
    engine::SceneObject& window = node("Window", &root);
    window.SetActive(false);
    revive->Window = &window;
    engine::SceneObject& close = node("Close", &window.transform());
    close.AddComponent<engine::UiImage>();
    revive->_close = close.AddComponent<engine::Button>();
    engine::SceneObject& video = node("Video", &window.transform());
    video.AddComponent<engine::UiImage>();
    revive->_video = video.AddComponent<engine::Button>();
    revive->Text_timer = node("Timer", &window.transform()).AddComponent<engine::UiText>();
    revive->Fill = node("Fill", &window.transform()).AddComponent<engine::UiImage>();
    // Enabled again now that the buttons are there, so that it hears them.
    root.object().SetActive(false);
    root.object().SetActive(true);
    RunFrames(1);
  }
  ~ReviveControllerForUITest() override {
    ResetWorld();
    engine::Time::SetTimeScale(1);
  }

  /// The car dies: the race hides it and opens the offer.
  void Die() {
    car->HealthModule.Value = 0;
    car->object().SetActive(false);
    race->OnDie();
  }
  void PaidVideo() {
    FromNative([&] {
      activity_->FireRewarded();
      activity_->FireVideoClosed();
    });
    RunFrames(2);
  }

  engine::Ref<RaceManager> race;
  engine::Ref<Car2DController> car;
  engine::Ref<ReviveControllerForUI> revive;
  int offers = 0;
  int ends = 0;
};

TEST_F(ReviveControllerForUITest, TheTimerReadsMinutesSecondsAndHundredths) {
  struct Case {
    float left;
    const char* text;
  };
  for (Case c : {Case{4.98f, "00:04:98"}, Case{3.25f, "00:03:25"}, Case{0.5f, "00:00:50"}, Case{0.07f, "00:00:07"},
                 Case{0, "00:00:00"}, Case{-0.012f, "00:00:00"}, Case{3.99999f, "00:03:99"}})
    EXPECT_EQ(ReviveControllerForUI::TimerText(c.left), c.text) << c.left;
}

// Five seconds of game time: a pause holds the countdown and its fill; at the end the car stays
// dead and the race ends for the player, once.
TEST_F(ReviveControllerForUITest, TheCountdownRunsOnGameTimeAndRunsOutIntoTheRacesEnd) {
  Die();
  ASSERT_EQ(offers, 1);
  EXPECT_TRUE(Shown(revive->Window));
  RunSeconds(2);
  const std::string text = revive->Text_timer->text;
  const float fill = revive->Fill->fillAmount;
  EXPECT_NEAR(fill, 0.6f, 0.01f);
  EXPECT_EQ(text.substr(0, 5), "00:02");
  engine::Time::SetTimeScale(0);
  RunSeconds(3);
  EXPECT_EQ(revive->Text_timer->text, text);
  EXPECT_FLOAT_EQ(revive->Fill->fillAmount, fill);
  engine::Time::SetTimeScale(1);
  RunSeconds(2.9f);
  EXPECT_TRUE(Shown(revive->Window));
  EXPECT_EQ(ends, 0);
  RunSeconds(0.2f);
  EXPECT_FALSE(Shown(revive->Window));
  EXPECT_TRUE(race->TakeRevive);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(car->object().activeSelf());
  RunSeconds(4);
  EXPECT_EQ(ends, 1);
}

// Every way out takes the revive; all but a paid video end the race for the player, each once,
// and a second death never opens the offer again.
TEST_F(ReviveControllerForUITest, EachWayOutEndsTheRaceOnceUnlessTheVideoPays) {
  enum Way { Close, NoVideo, ClosedEarly, Paid };
  for (Way way : {Close, NoVideo, ClosedEarly, Paid}) {
    engine::Time::SetTimeScale(1);  // the last race's result froze it
    race->TakeRevive = false;
    race->isStarted = true;
    car->object().SetActive(true);
    offers = ends = 0;
    activity_->SetRewardReady(way != NoVideo);
    Die();
    RunFrames(3);
    const std::string text = revive->Text_timer->text;
    if (way == Close) {
      revive->_close->Click();
    } else {
      revive->_video->Click();
      EXPECT_FALSE(Shown(revive->Window)) << way << ": closed before the video shows";
    }
    EXPECT_FALSE(Shown(revive->Window)) << way;
    EXPECT_TRUE(race->TakeRevive) << way;
    RunFrames(3);
    EXPECT_EQ(revive->Text_timer->text, text) << way << ": the countdown stopped at once";
    if (way == ClosedEarly) {
      FromNative([&] { activity_->FireVideoClosed(); });
      RunFrames(2);
    } else if (way == Paid) {
      PaidVideo();
    }
    RunSeconds(6);  // past the countdown's end, had it gone on
    EXPECT_EQ(ends, way == Paid ? 0 : 1) << way;
    EXPECT_EQ(car->object().activeSelf(), way == Paid) << way;
    if (way == NoVideo) {
      ASSERT_NE(NoVideoAvailable::window(), nullptr);
      NoVideoAvailable::window()->Close();
    }
    if (way == Paid) {
      EXPECT_FLOAT_EQ(car->HealthModule.Value, car->maxHp);
      car->object().SetActive(false);
      race->OnDie();
      RunFrames(1);
      EXPECT_EQ(offers, 1) << "no second offer";
      EXPECT_EQ(ends, 1);
    }
  }
}

}  // namespace
