#pragma once
// The app's native activity: it owns the ads (small banner, loading banner, interstitials,
// rewarded videos) and the event logger. The game's native bridge calls these methods on the main
// thread; every callback it passes comes back on the activity's own thread, never inside the call,
// so the bridge hands results to the main thread itself.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class NativeActivity {
 public:
  using Callback = std::function<void()>;

  virtual ~NativeActivity() = default;

  /// Shows the small banner; 0 = bottom of the screen, anything else = top. Runs `shown` once
  /// it is up.
  virtual void ShowBanner(Callback shown, int position) = 0;
  virtual void HideBanner() = 0;
  /// Shows the large loading banner at a nine-anchor position code (0 bottom centre, 1 top centre,
  /// 2 middle left, 3 middle right, 4 centre, 5 top left, 6 bottom left, 7 top right, 8 bottom
  /// right). Runs `shown` once it is up.
  virtual void ShowLoadingBanner(Callback shown, int position) = 0;
  /// Harmless when none is shown.
  virtual void HideLoadingBanner() = 0;

  /// Size of the small banner in pixels; 0 while none is shown.
  virtual int getBannerHeight() = 0;
  virtual int getBannerWidth() = 0;
  /// Size of the loading banner in pixels; 0 when there is none to show.
  virtual int getLoadingBannerWidth() = 0;
  virtual int getLoadingBannerHeight() = 0;

  /// Size and lower-left corner of a native ad of `category` laid out in a frame of resX by resY
  /// (origin at the frame's lower-left corner) at position code `origin`; 0 when there is no ad.
  virtual float getBannerWidth(std::string_view category, float resX, float resY, int origin) = 0;
  virtual float getBannerHeight(std::string_view category, float resX, float resY, int origin) = 0;
  virtual float getBannerXOfEngine(std::string_view category, float resX, float resY, int origin) = 0;
  virtual float getBannerYOfEngine(std::string_view category, float resX, float resY, int origin) = 0;

  /// An interstitial (or a rewarded video) can be shown now.
  virtual bool isInterReady() = 0;
  virtual bool isRewardReady() = 0;

  /// Shows an interstitial when there is one; runs `closed` when it closes.
  virtual void ShowInterstitial(Callback closed) = 0;
  /// Shows a rewarded video; runs `rewarded` when the player has earned the reward and `closed`
  /// when the video closes, rewarded first. A video closed early runs `closed` only.
  virtual void ShowReward(Callback closed, Callback rewarded) = 0;

  /// Records an analytics event.
  virtual void LogEvent(std::string_view key, std::string_view value) = 0;

  /// The app's activity, or nullptr when there is none (then no ad is ever ready).
  static NativeActivity* Current();
  /// Installs the activity (nullptr: none). Returns the one installed before.
  static std::shared_ptr<NativeActivity> Install(std::shared_ptr<NativeActivity> activity);
};

}  // namespace engine
