/*
 * Drives the ads facade through game frames against a fake activity and a fake remote config, and
 * checks what reaches the activity, the log and the settings store. MakeAds puts the facade into
 * the world, and the tests then call its static methods. Interstitials depend on a countdown that
 * the frames run down, so simulated time has to pass before one can show. The facade keeps its
 * state in static members, so a test that plays a second start resets the world and the statics
 * before calling MakeAds again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/AdsFixture.h"

using KTR::AdsController;

namespace {

class AdsControllerTest : public ads_testing::AdsTest {
 protected:
  // Looks the store up on each call instead of holding a reference, so it follows whichever store
  // is current.
  engine::SettingsStore& store() { return engine::SettingsStore::Current(); }
};

TEST_F(AdsControllerTest, InterstitialsWaitFifteenSecondsThenTheIntervalOfGameTime) {
  MakeAds();
  AdsController::ShowInterstitial();
  EXPECT_TRUE(log().Contains("not enough time 14.98"));  // one frame of the 15 s has passed
  EXPECT_EQ(activity_->Count("ShowInterstitial"), 0u);

  // A paused minute grants nothing: the countdown runs in game time.
  engine::Time::SetTimeScale(0);
  // At time scale 0 these frames leave the 14.98 s as they were; a countdown in real time would
  // have run out four times over.
  RunSeconds(60);
  AdsController::ShowInterstitial();
  EXPECT_EQ(activity_->Count("ShowInterstitial"), 0u);

  // Another 15 s is just more than the 14.98 s left, so the first permission is granted here. The
  // first show uses it up, and the call right after it is refused although no time has passed.
  engine::Time::SetTimeScale(1);
  RunSeconds(15);
  AdsController::ShowInterstitial();
  EXPECT_TRUE(log().Contains("Ads: Call interstitial!"));
  EXPECT_TRUE(log().Contains("Ads: Kesmar show inter"));
  EXPECT_EQ(activity_->Count("ShowInterstitial"), 1u);
  AdsController::ShowInterstitial();
  EXPECT_EQ(activity_->Count("ShowInterstitial"), 1u);

  // 89 s is still too short and 90.1 s is enough, which places the default interval between the
  // two.
  RunSeconds(89);
  AdsController::ShowInterstitial();
  EXPECT_EQ(activity_->Count("ShowInterstitial"), 1u);
  RunSeconds(1.1f);
  AdsController::ShowInterstitial();
  EXPECT_EQ(activity_->Count("ShowInterstitial"), 2u);
}

TEST_F(AdsControllerTest, TheRemoteIntervalCountsFromTheNextReloadAndIsStoredForTheNextStart) {
  MakeAds();
  EXPECT_EQ(config_->fetches, 1);
  // The fetch lands while the first 15 s are running. That countdown keeps its length, and the 30
  // s apply from the next reload. ENABLE_RATE is not in the answer, so it is stored as 1. Reading
  // with a default of -1 tells a stored 0 from a missing key.
  config_->CompleteFetch({{"TIME_SHOW_INTERS", 30}, {"ENABLE_BANNER", false}, {"REMOTE_LOADINGBANNER_POS", 7}});
  EXPECT_EQ(store().GetInt("TIME_SHOW_INTERS"), 30);
  EXPECT_EQ(store().GetInt("ENABLE_BANNER", -1), 0);
  EXPECT_EQ(store().GetInt("ENABLE_RATE", -1), 1);
  EXPECT_EQ(store().GetInt("REMOTE_LOADINGBANNER_POS"), 7);

  RunSeconds(15);
  AdsController::ShowInterstitial();  // the first permission was granted with the new interval
  // 29 s after the first show is refused and 30.1 s is allowed, so the total is two shows. With
  // the default interval the second would still be waiting.
  RunSeconds(29);
  AdsController::ShowInterstitial();
  RunSeconds(1.1f);
  AdsController::ShowInterstitial();
  EXPECT_EQ(activity_->Count("ShowInterstitial"), 2u);

  // The next start reads the stored values before any fetch.
  ResetWorld();
  // The statics still hold the fetched values. Without this reset the checks below would pass even
  // if nothing had been stored.
  AdsController::Reset();
  MakeAds();
  EXPECT_EQ(AdsController::TIME_SHOW_TRANSFER, 30);
  EXPECT_FALSE(AdsController::REMOTE_ENABLE_BANNER);
  EXPECT_EQ(AdsController::REMOTE_LOADINGBANNER_POS, 7);
}

TEST_F(AdsControllerTest, AFetchWithoutTheSwitchesTurnsThemBackOnAndKeepsTheNumbers) {
  store().SetInt("ENABLE_BANNER", 0);
  store().SetInt("ENABLE_RATE", 0);
  store().SetInt("TIME_SHOW_INTERS", 40);
  MakeAds();
  EXPECT_FALSE(AdsController::REMOTE_ENABLE_BANNER);
  // A failed fetch brings no keys at all. Both switches then go back to on, and the on state is
  // written over the stored 0, while the interval stays at the stored 40.
  config_->FailFetch();
  EXPECT_TRUE(AdsController::REMOTE_ENABLE_BANNER);
  EXPECT_TRUE(AdsController::REMOTE_ENABLE_RATE);
  EXPECT_EQ(AdsController::TIME_SHOW_TRANSFER, 40);
  EXPECT_EQ(store().GetInt("ENABLE_BANNER", -1), 1);
}

TEST_F(AdsControllerTest, BannersAreRefusedWithAdsRemovedOrTheRemoteSwitchOff) {
  struct Case {
    const char* name;
    bool removeAds;
    bool remoteBannerOff;
  };
  // Each case starts from a new world, reset statics and an emptied store, so neither the ads
  // removal nor the switch of one case can reach the next through saved values.
  for (Case c : {Case{"ads removed", true, false}, Case{"remote switch off", false, true}}) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    AdsController::Reset();
    store().DeleteAll();
    activity_->ClearCalls();
    MakeAds();
    if (c.removeAds) AdsController::SetIsHaveAds(false);
    if (c.remoteBannerOff) config_->CompleteFetch({{"ENABLE_BANNER", false}});
    // Cleared again after the setup, so the counts below cover only the requests that follow.
    activity_->ClearCalls();

    AdsController::ShowBanner(0);
    AdsController::ShowLargeBanner(2, [] {});
    EXPECT_EQ(activity_->Count("ShowBanner"), 0u);
    EXPECT_EQ(activity_->Count("ShowLoadingBanner"), 0u);

    // Rewarded videos are never gated.
    activity_->SetRewardReady(true);
    EXPECT_TRUE(AdsController::isHadRewarded());
    AdsController::ShowRewardedVideo([] {}, [] {});
    EXPECT_EQ(activity_->Count("ShowReward"), 1u);

    // A permitted interstitial is used up and, with ads removed, shows nothing.
    RunSeconds(15.1f);
    // The remote switch concerns banners only, so that case still shows one interstitial. With ads
    // removed none is shown, yet the permission is spent in both cases and the countdown has to
    // grant a new one.
    AdsController::ShowInterstitial();
    EXPECT_FALSE(AdsController::isCanShowTransfer);
    EXPECT_EQ(activity_->Count("ShowInterstitial"), c.removeAds ? 0u : 1u);
  }
  EXPECT_TRUE(store().HasKey("RemoveAds") == false);  // the last case kept ads
}

TEST_F(AdsControllerTest, AShownBannerReportsItsHeightFromTheActivityThread) {
  MakeAds();
  activity_->SetBannerSize(320, 50);
  AdsController::ShowBanner(1);
  EXPECT_TRUE(log().Contains("Ads: Kesmar show banner top"));
  // No frame runs between the report and the check, so the height has to be written during the
  // report itself, on the activity's thread, and not by a later frame.
  FromNative([&] { activity_->FireBannerShown(); });
  EXPECT_EQ(AdsController::_heightBanner, 50);
  EXPECT_EQ(activity_->Calls().front(), "ShowBanner(1)");
}

TEST_F(AdsControllerTest, EverySceneLoadHidesTheLoadingBanner) {
  MakeAds();
  activity_->ClearCalls();
  // The plain load and the additive load each add one hide, which gives the two expected below.
  world().LoadScene("Empty");
  RunFrames(1);
  world().LoadScene("Empty", engine::LoadSceneMode::Additive);
  RunFrames(1);
  EXPECT_EQ(activity_->Count("HideLoadingBanner"), 2u);
}

TEST_F(AdsControllerTest, TestModeAnswersAtOnceAndOnlyWritesLogLines) {
  MakeAds(/*testMode=*/true);
  std::vector<std::string> seen;
  EXPECT_TRUE(AdsController::isHadRewarded());
  // Both callbacks run inside the call, reward first and then close; no frame runs before the
  // check.
  AdsController::ShowRewardedVideo([&] { seen.push_back("reward"); }, [&] { seen.push_back("close"); });
  EXPECT_EQ(seen, (std::vector<std::string>{"reward", "close"}));
  EXPECT_TRUE(AdsController::isHadInterstitial());
  AdsController::ShowBanner(0);
  AdsController::HideBanner();
  AdsController::ShowLargeBanner(2, [] {});
  AdsController::HideLargeBanner();
  // The first 15 s have to pass before the interstitial request is permitted and can write its
  // line.
  RunSeconds(15.1f);
  AdsController::ShowInterstitial();
  for (const char* line : {"Ads: [Reward ready] TEST not use", "Ads: [Reward show] TEST not use",
                           "Ads: [Inter ready] TEST not use", "Ads: Test show banner", "Ads: TEST hide banner",
                           "Ads: TEST show large banner", "Ads: TEST hide large banner",
                           "Ads: [Inter show] TEST not use"})
    EXPECT_TRUE(log().Contains(line)) << line;
  EXPECT_TRUE(activity_->Calls().empty());
}

TEST_F(AdsControllerTest, ASecondFacadeRemovesItselfAndLeavesTheCountdownAlone) {
  engine::SceneObject& ads = MakeAds();
  RunSeconds(10);
  // About 5 s are left here. A copy that restarted the countdown would put it back near 15, and
  // one that also ticked would take off two frames instead of the one allowed below.
  const float left = AdsController::_timeShowTransfer;
  engine::SceneObject& copy = world().CreateObject("Copy");
  copy.AddComponent<AdsController>();
  RunFrames(1);
  EXPECT_EQ(world().Find("Copy"), nullptr);
  EXPECT_EQ(AdsController::Instance(), ads.GetComponent<AdsController>());
  EXPECT_NEAR(AdsController::_timeShowTransfer, left - kFrame, 1e-4);
}

TEST_F(AdsControllerTest, RateMeOpensTheStorePageAndIsRemembered) {
  MakeAds();
  EXPECT_FALSE(AdsController::isRatedMe());
  AdsController::RateMe();
  EXPECT_TRUE(AdsController::isRatedMe());
  EXPECT_EQ(device_->openedUrls, (std::vector<std::string>{"market://details?id=com.gravelrush.test"}));
  EXPECT_EQ(activity_->Events().back().first, "Rate_real_rate");
}

}  // namespace
