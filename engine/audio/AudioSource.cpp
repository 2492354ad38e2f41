#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

namespace {

// The backend of a source's world, if the world has sound at all: a source that never played must
// not add an audio system while its world is torn down.
AudioBackend* BackendOf(World& world) {
  AudioSystem* system = world.GetSystem<AudioSystem>();
  return system ? &system->backend() : nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioSource::clip() {
  if (clipPath_.empty()) {
    clip_.reset();
  } else if (!clip_ || clip_->path() != clipPath_) {
    clip_ = AudioSystem::Of(world()).LoadClip(clipPath_);
  }
  return clip_;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Stop();
  clipPath_ = clip ? clip->path() : std::string();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != AudioBackend::kNoVoice)
    if (AudioBackend* backend = BackendOf(world())) backend->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
  if (state_ == State::Paused) {
    UnPause();
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("the audio source on \"" + object().name() + "\" is disabled and cannot play");
    return;
  }
  if (!clip()) return;
  if (voice_ != AudioBackend::kNoVoice) BackendOf(world())->Stop(voice_);
  state_ = State::Playing;
  time_ = 0;
  StartVoice();
  AudioSystem::Of(world()).Track(*this);
}

void AudioSource::StartVoice() {
  voice_ = AudioSystem::Of(world()).backend().Start(*clip_, loop_, std::clamp(volume_, 0.0f, 1.0f), music_);
  voiceLoops_ = loop_;
}

void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (voice_ != AudioBackend::kNoVoice) BackendOf(world())->Pause(voice_);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  if (voice_ != AudioBackend::kNoVoice) BackendOf(world())->Resume(voice_);
}

void AudioSource::Stop() {
  if (voice_ != AudioBackend::kNoVoice)
    if (AudioBackend* backend = BackendOf(world())) backend->Stop(voice_);
  voice_ = AudioBackend::kNoVoice;
  state_ = State::Stopped;
  time_ = 0;
}

void AudioSource::Advance(float seconds) {
  if (state_ != State::Playing) return;
  float length = clip_ ? clip_->length() : 0;
  time_ += seconds;
  if (time_ < length) return;
  if (loop_ && length > 0) {
    time_ = std::fmod(time_, length);
    // Looping was switched on after the voice started as a single pass: the device has let it end.
    if (!voiceLoops_) {
      if (voice_ != AudioBackend::kNoVoice) BackendOf(world())->Stop(voice_);
      StartVoice();
    }
    return;
  }
  Stop();
}

}  // namespace engine
