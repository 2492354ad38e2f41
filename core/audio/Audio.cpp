/*
 * Forwards the game's sound calls to the one AudioManager and keeps no state of its own. Overloads
 * without a volume read the manager's sound or music volume at the moment of the call. The random
 * plays draw a name first and then go through the plain overload, so they follow the same rules as
 * a play by name.
 */
#include "core/audio/Audio.h"

#include <random>

#include "core/audio/AudioManager.h"
#include "engine/core/Random.h"

namespace {

QRVA::AudioManager& Manager() { return QRVA::AudioManager::instance(); }

// The random plays draw from the whole list; an empty one has nothing to draw.
const std::string* PickOne(const std::vector<std::string>& names) {
  if (names.empty()) return nullptr;
  // Both ends of the distribution are inclusive, hence size() - 1: four names give indices 0 to 3.
  // On an empty list the unsigned subtraction would wrap round, which the check above prevents.
  // The result points into the caller's list and must not outlive it.
  return &names[std::uniform_int_distribution<size_t>(0, names.size() - 1)(
      engine::Random::Current().For("sounds").generator())];
}

}  // namespace

Audio::Id Audio::Play(std::string_view name) { return Manager().Play(name, Manager().soundVolume(), false, false); }
Audio::Id Audio::Play(std::string_view name, float volume) { return Manager().Play(name, volume, false, false); }
Audio::Id Audio::Play(std::string_view name, float volume, bool loop, bool async) {
  return Manager().Play(name, volume, loop, async);
}

Audio::Id Audio::PlayRandom(const std::vector<std::string>& names) {
  const std::string* name = PickOne(names);
  return name ? Play(*name) : std::nullopt;
}

Audio::Id Audio::PlayAsync(std::string_view name) { return Manager().Play(name, Manager().soundVolume(), false, true); }
Audio::Id Audio::PlayAsync(std::string_view name, float volume) { return Manager().Play(name, volume, false, true); }
Audio::Id Audio::PlayAsync(std::string_view name, float volume, bool loop) { return Manager().Play(name, volume, loop, true); }

Audio::Id Audio::PlayAsyncRandom(const std::vector<std::string>& names) {
  const std::string* name = PickOne(names);
  return name ? PlayAsync(*name) : std::nullopt;
}

void Audio::PlayBackgroundMusic(std::string_view name) { Manager().PlayBackgroundMusic(name, Manager().musicVolume()); }
// The volume goes to this track alone; the manager's musicVolume stays as it is.
void Audio::PlayBackgroundMusic(std::string_view name, float volume) { Manager().PlayBackgroundMusic(name, volume); }

void Audio::PlayBackgroundMusicRandom(const std::vector<std::string>& names) {
  if (const std::string* name = PickOne(names)) PlayBackgroundMusic(*name);
}

void Audio::Pause() { Manager().Pause(); }
void Audio::Resume() { Manager().Resume(); }

void Audio::Stop(const Id& id) {
  // The manager's own Stop ignores std::nullopt, so its meaning of "every sound" is made here, by
  // StopAll.
  if (!id) Manager().StopAll();
  else Manager().Stop(id);
}

void Audio::StopBackgroundMusic() { Manager().StopBackgroundMusic(); }
void Audio::PauseBackgroundMusic() { Manager().PauseBackgroundMusic(); }
void Audio::ResumeBackgroundMusic() { Manager().ResumeBackgroundMusic(); }
bool Audio::IsSoundPlaying(const Id& id) { return Manager().IsSoundPlaying(id); }

bool Audio::paused() { return Manager().paused(); }
bool Audio::pausedBackground() { return Manager().pausedBackground(); }
bool Audio::isBackgroundMusicPlaying() { return Manager().isBackgroundMusicPlaying(); }
bool Audio::soundEnabled() { return Manager().soundEnabled(); }
void Audio::SetSoundEnabled(bool value) { Manager().SetSoundEnabled(value); }
bool Audio::musicEnabled() { return Manager().musicEnabled(); }
void Audio::SetMusicEnabled(bool value) { Manager().SetMusicEnabled(value); }
