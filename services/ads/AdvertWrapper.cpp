/*
 * Runs one rewarded-video request at a time from tap to answer. ShowVeskVideo starts or queues a
 * request, Begin leads through LoaderRoutine to Ask, and Ask ends in the no-video action or in
 * CloseStep, which is reached from the close report or from CloseTimeout; Answered then starts the
 * next request in the queue. openVideo_ settles which of those two answers: the one that still
 * finds its own serial there goes ahead, and CloseStep clears it.
 */
#include "services/ads/AdvertWrapper.h"

#include "core/SingleInstance.h"
#include "core/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "services/ads/AdsController.h"

ENGINE_REGISTER_COMPONENT(AdvertWrapper);

namespace {

constexpr float kLoaderTimeout = 10;

// Serves until it is gone, like the other long-lived services.
constinit NamedInstance<AdvertWrapper> theWrapper{"AdvertWrapper", {.keep = true, .replaceWhileDestroying = false}};

}  // namespace

AdvertWrapper& AdvertWrapper::instance() { return theWrapper.get(); }

bool AdvertWrapper::IsRequestRunning() {
  const AdvertWrapper* wrapper = theWrapper.live();
  return wrapper && wrapper->requestIsInProgress;
}

void AdvertWrapper::ShowVeskVideo(bool, std::string, std::function<void(bool)> onVideoSucess,
                                  std::function<void()> onNoVideo) {
  engine::Time::SetTimeScale(0);
  engine::Log::Info("corvessa ShowVeskVideo");
  Request request{std::move(onVideoSucess), std::move(onNoVideo)};
  if (requestIsInProgress) {
    waiting_.push_back(std::move(request));
    return;
  }
  Begin(std::move(request));
}

void AdvertWrapper::Begin(Request request) {
  requestIsInProgress = true;
  StartRoutine(LoaderRoutine(std::move(request), kLoaderTimeout));
}

engine::Routine AdvertWrapper::LoaderRoutine(Request request, float) {
  // Frame waits pass while the time scale is 0.
  if (!loader) {
    co_await engine::NextFrame{};
    loader = world().Find("LoaderCanvas");
  } else {
    loader->SetActive(true);
  }
  co_await engine::NextFrame{};
  Ask(std::move(request));
}

void AdvertWrapper::Ask(Request request) {
  if (KTR::AdsController::isHadRewarded()) {
    Audio::PauseBackgroundMusic();
    isGetReward = false;
    const unsigned serial = ++lastSerial_;
    // Set before the video is requested, because the close action may run inside that call and
    // compares its serial with this.
    openVideo_ = serial;
    engine::Ref<AdvertWrapper> self(this);
    KTR::AdsController::ShowRewardedVideo(
        [self] {
          if (self) self->isGetReward = true;
        },
        [self, request, serial] {
          // A close that comes after the time-out has nothing left to answer.
          if (!self || self->openVideo_ != serial) return;
          self->closeTimeout_.Stop();
          self->CloseStep(request);
        });
    // In test mode the close has run already.
    if (openVideo_ == serial) closeTimeout_ = StartRoutine(CloseTimeout(std::move(request), serial));
    return;
  }
  Audio::ResumeBackgroundMusic();
  HideLoader();
  // The time scale stays 0 here: the no-video action decides what comes next.
  if (request.onNoVideo) request.onNoVideo();
  Answered();
}

// Takes the request by value, since the routine outlives the call that starts it.
engine::Routine AdvertWrapper::CloseTimeout(Request request, unsigned serial) {
  co_await engine::WaitRealSeconds{kLostCloseSeconds};
  if (openVideo_ != serial) co_return;
  engine::Log::Warning("AdvertWrapper: no close report within " + engine::Text::FormatInt(static_cast<int>(kLostCloseSeconds)) +
                       " s; the video counts as closed");
  CloseStep(request);
}

void AdvertWrapper::CloseStep(const Request& request) {
  // Cleared first, so the other claimant does nothing: if video 3 times out, a later close report
  // compares 0 with 3 and returns.
  openVideo_ = 0;
  Audio::ResumeBackgroundMusic();
  engine::Time::SetTimeScale(1);
  HideLoader();
  if (request.onVideoSucess) request.onVideoSucess(isGetReward);
  // Comes after the caller's action, so a request made inside that action still finds one running,
  // is queued, and gets its turn from here.
  Answered();
}

void AdvertWrapper::HideLoader() {
  if (!loader) loader = world().Find("LoaderCanvas");
  if (loader) loader->SetActive(false);
}

void AdvertWrapper::Answered() {
  requestIsInProgress = false;
  if (waiting_.empty()) return;
  Request next = std::move(waiting_.front());
  waiting_.pop_front();
  // CloseStep has set the scale back to 1, so the next request has to freeze the game again.
  engine::Time::SetTimeScale(0);
  Begin(std::move(next));
}
