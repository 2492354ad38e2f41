/*
 * Plays the part of a native ad activity on the desktop: banners, interstitials and rewarded
 * videos exist only as fields of a state and lines in the log. Show requests are posted to a queue
 * ordered by due time, and one worker thread runs them after the answer delay, changes the state
 * and calls back. Hiding a panel and closing an interstitial or video change the state on the
 * caller's thread. One mutex guards the queue, the options and the state, and it is released
 * before a caller's callback runs. Time is either real time or a frame clock that moves only in
 * Advance.
 */
#include "engine/device/DesktopActivity.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/CurrentInstance.h"

namespace engine {

namespace {

void Say(std::string_view text) { Log::Info(std::string("Desktop activity: ").append(text)); }

}  // namespace

// The slot has no default, so this is nullptr until Install and again after Install(nullptr).
NativeActivity* NativeActivity::Current() { return device::SlotOf<NativeActivity, void>().Get(); }

std::shared_ptr<NativeActivity> NativeActivity::Install(std::shared_ptr<NativeActivity> activity) {
  return device::SlotOf<NativeActivity, void>().Install(std::move(activity));
}

// The match is exact: "none" gives None, while "None" or an empty text gives nullopt.
std::optional<AdsReadiness> ParseAdsReadiness(std::string_view text) {
  if (text == "available") return AdsReadiness::Available;
  if (text == "none") return AdsReadiness::None;
  return std::nullopt;
}

DesktopActivity::DesktopActivity() : DesktopActivity(Options{}) {}

// Run may begin before this constructor returns, so thread_ has to be declared after every member
// Run uses.
DesktopActivity::DesktopActivity(Options options) : options_(options), thread_([this] { Run(); }) {}

DesktopActivity::~DesktopActivity() {
  {
    // Set under the lock, so the worker cannot miss it between checking stop_ and starting to
    // wait.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();  // requests still waiting are dropped, as when an app closes
}

// Callers hold mutex_, since Advance changes frameTime_ under it.
double DesktopActivity::Now() const {
  return options_.frameClock ? frameTime_ : std::chrono::duration<double>(Clock::now() - start_).count();
}

// With the frame clock nothing is due outside Advance, so even a task posted with no delay waits
// for the next call.
bool DesktopActivity::TaskDue() const {
  if (tasks_.empty() || (options_.frameClock && !advancing_)) return false;
  return tasks_.begin()->first <= Now();
}

// Takes mutex_ itself, so it must be called with the lock released.
void DesktopActivity::Post(Callback task, double delaySeconds) {
  {
    std::lock_guard lock(mutex_);
    tasks_.emplace(Now() + delaySeconds, std::move(task));  // equal times keep their order
  }
  wake_.notify_all();
}

// Returns once every task due by the new time has run, including those the tasks post. From time
// 1.0, Advance(0.5) runs a task due at 1.25; a follow-up it posts with no delay is due at 1.5 and
// runs too, one with 0.25 is due at 1.75 and stays. Never call it from a callback: running_ would
// stay true and the wait would not end.
void DesktopActivity::Advance(double seconds) {
  std::unique_lock lock(mutex_);
  if (!options_.frameClock) return;
  frameTime_ += std::max(seconds, 0.0);
  advancing_ = true;
  wake_.notify_all();
  settled_.wait(lock, [this] { return stop_ || (!running_ && !TaskDue()); });
  advancing_ = false;
}

void DesktopActivity::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (!TaskDue()) {
      settled_.notify_all();
      if (tasks_.empty() || options_.frameClock) {
        wake_.wait(lock);
      } else {
        // Rounded up to a whole clock tick, because waking a fraction early would find the task
        // not yet due.
        auto due = start_ + std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(tasks_.begin()->first));
        wake_.wait_until(lock, due);
      }
      // The wake may come from a stop, an earlier task or nothing at all, so everything is checked
      // again.
      continue;
    }
    auto first = tasks_.begin();
    Callback task = std::move(first->second);
    tasks_.erase(first);
    running_ = true;
    lock.unlock();  // callbacks may call back into the activity
    // The task can be empty: the close paths post the caller's callback without testing it.
    if (task) task();
    lock.lock();
    running_ = false;
  }
  settled_.notify_all();
}

// Call with mutex_ held; it wakes WaitFor to test its condition again.
void DesktopActivity::Changed() {
  ++state_.revision;
  changed_.notify_all();
}

// The request counter works as a ticket. A show raises it to 1 and its task keeps 1; a hide before
// the answer makes it 2, so the task finds a mismatch and neither places the panel nor calls
// `shown`.
void DesktopActivity::ShowPanel(unsigned DesktopActivity::*request, std::string name,
                                std::function<void(Snapshot&)> place, Callback shown) {
  unsigned asked;
  {
    std::lock_guard lock(mutex_);
    asked = ++(this->*request);
    // The counter has already gone up, so this refused request still cancels an earlier one that
    // is waiting.
    if (options_.readiness == AdsReadiness::None) {
      Say("no " + name + " to show");
      return;
    }
  }
  Post(
      [this, request, asked, name, place = std::move(place), shown = std::move(shown)] {
        {
          std::lock_guard lock(mutex_);
          if (asked != this->*request) return;  // hidden or asked again meanwhile
          place(state_);
          Changed();
        }
        Say(name + " shown");
        // Called after the state is set and the lock released, so it can ask for the banner's
        // size.
        if (shown) shown();
      },
      options_.answerDelaySeconds);
}

void DesktopActivity::HidePanel(unsigned DesktopActivity::*request, bool Snapshot::*shown, Vector2 Snapshot::*size) {
  std::lock_guard lock(mutex_);
  // Raised even when nothing is shown, which cancels a show still waiting for its answer.
  ++(this->*request);
  if (!(state_.*shown)) return;
  state_.*shown = false;
  state_.*size = {};
  Changed();
}

void DesktopActivity::ShowBanner(Callback shown, int position) {
  // Only 0 means the bottom; every other value means the top.
  bool top = position != 0;
  ShowPanel(
      &DesktopActivity::bannerRequest_, top ? "banner at the top" : "banner at the bottom",
      [this, top](Snapshot& s) {
        s.bannerShown = true;
        s.bannerTop = top;
        s.bannerSize = options_.bannerSize;
      },
      std::move(shown));
}

void DesktopActivity::HideBanner() {
  HidePanel(&DesktopActivity::bannerRequest_, &Snapshot::bannerShown, &Snapshot::bannerSize);
}

void DesktopActivity::ShowLoadingBanner(Callback shown, int position) {
  ShowPanel(
      &DesktopActivity::loadingBannerRequest_, "loading banner at position " + std::to_string(position),
      [this, position](Snapshot& s) {
        s.loadingBannerShown = true;
        s.loadingBannerPosition = position;
        s.loadingBannerSize = options_.loadingBannerSize;
      },
      std::move(shown));
}

void DesktopActivity::HideLoadingBanner() {
  HidePanel(&DesktopActivity::loadingBannerRequest_, &Snapshot::loadingBannerShown, &Snapshot::loadingBannerSize);
}

// Read from the state, so the size is known only once the posted show has run.
int DesktopActivity::getBannerHeight() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(state_.bannerSize.y);
}

int DesktopActivity::getBannerWidth() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(state_.bannerSize.x);
}

// Answered from the options, so the size is available before the panel is shown.
int DesktopActivity::getLoadingBannerWidth() {
  std::lock_guard lock(mutex_);
  return options_.readiness == AdsReadiness::Available ? static_cast<int>(options_.loadingBannerSize.x) : 0;
}

int DesktopActivity::getLoadingBannerHeight() {
  std::lock_guard lock(mutex_);
  return options_.readiness == AdsReadiness::Available ? static_cast<int>(options_.loadingBannerSize.y) : 0;
}

// The rectangle is worked out anew for each getter, from the loading banner's size; the getters
// ignore their text argument.
Rect DesktopActivity::NativeAd(float resX, float resY, int origin) {
  std::lock_guard lock(mutex_);
  if (options_.readiness == AdsReadiness::None) return {};
  return LayOut({resX, resY}, options_.loadingBannerSize, origin);
}

float DesktopActivity::getBannerWidth(std::string_view, float resX, float resY, int origin) {
  return NativeAd(resX, resY, origin).width;
}

float DesktopActivity::getBannerHeight(std::string_view, float resX, float resY, int origin) {
  return NativeAd(resX, resY, origin).height;
}

float DesktopActivity::getBannerXOfEngine(std::string_view, float resX, float resY, int origin) {
  return NativeAd(resX, resY, origin).x;
}

float DesktopActivity::getBannerYOfEngine(std::string_view, float resX, float resY, int origin) {
  return NativeAd(resX, resY, origin).y;
}

bool DesktopActivity::isInterReady() {
  std::lock_guard lock(mutex_);
  return options_.readiness == AdsReadiness::Available && !state_.interstitialOpen;
}

bool DesktopActivity::isRewardReady() {
  std::lock_guard lock(mutex_);
  return options_.readiness == AdsReadiness::Available && !state_.videoOpen;
}

// `closed` runs only after CloseInterstitial; a refused or dropped request never calls it.
void DesktopActivity::ShowInterstitial(Callback closed) {
  {
    std::lock_guard lock(mutex_);
    if (options_.readiness == AdsReadiness::None) {
      Say("no interstitial to show");
      return;
    }
  }
  Post(
      [this, closed = std::move(closed)]() mutable {
        {
          std::lock_guard lock(mutex_);
          if (state_.interstitialOpen) return;  // one at a time; the later request is dropped
          state_.interstitialOpen = true;
          interstitialClosed_ = std::move(closed);
          Changed();
        }
        Say("interstitial shown");
      },
      options_.answerDelaySeconds);
}

// The callback is posted, not called here, so it runs on the worker, with the frame clock in the
// next Advance.
bool DesktopActivity::CloseInterstitial() {
  Callback closed;
  {
    std::lock_guard lock(mutex_);
    if (!state_.interstitialOpen) return false;
    state_.interstitialOpen = false;
    closed = std::move(interstitialClosed_);
    // A moved-from callback need not be empty, so it is cleared explicitly.
    interstitialClosed_ = nullptr;
    Changed();
  }
  Say("interstitial closed");
  Post(std::move(closed), 0);
  return true;
}

void DesktopActivity::ShowReward(Callback closed, Callback rewarded) {
  bool none;
  {
    std::lock_guard lock(mutex_);
    // Copied out because Post below locks the same mutex.
    none = options_.readiness == AdsReadiness::None;
  }
  if (none) {
    // Nothing to play: the video closes at once, without a reward, so no caller waits forever.
    Say("no rewarded video to show");
    Post(std::move(closed), options_.answerDelaySeconds);
    return;
  }
  Post(
      [this, closed = std::move(closed), rewarded = std::move(rewarded)]() mutable {
        Callback earlierClosed;
        {
          std::lock_guard lock(mutex_);
          if (state_.videoOpen) {
            // A new video replaces one still open: the earlier one ends as closed early.
            earlierClosed = std::move(videoClosed_);
            state_.lastVideo = VideoEnd::ClosedEarly;
          }
          state_.videoOpen = true;
          videoClosed_ = std::move(closed);
          videoRewarded_ = std::move(rewarded);
          Changed();
        }
        // By now the state already describes the new video, and the lock is free for the callback
        // to use the activity.
        if (earlierClosed) earlierClosed();
        Say("rewarded video shown");
      },
      options_.answerDelaySeconds);
}

bool DesktopActivity::FinishVideo(bool watchedToEnd) {
  Callback closed, rewarded;
  {
    std::lock_guard lock(mutex_);
    if (!state_.videoOpen) return false;
    state_.videoOpen = false;
    state_.lastVideo = watchedToEnd ? VideoEnd::WatchedToEnd : VideoEnd::ClosedEarly;
    closed = std::move(videoClosed_);
    rewarded = std::move(videoRewarded_);
    videoClosed_ = videoRewarded_ = nullptr;
    Changed();
  }
  Say(watchedToEnd ? "rewarded video watched to the end" : "rewarded video closed early");
  Post(
      [watchedToEnd, closed = std::move(closed), rewarded = std::move(rewarded)] {
        // The reward comes before the close, so a `closed` handler can already count on it.
        // FinishVideo(false) runs only `closed`.
        if (watchedToEnd && rewarded) rewarded();
        if (closed) closed();
      },
      0);
  return true;
}

void DesktopActivity::LogEvent(std::string_view key, std::string_view value) {
  Say(std::string("event \"").append(key).append("\" \"").append(value).append("\""));
}

DesktopActivity::Snapshot DesktopActivity::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

// The condition runs under mutex_, so it may read the snapshot but not call the activity's locking
// methods. The limit is in real seconds even with the frame clock.
bool DesktopActivity::WaitFor(const std::function<bool(const Snapshot&)>& condition, double seconds) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return condition(state_); });
}

// Requests already posted and panels already shown are left as they are.
void DesktopActivity::SetReadiness(AdsReadiness readiness) {
  std::lock_guard lock(mutex_);
  options_.readiness = readiness;
  Changed();
}

// The anchor is the share of the free space put before the rectangle. A 200 by 100 size in a 1000
// by 600 frame at position 1 gives x = 0.5 * 800 = 400 and y = 1 * 500 = 500. Position 4 and
// unknown values centre it.
Rect DesktopActivity::LayOut(Vector2 frame, Vector2 size, int position) {
  Vector2 anchor{0.5f, 0.5f};
  switch (position) {
    case 0: anchor = {0.5f, 0}; break;
    case 1: anchor = {0.5f, 1}; break;
    case 2: anchor = {0, 0.5f}; break;
    case 3: anchor = {1, 0.5f}; break;
    case 5: anchor = {0, 1}; break;
    case 6: anchor = {0, 0}; break;
    case 7: anchor = {1, 1}; break;
    case 8: anchor = {1, 0}; break;
    default: break;
  }
  // A size larger than the frame shrinks to it; the inner max keeps the upper bound from falling
  // below 0, which std::clamp does not allow.
  float w = std::clamp(size.x, 0.0f, std::max(frame.x, 0.0f));
  float h = std::clamp(size.y, 0.0f, std::max(frame.y, 0.0f));
  return {anchor.x * (frame.x - w), anchor.y * (frame.y - h), w, h};
}

// Gives nullptr when no activity is installed or the installed one is of another type.
DesktopActivity* DesktopActivity::Installed() { return dynamic_cast<DesktopActivity*>(NativeActivity::Current()); }

}  // namespace engine
