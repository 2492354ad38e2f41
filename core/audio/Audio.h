#pragma once
// All sound of the game, by short name from the sound table "audio" (content/tables/audio.xml):
//
//   Audio::PlayAsync("btn_push");                  // overlapping instances
//   auto id = Audio::Play("car_nitro");            // one instance per name
//   Audio::Stop("car_nitro");
//   Audio::PlayBackgroundMusic("music_gameplay");  // the one looping track
//
// Every call goes to QRVA::AudioManager::instance(), which the first call creates. The ids a play
// returns: the started clip's name; std::nullopt ("none") when sounds are off or a one-instance
// sound of that name is still live; "" when the name is not in the table or its clip cannot be
// loaded (a warning in the log, never a stop).
//
// Stop(std::nullopt) stops every sound; Stop("") stops nothing. Say which you mean.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Audio {
 public:
  using Id = std::optional<std::string>;

  /// One instance per name, at the sound volume (or `volume`).
  static Id Play(std::string_view name);
  static Id Play(std::string_view name, float volume);
  static Id Play(std::string_view name, float volume, bool loop, bool async);
  /// Play of one name drawn uniformly; an empty list plays nothing and gives none.
  static Id PlayRandom(const std::vector<std::string>& names);
  /// Overlapping instances, at the sound volume (or `volume`).
  static Id PlayAsync(std::string_view name);
  static Id PlayAsync(std::string_view name, float volume);
  static Id PlayAsync(std::string_view name, float volume, bool loop);
  static Id PlayAsyncRandom(const std::vector<std::string>& names);

  /// Replaces the looping background track, at the music volume (or `volume`).
  static void PlayBackgroundMusic(std::string_view name);
  static void PlayBackgroundMusic(std::string_view name, float volume);
  static void PlayBackgroundMusicRandom(const std::vector<std::string>& names);

  /// All sounds, not the music; nothing while sounds are off.
  static void Pause();
  static void Resume();
  /// std::nullopt: every sound (and `paused` clears). Otherwise every sound of that id; "" is none.
  static void Stop(const Id& id);
  static void StopBackgroundMusic();
  static void PauseBackgroundMusic();
  /// Needs music on.
  static void ResumeBackgroundMusic();
  /// A live sound of that id (also paused, or ended this frame); none and "" give false.
  static bool IsSoundPlaying(const Id& id);

  static bool paused();
  static bool pausedBackground();
  static bool isBackgroundMusicPlaying();
  static bool soundEnabled();
  /// Off stops every sound; on brings none back.
  static void SetSoundEnabled(bool value);
  static bool musicEnabled();
  /// On resumes the track, off pauses it.
  static void SetMusicEnabled(bool value);
};
