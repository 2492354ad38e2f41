/*
 * Enters the loading screen with a chosen pack, level and next scene and reads what it shows.
 * These three must be set before the scene loads, since they decide the label, caption and car.
 * The label gets its translated words first and its number a frame later, so most checks need two
 * frames. Other tests follow the banner request, the dots and the five-second stay before the next
 * scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiText.h"
#include "screens/boot/Preloader.h"
#include "engine/core/SceneManager.h"
#include "tests/support/GameStatics.h"
#include "tests/support/AdsFixture.h"

namespace {

// The game's statics outlive a single test, so they are reset both before and after each one, and
// neither an earlier nor a later test sees the pack or next scene set here.
class PreloaderTest : public ads_testing::AdsTest {
 protected:
  PreloaderTest() { testing_support::ResetGameStatics(); }
  ~PreloaderTest() override { testing_support::ResetGameStatics(); }

  /// The loading screen entered for `next` from this pack and level, after its first frames.
  Preloader& Enter(int pack, int level, const std::string& next = "Race") {
    ProgressManager::levels().active_pack = static_cast<uint8_t>(pack);
    ProgressManager::levels().active_level = static_cast<uint8_t>(level);
    GameManager::instance().SetNextScene(next);
    world().LoadSceneNow("Preloader");
    RunFrames(2);
    // The reference belongs to the scene just loaded; take a new one after each further call.
    return *world().FindObjectOfType<Preloader>();
  }
  // An unset reference counts as hidden, so a check for hidden does not prove that the object
  // exists.
  static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
};

}  // namespace

TEST_F(PreloaderTest, ARaceShowsTheLevelsGlobalNumberAndMenusAndArenaLevelsShowNone) {
  struct Case {
    int pack, level;
    const char* next;
    const char* label;  // nullptr: hidden
  };
  // Levels are numbered through the packs in ninefold steps: pack 2 level 4 is 9 + 4 = 13. Pack 6
  // comes before pack 5 in this count: 36 + 3 = 39 against 45 + 3 = 48. Level 10 of pack 4 is an
  // arena level and has no number.
  for (const Case& c : {Case{2, 4, "Race", "LEVEL 13"}, Case{6, 3, "Race", "LEVEL 39"}, Case{5, 3, "Race", "LEVEL 48"},
                        Case{1, 9, "Race", "LEVEL 9"}, Case{4, 10, "Race", nullptr}, Case{2, 4, "Levels", nullptr},
                        Case{2, 4, "ShopNew 2", nullptr}, Case{2, 4, "CarSelect", nullptr},
                        Case{2, 4, "Locations", "LEVEL 13"}}) {
    SCOPED_TRACE(std::to_string(c.pack) + "/" + std::to_string(c.level) + " to " + c.next);
    Preloader& screen = Enter(c.pack, c.level, c.next);
    ASSERT_TRUE(screen.levelLabel);
    EXPECT_EQ(screen.levelLabel->object().activeSelf(), c.label != nullptr);
    // A hidden label keeps its unfilled star, because the number is never put in.
    EXPECT_EQ(screen.levelLabel->text, c.label ? c.label : "LEVEL *");
  }
}

TEST_F(PreloaderTest, EveryStarOfTheLabelTakesTheNumber) {
  ProgressManager::levels().active_pack = 3;
  ProgressManager::levels().active_level = 2;
  GameManager::instance().SetNextScene("Race");
  world().LoadSceneNow("Preloader");
  RunFrames(1);  // the label has its words, the number comes a frame later
  // The text is swapped between the two frames, so the number step finds two stars. Pack 3 level 2
  // gives 18 + 2 = 20.
  world().FindObjectOfType<Preloader>()->levelLabel->SetText("*-*");
  RunFrames(1);
  EXPECT_EQ(world().FindObjectOfType<Preloader>()->levelLabel->text, "20-20");
}

// The captions and the level label show the player's language; the number goes into the
// translated label.
TEST_F(PreloaderTest, TheScreenSpeaksThePlayersLanguage) {
  // The language must be stored before the scene loads and its texts are translated.
  engine::SettingsStore::Current().SetString("currentlyLanguageCode", "ru-RU");
  Preloader& screen = Enter(2, 4);
  EXPECT_EQ(screen.levelLabel->text, "УРОВЕНЬ 13");
  EXPECT_EQ(screen.pompeiText->GetComponent<engine::UiText>()->text, "ПОМПЕИ");
  EXPECT_EQ(screen.nemesisText->GetComponent<engine::UiText>()->text, "НЕМЕЗИДА");
  EXPECT_EQ(world().Find("Loading")->GetComponent<engine::UiText>()->text, "ЗАГРУЗКА");
}

TEST_F(PreloaderTest, OnlyThePacksCaptionAndCarShowAndAnUnknownPackShowsNoCaption) {
  for (int pack = 1; pack <= 6; ++pack) {
    SCOPED_TRACE(pack);
    Preloader& screen = Enter(pack, 1);
    const engine::Ref<engine::SceneObject> captions[] = {screen.egyptText,        screen.pompeiText,  screen.antarcticaText,
                                                         screen.transilvaniaText, screen.nemesisText, screen.necropolisText};
    for (int other = 1; other <= 6; ++other) {
      EXPECT_EQ(Shown(captions[other - 1]), other == pack) << "caption " << other;
      // Cars are listed in pack order from index 0, so pack 1 owns the first. The checked access
      // throws if the list is too short.
      EXPECT_EQ(Shown(screen.carsSprites.at(other - 1)), other == pack) << "car " << other;
    }
  }
  // Pack 7 lies just past the last known one: the screen logs an error and still loads, with every
  // caption hidden.
  Preloader& screen = Enter(7, 1);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "No such pack"));
  for (const auto& caption : {screen.egyptText, screen.pompeiText, screen.antarcticaText, screen.transilvaniaText,
                              screen.nemesisText, screen.necropolisText})
    EXPECT_FALSE(Shown(caption));
}

TEST_F(PreloaderTest, TheBannerIsAskedForTheTimeRunsAndTheDotsAppearOneAfterAnother) {
  world().DontDestroyOnLoad(MakeAds());  // the ad layer lives in a start-up scene and is kept
  // Time is stopped beforehand to show that the loading screen sets it running again; the dots
  // below depend on it.
  engine::Time::SetTimeScale(0);
  ProgressManager::levels().active_pack = 1;
  GameManager::instance().SetNextScene("Levels");
  world().LoadSceneNow("Preloader");
  RunFrames(1);
  EXPECT_EQ(activity_->Count("ShowLoadingBanner"), 1u);
  const std::vector<std::string> calls = activity_->Calls();
  // Together with the count of one, this shows that the only banner request carries the argument
  // 2.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowLoadingBanner(2)"), calls.end());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Preloader& screen = *world().FindObjectOfType<Preloader>();
  ASSERT_TRUE(screen.PackLabelAnim);
  EXPECT_TRUE(screen.PackLabelAnim->IsPlaying("PreloaderPackLabel"));
  ASSERT_EQ(screen.dots.size(), 3u);
  auto shownDots = [&] {
    int n = 0;
    for (const auto& dot : screen.dots) n += Shown(dot);
    return n;
  };
  EXPECT_EQ(shownDots(), 1);
  // The first dot is there after one frame. The second is still missing after a further 0.25
  // seconds but there after 0.35, and the third has come by 0.65.
  RunSeconds(0.25f);
  EXPECT_EQ(shownDots(), 1);
  RunSeconds(0.1f);
  EXPECT_EQ(shownDots(), 2);
  RunSeconds(0.3f);
  EXPECT_EQ(shownDots(), 3);
  RunSeconds(2);
  EXPECT_EQ(shownDots(), 3) << "the dots stay";
}

TEST_F(PreloaderTest, TheCheckSceneOfTheHeadlessRunReachesItsSceneFiveSecondsAfterTheLoadingScreen) {
  // The test content has to be in place before the scene is loaded, because the check scenes come
  // from it.
  testing_support::ContentSwap content(testing_support::FixturesDir() / "scene-flow");
  ASSERT_TRUE(world().LoadSceneNow("PreloaderCheck"));
  RunFrames(2);
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "Preloader");
  // The two checks close in on the five seconds from both sides: after 4.9 the loading screen
  // still stands, after 5.1 the next scene is up.
  RunSeconds(4.9f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Preloader");
  RunSeconds(0.2f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "PreloaderCheckDone");
}
