#pragma once
// Sound of a world: the clips by name from content/sounds, the sources that play them and the
// listener. Every playing source's position advances by the frame's unscaled time at the start of
// the frame (phase 1), so sound goes on while the game is paused by its time scale.
//
// Tests get the silent backend (AudioSystem::Of on a world without one); the app opens the sound
// device at start-up (OpenAudio) and goes on silent when none opens.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem final : public System {
 public:
  explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>());
  ~AudioSystem() override;

  /// The world's audio system; a silent one is added when it has none.
  static AudioSystem& Of(World& world);

  /// The clip of content/sounds/NAME.wav (or NAME.ogg), its header read before it returns (its
  /// samples are the backend's to read and decode) and kept for later calls. nullptr, and a
  /// warning naming the file and what is wrong, when there is no such file or it cannot be read or
  /// played.
  std::shared_ptr<AudioClip> LoadClip(std::string_view name);

  AudioBackend& backend() { return *backend_; }
  /// The enabled listener (the first of them when there are several), or nullptr.
  AudioListener* listener() const;

  void OnInput() override;

  // Used by AudioSource and AudioListener.
  void Track(AudioSource& source);
  void AddListener(AudioListener& listener);

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  // Declared after the backend: the clips' data goes before the backend does.
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  std::vector<Ref<AudioSource>> playing_;
  std::vector<Ref<AudioListener>> listeners_;
};

/// Opens the sound device through SDL_mixer and gives `world` its audio system on it. When no
/// device opens, the system is silent and one warning says why. A world that has an audio system
/// keeps it.
AudioSystem& OpenAudio(World& world);

}  // namespace engine
