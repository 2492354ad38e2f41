#pragma once
// The one place through which the game asks for ads: the small banner, the large loading banner,
// interstitials and rewarded videos. It decides whether an ad may be shown at all (ads removed,
// the remote banner switch, the interstitial cool-down), keeps the ad settings that come from
// remote configuration, and hands each request to the native bridge or, in test mode (a
// development build), to the mock ads or a log line.
//
// A component with a static interface: the facade object lives in a start-up scene and is kept;
// the statics work before it exists too (defaults, no cool-down running, no permission).
// Main thread, apart from the banner report, which runs on the native activity's thread.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
class RemoteConfig;
}

namespace KTR {

class AdsController final : public engine::Component {
 public:
  using Callback = std::function<void()>;

  /// The live facade object, or nullptr.
  static AdsController* Instance();

  /// Test mode: set when the facade object is made in a development build.
  static inline bool TEST = false;
  /// Last banner height the native layer reported; 0 after a hide. Written on the activity's thread.
  static inline std::atomic<int> _heightBanner{0};
  /// Permission to show one interstitial, and the countdown (game seconds) to the next one.
  static inline bool isCanShowTransfer = false;
  static inline float _timeShowTransfer = 0;
  /// Seconds between interstitials.
  static inline int TIME_SHOW_TRANSFER = 90;
  /// Remote switches and the loading-banner placeholder's position code.
  static inline bool REMOTE_ENABLE_BANNER = true;
  static inline bool REMOTE_ENABLE_RATE = true;
  static inline int REMOTE_LOADINGBANNER_POS = 4;

  /// True while the key "RemoveAds" is absent.
  static bool isHaveAds();
  /// false stores "RemoveAds" and hides the banner; true does nothing.
  static void SetIsHaveAds(bool value);

  /// The small banner: 0 at the bottom, anything else at the top.
  static void ShowBanner(int position);
  static void HideBanner();
  /// The large loading banner at a nine-anchor position code; `_callbackShow` runs on the
  /// activity's thread once it is up.
  static void ShowLargeBanner(int position, Callback _callbackShow);
  static void HideLargeBanner();
  /// Asks the in-game loading-banner placeholder to lay itself out.
  static void ShowNativeBannerInEngine();
  static engine::Vector2 GetSizeNativeBanner(std::string_view category, float resX, float resY, int origin);
  static engine::Vector2 GetPositionNativeBanner(std::string_view category, float resX, float resY, int origin);
  static bool isHadInterstitial();
  /// One interstitial, when the cool-down has granted the permission.
  static void ShowInterstitial();
  static bool isHadRewarded();
  /// `_callbackClose` always runs; `_callbackReward` at most once, before it.
  static void ShowRewardedVideo(Callback _callbackReward, Callback _callbackClose);
  static void RateMe();
  static bool isRatedMe();

  /// Every static back to its default (tests).
  static void Reset();

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnLateFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnSceneLoad(const std::string& name, engine::LoadSceneMode mode);
  void OnRemoteConfig(bool fetched);
  bool IsTheInstance() const;

  engine::Event<const std::string&, engine::LoadSceneMode>::Id sceneLoadSubscription_ = 0;
  engine::RemoteConfig* remoteConfig_ = nullptr;
  engine::Event<bool>::Id remoteSubscription_ = 0;
};

}  // namespace KTR
