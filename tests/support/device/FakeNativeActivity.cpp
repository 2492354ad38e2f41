/*
 * Plays the native side of ads and event logging for tests. Each call from the game is logged as
 * text, then either answered from values the test has set or has its callbacks stored for later.
 * The test fires a stored callback through the Fire methods, directly or from another thread by
 * way of OnActivityThread. One mutex guards the log, the answers and the callbacks, since the game
 * and the test may reach them from different threads.
 */
#include "tests/support/device/FakeNativeActivity.h"

#include <thread>

namespace testing_support {

// Takes the lock itself, so the other methods call it before they lock; calling it with the lock
// held would lock the mutex twice on one thread.
void FakeNativeActivity::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

void FakeNativeActivity::ShowBanner(Callback shown, int position) {
  Record("ShowBanner(" + std::to_string(position) + ")");
  std::lock_guard lock(mutex_);
  // Only stored here: showing a banner reports nothing until the test calls FireBannerShown. A
  // later ShowBanner replaces the callback.
  bannerShown_ = std::move(shown);
}

void FakeNativeActivity::HideBanner() { Record("HideBanner()"); }

void FakeNativeActivity::ShowLoadingBanner(Callback shown, int position) {
  Record("ShowLoadingBanner(" + std::to_string(position) + ")");
  std::lock_guard lock(mutex_);
  loadingBannerShown_ = std::move(shown);
}

void FakeNativeActivity::HideLoadingBanner() { Record("HideLoadingBanner()"); }

int FakeNativeActivity::getBannerHeight() {
  Record("getBannerHeight()");
  std::lock_guard lock(mutex_);
  return bannerHeight_;
}

int FakeNativeActivity::getBannerWidth() {
  Record("getBannerWidth()");
  std::lock_guard lock(mutex_);
  return bannerWidth_;
}

int FakeNativeActivity::getLoadingBannerWidth() {
  Record("getLoadingBannerWidth()");
  std::lock_guard lock(mutex_);
  return loadingWidth_;
}

int FakeNativeActivity::getLoadingBannerHeight() {
  Record("getLoadingBannerHeight()");
  std::lock_guard lock(mutex_);
  return loadingHeight_;
}

namespace {

// Builds the log text for the four calls that take a category. std::to_string prints a float with
// six decimals, so category "menu", 1280, 720 and origin 0 give "getBannerWidth(menu, 1280.000000,
// 720.000000, 0)"; expected strings must match that form.
std::string NativeAdCall(std::string_view method, std::string_view category, float resX, float resY, int origin) {
  return std::string(method) + "(" + std::string(category) + ", " + std::to_string(resX) + ", " +
         std::to_string(resY) + ", " + std::to_string(origin) + ")";
}

}  // namespace

float FakeNativeActivity::getBannerWidth(std::string_view category, float resX, float resY, int origin) {
  Record(NativeAdCall("getBannerWidth", category, resX, resY, origin));
  std::lock_guard lock(mutex_);
  return nativeAd_.width;
}

float FakeNativeActivity::getBannerHeight(std::string_view category, float resX, float resY, int origin) {
  Record(NativeAdCall("getBannerHeight", category, resX, resY, origin));
  std::lock_guard lock(mutex_);
  return nativeAd_.height;
}

float FakeNativeActivity::getBannerXOfEngine(std::string_view category, float resX, float resY, int origin) {
  Record(NativeAdCall("getBannerXOfEngine", category, resX, resY, origin));
  std::lock_guard lock(mutex_);
  return nativeAd_.x;
}

float FakeNativeActivity::getBannerYOfEngine(std::string_view category, float resX, float resY, int origin) {
  Record(NativeAdCall("getBannerYOfEngine", category, resX, resY, origin));
  std::lock_guard lock(mutex_);
  return nativeAd_.y;
}

bool FakeNativeActivity::isInterReady() {
  Record("isInterReady()");
  std::lock_guard lock(mutex_);
  return interReady_;
}

bool FakeNativeActivity::isRewardReady() {
  Record("isRewardReady()");
  std::lock_guard lock(mutex_);
  return rewardReady_;
}

void FakeNativeActivity::ShowInterstitial(Callback closed) {
  Record("ShowInterstitial()");
  std::lock_guard lock(mutex_);
  interstitialClosed_ = std::move(closed);
}

// The two callbacks are kept apart, so a test chooses whether the reward comes before the close,
// after it or not at all.
void FakeNativeActivity::ShowReward(Callback closed, Callback rewarded) {
  Record("ShowReward()");
  std::lock_guard lock(mutex_);
  videoClosed_ = std::move(closed);
  videoRewarded_ = std::move(rewarded);
}

// Kept twice: as text in the call log, and as a key and value pair that Events returns without any
// parsing.
void FakeNativeActivity::LogEvent(std::string_view key, std::string_view value) {
  Record("LogEvent(" + std::string(key) + ", " + std::string(value) + ")");
  std::lock_guard lock(mutex_);
  events_.emplace_back(key, value);
}

void FakeNativeActivity::SetInterReady(bool ready) {
  std::lock_guard lock(mutex_);
  interReady_ = ready;
}

void FakeNativeActivity::SetRewardReady(bool ready) {
  std::lock_guard lock(mutex_);
  rewardReady_ = ready;
}

void FakeNativeActivity::SetBannerSize(int width, int height) {
  std::lock_guard lock(mutex_);
  bannerWidth_ = width;
  bannerHeight_ = height;
}

void FakeNativeActivity::SetLoadingBannerSize(int width, int height) {
  std::lock_guard lock(mutex_);
  loadingWidth_ = width;
  loadingHeight_ = height;
}

void FakeNativeActivity::SetNativeAd(engine::Rect ad) {
  std::lock_guard lock(mutex_);
  nativeAd_ = ad;
}

// Returns a copy made under the lock, so the caller can walk through it while other threads go on
// recording.
std::vector<std::string> FakeNativeActivity::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

// The name must be followed directly by "(", so a mere prefix does not count: "getBanner" matches
// nothing, while "getBannerWidth" counts both the plain form and the one with a category.
size_t FakeNativeActivity::Count(std::string_view method) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& call : calls_)
    if (call.starts_with(method) && call.size() > method.size() && call[method.size()] == '(') ++n;
  return n;
}

std::vector<std::pair<std::string, std::string>> FakeNativeActivity::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

// Empties only the two logs; stored callbacks, sizes and ready flags stay as they were.
void FakeNativeActivity::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  events_.clear();
}

// Takes a pointer to the member that holds the callback, so one body serves all five Fire methods.
// It returns false when nothing was stored there. The callback is copied and not cleared, so
// firing again runs it again.
bool FakeNativeActivity::Fire(Callback FakeNativeActivity::*slot) {
  Callback callback;
  {
    std::lock_guard lock(mutex_);
    callback = this->*slot;
  }
  if (!callback) return false;
  callback();  // outside the lock: a callback may ask the activity again
  return true;
}

bool FakeNativeActivity::FireBannerShown() { return Fire(&FakeNativeActivity::bannerShown_); }
bool FakeNativeActivity::FireLoadingBannerShown() { return Fire(&FakeNativeActivity::loadingBannerShown_); }
bool FakeNativeActivity::FireInterstitialClosed() { return Fire(&FakeNativeActivity::interstitialClosed_); }
bool FakeNativeActivity::FireRewarded() { return Fire(&FakeNativeActivity::videoRewarded_); }
bool FakeNativeActivity::FireVideoClosed() { return Fire(&FakeNativeActivity::videoClosed_); }

// Runs the answer on a new thread and waits for it to end, so its effects are visible on return.
// The caller must not hold a lock the answer needs, or the join never finishes.
void FakeNativeActivity::OnActivityThread(const std::function<void()>& answer) { std::thread(answer).join(); }

}  // namespace testing_support
