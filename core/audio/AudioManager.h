#pragma once
// The sound manager behind the Audio facade (core/audio/Audio.h): plays the sound table's clips by short
// name on sources of its own, one component on the kept scene object "_audio controller".
//
// Sounds play on sources under "_sounds", any number at once; a source goes in the clean-up after
// it ended or was stopped (each frame's late step, so a name is free again from the next frame on).
// One looping background track plays under "_music".
//
// Ids: a play returns the started clip's name; std::nullopt ("none") when sounds are off or a
// one-instance sound of that name is still live; "" when the name is not in the table or its clip
// cannot be loaded. Stop(id) and IsSoundPlaying(id) take nullopt and "" as no sound at all.
//
// Main thread only.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/AudioSerialization.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/xml/Xml.h"

namespace QRVA {

class AudioManager final : public engine::Component {
 public:
  /// The file patterns of the tool that makes the table; nothing in the game reads them.
  static const std::vector<std::string> p_fileTypes;

  engine::Ref<engine::SceneObject> p_go_music;
  engine::Ref<engine::SceneObject> p_go_sound;
  /// Short name to folder, from the table.
  std::map<std::string, std::string, std::less<>> fileNames;
  /// Short names of the live one-instance sounds (a name once per live instance).
  std::vector<std::string> playList;
  /// Every live sound source, in the order they started.
  std::vector<engine::Ref<engine::AudioSource>> allClips;
  engine::Ref<engine::AudioSource> backgroundMusic;

  /// The one manager, made on first use (on "_audio controller", with the table read).
  static AudioManager& instance();

  /// Keeps the object across scenes, gives it the listener and the children "_music" and "_sounds",
  /// and reads the table unless it is read.
  void Create();
  /// Reads the sound table "audio" anew. A missing or unreadable table, or a name in it twice, is an
  /// error in the log; the entries read until then stay.
  void LoadAudioFiles();
  std::optional<std::string> getFullFileName(std::string_view shortName) const;
  void addToPlaylist(const std::string& name);
  void removeFromPlaylist(std::string_view name);

  /// Plays a sound (see the ids above). One-instance (`async` false) refuses a name still live.
  std::optional<std::string> Play(std::string_view fileName, float volume, bool loop, bool async);
  /// Stops every live sound of that clip name; nullopt or "" stops nothing.
  void Stop(const std::optional<std::string>& id);
  /// Stops every live sound and clears `paused`.
  void StopAll();
  /// Pause holds every live sound; Resume gives each the play command (a paused one goes on, one
  /// that plays or has ended starts again). Both do nothing while sounds are off.
  void Pause();
  void Resume();

  /// Replaces the background track (from its beginning; silent until music is on). A name not in the
  /// table, or a clip that cannot be loaded, leaves the current track as it was.
  void PlayBackgroundMusic(std::string_view fileName, float volume);
  void StopBackgroundMusic();
  void PauseBackgroundMusic();
  void ResumeBackgroundMusic();

  /// A live sound of that clip name, also paused or ended this frame; nullopt or "" gives false.
  bool IsSoundPlaying(const std::optional<std::string>& id) const;

  bool paused() const { return p_paused; }
  void SetPaused(bool value);
  bool pausedBackground() const { return p_pausedBackground; }
  void SetPausedBackground(bool value);
  float soundVolume() const { return p_soundVolume; }
  void SetSoundVolume(float value);
  float musicVolume() const { return p_musicVolume; }
  void SetMusicVolume(float value);
  bool soundEnabled() const { return _enabledSound; }
  /// Off stops every sound; on brings none back.
  void SetSoundEnabled(bool value);
  bool musicEnabled() const { return _enabledMusic; }
  /// On resumes the track, off pauses it.
  void SetMusicEnabled(bool value);
  bool isBackgroundMusicPlaying() const { return backgroundMusic && backgroundMusic->isPlaying(); }

  /// A record as XML text, and back (an error result for text that is no T).
  template <class T>
  static std::string Serialize(const T& record) {
    return engine::Xml::Serialize(record);
  }
  template <class T>
  static engine::XmlResult<T> Deserialize(std::string_view text) {
    return engine::Xml::Deserialize<T>(text);
  }

  /// The short name of a name given with a folder or an extension ("sfx/btn_push.wav" is "btn_push").
  static std::string BareName(std::string_view name);

  /// The clean-up of ended and stopped sounds.
  void OnLateFrame() override;

 private:
  /// The folder of a table entry; nothing, after the warning, for a name not in the table.
  std::optional<std::string> Lookup(const std::string& name) const;
  /// A new source for a clip of the table on `holder`; nullptr when the clip cannot be loaded
  /// (the engine's warning says why).
  engine::AudioSource* AddSource(engine::SceneObject& holder, const std::string& folder, const std::string& name,
                                 float volume, bool loop);
  std::vector<engine::AudioSource*> LiveSources() const;

  bool p_paused = false;
  bool p_pausedBackground = false;
  float p_soundVolume = 1;
  float p_musicVolume = 1;
  bool _enabledSound = true;
  bool _enabledMusic = true;
  bool tableRead_ = false;
};

}  // namespace QRVA
