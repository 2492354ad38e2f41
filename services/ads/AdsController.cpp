/*
 * Takes the game's ad requests, tests them against shared static state and passes on those that
 * get through to AdsKesmar, or in test mode to DemoAds or the log. The component feeds that state:
 * OnStart loads the settings stored earlier and starts a fetch, OnRemoteConfig replaces and stores
 * them, and OnLateFrame counts down to the interstitial permission that ShowInterstitial spends.
 * Because the state is static, show and hide calls need no live component, but without one nothing
 * here grants a permission.
 */
#include "services/ads/AdsController.h"

#include "core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/device/RemoteConfig.h"
#include "engine/store/SettingsStore.h"
#include "services/ads/AdsKesmar.h"
#include "services/ads/DemoAds.h"
#include "services/ads/KTRLoadingAdsEngine.h"
#include "services/analytics/LogEventController.h"

ENGINE_REGISTER_COMPONENT_AS(KTR::AdsController, "AdsController");

namespace KTR {

namespace {

constinit SceneInstance<AdsController> theFacade;

constexpr float kFirstInterstitialDelay = 15;

void Say(std::string_view text) { engine::Log::Info(text); }

engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }

}  // namespace

AdsController* AdsController::Instance() { return theFacade.get(); }

bool AdsController::IsTheInstance() const { return theFacade.Is(*this); }

// A live facade keeps its claim and its subscriptions. With the countdown at 0, it grants a
// permission on its next late frame with a positive delta.
void AdsController::Reset() {
  TEST = false;
  _heightBanner = 0;
  isCanShowTransfer = false;
  _timeShowTransfer = 0;
  TIME_SHOW_TRANSFER = 90;
  REMOTE_ENABLE_BANNER = true;
  REMOTE_ENABLE_RATE = true;
  REMOTE_LOADINGBANNER_POS = 4;
}

// ---------------------------------------------------------------- lifecycle

void AdsController::OnCreate() {
  if (!theFacade.Claim(*this)) {
    world().Destroy(object());
    return;
  }
  world().DontDestroyOnLoad(object());
#ifndef NDEBUG
  TEST = true;
#endif
}

void AdsController::OnEnable() {
  sceneLoadSubscription_ = world().sceneLoaded.Add(
      [this](const std::string& name, engine::LoadSceneMode mode) { OnSceneLoad(name, mode); });
}

void AdsController::OnDisable() {
  world().sceneLoaded.Remove(sceneLoadSubscription_);
  sceneLoadSubscription_ = 0;
}

void AdsController::OnSceneLoad(const std::string&, engine::LoadSceneMode) {
  // A loading banner lives from the loading screen's start until the next scene is in.
  if (IsTheInstance()) HideLargeBanner();
}

void AdsController::OnStart() {
  if (!IsTheInstance()) return;
  engine::SettingsStore& store = Store();
  // These values hold until the fetch completes. With nothing stored yet they come out as 90
  // seconds, banner on, rating on and position 4, the same as the static defaults.
  TIME_SHOW_TRANSFER = store.GetInt("TIME_SHOW_INTERS", 90);
  REMOTE_ENABLE_BANNER = store.GetInt("ENABLE_BANNER", 1) != 0;
  REMOTE_ENABLE_RATE = store.GetInt("ENABLE_RATE", 1) != 0;
  REMOTE_LOADINGBANNER_POS = store.GetInt("REMOTE_LOADINGBANNER_POS", 4);

  remoteConfig_ = &engine::RemoteConfig::Current();
  // Subscribed before Fetch is called, so that a completion reported from inside that call is not
  // missed.
  remoteSubscription_ = remoteConfig_->fetchCompleted.Add([this](bool fetched) { OnRemoteConfig(fetched); });
  _timeShowTransfer = kFirstInterstitialDelay;
  remoteConfig_->Fetch();
}

// A copy that never got through OnStart has a null remoteConfig_ and nothing to remove. The saved
// pointer is compared, not dereferenced, until it is known to be the current service.
void AdsController::OnDestroy() {
  // The service may have been replaced meanwhile (tests); only the one subscribed to is told.
  if (remoteConfig_ && remoteConfig_ == &engine::RemoteConfig::Current())
    remoteConfig_->fetchCompleted.Remove(remoteSubscription_);
  remoteConfig_ = nullptr;
  theFacade.Release(*this);
}

void AdsController::OnRemoteConfig(bool) {
  // Whatever the fetch's outcome; a switch missing from it reads as on again.
  const engine::RemoteConfig& config = engine::RemoteConfig::Current();
  // The two numbers fall back to the value in force, the two switches to true. With an interval of
  // 60 and the banner off in store, and neither key in the configuration, the interval stays 60
  // while the banner comes back on.
  TIME_SHOW_TRANSFER = config.GetInt("TIME_SHOW_INTERS", TIME_SHOW_TRANSFER);
  REMOTE_ENABLE_BANNER = config.GetBool("ENABLE_BANNER", true);
  REMOTE_ENABLE_RATE = config.GetBool("ENABLE_RATE", true);
  REMOTE_LOADINGBANNER_POS = config.GetInt("REMOTE_LOADINGBANNER_POS", REMOTE_LOADINGBANNER_POS);
  engine::SettingsStore& store = Store();
  store.SetInt("TIME_SHOW_INTERS", TIME_SHOW_TRANSFER);
  store.SetInt("ENABLE_BANNER", REMOTE_ENABLE_BANNER ? 1 : 0);
  store.SetInt("ENABLE_RATE", REMOTE_ENABLE_RATE ? 1 : 0);
  store.SetInt("REMOTE_LOADINGBANNER_POS", REMOTE_LOADINGBANNER_POS);
}

void AdsController::OnLateFrame() {
  // The countdown runs in game time, so it stands still while the game is paused.
  if (!IsTheInstance() || isCanShowTransfer) return;
  _timeShowTransfer -= engine::Time::deltaTime();
  if (_timeShowTransfer < 0) {
    // Reloaded when the permission is granted, then held still by the early return until
    // ShowInterstitial spends it. With an interval of 90, a permission granted at 15 s and spent
    // at 40 s is followed by the next one just after 130 s. A new interval from remote
    // configuration counts from the next reload.
    _timeShowTransfer = static_cast<float>(TIME_SHOW_TRANSFER);
    isCanShowTransfer = true;
  }
}

// ---------------------------------------------------------------- gates

bool AdsController::isHaveAds() { return !Store().HasKey("RemoveAds"); }

// isHaveAds looks only for the key, not at its value, so this is one-way: nothing here takes the
// key out again.
void AdsController::SetIsHaveAds(bool value) {
  if (value) return;
  Store().SetInt("RemoveAds", 1);
  HideBanner();
}

// ---------------------------------------------------------------- banners

void AdsController::ShowBanner(int position) {
  if (!isHaveAds() || !REMOTE_ENABLE_BANNER) return;
  if (TEST) {
    if (DemoAds::instance()) DemoAds::ShowBanner(position);
    else Say("Ads: Test show banner");
    return;
  }
  Say(std::string("Ads: Kesmar show banner ") + (position == 0 ? "bottom" : "top"));
  // One action for every banner: it runs on the activity's thread, so it only stores an int.
  static const Callback report = [] { _heightBanner = AdsKesmar::getBannerHeight(); };
  AdsKesmar::showBanner2(position, report);
}

// Has no gate, because SetIsHaveAds calls it just after ads have been removed and the banner must
// still go.
void AdsController::HideBanner() {
  _heightBanner = 0;
  if (TEST) {
    if (DemoAds::instance()) DemoAds::HideBanner();
    else Say("Ads: TEST hide banner");
    return;
  }
  Say("Ads: Kesmar hide banner");
  AdsKesmar::HideBanner();
}

// When a gate refuses, or test mode has no DemoAds object, _callbackShow is dropped without being
// run, so a caller must not wait for it.
void AdsController::ShowLargeBanner(int position, Callback _callbackShow) {
  if (!isHaveAds() || !REMOTE_ENABLE_BANNER) return;
  if (TEST) {
    if (DemoAds::instance()) DemoAds::ShowNativeBanner(position, std::move(_callbackShow));
    else Say("Ads: TEST show large banner");
    return;
  }
  Say("Ads: Kesmar show large banner");
  AdsKesmar::showLoadingBanner(position, std::move(_callbackShow));
}

void AdsController::HideLargeBanner() {
  if (TEST) {
    if (DemoAds::instance()) DemoAds::HideNativeBanner();
    else Say("Ads: TEST hide large banner");
    return;
  }
  Say("Ads: Kesmar hide large banner");
  AdsKesmar::HideLoadingBanner();
}

void AdsController::ShowNativeBannerInEngine() {
  if (KTRLoadingAdsEngine* placeholder = KTRLoadingAdsEngine::_instance()) placeholder->ShowEngineLoadingBanner();
}

engine::Vector2 AdsController::GetSizeNativeBanner(std::string_view category, float resX, float resY, int origin) {
  engine::Vector2 size{AdsKesmar::getBannerWidth(category, resX, resY, origin),
                       AdsKesmar::getBannerHeight(category, resX, resY, origin)};
  Say("Native Ads Kesmar Size: " + VectorText(size));
  return size;
}

engine::Vector2 AdsController::GetPositionNativeBanner(std::string_view category, float resX, float resY, int origin) {
  engine::Vector2 position{AdsKesmar::getBannerX(category, resX, resY, origin),
                           AdsKesmar::getBannerY(category, resX, resY, origin)};
  Say("Native Ads Kesmar Pos: " + VectorText(position));
  return position;
}

// ---------------------------------------------------------------- interstitials

bool AdsController::isHadInterstitial() {
  if (TEST) {
    Say("Ads: [Inter ready] TEST not use");
    return true;
  }
  // Leaves out the cool-down and the removed-ads key, so true here does not mean that
  // ShowInterstitial will show anything.
  bool ready = AdsKesmar::isHadInter();
  Say(std::string("Ads: [Inter ready] Kesmar ") + (ready ? "True" : "False"));
  return ready;
}

void AdsController::ShowInterstitial() {
  if (!isCanShowTransfer) {
    Say("not enough time " + engine::Text::FormatFloat(_timeShowTransfer));
    return;
  }
  // The permission is used up by any call that finds it, shown or not.
  isCanShowTransfer = false;
  Say("Ads: Call interstitial!");
  if (!isHaveAds()) return;
  if (TEST) {
    Say("Ads: [Inter show] TEST not use");
    return;
  }
  Say("Ads: Kesmar show inter");
  AdsKesmar::ShowInterstitial(nullptr);
}

// ---------------------------------------------------------------- rewarded videos

bool AdsController::isHadRewarded() {
  if (TEST) {
    Say("Ads: [Reward ready] TEST not use");
    return true;
  }
  bool ready = AdsKesmar::isHadVideo();
  Say(std::string("Ads: [Reward ready] Kesmar ") + (ready ? "True" : "False"));
  return ready;
}

// Removed ads do not block rewarded videos: there is no isHaveAds test. In test mode both actions
// run before this returns, so the caller's state must be ready before the call. The reward goes
// first because AdvertWrapper reads its reward flag in the close action.
void AdsController::ShowRewardedVideo(Callback _callbackReward, Callback _callbackClose) {
  if (TEST) {
    Say("Ads: [Reward show] TEST not use");
    if (_callbackReward) _callbackReward();
    if (_callbackClose) _callbackClose();
    return;
  }
  Say("Ads: Kesmar show rewardedAds");
  AdsKesmar::ShowRewardedVideo(std::move(_callbackReward), std::move(_callbackClose));
}

// ---------------------------------------------------------------- rating

void AdsController::RateMe() {
  // Records that the rating page was requested, not that a rating was given.
  Store().SetInt("rted", 1);
  engine::Device& device = engine::Device::Current();
  device.OpenUrl("market://details?id=" + device.AppId());
  LogEventController::LogEvent("Rate_real_rate", "");
}

bool AdsController::isRatedMe() { return Store().GetInt("rted", 0) == 1; }

}  // namespace KTR
