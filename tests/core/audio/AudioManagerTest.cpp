/*
 * Plays sounds and music through the static Audio calls, then reads the result from the
 * AudioManager behind them: its live clips, its one-instance list, its music source and its table
 * of names. Many checks come in pairs around RunFrames, because a stopped or ended source is
 * removed in a later clean-up, not by the call that stopped it. The last two tests check the table
 * itself, first with a faulty fixture in its place and then with the real one against the names
 * found in the game's code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include "core/audio/Audio.h"
#include "core/audio/AudioManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Content.h"
#include "tests/support/EngineFixture.h"

using engine::AudioSource;
using QRVA::AudioManager;

namespace {

// Runs a callback in each frame's OnFrame, where the game's own callers play their sounds.
class EachFrame : public engine::Component {
 public:
  // Must be set before the next frame runs: OnFrame calls it unchecked, and an empty std::function
  // throws.
  std::function<void()> run;
  void OnFrame() override { run(); }
};

// Helpers that reach into the manager's public state. They create the manager on first use, so a
// test that swaps the content has to do so before calling them.
class AudioManagerTest : public testing_support::EngineTest {
 protected:
  AudioManager& manager() { return AudioManager::instance(); }
  engine::SceneObject& sounds() { return *manager().p_go_sound; }
  /// Sources on "_sounds" that have not been destroyed yet.
  size_t SourceCount() {
    // The negated flag adds 1 for a source that stays and 0 for one already marked for
    // destruction, which may still hang on the object.
    size_t n = 0;
    for (AudioSource* s : sounds().GetComponents<AudioSource>()) n += !s->destroying();
    return n;
  }
  // Indexes follow the order in which the sounds were started. An index past the end throws and
  // fails the test instead of reading a stray source.
  AudioSource& Live(size_t i) { return *manager().allClips.at(i); }
  // Call this only while a track is set: StopBackgroundMusic empties the handle that is
  // dereferenced here.
  AudioSource& track() { return *manager().backgroundMusic; }
  // Takes the folder as well, as in "interface/btn_push", while the Audio calls take the bare
  // name.
  float Length(const std::string& path) { return engine::AudioSystem::Of(world()).LoadClip(path)->length(); }
  /// Frames of 1/60 s until a clip of this length has ended (time adds up as the engine adds it).
  static int FramesToEnd(float length) {
    // Adds up frame by frame instead of dividing, since rounding could put a division one frame
    // off. A clip of 0.04 s gives 3: the sums 0, 0.0167 and 0.0333 are below the length, and 0.05
    // is not.
    int frames = 0;
    for (float t = 0; t < length; t += kFrame) ++frames;
    return frames;
  }
};

}  // namespace

// The return value tells the cases apart: the name is the id of a started sound, and nullopt means
// that the live instance blocked the call.
TEST_F(AudioManagerTest, OneInstancePlayRefusesALiveNameUntilTheFrameAfterItEnded) {
  EXPECT_EQ(Audio::Play("btn_push"), "btn_push");
  EXPECT_EQ(Audio::Play("btn_push"), std::nullopt) << "the live instance goes on";
  EXPECT_EQ(Audio::Play("menu/btn_push.wav"), std::nullopt) << "a folder and an extension are dropped";
  EXPECT_EQ(SourceCount(), 1u);

  // The callback holds both lists by reference, so frames may run only while they are in scope.
  // Index 0 is the first frame run after the caller was added.
  std::vector<Audio::Id> played;
  std::vector<bool> live;
  world().CreateObject("Caller").AddComponent<EachFrame>()->run = [&] {
    // Asked before Play, because a Play that succeeds would itself make the answer true.
    live.push_back(Audio::IsSoundPlaying("btn_push"));
    played.push_back(Audio::Play("btn_push"));
  };
  int end = FramesToEnd(Length("interface/btn_push"));
  // One frame more than the clip lasts. With a length of 3 frames, indexes 0 to 2 must be refused
  // and index 3 must start the sound again.
  RunFrames(end + 1);
  for (int frame = 0; frame < end; ++frame) {
    EXPECT_EQ(played[frame], std::nullopt) << "frame " << frame + 1;
    EXPECT_TRUE(live[frame]) << "frame " << frame + 1 << ": ended this frame still counts";
  }
  EXPECT_FALSE(live[end]);
  EXPECT_EQ(played[end], "btn_push") << "free again from the frame after it ended";
  EXPECT_EQ(SourceCount(), 1u) << "the ended source went in the clean-up";
}

TEST_F(AudioManagerTest, OverlappingPlaysStartAnInstanceEach) {
  EXPECT_EQ(Audio::PlayAsync("btn_push"), "btn_push");
  // Gives the first instance a head start; without this frame both would stand at time 0 and the
  // comparison of times below would fail.
  RunFrames(1);
  EXPECT_EQ(Audio::PlayAsync("btn_push", 0.5f), "btn_push");
  // The third argument makes the sound loop. The fourth lets it overlap, which keeps it out of
  // playList even though it was started with Play.
  EXPECT_EQ(Audio::Play("crash_box", 0.25f, true, true), "crash_box");
  ASSERT_EQ(manager().allClips.size(), 3u);
  EXPECT_EQ(Live(0).volume(), 1.0f);
  EXPECT_EQ(Live(1).volume(), 0.5f);
  EXPECT_TRUE(Live(2).loop());
  EXPECT_GT(Live(0).time(), Live(1).time()) << "each plays on its own source";
  EXPECT_TRUE(manager().playList.empty()) << "overlapping sounds are not one-instance";
}

// An empty id and no id differ for Stop: "" matches nothing, while nullopt stops all sounds.
// IsSoundPlaying answers false to both.
TEST_F(AudioManagerTest, IdsStopWhatTheyNameAndStopWithNoneStopsAll) {
  Audio::Id crash = Audio::PlayAsync("crash_box");
  Audio::Id coin = Audio::Play("bns_money");
  Audio::PlayBackgroundMusic("music_gameplay");
  EXPECT_FALSE(Audio::IsSoundPlaying(""));
  EXPECT_FALSE(Audio::IsSoundPlaying(std::nullopt));

  Audio::Stop("");
  RunFrames(1);
  EXPECT_TRUE(Audio::IsSoundPlaying(crash));
  EXPECT_TRUE(Audio::IsSoundPlaying(coin)) << "the empty id stops nothing";

  Audio::Stop(crash);
  // Until the clean-up of the next frame the sound still counts as playing although its source is
  // silent, so code that stops a sound can't rely on IsSoundPlaying in the same frame.
  EXPECT_TRUE(Audio::IsSoundPlaying(crash)) << "stopped, not yet removed";
  EXPECT_FALSE(Live(0).isPlaying());
  RunFrames(1);
  EXPECT_FALSE(Audio::IsSoundPlaying(crash));
  EXPECT_TRUE(Audio::IsSoundPlaying(coin));

  // Paused first, so that the stop below has a pause to clear.
  Audio::Pause();
  EXPECT_TRUE(Audio::paused());
  Audio::Stop(std::nullopt);
  EXPECT_FALSE(Audio::paused()) << "stopping all clears the pause";
  RunFrames(1);
  EXPECT_FALSE(Audio::IsSoundPlaying(coin));
  EXPECT_TRUE(manager().allClips.empty());
  EXPECT_TRUE(manager().playList.empty());
  EXPECT_TRUE(Audio::isBackgroundMusicPlaying()) << "sounds' calls leave the music alone";
}

TEST_F(AudioManagerTest, PauseHoldsSoundsAndResumeGivesEachThePlayCommand) {
  // A looping sound can't end by itself during the frames below, so a changed time or state comes
  // from the pause and the resume.
  Audio::Play("loop_short", 1, true, false);
  Audio::PlayBackgroundMusic("music_interface");
  RunFrames(10);
  float held = Live(0).time();
  float music = track().time();
  Audio::Pause();
  RunFrames(20);
  EXPECT_EQ(Live(0).time(), held);
  EXPECT_FALSE(Live(0).isPlaying());
  // The pause acts on the sounds live at the time of the call and does not hold back later ones.
  EXPECT_EQ(Audio::PlayAsync("btn_push"), "btn_push") << "a sound asked for while paused plays at once";
  RunFrames(1);
  EXPECT_TRUE(Live(1).isPlaying());
  EXPECT_GT(track().time(), music) << "the music plays on";

  // Resume gives the play command to both sources. The paused one continues from its held time,
  // but for the one already playing the same command is a restart, hence time 0.
  Audio::Resume();
  EXPECT_FALSE(Audio::paused());
  EXPECT_EQ(Live(0).time(), held) << "the paused loop goes on from where it was";
  EXPECT_TRUE(Live(0).isPlaying());
  EXPECT_EQ(Live(1).time(), 0) << "the one that kept playing starts over";
  EXPECT_TRUE(Live(1).isPlaying());
}

TEST_F(AudioManagerTest, WithSoundsOffNothingPlays) {
  Audio::PlayAsync("crash_box");
  Audio::PlayBackgroundMusic("music_gameplay");
  Audio::SetSoundEnabled(false);
  EXPECT_FALSE(Live(0).isPlaying()) << "switching sounds off stops them";
  EXPECT_EQ(Audio::Play("btn_push"), std::nullopt);
  EXPECT_EQ(Audio::PlayAsync("btn_push"), std::nullopt);
  // With sounds on, an unknown name gives "" and a warning. Getting nullopt here shows that the
  // switch is checked before the name is looked up.
  EXPECT_EQ(Audio::Play("no_such_sound"), std::nullopt) << "not even the table is asked";
  // With sounds off a pause is not recorded, so none is left over when they are switched on again.
  Audio::Pause();
  EXPECT_FALSE(Audio::paused());
  RunFrames(1);
  EXPECT_EQ(SourceCount(), 0u);
  EXPECT_TRUE(Audio::isBackgroundMusicPlaying());

  Audio::SetSoundEnabled(true);
  RunFrames(1);
  EXPECT_EQ(SourceCount(), 0u) << "switching on brings none back";
  EXPECT_EQ(Audio::Play("btn_push"), "btn_push");
}

TEST_F(AudioManagerTest, MusicStartsPausesResumesAndStops) {
  Audio::PlayBackgroundMusic("music_gameplay");
  EXPECT_TRUE(Audio::isBackgroundMusicPlaying());
  EXPECT_TRUE(track().loop());
  EXPECT_EQ(&track().object(), manager().p_go_music.get());
  float length = Length("music/music_gameplay");
  // Half a second past the end of the clip, so a track that did not loop would have stopped by
  // now.
  RunSeconds(length + 0.5f);
  EXPECT_TRUE(Audio::isBackgroundMusicPlaying()) << "the track loops";

  Audio::PauseBackgroundMusic();
  EXPECT_TRUE(Audio::pausedBackground());
  EXPECT_FALSE(Audio::isBackgroundMusicPlaying());
  float held = track().time();
  RunFrames(10);
  Audio::ResumeBackgroundMusic();
  EXPECT_FALSE(Audio::pausedBackground());
  // Compared before another frame runs, as the track's time moves on with the next one.
  EXPECT_EQ(track().time(), held) << "a paused track goes on";
  RunFrames(10);

  Audio::PlayBackgroundMusic("music_gameplay");
  EXPECT_EQ(track().time(), 0) << "the same name again starts from the beginning";
  RunFrames(10);

  // A name the table lacks leaves the track as it was.
  AudioSource* playing = &track();
  // The lookup has to fail before the current track is touched; the same source must still be set
  // and playing afterwards.
  Audio::PlayBackgroundMusic("no_such_track");
  EXPECT_EQ(&track(), playing);
  EXPECT_TRUE(Audio::isBackgroundMusicPlaying());

  // With music off a new track waits silently and starts from its beginning once music is on.
  Audio::SetMusicEnabled(false);
  // Switching music off shows up as a background pause, the same flag that PauseBackgroundMusic
  // sets.
  EXPECT_TRUE(Audio::pausedBackground());
  Audio::PlayBackgroundMusic("music_interface");
  EXPECT_FALSE(Audio::isBackgroundMusicPlaying());
  EXPECT_EQ(track().clip()->name(), "music_interface");
  Audio::PauseBackgroundMusic();
  EXPECT_TRUE(Audio::pausedBackground()) << "set though nothing plays";
  Audio::ResumeBackgroundMusic();
  EXPECT_FALSE(Audio::isBackgroundMusicPlaying()) << "resuming needs music on";
  // Frames pass while music is off, so the time of 0 below proves that the waiting track did not
  // advance unheard.
  RunFrames(5);
  Audio::SetMusicEnabled(true);
  EXPECT_TRUE(Audio::isBackgroundMusicPlaying());
  EXPECT_EQ(track().time(), 0);

  Audio::StopBackgroundMusic();
  EXPECT_FALSE(Audio::isBackgroundMusicPlaying());
  EXPECT_FALSE(Audio::pausedBackground());
  // The handle is empty at once, but the source components leave the music object only in the next
  // frame's clean-up.
  EXPECT_FALSE(manager().backgroundMusic);
  RunFrames(1);
  EXPECT_TRUE(manager().p_go_music->GetComponents<AudioSource>().empty()) << "the old tracks are gone";
}

TEST_F(AudioManagerTest, TheManagerIsMadeOnceAndKeptAcrossScenes) {
  AudioManager& first = AudioManager::instance();
  EXPECT_EQ(&AudioManager::instance(), &first);
  EXPECT_EQ(first.object().name(), "_audio controller");
  EXPECT_TRUE(world().IsKept(first.object()));
  EXPECT_EQ(first.p_go_music->name(), "_music");
  EXPECT_EQ(first.p_go_sound->name(), "_sounds");
  EXPECT_TRUE(first.soundEnabled() && first.musicEnabled());
  EXPECT_EQ(first.soundVolume(), 1.0f);
  EXPECT_NE(engine::AudioSystem::Of(world()).listener(), nullptr);

  // Looped, so that the sound can't run out by itself and its survival depends on the scene change
  // alone.
  Audio::Play("loop_short", 1, true, false);
  ASSERT_TRUE(world().LoadSceneNow("Empty"));
  EXPECT_EQ(&AudioManager::instance(), &first);
  EXPECT_TRUE(Audio::IsSoundPlaying("loop_short"));
}

TEST_F(AudioManagerTest, NamesNotInTheTableAndClipsThatFailDoNotBlock) {
  // Has to come before the manager is first used: making the manager reads the table, and the
  // error about the repeated name is expected straight after.
  testing_support::ContentSwap content(testing_support::FixturesDir() / "audio");
  manager();
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "the sound table \"audio\" names \"beep\" twice"));
  // An empty string is a valid answer, a clip with no folder before its name; nullopt means that
  // the name is not in the table. Reading stops at the repeated "beep", so "after" is lost.
  EXPECT_EQ(manager().getFullFileName("beep"), "") << "the entries before the repeated name stay";
  EXPECT_EQ(manager().getFullFileName("after"), std::nullopt);

  log().Clear();
  // A failed start returns "", unlike the nullopt of a refused one. Passing that "" on to Stop is
  // harmless, since it names no sound.
  EXPECT_EQ(Audio::Play("after"), "");
  EXPECT_EQ(log().Lines().size(), 1u);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning,
                             "after was not found. Check the file and do  \"Tools/Audio/Generate Audio\" to generate this file."));

  for (const char* name : {"gone", "junk"}) {
    log().Clear();
    EXPECT_EQ(Audio::Play(name), "") << name;
    EXPECT_EQ(Audio::PlayAsync(name), "") << name;
    // One message for each of the two calls: the failed Play leaves no entry behind that would
    // make the next attempt look like a sound still playing.
    EXPECT_EQ(log().Count("could not be loaded"), 2u) << name;
  }
  EXPECT_EQ(SourceCount(), 0u) << "no source is left behind";
  EXPECT_TRUE(manager().playList.empty());

  // The good track goes first, so that there is something for the failing one to leave in place.
  Audio::PlayBackgroundMusic("beep");
  Audio::PlayBackgroundMusic("junk");
  EXPECT_EQ(track().clip()->name(), "beep") << "a track that fails leaves the old one playing";
  EXPECT_TRUE(Audio::isBackgroundMusicPlaying());
  EXPECT_EQ(Audio::Play("beep"), "beep");
}

TEST_F(AudioManagerTest, EveryNameTheGamePlaysIsInTheTable) {
  // The names the game makes at run time (numbers drawn, props' sound settings) with the literal
  // ones; the scan below finds the literals in the code as it grows.
  const std::set<std::string> played = {
      "btn_push", "access_denied", "screen_on", "screen_off",
      "shop_purchase", "shop_upgrade", "shop_painting", "fuel", "no_oil_to_start",
      "fortune_spin", "fortune_win",
      "game_start", "game_start2", "game_shutter", "game_finish_intro", "game_finish_scoring",
      "game_finish_stars", "game_catapult", "game_pilot0", "game_pilot1", "game_gate", "game_egg",
      "car_gas", "rev", "loop_short", "loop_long", "car_nitro", "car_damage", "car_explosion", "car_rocket",
      "bns_money", "bns_health", "bns_nitro", "bns_ammo",
      "col_carscar1", "col_metal", "col_stone", "col_wood", "crash_barrel", "crash_bones", "crash_box",
      "crash_box2", "crash_brick", "crash_car1", "crash_car2", "crash_car3", "crash_coffin", "crash_glass",
      "crash_ice", "crash_ice2", "crash_stone", "crash_wood", "exp_volcano",
      "col_cars", "axe_slash_1", "appear_2", "Warrior_Axe_1",
      "plane_in", "plane_out",
      "music_interface", "music_gameplay", "preloader_tap_to_continue",
  };
  // Gathers the names written as literals in the game's code; a set, because the same sound is
  // played from many places.
  std::set<std::string> inCode;
  // Finds a name only where a literal directly follows the bracket, also on the next line. A name
  // held in a variable or chosen by an expression is missed and has to be added to the list above
  // by hand.
  const std::regex call(R"(Audio::(?:Play|PlayAsync|PlayBackgroundMusic|Stop|IsSoundPlaying)\(\s*"([^"]+)\")");
  const std::filesystem::path source = GRAVELRUSH_SOURCE_DIR;
  for (const char* folder : {"core", "cars", "race", "screens", "garage", "map", "services", "devtools"}) {
    // The directory iterator throws on a folder that does not exist.
    if (!std::filesystem::exists(source / folder)) continue;
    for (const auto& file : std::filesystem::recursive_directory_iterator(source / folder)) {
      if (file.path().extension() != ".cpp" && file.path().extension() != ".h") continue;
      // Needs a variable of its own: the regex iterator keeps pointing into the text while it
      // walks through the matches.
      std::string text = *engine::Content::ReadFile(file.path());
      for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) inCode.insert((*m)[1]);
    }
  }

  manager();
  // The front() in the message is safe on an empty log, since gtest evaluates the message only
  // when the check fails.
  EXPECT_TRUE(log().Lines().empty()) << log().Lines().front().text;
  for (const auto& names : {played, inCode})
    for (const std::string& name : names) EXPECT_TRUE(manager().getFullFileName(name)) << name << " is not in the table";

  // Every entry's clip loads under its own name.
  engine::AudioSystem& audio = engine::AudioSystem::Of(world());
  // The table maps a name to its folder with the slash included, so "interface/" and "btn_push"
  // join to "interface/btn_push".
  for (const auto& [name, folder] : manager().fileNames) {
    auto clip = audio.LoadClip(folder + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0) << name;
  }
  EXPECT_TRUE(log().Lines().empty());

  // The table is in the serializer's own form.
  std::string text = *engine::Content::ReadText("tables", "audio", ".xml");
  auto table = AudioManager::Deserialize<QRVA::AudioSerialization>(text);
  ASSERT_TRUE(table) << table.error();
  // The texts must match character for character, so an edit of the table by hand that changes
  // only its spacing or order can fail here too.
  EXPECT_EQ(AudioManager::Serialize(*table), text);
  EXPECT_FALSE(AudioManager::Deserialize<QRVA::AudioFile>(text)) << "text that is no AudioFile";
}
