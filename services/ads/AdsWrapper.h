#pragma once
// The older ad layer, kept inactive: it never reports itself ready and never has a cached ad, so
// its callers wait out their ready check and fall back to the no-video popup.
#include <functional>
#include <string>
#include <string_view>

class AdsWrapper {
 public:
  static bool TesselIsInited() { return false; }
  static void TesselCacheInterstitial(std::string_view) {}
  static void TesselCacheMoreApps(std::string_view) {}
  static bool TesselHasCachedInterstitial(std::string_view) { return false; }
  /// Neither action runs.
  static void TesselShowInterstitial(std::string_view, std::function<void()>, std::function<void()>) {}
  static bool TesselHasCachedRewardedVideo() { return false; }
  /// Neither action runs.
  static void TesselShowRewardedVideo(std::string_view, std::function<void(std::string, int)>,
                                      std::function<void(std::string)>) {}
};
