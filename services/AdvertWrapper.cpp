/*
 * Plays rewarded videos one request at a time. ShowVeskVideo stops time, then starts the request
 * or queues it behind the running one. LoaderRoutine sees to the loader and passes the request to
 * Ask, which ends in CloseStep after a video or in the no-video action; both ways finish in
 * Answered, which starts the oldest waiting request.
 */
#include "services/AdvertWrapper.h"

#include "core/SingleInstance.h"
#include "core/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "services/AdsController.h"

ENGINE_REGISTER_COMPONENT(AdvertWrapper);

namespace {

constexpr float kLoaderTimeout = 10;

// Serves until it is gone, like the other long-lived services.
constinit NamedInstance<AdvertWrapper> theWrapper{"AdvertWrapper", {.keep = true, .replaceWhileDestroying = false}};

}  // namespace

AdvertWrapper& AdvertWrapper::instance() { return theWrapper.get(); }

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
    // Reset for each video and set only by the reward callback, so a video closed without a reward
    // reports false.
    isGetReward = false;
    engine::Ref<AdvertWrapper> self(this);
    KTR::AdsController::ShowRewardedVideo(
        [self] {
          if (self) self->isGetReward = true;
        },
        [self, request] {
          if (self) self->CloseStep(request);
        });
    return;
  }
  Audio::ResumeBackgroundMusic();
  HideLoader();
  // The time scale stays 0 here: the no-video action decides what comes next.
  if (request.onNoVideo) request.onNoVideo();
  Answered();
}

void AdvertWrapper::CloseStep(const Request& request) {
  Audio::ResumeBackgroundMusic();
  engine::Time::SetTimeScale(1);
  HideLoader();
  // Runs while requestIsInProgress is still true, so a video asked for inside the callback joins
  // the queue instead of starting over this one.
  if (request.onVideoSucess) request.onVideoSucess(isGetReward);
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
  // Time may be running again by now, as CloseStep sets the scale to 1, so it is stopped anew for
  // the next request.
  engine::Time::SetTimeScale(0);
  Begin(std::move(next));
}
