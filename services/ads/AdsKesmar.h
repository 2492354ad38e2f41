#pragma once
// The bridge to the app's native activity, which owns the ad networks and the event logger. Each
// request becomes a call of the activity; the activity answers on its own thread, and the bridge
// hands the rewarded-video results and the interstitial-closed report to the main thread through
// the main-thread dispatcher. A reward is granted at most once per video, and every video's close
// action runs exactly once.
//
// One bridge is placed in a start-up scene and kept; a second copy removes itself. The requests
// are static: without a live bridge they behave as without an activity (nothing is shown, every
// query answers 0 or false, a rewarded video closes at once).
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class NativeActivity;
}

namespace KTR {

class AdsKesmar final : public engine::Component {
 public:
  using Action = std::function<void()>;

  /// The live bridge, or nullptr. Main thread.
  static AdsKesmar* instance();

  // Main thread, unless noted.
  static void LogEvent(std::string_view key, std::string_view value);
  /// Shows the small banner (0 bottom, else top); `height` runs on the activity's thread once it
  /// is up. The small and the loading banner share one slot for that action.
  static void showBanner2(int pos, Action height);
  static void HideBanner();
  /// Shows the loading banner at a nine-anchor position code; `height` as for showBanner2.
  static void showLoadingBanner(int pos, Action height);
  static void HideLoadingBanner();
  /// Any thread (the banner report asks it on the activity's thread).
  static int getBannerHeight();
  static int getBannerWidth();
  static int getLoadingBannerWidth();
  static int getLoadingBannerHeight();
  /// Size and lower-left corner of a native ad of `category` laid out in a resX by resY frame at
  /// position code `origin`.
  static float getBannerWidth(std::string_view category, float resX, float resY, int origin);
  static float getBannerHeight(std::string_view category, float resX, float resY, int origin);
  static float getBannerX(std::string_view category, float resX, float resY, int origin);
  static float getBannerY(std::string_view category, float resX, float resY, int origin);
  static bool isHadInter();
  static bool isHadVideo();
  /// `close` runs on the main thread when the interstitial closes.
  static void ShowInterstitial(Action close);
  /// Without a ready video `close` runs before this returns. Otherwise `reward` runs at most once,
  /// when the activity reports the reward, and `close` runs once when it reports the close, both
  /// on the main thread, the reward first when it was reported first.
  static void ShowRewardedVideo(Action reward, Action close);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct BannerSlot;
  // A rewarded-video request: its reward and close actions, kept per video so that a report
  // reaches the request it belongs to even after a newer request.
  struct VideoRequest {
    unsigned id = 0;
    Action rewardedRewardEvent;
    Action closeRewardEvent;
    bool isCanGetReward = false;
    bool closed = false;
  };

  static engine::NativeActivity* Activity();
  static void ShowBannerOf(int pos, Action height, bool loading);
  static engine::Routine RewardStep(unsigned video);
  static engine::Routine CloseStep(unsigned video);
  static engine::Routine InterstitialCloseStep();
  VideoRequest* FindVideo(unsigned id);

  // Shared with the activity's thread, which runs the banner action.
  std::shared_ptr<BannerSlot> bannerHeightEvent;
  Action closeInterEvent;
  // The videos not yet closed, and the last closed one: a reward the activity reports late for it
  // is still granted, until the next request.
  std::vector<VideoRequest> videos_;
  unsigned lastVideo_ = 0;
};

}  // namespace KTR
