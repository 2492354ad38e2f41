/*
 * Keeps a world's clips, its started sources and its listeners, and moves the sources' clocks on
 * once a frame. A source reports itself through Track when it plays; OnInput then advances it
 * until it stops and drops it from the list. The backend loads clips and makes the sound, but the
 * positions are counted here.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(World& world) {
  if (AudioSystem* system = world.GetSystem<AudioSystem>()) return *system;
  return world.AddSystem<AudioSystem>(world);
}

// Clips are shared by name, so a second request returns the same object without touching the file.
// A failure is not remembered: the next request looks for the file again and warns again.
std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  auto fail = [&](const std::string& why) {
    Log::Warning("the sound \"" + std::string(name) + "\" could not be loaded: " + why);
    return nullptr;
  };
  std::optional<std::filesystem::path> file;
  // The order matters when both files exist: the .wav is taken and the .ogg ignored.
  for (const char* extension : {".wav", ".ogg"}) {
    if (Content::Exists("sounds", name, extension)) {
      file = Content::Path("sounds", name, extension);
      break;
    }
  }
  if (!file) return fail("there is no sounds/" + std::string(name) + ".wav or .ogg in the content");
  // Only the header here: what the sources' clocks need each frame. The samples are read where
  // the backend decodes them.
  std::string error;
  bool unreadable = false;
  std::optional<SoundFileHead> head = ReadSoundFileHead(*file, error, unreadable);
  if (unreadable) return fail(file->string() + " cannot be read");
  if (!head) return fail(file->string() + " is " + error);
  std::unique_ptr<AudioClip::Data> data = backend_->Load(*file, std::move(head->bytes), error);
  if (!data) return fail(file->string() + ": " + error);
  auto clip = std::make_shared<AudioClip>(std::string(name), head->info, std::move(data));
  clips_.emplace(std::string(name), clip);
  return clip;
}

AudioListener* AudioSystem::listener() const {
  for (const auto& l : listeners_)
    if (l && l->isActiveAndEnabled()) return l.get();
  return nullptr;
}

void AudioSystem::OnInput() {
  backend_->Update();
  const float seconds = world_.time().unscaledDeltaTime;
  for (size_t i = 0; i < playing_.size(); ++i)
    if (AudioSource* source = playing_[i].get()) source->Advance(seconds);
  // Sources that are gone or stopped leave the list; paused ones stay, so they need no new Track
  // on resuming. Clearing the flag lets a stopped source be added again by its next Play.
  std::erase_if(playing_, [](const Ref<AudioSource>& ref) {
    if (!ref) return true;
    if (ref->state_ != AudioSource::State::Stopped) return false;
    ref->tracked_ = false;
    return true;
  });
}

// A source that is played again while listed must not be added twice, or its clock would advance
// twice a frame.
void AudioSystem::Track(AudioSource& source) {
  if (source.tracked_) return;
  source.tracked_ = true;
  playing_.emplace_back(&source);
}

void AudioSystem::AddListener(AudioListener& listener) {
  // Also drops listeners that are gone, which lets the count below use each reference unchecked.
  // One enabled again moves to the end: with A and B listed, enabling A leaves B, A.
  std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
  listeners_.emplace_back(&listener);
  size_t enabled = std::count_if(listeners_.begin(), listeners_.end(),
                                 [](const Ref<AudioListener>& l) { return l->isActiveAndEnabled(); });
  if (enabled > 1)
    Log::Warning(std::to_string(enabled) + " audio listeners are enabled; a world is heard from one, the first of them");
}

// An existing system is returned with the backend it has, so this has to run before anything calls
// Of on the world, or the mixer is not opened.
AudioSystem& OpenAudio(World& world) {
  if (AudioSystem* system = world.GetSystem<AudioSystem>()) return *system;
  std::string error;
  std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(error);
  if (!mixer) {
    Log::Warning("no audio device could be opened (" + error + "); the game goes on without sound");
    return world.AddSystem<AudioSystem>(world);
  }
  return world.AddSystem<AudioSystem>(world, std::move(mixer));
}

}  // namespace engine
