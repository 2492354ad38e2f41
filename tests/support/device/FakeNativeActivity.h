#pragma once
// A native activity for tests: it records every call and answers only when the test says so, on
// whatever thread the test fires from (`OnActivityThread` gives it a thread of its own, as on a
// phone).
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/device/NativeActivity.h"

namespace testing_support {

class FakeNativeActivity final : public engine::NativeActivity {
 public:
  void ShowBanner(Callback shown, int position) override;
  void HideBanner() override;
  void ShowLoadingBanner(Callback shown, int position) override;
  void HideLoadingBanner() override;
  int getBannerHeight() override;
  int getBannerWidth() override;
  int getLoadingBannerWidth() override;
  int getLoadingBannerHeight() override;
  float getBannerWidth(std::string_view category, float resX, float resY, int origin) override;
  float getBannerHeight(std::string_view category, float resX, float resY, int origin) override;
  float getBannerXOfEngine(std::string_view category, float resX, float resY, int origin) override;
  float getBannerYOfEngine(std::string_view category, float resX, float resY, int origin) override;
  bool isInterReady() override;
  bool isRewardReady() override;
  void ShowInterstitial(Callback closed) override;
  void ShowReward(Callback closed, Callback rewarded) override;
  void LogEvent(std::string_view key, std::string_view value) override;

  // What the activity answers to queries.
  void SetInterReady(bool ready);
  void SetRewardReady(bool ready);
  void SetBannerSize(int width, int height);
  void SetLoadingBannerSize(int width, int height);
  /// The native ad every get*(category, ...) query reports (x, y, width, height).
  void SetNativeAd(engine::Rect ad);

  /// Every call in order, as "Method(arguments)": "ShowBanner(0)", "LogEvent(Rewarded_start, )".
  std::vector<std::string> Calls() const;
  size_t Count(std::string_view method) const;
  /// The LogEvent calls as (key, value).
  std::vector<std::pair<std::string, std::string>> Events() const;
  void ClearCalls();

  // Answers: each runs the callback of the latest matching request on the calling thread; false
  // when there was none. Callbacks stay, so an answer can be fired twice.
  bool FireBannerShown();
  bool FireLoadingBannerShown();
  bool FireInterstitialClosed();
  bool FireRewarded();
  bool FireVideoClosed();

  /// Runs `answer` on a new thread and waits for it to end: callbacks fired inside arrive on a
  /// thread other than the test's, as the activity's do.
  static void OnActivityThread(const std::function<void()>& answer);

 private:
  void Record(std::string call);
  bool Fire(Callback FakeNativeActivity::*slot);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::pair<std::string, std::string>> events_;
  bool interReady_ = false;
  bool rewardReady_ = false;
  int bannerWidth_ = 320, bannerHeight_ = 50;
  int loadingWidth_ = 300, loadingHeight_ = 250;
  engine::Rect nativeAd_;
  Callback bannerShown_, loadingBannerShown_, interstitialClosed_, videoRewarded_, videoClosed_;
};

}  // namespace testing_support
