#pragma once
// The sound device through SDL_mixer: every clip is a chunk decoded in memory, sounds take any free
// channel, and music has a reserved channel of its own.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  /// Opens the device; nullptr with `error` when no device opens.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
  ~MixerAudioBackend() override;

  std::string_view name() const override { return "SDL_mixer"; }
  std::unique_ptr<AudioClip::Data> Load(std::string_view bytes, std::string& error) override;
  Voice Start(const AudioClip& clip, bool loop, float volume, bool music) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void Stop(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;

  /// Keeps the device open while anything still holds a chunk of it.
  struct Device;

 private:
  explicit MixerAudioBackend(std::shared_ptr<Device> device);
  /// The channel a voice still plays on, or -1 once another voice has taken it.
  int ChannelOf(Voice voice) const;

  std::shared_ptr<Device> device_;
  std::vector<Voice> owners_;  // the voice on each channel
  Voice nextVoice_ = 1;
};

}  // namespace engine
