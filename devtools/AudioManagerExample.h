#pragma once
// Sound demos: on-screen buttons that play, stop and pause sounds and the background music.
// AudioManagerExample offers every sound of the sound table and has the facade's sound operations
// as its own, with the volumes besides; AudioTest offers placeholder names that a test scene
// replaces and acts through the Audio facade.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/Audio.h"
#include "core/audio/AudioManager.h"
#include "devtools/AudioDemoScreen.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

/// Its static sound operations (Play, PlayAsync, PlayBackgroundMusic and their random forms,
/// Pause, Resume, Stop, IsSoundPlaying, the states and switches) are the facade's own, which
/// forward to the sound manager; the volumes are the manager's.
class AudioManagerExample final : public AudioDemoScreen, public Audio {
 public:
  template <class V>
  void Fields(V& v) {
    v("fileNames", fileNames);
  }

  static float musicVolume() { return QRVA::AudioManager::instance().musicVolume(); }
  static void SetMusicVolume(float value) { QRVA::AudioManager::instance().SetMusicVolume(value); }
  static float soundVolume() { return QRVA::AudioManager::instance().soundVolume(); }
  static void SetSoundVolume(float value) { QRVA::AudioManager::instance().SetSoundVolume(value); }

  /// An object of type T from XML text: nothing for an empty document; for a document of another
  /// type (or one that does not read) nothing either, with the reason in `error`.
  template <class T>
  static std::optional<T> Deserialize(std::string_view details, std::string* error = nullptr) {
    if (details.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    auto read = QRVA::AudioManager::Deserialize<T>(details);
    if (!read) {
      if (error) *error = read.error();
      return std::nullopt;
    }
    return std::move(read.value());
  }

  void OnStart() override;

 protected:
  std::string BackgroundName(const std::string& drawn) const override { return drawn; }
};
