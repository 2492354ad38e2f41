#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "tests/support/BusyBackgroundThreads.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/EngineFixture.h"

using engine::AudioSource;
using engine::AudioSystem;
using testing_support::EngineTest;

namespace {

std::string Le(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string Chunk(std::string_view id, const std::string& body, std::optional<uint32_t> declared = std::nullopt) {
  std::string out = std::string(id) + Le(declared.value_or(static_cast<uint32_t>(body.size())), 4) + body;
  if (body.size() & 1) out += '\0';
  return out;
}

struct WavSpec {
  long long frames = 22050;
  int rate = 22050;
  int channels = 1;
  int bits = 16;
  int format = 1;                // 1 PCM, 3 float, 2 ADPCM (needs the fact chunk), 0xFFFE extensible
  std::string before = {};       // chunks ahead of the data
  long long presentFrames = -1;  // fewer frames in the file than the data chunk declares
};

std::string Wav(const WavSpec& s = {}) {
  int align = s.channels * s.bits / 8;
  std::string fmt = Le(s.format, 2) + Le(s.channels, 2) + Le(s.rate, 4) + Le(s.rate * align, 4) + Le(align, 2) + Le(s.bits, 2);
  if (s.format == 0xFFFE) fmt += Le(22, 2) + Le(s.bits, 2) + Le(0, 4) + Le(1, 2) + std::string(14, '\0');
  long long present = s.presentFrames < 0 ? s.frames : s.presentFrames;
  std::string data(static_cast<size_t>(present * align), '\0');
  std::string body = "WAVE" + Chunk("fmt ", fmt) + s.before;
  body += Chunk("data", data, static_cast<uint32_t>(s.frames * align)).substr(0, 8 + data.size());
  return "RIFF" + Le(body.size(), 4) + body;
}

std::string OggPage(uint64_t granule, const std::string& packet) {
  return "OggS" + std::string(1, '\0') + std::string(1, '\0') + Le(granule, 8) + Le(7, 4) + Le(0, 4) + Le(0, 4) +
         std::string(1, '\1') + std::string(1, static_cast<char>(packet.size())) + packet;
}

std::string Vorbis(int rate, int channels, uint64_t frames) {
  std::string id = "\x01vorbis" + Le(0, 4) + Le(channels, 1) + Le(rate, 4) + std::string(14, '\0');
  return OggPage(0, id) + OggPage(~uint64_t{0}, "audio, no packet ends here") + OggPage(frames, "last");
}

std::string Opus(int channels, uint64_t granule, int preSkip) {
  std::string head = "OpusHead" + Le(1, 1) + Le(channels, 1) + Le(preSkip, 2) + Le(44100, 4) + Le(0, 3);
  return OggPage(0, head) + OggPage(granule, "last");
}

class AudioTest : public EngineTest {
 protected:
  AudioTest() : content_(dir_.path()) { std::filesystem::create_directories(dir_ / "sounds/ui"); }

  void Put(const std::string& file, const std::string& bytes) { TempDir::Write(dir_ / ("sounds/" + file), bytes); }
  AudioSystem& audio() { return AudioSystem::Of(world()); }
  AudioSource& Source(const std::string& clip, bool loop = false) {
    auto* source = world().CreateObject("Speaker").AddComponent<AudioSource>();
    source->SetClip(audio().LoadClip(clip));
    source->SetLoop(loop);
    return *source;
  }

  TempDir dir_;
  testing_support::ContentSwap content_;
};

}  // namespace

TEST_F(AudioTest, SilentClipsKeepTheLengthsOfTheirFiles) {
  struct Case {
    std::string file;
    std::string bytes;
    float length;
    int frequency;
    int channels;
  };
  const Case cases[] = {
      {"mono16.wav", Wav(), 1.0f, 22050, 1},
      {"stereo8.wav", Wav({.frames = 5513, .rate = 11025, .channels = 2, .bits = 8}), 0.5f, 11025, 2},
      {"float.wav", Wav({.frames = 11025, .rate = 44100, .channels = 2, .bits = 32, .format = 3}), 0.25f, 44100, 2},
      {"extensible.wav", Wav({.frames = 11025, .format = 0xFFFE}), 0.5f, 22050, 1},
      // An odd-sized chunk ahead of the data is padded to an even size.
      {"tagged.wav", Wav({.frames = 4410, .before = Chunk("LIST", "INFOabc")}), 0.2f, 22050, 1},
      // A file cut short plays what it holds.
      {"cut.wav", Wav({.frames = 22050, .presentFrames = 5512}), 0.25f, 22050, 1},
      {"adpcm.wav", Wav({.frames = 0, .bits = 4, .format = 2, .before = Chunk("fact", Le(11025, 4))}), 0.5f, 22050, 1},
      // Chunks after the samples count too (the header is read from the file's start, then chunk by chunk).
      {"late.wav", Wav({.frames = 0, .bits = 4, .format = 2}) + Chunk("pad ", std::string(9000, 'x')) +
                       Chunk("fact", Le(22050, 4)), 1.0f, 22050, 1},
      {"vorbis.ogg", Vorbis(44100, 2, 66150), 1.5f, 44100, 2},
      {"ui/opus.ogg", Opus(1, 48000 + 312, 312), 1.0f, 48000, 1},
  };
  for (const auto& c : cases) Put(c.file, c.bytes);
  for (const auto& c : cases) {
    std::string name = c.file.substr(0, c.file.rfind('.'));
    auto clip = audio().LoadClip(name);
    ASSERT_TRUE(clip) << c.file << ": " << (log().Lines().empty() ? "" : log().Lines().back().text);
    EXPECT_EQ(clip->path(), name);
    EXPECT_EQ(clip->name(), name.substr(name.rfind('/') + 1)) << "a clip is named after its file";
    EXPECT_NEAR(clip->length(), c.length, 1e-4) << c.file;
    EXPECT_EQ(clip->frequency(), c.frequency) << c.file;
    EXPECT_EQ(clip->channels(), c.channels) << c.file;
    EXPECT_EQ(audio().LoadClip(name), clip) << "a loaded clip is kept";
  }
  EXPECT_TRUE(log().Lines().empty());
}

TEST_F(AudioTest, UnreadableSoundsAreOneWarningEachAndNoClip) {
  Put("text.wav", "just some words, no sound");
  Put("nodata.wav", "RIFF" + Le(20, 4) + "WAVE" + Chunk("fmt ", Le(1, 2) + Le(1, 2) + Le(22050, 4) + Le(44100, 4) + Le(2, 2) + Le(16, 2)));
  Put("speex.ogg", OggPage(0, "Speex   and more bytes"));
  TempDir::Write(dir_ / "outside.wav", Wav());
  for (std::string name : {"missing", "text", "nodata", "speex", "../outside"}) {
    log().Clear();
    EXPECT_FALSE(audio().LoadClip(name)) << name;
    EXPECT_EQ(log().Count("the sound \"" + name + "\" could not be loaded"), 1u) << name;
  }
  // A source whose clip cannot be loaded does not play, and says why.
  log().Clear();
  auto* source = world().CreateObject("Speaker").AddComponent<AudioSource>();
  auto* read = engine::ComponentRegistry::Find("AudioSource");
  engine::ReadContext ctx;
  ctx.file = "test";
  read->read(*source, engine::Json{{"clip", "missing"}}, ctx);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "\"missing\" could not be loaded"));
}

TEST_F(AudioTest, PositionsAdvanceWithUnscaledTimeUntilTheClipEnds) {
  Put("beep.wav", Wav({.frames = 11246}));  // 0.51 s: ends between the 30th and the 31st frame
  AudioSource& source = Source("beep");
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  RunFrames(15);
  EXPECT_NEAR(source.time(), 0.25f, 1e-4);
  engine::Time::SetTimeScale(0);  // a paused game still hears its sounds go on
  RunFrames(15);
  EXPECT_NEAR(source.time(), 0.5f, 1e-4);
  EXPECT_TRUE(source.isPlaying());
  RunFrames(1);
  EXPECT_FALSE(source.isPlaying()) << "a clip that ends stops by itself";
  EXPECT_EQ(source.time(), 0);
  RunFrames(5);
  EXPECT_EQ(source.time(), 0);
}

TEST_F(AudioTest, PauseHoldsThePositionAndPlayGoesOnFromIt) {
  Put("beep.wav", Wav());
  AudioSource& source = Source("beep");
  source.Play();
  RunFrames(12);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  RunFrames(30);
  EXPECT_NEAR(source.time(), 0.2f, 1e-4) << "a paused source holds its position";
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  RunFrames(6);
  EXPECT_NEAR(source.time(), 0.3f, 1e-4) << "Play goes on from where it paused";
  source.Pause();
  source.UnPause();
  RunFrames(6);
  EXPECT_NEAR(source.time(), 0.4f, 1e-4);

  source.Play();
  EXPECT_EQ(source.time(), 0) << "Play on a playing source starts it again";
  RunFrames(6);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  source.UnPause();
  EXPECT_FALSE(source.isPlaying()) << "only a paused source unpauses";
}

TEST_F(AudioTest, LoopsWrapUntilLoopingIsSwitchedOff) {
  Put("hum.wav", Wav({.frames = 11246}));  // 0.51 s
  AudioSource& source = Source("hum", true);
  source.Play();
  RunFrames(40);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 40 / 60.0f - 0.51f, 1e-3);
  source.SetLoop(false);
  RunFrames(20);
  EXPECT_TRUE(source.isPlaying()) << "the pass under way plays to its end";
  RunFrames(2);
  EXPECT_FALSE(source.isPlaying());

  // Looping switched on during a single pass carries on past the end.
  source.Play();
  RunFrames(20);
  source.SetLoop(true);
  RunFrames(20);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 40 / 60.0f - 0.51f, 1e-3);
}

TEST_F(AudioTest, SourcesComeFromContentAndStopWithTheirObject) {
  Put("beep.wav", Wav());
  engine::SceneObject& speaker = world().CreateObject("Speaker");
  auto* source = speaker.AddComponent<AudioSource>();
  engine::ReadContext ctx;
  ctx.file = "test";
  engine::ComponentRegistry::Find("AudioSource")->read(*source, engine::Json{{"clip", "beep"}, {"volume", 0.5}, {"loop", true}}, ctx);
  EXPECT_EQ(source->clipPath(), "beep");
  ASSERT_TRUE(source->clip());
  EXPECT_EQ(source->clip()->length(), 1.0f);
  EXPECT_TRUE(source->loop());
  EXPECT_EQ(source->volume(), 0.5f);
  source->SetVolume(3);
  EXPECT_EQ(source->volume(), 1.0f);

  source->Play();
  RunFrames(3);
  speaker.SetActive(false);
  EXPECT_FALSE(source->isPlaying()) << "deactivating the object stops its sound";
  log().Clear();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "\"Speaker\" is disabled"));

  speaker.SetActive(true);
  source->Play();
  world().Destroy(speaker);
  RunFrames(2);  // a playing source that goes is forgotten by the system

  auto* first = world().CreateObject("Ears").AddComponent<engine::AudioListener>();
  log().Clear();
  world().CreateObject("More ears").AddComponent<engine::AudioListener>();
  EXPECT_EQ(log().Count("2 audio listeners are enabled"), 1u);
  EXPECT_EQ(audio().listener(), first);
}

TEST_F(AudioTest, OpeningWithoutADeviceGoesOnSilentWithOneWarning) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(engine::OpenAudio(world()).backend().name(), "silent");
  EXPECT_EQ(log().Lines().size(), 1u);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "no audio device could be opened"));
  EXPECT_EQ(&engine::OpenAudio(world()), &audio()) << "a world keeps its audio system";

  // The dummy driver opens: the mixer plays the same clips with the same lengths and positions.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ResetWorld();
  log().Clear();
  Put("beep.wav", Wav({.frames = 11025}));
  AudioSystem& mixer = engine::OpenAudio(world());
  EXPECT_EQ(mixer.backend().name(), "SDL_mixer");
  AudioSource& source = Source("beep");
  source.SetMusic(true);
  source.Play();
  RunFrames(12);
  source.Pause();
  source.SetVolume(0.3f);
  source.Play();
  RunFrames(6);
  EXPECT_NEAR(source.time(), 0.3f, 1e-4);
  RunFrames(13);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(log().Lines().empty());
  ResetWorld();
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

// On a machine without a sound card the ALSA driver fails noisily; the terminal shows only our
// warning. Where a card exists the device opens and the terminal shows nothing.
TEST_F(AudioTest, ADeviceThatCannotOpenLeavesOnlyTheGamesWarningOnTheTerminal) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  StderrCapture terminal;
  engine::Log::SetEcho(true);
  const bool silent = engine::OpenAudio(world()).backend().name() == "silent";
  engine::Log::SetEcho(false);
  const std::string printed = terminal.Stop();
  ResetWorld();
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");

  if (silent) {
    EXPECT_TRUE(printed.starts_with("[warning] no audio device could be opened")) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  } else {
    EXPECT_EQ(printed, "");
  }
}

// The mixer decodes clips off the frame path: a voice started before its clip has decoded is heard
// from the next frame on, as the game left it meanwhile, and a clip that cannot be decoded says so once.
TEST_F(AudioTest, VoicesWaitingForTheirClipsStartNextFrameAsTheyWereLeft) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ResetWorld();
  Put("theme.wav", Wav());
  Put("hum.wav", Wav());
  Put("tick.wav", Wav());
  // Its header gives a length, but SDL cannot decode its encoding.
  Put("mp3.wav", Wav({.format = 0x55, .before = Chunk("fact", Le(22050, 4))}));
  ASSERT_EQ(engine::OpenAudio(world()).backend().name(), "SDL_mixer");
  {
    testing_support::BusyBackgroundThreads busy;  // nothing decodes in the background
    AudioSource& theme = Source("theme");
    theme.SetMusic(true);
    theme.Play();
    AudioSource& hum = Source("hum", true);
    hum.Play();
    hum.Pause();
    hum.SetVolume(0.5f);
    AudioSource& tick = Source("tick");
    tick.Play();
    tick.Stop();
    Source("mp3").Play();
    Source("mp3").Play();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(theme.isPlaying());  // the game's own clock runs already
    RunFrames(1);
  }
  EXPECT_EQ(Mix_Playing(0), 1) << "the music on its channel";
  EXPECT_EQ(Mix_Playing(-1), 2) << "the music and the paused hum (the tick was stopped)";
  EXPECT_EQ(Mix_Paused(1), 1);
  EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME / 2) << "the volume it was given while it waited";
  EXPECT_EQ(log().Count("the sound \"mp3\" could not be decoded"), 1u);
  ResetWorld();
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

// A clip loaded ahead of its use (a voice started silent) is held back with the rest of the work
// that can wait (as a window holds it until its first picture): its silent voice waits for it and
// the frame's thread decodes nothing for it; given a volume, the voice is heard from the next
// frame, as is a voice started to be heard meanwhile.
TEST_F(AudioTest, ASilentVoiceWaitsForItsClipUntilItIsGivenAVolume) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ResetWorld();
  Put("crash.wav", Wav());
  Put("horn.wav", Wav());
  ASSERT_EQ(engine::OpenAudio(world()).backend().name(), "SDL_mixer");
  engine::BackgroundWork::HoldJobsThatCanWait();
  AudioSource& crash = Source("crash");
  crash.SetVolume(0);
  crash.Play();
  RunFrames(3);
  EXPECT_EQ(Mix_Playing(-1), 0) << "a silent voice's clip decoded on the frame's thread";
  EXPECT_TRUE(crash.isPlaying()) << "the game's own clock runs already";
  crash.SetVolume(1);
  Source("horn").Play();
  RunFrames(1);
  EXPECT_EQ(Mix_Playing(-1), 2) << "both heard from the next frame";
  engine::BackgroundWork::ReleaseJobsThatCanWait();
  ResetWorld();
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

// With the device, a file that is not a sound gives no clip, as without one; a file that goes before
// its samples are read (they are read where the clip decodes) is one warning and silence.
TEST_F(AudioTest, SoundsThatCannotBeReadOrDecodedAreAWarningAndSilence) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ResetWorld();
  Put("text.wav", "just some words, no sound");
  Put("gone.wav", Wav());
  ASSERT_EQ(engine::OpenAudio(world()).backend().name(), "SDL_mixer");
  for (std::string name : {"missing", "text"}) {
    EXPECT_FALSE(audio().LoadClip(name)) << name;
    EXPECT_EQ(log().Count("the sound \"" + name + "\" could not be loaded"), 1u) << name;
  }
  engine::BackgroundWork::HoldJobsThatCanWait();
  AudioSource& gone = Source("gone");
  ASSERT_TRUE(gone.clip());
  std::filesystem::remove(dir_ / "sounds/gone.wav");
  gone.Play();
  engine::BackgroundWork::ReleaseJobsThatCanWait();
  RunFrames(2);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(log().Count("the sound \"gone\" could not be decoded"), 1u);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "gone.wav cannot be read"));
  ResetWorld();
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

// Clips decode on several background threads at once, the first ones as soon as the device is
// open: each decodes (SDL's first choice of its sample converters is not safe on two threads).
// The choice is made once a process: the fault shows when this case runs in a process of its own,
// as ctest runs each case, and then only some of the time (a race).
TEST_F(AudioTest, ClipsDecodedOnSeveralThreadsAtOnceAfterOpeningAllDecode) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ResetWorld();
  ASSERT_EQ(engine::OpenAudio(world()).backend().name(), "SDL_mixer");
  const std::string bytes = Wav({.frames = 5461});  // 22,050 Hz mono: converted for the device
  std::atomic<bool> go{false};
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      while (!go.load()) {
      }
      Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
      if (!chunk) ++failed;
      Mix_FreeChunk(chunk);
    });
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed.load(), 0) << "clips decoded at once after opening failed to decode";
  ResetWorld();
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}
