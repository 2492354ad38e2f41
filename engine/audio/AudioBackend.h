#pragma once
// What makes sources heard. The audio system keeps every source's state and position itself, by
// unscaled time; a backend only turns that into sound, so a run plays out the same with a device
// (SDL_mixer) and without one (silent).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
 public:
  /// A playing clip of the backend's; kNoVoice when nothing is heard of it.
  using Voice = int;
  static constexpr Voice kNoVoice = 0;

  virtual ~AudioBackend() = default;
  /// For the log: "SDL_mixer", "silent".
  virtual std::string_view name() const = 0;
  /// Prepares a clip from its file, whose header has been read already: `bytes` is the whole file
  /// when it was read whole for that, otherwise nothing and the backend reads the file itself
  /// where it decodes it (off the frame's thread). nullptr with `error` when it cannot be played.
  virtual std::unique_ptr<AudioClip::Data> Load(const std::filesystem::path& file, std::optional<std::string> bytes,
                                                std::string& error) = 0;
  /// Starts a clip from its beginning at `volume` (0 to 1). Music plays on a channel of its own
  /// that sounds never take; a newer music voice replaces the older one.
  virtual Voice Start(const AudioClip& clip, bool loop, float volume, bool music) = 0;
  virtual void Pause(Voice voice) = 0;
  virtual void Resume(Voice voice) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  /// Once a frame, before the sources advance: whatever the backend finishes between calls.
  virtual void Update() {}
};

/// No device: clips keep their lengths (from their headers) and nothing is heard.
class SilentAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "silent"; }
  std::unique_ptr<AudioClip::Data> Load(const std::filesystem::path&, std::optional<std::string>, std::string&) override {
    return std::make_unique<AudioClip::Data>();
  }
  Voice Start(const AudioClip&, bool, float, bool) override { return kNoVoice; }
  void Pause(Voice) override {}
  void Resume(Voice) override {}
  void Stop(Voice) override {}
  void SetVolume(Voice, float) override {}
};

}  // namespace engine
