#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kMusicChannel = 0;  // reserved: Mix_PlayChannel(-1, ...) never picks it

int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

struct MixerAudioBackend::Device {
  ~Device() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

namespace {

struct ChunkData final : AudioClip::Data {
  ChunkData(Mix_Chunk* c, std::shared_ptr<MixerAudioBackend::Device> d) : chunk(c), device(std::move(d)) {}
  ~ChunkData() override { Mix_FreeChunk(chunk); }  // halts the channels that still play it
  Mix_Chunk* chunk;
  std::shared_ptr<MixerAudioBackend::Device> device;
};

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
  // Without a device the sound libraries print their own error lines; the caller says it in one.
  Log::SilenceLibraries quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::make_shared<Device>()));
}

MixerAudioBackend::MixerAudioBackend(std::shared_ptr<Device> device)
    : device_(std::move(device)), owners_(kChannels, kNoVoice) {}

MixerAudioBackend::~MixerAudioBackend() { Mix_HaltChannel(-1); }

std::unique_ptr<AudioClip::Data> MixerAudioBackend::Load(std::string_view bytes, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    error = Mix_GetError();
    return nullptr;
  }
  return std::make_unique<ChunkData>(chunk, device_);
}

AudioBackend::Voice MixerAudioBackend::Start(const AudioClip& clip, bool loop, float volume, bool music) {
  const auto* data = dynamic_cast<const ChunkData*>(clip.data());
  if (!data) return kNoVoice;
  // The channel is chosen here rather than by the mixer so that its volume is set before it sounds.
  int channel = -1;
  if (music) {
    Mix_HaltChannel(kMusicChannel);
    channel = kMusicChannel;
  } else {
    for (int c = kMusicChannel + 1; c < kChannels && channel < 0; ++c)
      if (!Mix_Playing(c)) channel = c;  // paused channels count as playing
  }
  if (channel < 0) return kNoVoice;  // every channel busy: this one is not heard
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, data->chunk, loop ? -1 : 0) < 0) return kNoVoice;
  Voice voice = nextVoice_++;
  if (nextVoice_ <= kNoVoice) nextVoice_ = kNoVoice + 1;
  owners_[channel] = voice;
  return voice;
}

int MixerAudioBackend::ChannelOf(Voice voice) const {
  if (voice == kNoVoice) return -1;
  auto it = std::find(owners_.begin(), owners_.end(), voice);
  return it == owners_.end() ? -1 : static_cast<int>(it - owners_.begin());
}

void MixerAudioBackend::Pause(Voice voice) {
  if (int c = ChannelOf(voice); c >= 0) Mix_Pause(c);
}

void MixerAudioBackend::Resume(Voice voice) {
  if (int c = ChannelOf(voice); c >= 0) Mix_Resume(c);
}

void MixerAudioBackend::Stop(Voice voice) {
  if (int c = ChannelOf(voice); c >= 0) {
    Mix_HaltChannel(c);
    owners_[c] = kNoVoice;
  }
}

void MixerAudioBackend::SetVolume(Voice voice, float volume) {
  if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, MixerVolume(volume));
}

}  // namespace engine
