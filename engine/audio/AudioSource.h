#pragma once
// A sound source on a scene object: plays one clip, once or looping, at a volume.
//
// Content names the clip: { "type": "AudioSource", "clip": "crash_box", "volume": 0.5, "loop": false }.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource final : public Component {
 public:
  /// The clip, loaded by its name the first time it is asked for; nullptr without one.
  std::shared_ptr<AudioClip> clip();
  /// A new clip stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// The clip's path under content/sounds (also before it is loaded); empty without one.
  const std::string& clipPath() const { return clipPath_; }

  /// 0 to 1.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  /// Takes effect at the end of the clip's current pass.
  void SetLoop(bool loop) { loop_ = loop; }
  /// Music plays on the device's music channel, which sounds never take (one music voice at a time).
  bool music() const { return music_; }
  void SetMusic(bool music) { music_ = music; }

  /// A paused source continues where it paused; a playing or stopped one starts from the beginning.
  /// Nothing happens without a clip or while the source is disabled (a warning says so).
  void Play();
  /// Holds the position; not playing until UnPause or Play.
  void Pause();
  void UnPause();
  /// Back to the beginning, not playing.
  void Stop();
  /// Playing: started and neither paused, stopped nor at its end. A clip that ends stops by itself.
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  /// Seconds into the clip (within the current pass of a loop); 0 when stopped or ended.
  float time() const { return time_; }

  void OnDisable() override { Stop(); }

  template <class V>
  void Fields(V& v) {
    v("clip", clipPath_);
    v("volume", volume_);
    v("loop", loop_);
    v("music", music_);
  }

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };
  void StartVoice();
  void Advance(float seconds);

  std::string clipPath_;
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool music_ = false;
  State state_ = State::Stopped;
  float time_ = 0;
  AudioBackend::Voice voice_ = AudioBackend::kNoVoice;
  bool voiceLoops_ = false;
  bool tracked_ = false;  // in the audio system's list of sources that advance
};

}  // namespace engine
