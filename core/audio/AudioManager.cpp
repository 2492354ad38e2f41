/*
 * Plays the clips of the sound table on audio sources under one kept object and tracks them until
 * they end. A play strips the name to its short form, looks up its folder, loads the clip and only
 * then adds a source. Sounds are listed in allClips, one-instance names also in playList; stopping
 * a sound only halts it, and OnLateFrame takes it out later. The background track stays outside
 * both lists, in backgroundMusic, with its own pause flag. Create must run before the first play,
 * since it makes the objects that hold the sources.
 */
#include "core/audio/AudioManager.h"

#include <algorithm>

#include "core/SingleInstance.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT_AS(QRVA::AudioManager, "AudioManager");

namespace QRVA {

const std::vector<std::string> AudioManager::p_fileTypes = {"*.mp3", "*.wav"};

namespace {

// Sounds stop from OnDestroy during teardown, so a manager marked for destruction still serves;
// Create keeps the object.
constinit NamedInstance<AudioManager> theManager{"_audio controller",
                                                 {.includeInactive = true, .replaceWhileDestroying = false}};

}  // namespace

AudioManager& AudioManager::instance() {
  if (AudioManager* live = theManager.live()) return *live;
  AudioManager& manager = theManager.get();
  // p_go_sound is unset until Create has run, so a manager already set up does not get a second
  // pair of children.
  if (!manager.p_go_sound) manager.Create();
  return manager;
}

void AudioManager::Create() {
  world().DontDestroyOnLoad(object());
  if (!world().FindObjectOfType<engine::AudioListener>()) object().AddComponent<engine::AudioListener>();
  p_go_music = &world().CreateObject("_music", &transform());
  p_go_sound = &world().CreateObject("_sounds", &transform());
  if (!tableRead_) LoadAudioFiles();
}

void AudioManager::LoadAudioFiles() {
  // Set before the reading, so that Create does not try a missing or unreadable table again; a
  // direct call still reads anew.
  tableRead_ = true;
  fileNames.clear();
  std::optional<std::string> text = engine::Content::ReadText("tables", "audio", ".xml");
  if (!text) {
    engine::Log::Error("the sound table \"audio\" (tables/audio.xml) is missing from the content");
    return;
  }
  auto table = Deserialize<AudioSerialization>(*text);
  if (!table) {
    engine::Log::Error("the sound table \"audio\" does not read: " + table.error());
    return;
  }
  for (const AudioFile& file : table->files) {
    // The first entry of a name stays and its repeat ends the reading: of the entries a, b, a, c
    // the map holds a and b, and c is not found.
    if (!fileNames.emplace(file.fileName, file.fullPath).second) {
      engine::Log::Error("the sound table \"audio\" names \"" + file.fileName +
                         "\" twice; the entries from there on are not read");
      return;
    }
  }
}

std::optional<std::string> AudioManager::getFullFileName(std::string_view shortName) const {
  auto it = fileNames.find(shortName);
  if (it == fileNames.end()) return std::nullopt;
  return it->second;
}

void AudioManager::addToPlaylist(const std::string& name) { playList.push_back(name); }

void AudioManager::removeFromPlaylist(std::string_view name) {
  auto it = std::find(playList.begin(), playList.end(), name);
  // Erases the first match only, as the list holds a name once per live instance.
  if (it != playList.end()) playList.erase(it);
}

std::string AudioManager::BareName(std::string_view name) {
  // The folder goes first, so that a dot in it is not taken for the extension: "a.b/horn.wav"
  // becomes "horn.wav", then "horn". Only the last dot cuts, so "horn.v2.wav" gives "horn.v2".
  if (size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::optional<std::string> AudioManager::Lookup(const std::string& name) const {
  std::optional<std::string> folder = getFullFileName(name);
  if (!folder)
    engine::Log::Warning(name + " was not found. Check the file and do  \"Tools/Audio/Generate Audio\" to generate this file.");
  return folder;
}

engine::AudioSource* AudioManager::AddSource(engine::SceneObject& holder, const std::string& folder,
                                             const std::string& name, float volume, bool loop) {
  // Loaded whole before the source exists, so a clip that fails leaves nothing behind.
  std::shared_ptr<engine::AudioClip> clip = engine::AudioSystem::Of(world()).LoadClip(folder + name);
  if (!clip) return nullptr;
  auto* source = holder.AddComponent<engine::AudioSource>();
  source->SetClip(std::move(clip));
  source->SetVolume(volume);
  source->SetLoop(loop);
  return source;
}

std::optional<std::string> AudioManager::Play(std::string_view fileName, float volume, bool loop, bool async) {
  if (!_enabledSound) return std::nullopt;
  std::string name = BareName(fileName);
  std::optional<std::string> folder = Lookup(name);
  if (!folder) return std::string();
  // Overlapping plays skip this test and are not entered in playList, so they do not block a
  // one-instance play of the same name.
  if (!async && std::find(playList.begin(), playList.end(), name) != playList.end()) return std::nullopt;
  engine::AudioSource* source = AddSource(*p_go_sound, *folder, name, volume, loop);
  if (!source) return std::string();
  // Entered only once the source exists: a name whose clip failed to load would otherwise stay
  // refused, with no source by which OnLateFrame could free it.
  if (!async) addToPlaylist(name);
  allClips.emplace_back(source);
  source->Play();
  return source->clip()->name();
}

// Leaves out refs whose source is gone. The plain pointers are for use at once, not for keeping
// across frames, since OnLateFrame destroys sources.
std::vector<engine::AudioSource*> AudioManager::LiveSources() const {
  std::vector<engine::AudioSource*> live;
  for (const auto& ref : allClips)
    if (ref) live.push_back(ref.get());
  return live;
}

void AudioManager::OnLateFrame() {
  // Walks a copy, because erasing from allClips inside the loop would invalidate the iterators of
  // a loop over it.
  for (const auto& ref : std::vector(allClips)) {
    engine::AudioSource* source = ref.get();
    // A paused source stands still at a time other than 0 and is kept; one at rest at 0 counts as
    // ended or stopped.
    if (source && (source->isPlaying() || source->time() != 0)) continue;
    if (source) {
      removeFromPlaylist(source->clip()->name());
      engine::Destroy(source);
    }
    allClips.erase(std::find(allClips.begin(), allClips.end(), ref));
  }
}

void AudioManager::Stop(const std::optional<std::string>& id) {
  if (!id || id->empty()) return;
  // Stopped sources stay listed until OnLateFrame, so a one-instance play of the same name is
  // still refused until then.
  for (engine::AudioSource* source : LiveSources())
    if (source->clip()->name() == *id) source->Stop();
}

// Unlike Pause and Resume this does not test _enabledSound, because SetSoundEnabled(false) clears
// that flag before it calls here.
void AudioManager::StopAll() {
  for (engine::AudioSource* source : LiveSources()) source->Stop();
  p_paused = false;
}

void AudioManager::Pause() {
  if (!_enabledSound) return;
  p_paused = true;
  for (engine::AudioSource* source : LiveSources()) source->Pause();
}

void AudioManager::Resume() {
  if (!_enabledSound) return;
  for (engine::AudioSource* source : LiveSources()) source->Play();
  p_paused = false;
}

void AudioManager::PlayBackgroundMusic(std::string_view fileName, float volume) {
  p_pausedBackground = false;
  std::string name = BareName(fileName);
  std::optional<std::string> folder = Lookup(name);
  if (!folder) return;
  // The new track is loaded before the old one stops: a track that fails leaves the old one playing.
  engine::AudioSource* source = AddSource(*p_go_music, *folder, name, volume, true);
  if (!source) return;
  StopBackgroundMusic();
  source->SetMusic(true);
  // Must follow StopBackgroundMusic, which destroys whatever backgroundMusic refers to; set
  // earlier, the new track itself would go.
  backgroundMusic = source;
  // With music off the track waits silently, and SetMusicEnabled(true) starts it through
  // ResumeBackgroundMusic.
  if (_enabledMusic) source->Play();
}

void AudioManager::StopBackgroundMusic() {
  engine::AudioSource* track = backgroundMusic.get();
  if (!track) return;
  track->Stop();
  engine::Destroy(track);
  backgroundMusic.Reset();
  p_pausedBackground = false;
}

void AudioManager::PauseBackgroundMusic() {
  engine::AudioSource* track = backgroundMusic.get();
  if (!track) return;
  if (track->isPlaying()) track->Pause();
  // Set also for a track that was not playing, such as one loaded while music is off.
  p_pausedBackground = true;
}

void AudioManager::ResumeBackgroundMusic() {
  engine::AudioSource* track = backgroundMusic.get();
  if (!_enabledMusic || !track) return;
  // The play command would start a playing track again from its beginning, so a running one is
  // left alone.
  if (!track->isPlaying()) track->Play();
  p_pausedBackground = false;
}

bool AudioManager::IsSoundPlaying(const std::optional<std::string>& id) const {
  if (!id || id->empty()) return false;
  for (engine::AudioSource* source : LiveSources())
    if (source->clip()->name() == *id) return true;
  return false;
}

void AudioManager::SetPaused(bool value) {
  // Pause and Resume return early while sounds are off; set here, the flag takes the given value
  // even then.
  p_paused = value;
  value ? Pause() : Resume();
}

void AudioManager::SetPausedBackground(bool value) {
  p_pausedBackground = value;
  value ? PauseBackgroundMusic() : ResumeBackgroundMusic();
}

// Live sounds take the new value too, in place of the volume their own play call gave.
void AudioManager::SetSoundVolume(float value) {
  p_soundVolume = value;
  for (engine::AudioSource* source : LiveSources()) source->SetVolume(value);
}

void AudioManager::SetMusicVolume(float value) {
  p_musicVolume = value;
  if (engine::AudioSource* track = backgroundMusic.get()) track->SetVolume(value);
}

void AudioManager::SetSoundEnabled(bool value) {
  _enabledSound = value;
  if (!value) StopAll();
}

void AudioManager::SetMusicEnabled(bool value) {
  // Must be set before the call, since ResumeBackgroundMusic does nothing while _enabledMusic is
  // false.
  _enabledMusic = value;
  value ? ResumeBackgroundMusic() : PauseBackgroundMusic();
}

}  // namespace QRVA
