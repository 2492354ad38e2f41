#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Content.h"
#include "race/RaceManager.h"
#include "tests/support/EngineFixture.h"

namespace {

class RaceSoundsTest : public testing_support::EngineTest {
 protected:
  RaceSoundsTest() {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    if (before) saved_ = before;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ResetWorld();
  }
  ~RaceSoundsTest() override {
    ResetWorld();
    if (saved_) setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }
  std::optional<std::string> saved_;
};

struct SoundOfTheRace {
  std::string clip;  // its path under sounds/ without the extension
  std::filesystem::path file;
};

// The race's sound list, found in the content as the game finds it (each name in a folder of its own).
std::vector<SoundOfTheRace> RaceSounds() {
  const std::filesystem::path sounds = engine::Content::root() / "sounds";
  std::vector<SoundOfTheRace> out;
  for (const std::string& name : RaceManager::PreloadedSounds())
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sounds))
      if (entry.path().stem() == name) {
        std::filesystem::path clip = std::filesystem::relative(entry.path(), sounds).replace_extension();
        out.push_back({clip.generic_string(), entry.path()});
        break;
      }
  return out;
}

}  // namespace

// Loading the race's sounds (played silent from the race's set-up, frame 0) reads on the frame's
// thread only the files' headers, what the sources' clocks read each frame; the samples are read
// where they decode, and decode to what the file decodes to.
TEST_F(RaceSoundsTest, TheRacesSoundsLoadFromTheirHeadersAndDecodeToTheirFiles) {
  const std::vector<SoundOfTheRace> sounds = RaceSounds();
  ASSERT_EQ(sounds.size(), RaceManager::PreloadedSounds().size()) << "a sound of the race's list is not in the content";
  engine::AudioSystem& audio = engine::OpenAudio(world());
  ASSERT_EQ(audio.backend().name(), "SDL_mixer");

  engine::BackgroundWork::HoldJobsThatCanWait();  // as the window holds them until its first picture
  const long long before = engine::SoundFileBytesReadOnThisThread();
  std::uintmax_t whole = 0;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  for (const SoundOfTheRace& s : sounds) {
    clips.push_back(audio.LoadClip(s.clip));
    ASSERT_TRUE(clips.back()) << s.clip;
    whole += std::filesystem::file_size(s.file);
    std::string error;
    std::optional<engine::SoundFileInfo> direct = engine::ReadSoundFileInfo(*engine::Content::ReadFile(s.file), error);
    ASSERT_TRUE(direct) << s.clip;
    EXPECT_EQ(clips.back()->samples(), direct->frames) << s.clip << ": the length a source's clock runs by";
    EXPECT_EQ(clips.back()->frequency(), direct->frequency) << s.clip;
  }
  const long long read = engine::SoundFileBytesReadOnThisThread() - before;
  EXPECT_LE(read, static_cast<long long>(sounds.size()) * 4096)
      << "the frame's thread read " << read << " bytes of " << whole << " (more than the headers)";

  // Heard (each looping on a channel of its own), a clip plays its file's own samples.
  std::vector<engine::AudioSource*> sources;
  for (const auto& clip : clips) {
    auto* source = world().CreateObject("Speaker").AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    sources.push_back(source);
  }
  RunFrames(1);
  engine::BackgroundWork::ReleaseJobsThatCanWait();
  for (size_t i = 0; i < sounds.size(); ++i) {
    const int channel = static_cast<int>(i) + 1;  // the first free one, in the order they started
    Mix_Chunk* played = Mix_GetChunk(channel);
    ASSERT_TRUE(played && Mix_Playing(channel)) << sounds[i].clip << " is not heard";
    Mix_Chunk* direct = Mix_LoadWAV(sounds[i].file.c_str());
    ASSERT_TRUE(direct) << sounds[i].clip;
    EXPECT_EQ(played->alen, direct->alen) << sounds[i].clip;
    EXPECT_TRUE(played->alen == direct->alen && std::equal(played->abuf, played->abuf + played->alen, direct->abuf))
        << sounds[i].clip << ": other samples than its file's";
    Mix_FreeChunk(direct);
  }
}
