/*
 * Passes static ad requests to the native activity and brings its answers back by two routes. A
 * banner report runs its action straight on the activity's thread, through a BannerSlot that both
 * threads share. Interstitial and rewarded-video reports only log and queue a routine in
 * MainThreadDispatcher, and that routine looks the bridge up again before it runs the stored
 * action, since the bridge may be gone by then. Rewarded videos are matched by number:
 * ShowRewardedVideo files a VideoRequest, and RewardStep and CloseStep find it through FindVideo.
 */
#include "services/ads/AdsKesmar.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/device/NativeActivity.h"
#include "services/analytics/LogEventController.h"
#include "services/ads/MainThreadDispatcher.h"

ENGINE_REGISTER_COMPONENT_AS(KTR::AdsKesmar, "AdsKesmar");

namespace KTR {

// The banner action is set on the main thread and run on the activity's thread; a request may
// replace it while the activity is about to run it, so both sides go through the lock and the
// action runs on a copy.
struct AdsKesmar::BannerSlot {
  std::mutex mutex;
  Action action;

  void Set(Action a) {
    std::lock_guard lock(mutex);
    action = std::move(a);
  }
  void Run() {
    // The action runs after the lock is released, so it may itself request a banner; otherwise Set
    // would lock a mutex that this thread already holds.
    Action copy;
    {
      std::lock_guard lock(mutex);
      copy = action;
    }
    if (copy) copy();
  }
};

namespace {

constinit SceneInstance<AdsKesmar> theBridge;

}  // namespace

AdsKesmar* AdsKesmar::instance() { return theBridge.get(); }

void AdsKesmar::OnCreate() {
  if (!theBridge.Claim(*this)) {
    world().Destroy(object());
    return;
  }
  world().DontDestroyOnLoad(object());
  bannerHeightEvent = std::make_shared<BannerSlot>();
}

void AdsKesmar::OnDestroy() { theBridge.Release(*this); }

// Null unless both a bridge and an activity exist, so after a non-null result instance() can be
// dereferenced. The hide calls, LogEvent and the size queries skip the bridge test and need only
// the activity.
engine::NativeActivity* AdsKesmar::Activity() { return instance() ? engine::NativeActivity::Current() : nullptr; }

// ---------------------------------------------------------------- plain calls

void AdsKesmar::LogEvent(std::string_view key, std::string_view value) {
  if (auto* activity = engine::NativeActivity::Current()) activity->LogEvent(key, value);
}

void AdsKesmar::HideBanner() {
  if (auto* activity = engine::NativeActivity::Current()) activity->HideBanner();
}

void AdsKesmar::HideLoadingBanner() {
  if (auto* activity = engine::NativeActivity::Current()) activity->HideLoadingBanner();
}

namespace {

// A query of the activity, or `otherwise` without one.
template <class R, class Query>
R Ask(R otherwise, Query query) {
  // Does not go through instance(), which is for the main thread, because the banner report asks
  // getBannerHeight on the activity's thread.
  engine::NativeActivity* activity = engine::NativeActivity::Current();
  return activity ? query(*activity) : otherwise;
}

}  // namespace

int AdsKesmar::getBannerHeight() { return Ask(0, [](auto& a) { return a.getBannerHeight(); }); }

int AdsKesmar::getBannerWidth() { return Ask(0, [](auto& a) { return a.getBannerWidth(); }); }

int AdsKesmar::getLoadingBannerWidth() { return Ask(0, [](auto& a) { return a.getLoadingBannerWidth(); }); }

int AdsKesmar::getLoadingBannerHeight() { return Ask(0, [](auto& a) { return a.getLoadingBannerHeight(); }); }

float AdsKesmar::getBannerWidth(std::string_view category, float resX, float resY, int origin) {
  return Ask(0.0f, [&](auto& a) { return a.getBannerWidth(category, resX, resY, origin); });
}

float AdsKesmar::getBannerHeight(std::string_view category, float resX, float resY, int origin) {
  return Ask(0.0f, [&](auto& a) { return a.getBannerHeight(category, resX, resY, origin); });
}

float AdsKesmar::getBannerX(std::string_view category, float resX, float resY, int origin) {
  return Ask(0.0f, [&](auto& a) { return a.getBannerXOfEngine(category, resX, resY, origin); });
}

float AdsKesmar::getBannerY(std::string_view category, float resX, float resY, int origin) {
  return Ask(0.0f, [&](auto& a) { return a.getBannerYOfEngine(category, resX, resY, origin); });
}

bool AdsKesmar::isHadInter() {
  auto* activity = Activity();
  return activity && activity->isInterReady();
}

bool AdsKesmar::isHadVideo() {
  auto* activity = Activity();
  return activity && activity->isRewardReady();
}

// ---------------------------------------------------------------- banners

void AdsKesmar::showBanner2(int pos, Action height) { ShowBannerOf(pos, std::move(height), false); }

void AdsKesmar::showLoadingBanner(int pos, Action height) { ShowBannerOf(pos, std::move(height), true); }

void AdsKesmar::ShowBannerOf(int pos, Action height, bool loading) {
  auto* activity = Activity();
  if (!activity) return;
  std::shared_ptr<BannerSlot> slot = instance()->bannerHeightEvent;
  // Stored before the activity is asked, so a report that comes at once runs this action and not
  // the one before it.
  slot->Set(std::move(height));
  // The activity's thread holds the slot, never the bridge, so a late report finds it alive.
  auto shown = [slot] { slot->Run(); };
  if (loading) activity->ShowLoadingBanner(shown, pos);
  else activity->ShowBanner(shown, pos);
}

// ---------------------------------------------------------------- interstitials

void AdsKesmar::ShowInterstitial(Action close) {
  auto* activity = Activity();
  if (!activity) return;
  instance()->closeInterEvent = std::move(close);
  activity->ShowInterstitial([] {
    engine::Log::Info("Close Inter!");
    MainThreadDispatcher::Enqueue(&InterstitialCloseStep);
  });
}

engine::Routine AdsKesmar::InterstitialCloseStep() {
  if (AdsKesmar* bridge = instance(); bridge && bridge->closeInterEvent) {
    // Run from a copy, because the action may request another interstitial and so overwrite
    // closeInterEvent while it is running.
    Action close = bridge->closeInterEvent;
    close();
  }
  co_await engine::NextFrame{};
}

// ---------------------------------------------------------------- rewarded videos

void AdsKesmar::ShowRewardedVideo(Action reward, Action close) {
  // Once isHadVideo() has returned true, both instance() and Activity() are known to be non-null,
  // which the dereferences below rely on.
  if (!isHadVideo()) {
    if (close) close();
    return;
  }
  AdsKesmar& bridge = *instance();
  // Closed requests are dropped here rather than in CloseStep. If video 1 has closed, this call
  // erases it and files video 2, and a reward reported for 1 after that finds nothing. The new
  // entry is filed before ShowReward is called, so even the first report finds it.
  std::erase_if(bridge.videos_, [](const VideoRequest& v) { return v.closed; });
  const unsigned id = ++bridge.lastVideo_;
  bridge.videos_.push_back({id, std::move(reward), std::move(close), true, false});

  // Each video's reports carry its number, so a report reaches the request it belongs to even
  // when a newer request has been made meanwhile.
  Activity()->ShowReward(
      [id] {
        engine::Log::Info("Dispatcher Closed!");
        MainThreadDispatcher::Enqueue([id] { return CloseStep(id); });
      },
      [id] {
        engine::Log::Info("Dispatcher Rewarded!");
        MainThreadDispatcher::Enqueue([id] { return RewardStep(id); });
      });
  LogEvent("Rewarded_start", "");
}

// The pointer is good only until videos_ next grows or is pruned, so callers finish with it before
// they run an action.
AdsKesmar::VideoRequest* AdsKesmar::FindVideo(unsigned id) {
  auto it = std::find_if(videos_.begin(), videos_.end(), [id](const VideoRequest& v) { return v.id == id; });
  return it == videos_.end() ? nullptr : &*it;
}

engine::Routine AdsKesmar::RewardStep(unsigned video) {
  engine::Log::Info("Rewarded!");
  AdsKesmar* bridge = instance();
  VideoRequest* request = bridge ? bridge->FindVideo(video) : nullptr;
  if (request && request->rewardedRewardEvent && request->isCanGetReward) {
    // Cleared before the action runs, so a repeated report grants nothing, and the request is not
    // touched again after reward().
    request->isCanGetReward = false;
    Action reward = request->rewardedRewardEvent;  // the action may make a new request, which moves the list
    reward();
    LogEventController::LogEvent("Rewarded_successed", "");
  }
  co_await engine::NextFrame{};
}

engine::Routine AdsKesmar::CloseStep(unsigned video) {
  engine::Log::Info("Close Reward!");
  AdsKesmar* bridge = instance();
  VideoRequest* request = bridge ? bridge->FindVideo(video) : nullptr;
  if (request && !request->closed) {
    // Marked before the action runs, so a second report finds the request closed. The action may
    // also make a new request, which erases this closed entry; that is why it is copied out first.
    // isCanGetReward is left as it is, so a reward reported after the close can still be granted.
    request->closed = true;
    Action close = request->closeRewardEvent;
    if (close) close();
  }
  co_await engine::NextFrame{};
}

}  // namespace KTR
