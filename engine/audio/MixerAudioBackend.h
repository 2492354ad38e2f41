#pragma once
// The sound device through SDL_mixer: every clip is a chunk decoded in memory, sounds take any free
// channel, and music has a reserved channel of its own. Clips decode on the background threads
// (BackgroundWork.h), where their files are read too, so loading one costs a frame no more than
// reading its header; a voice started before its clip has decoded is heard from the next frame on
// (decoded then, if no thread has begun it), with whatever pause, volume or stop it was given
// meanwhile. A silent voice (volume 0: a clip loaded ahead of its use) waits for its clip instead,
// until it is given a volume.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  /// Opens the device; nullptr with `error` when no device opens.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
  ~MixerAudioBackend() override;

  std::string_view name() const override { return "SDL_mixer"; }
  std::unique_ptr<AudioClip::Data> Load(const std::filesystem::path& file, std::optional<std::string> bytes,
                                        std::string& error) override;
  Voice Start(const AudioClip& clip, bool loop, float volume, bool music) override;
  void Pause(Voice voice) override;
  void Resume(Voice voice) override;
  void Stop(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  void Update() override;

  /// Keeps the device open while anything still holds a chunk of it.
  struct Device;
  /// A clip's chunk, decoding or decoded.
  struct Decoding;

 private:
  /// A voice started before its clip had decoded.
  struct Waiting {
    Voice voice;
    std::weak_ptr<Decoding> clip;  // a clip that goes stops its voices, waiting ones too
    std::string path;
    bool loop;
    float volume;
    bool music;
    bool paused = false;
  };

  explicit MixerAudioBackend(std::shared_ptr<Device> device);
  /// The channel a voice still plays on, or -1 once another voice has taken it.
  int ChannelOf(Voice voice) const;
  Waiting* WaitingOf(Voice voice);
  /// Plays a decoded chunk on a channel; kNoVoice when every channel is busy.
  Voice Play(Voice voice, const Waiting& how, Mix_Chunk* chunk);

  std::shared_ptr<Device> device_;
  std::vector<Voice> owners_;  // the voice on each channel
  std::vector<Waiting> waiting_;
  Voice nextVoice_ = 1;
};

}  // namespace engine
