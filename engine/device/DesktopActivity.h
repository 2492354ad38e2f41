#pragma once
// The native activity on a desktop. It answers on a thread of its own after a short delay, as a
// phone's does. The delay counts in real time, or on the app's frame timeline (`frameClock`): then
// the answers come only when the app advances the timeline before each frame, and that call returns
// once they have run, so a run answers at the same frame however fast the machine draws. Its ads are placeholders: the banners are shown in name only (nothing draws them) and a
// rewarded video is an overlay that the player watches to the end or closes early. The drawing layer reads `State()`
// each frame to draw them and calls `FinishVideo` / `CloseInterstitial` when the player clicks;
// tests call the same.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Math.h"
#include "engine/device/NativeActivity.h"

namespace engine {

/// Whether the desktop activity has ads to show (`--ads available|none`).
enum class AdsReadiness { Available, None };
std::optional<AdsReadiness> ParseAdsReadiness(std::string_view text);

class DesktopActivity final : public NativeActivity {
 public:
  struct Options {
    AdsReadiness readiness = AdsReadiness::Available;
    /// How long the activity takes to answer a show request, seconds (of the frame timeline with
    /// `frameClock`, else of real time).
    double answerDelaySeconds = 0.2;
    /// The delays count on the timeline that `Advance` moves, not the wall clock.
    bool frameClock = false;
    Vector2 bannerSize{320, 50};
    Vector2 loadingBannerSize{300, 250};
  };

  enum class VideoEnd { None, WatchedToEnd, ClosedEarly };

  /// What the drawing layer shows. `revision` grows with every change.
  struct Snapshot {
    bool bannerShown = false;
    bool bannerTop = false;
    Vector2 bannerSize;
    bool loadingBannerShown = false;
    int loadingBannerPosition = 0;
    Vector2 loadingBannerSize;
    bool interstitialOpen = false;
    bool videoOpen = false;
    /// How the last rewarded video ended.
    VideoEnd lastVideo = VideoEnd::None;
    unsigned revision = 0;
  };

  DesktopActivity();
  explicit DesktopActivity(Options options);
  ~DesktopActivity() override;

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

  Snapshot State() const;
  /// Blocks up to `seconds` until the state meets `condition`; true when it did. For tools and
  /// tests, never for a frame.
  bool WaitFor(const std::function<bool(const Snapshot&)>& condition, double seconds) const;
  /// Ends the open rewarded video: watched to the end runs rewarded then closed, closed early runs
  /// closed only, both on the activity's thread. False when no video is open.
  bool FinishVideo(bool watchedToEnd);
  /// Closes the open interstitial (its closed callback runs on the activity's thread). False when
  /// none is open.
  bool CloseInterstitial();
  void SetReadiness(AdsReadiness readiness);
  /// With `frameClock`: moves the timeline on by `seconds` and returns once every answer due by
  /// then has run on the activity's thread (answers those post without delay included). Requests
  /// made between two calls wait for the next one. One thread calls it, the app's main one.
  void Advance(double seconds);

  /// The rectangle of a `size` panel laid out at a nine-anchor position code in a frame whose
  /// lower-left corner is the origin; codes outside 0 to 8 centre it. The panel is shrunk to fit.
  static Rect LayOut(Vector2 frame, Vector2 size, int position);

  /// The installed activity when it is a desktop one (for the drawing layer), else nullptr.
  static DesktopActivity* Installed();

 private:
  using Clock = std::chrono::steady_clock;
  void Post(Callback task, double delaySeconds);
  void Run();
  double Now() const;      // under mutex_: seconds on the activity's timeline
  bool TaskDue() const;    // under mutex_
  void Changed();  // under mutex_
  void ShowPanel(unsigned DesktopActivity::*request, std::string name, std::function<void(Snapshot&)> place,
                 Callback shown);
  void HidePanel(unsigned DesktopActivity::*request, bool Snapshot::*shown, Vector2 Snapshot::*size);
  Rect NativeAd(float resX, float resY, int origin);

  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mutable std::condition_variable changed_;
  std::condition_variable settled_;
  // Keyed by when each is due, seconds on the timeline: since start-up, or the sum of `Advance`s.
  std::multimap<double, Callback> tasks_;
  Clock::time_point start_ = Clock::now();
  double frameTime_ = 0;
  bool advancing_ = false;  // frame clock: the thread runs what is due only while an Advance waits
  bool running_ = false;    // a task runs outside the lock
  bool stop_ = false;
  Snapshot state_;
  unsigned bannerRequest_ = 0;
  unsigned loadingBannerRequest_ = 0;
  Callback interstitialClosed_;
  Callback videoClosed_;
  Callback videoRewarded_;
  std::thread thread_;
};

}  // namespace engine
