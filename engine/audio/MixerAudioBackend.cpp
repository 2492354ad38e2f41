#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/SoundFile.h"
#include "engine/core/BackgroundWork.h"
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

struct MixerAudioBackend::Decoding {
  struct Decoded {
    Mix_Chunk* chunk = nullptr;
    std::string error;
  };
  Decoding(std::filesystem::path file, std::optional<std::string> read, std::shared_ptr<Device> d) : device(d) {
    // The job keeps the device open until it has decoded. It waits behind the pictures (a voice is
    // heard a frame after it was started anyway) until a voice of it is to be heard.
    job = Background<Decoded>(
        [file = std::move(file), read = std::move(read), d = std::move(d)]() mutable {
          Decoded out;
          std::optional<std::string> whole = read ? std::move(read) : ReadSoundFile(file);
          if (!whole) {
            out.error = file.string() + " cannot be read";
            return out;
          }
          const std::string& bytes = *whole;
          SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
          out.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
          if (!out.chunk) out.error = Mix_GetError();
          return out;
        },
        BackgroundWork::Urgency::Last);
  }
  ~Decoding() {
    if (Mix_Chunk* c = job.Get().chunk) Mix_FreeChunk(c);  // halts the channels that still play it
  }
  /// The chunk (decoded here if no thread has begun it); nullptr, said once, when it cannot be.
  Mix_Chunk* chunk(const std::string& path) {
    Decoded& decoded = job.Get();
    if (!decoded.chunk && !reported) {
      reported = true;
      Log::Warning("the sound \"" + path + "\" could not be decoded: " + decoded.error);
    }
    return decoded.chunk;
  }
  Background<Decoded> job;
  std::shared_ptr<Device> device;
  bool reported = false;
};

namespace {

struct ChunkData final : AudioClip::Data {
  explicit ChunkData(std::shared_ptr<MixerAudioBackend::Decoding> d) : decoding(std::move(d)) {}
  std::shared_ptr<MixerAudioBackend::Decoding> decoding;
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
  // SDL picks all its sample converters when the first conversion is built (any one: its formats
  // do not matter), and two threads making that first pick at once can find none ("No conversion
  // from source format to float available"): clips decode on the background threads, so the pick
  // is made here, before any.
  SDL_AudioCVT first;
  SDL_BuildAudioCVT(&first, AUDIO_S16, 1, 22050, AUDIO_S16, 2, 44100);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::make_shared<Device>()));
}

MixerAudioBackend::MixerAudioBackend(std::shared_ptr<Device> device)
    : device_(std::move(device)), owners_(kChannels, kNoVoice) {}

MixerAudioBackend::~MixerAudioBackend() { Mix_HaltChannel(-1); }

std::unique_ptr<AudioClip::Data> MixerAudioBackend::Load(const std::filesystem::path& file,
                                                         std::optional<std::string> bytes, std::string&) {
  return std::make_unique<ChunkData>(std::make_shared<Decoding>(file, std::move(bytes), device_));
}

AudioBackend::Voice MixerAudioBackend::Start(const AudioClip& clip, bool loop, float volume, bool music) {
  const auto* data = dynamic_cast<const ChunkData*>(clip.data());
  if (!data) return kNoVoice;
  Waiting how{kNoVoice, data->decoding, clip.path(), loop, volume, music};
  if (music) {
    // A newer music voice replaces the older one, whether that one is heard yet or not.
    Mix_HaltChannel(kMusicChannel);
    std::erase_if(waiting_, [](const Waiting& w) { return w.music; });
  }
  Voice voice = nextVoice_++;
  if (nextVoice_ <= kNoVoice) nextVoice_ = kNoVoice + 1;
  if (!data->decoding->job.ready()) {
    how.voice = voice;
    if (volume > 0) data->decoding->job.Hurry();  // to be heard now
    waiting_.push_back(std::move(how));
    return voice;
  }
  Mix_Chunk* chunk = data->decoding->chunk(clip.path());
  return chunk ? Play(voice, how, chunk) : kNoVoice;
}

AudioBackend::Voice MixerAudioBackend::Play(Voice voice, const Waiting& how, Mix_Chunk* chunk) {
  // The channel is chosen here rather than by the mixer so that its volume is set before it sounds.
  int channel = -1;
  if (how.music) {
    Mix_HaltChannel(kMusicChannel);
    channel = kMusicChannel;
  } else {
    for (int c = kMusicChannel + 1; c < kChannels && channel < 0; ++c)
      if (!Mix_Playing(c)) channel = c;  // paused channels count as playing
  }
  if (channel < 0) return kNoVoice;  // every channel busy: this one is not heard
  Mix_Volume(channel, MixerVolume(how.volume));
  if (Mix_PlayChannel(channel, chunk, how.loop ? -1 : 0) < 0) return kNoVoice;
  if (how.paused) Mix_Pause(channel);
  owners_[channel] = voice;
  return voice;
}

void MixerAudioBackend::Update() {
  // Taken out first: starting one may halt the music that another waits to replace.
  std::vector<Waiting> waiting = std::move(waiting_);
  waiting_.clear();
  for (Waiting& w : waiting) {
    std::shared_ptr<Decoding> clip = w.clip.lock();
    if (!clip) continue;
    // A silent voice waits for its clip, which may be held back: nothing of it would be heard.
    if (w.volume <= 0 && !clip->job.ready()) {
      waiting_.push_back(std::move(w));
      continue;
    }
    // A frame later, a clip no thread has begun decodes here.
    if (Mix_Chunk* chunk = clip->chunk(w.path)) Play(w.voice, w, chunk);
  }
}

MixerAudioBackend::Waiting* MixerAudioBackend::WaitingOf(Voice voice) {
  auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.voice == voice; });
  return it == waiting_.end() ? nullptr : &*it;
}

int MixerAudioBackend::ChannelOf(Voice voice) const {
  if (voice == kNoVoice) return -1;
  auto it = std::find(owners_.begin(), owners_.end(), voice);
  return it == owners_.end() ? -1 : static_cast<int>(it - owners_.begin());
}

void MixerAudioBackend::Pause(Voice voice) {
  if (Waiting* w = WaitingOf(voice)) w->paused = true;
  else if (int c = ChannelOf(voice); c >= 0) Mix_Pause(c);
}

void MixerAudioBackend::Resume(Voice voice) {
  if (Waiting* w = WaitingOf(voice)) w->paused = false;
  else if (int c = ChannelOf(voice); c >= 0) Mix_Resume(c);
}

void MixerAudioBackend::Stop(Voice voice) {
  if (voice == kNoVoice) return;
  std::erase_if(waiting_, [&](const Waiting& w) { return w.voice == voice; });
  if (int c = ChannelOf(voice); c >= 0) {
    Mix_HaltChannel(c);
    owners_[c] = kNoVoice;
  }
}

void MixerAudioBackend::SetVolume(Voice voice, float volume) {
  if (Waiting* w = WaitingOf(voice)) {
    w->volume = volume;
    if (std::shared_ptr<Decoding> clip = w->clip.lock(); clip && volume > 0) clip->job.Hurry();
  } else if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, MixerVolume(volume));
}

}  // namespace engine
