#pragma once
// Legacy animation: a component with clips by name (content animations, AnimationClip.h) that
// plays one of them at a time.
//
//   { "type": "Animation", "clip": "count_pulse", "clips": ["count_pulse", "count_out"],
//     "playAutomatically": false }
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/AnimationClip.h"

namespace engine {

class Animation : public Component {
 public:
  /// One clip's playback.
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float time = 0;
    float speed = 1;
    WrapMode wrapMode = WrapMode::Once;
    bool playing = false;
    float length() const { return clip ? clip->length() : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
  };

  /// The clip Play() plays.
  std::string clip;
  std::vector<std::string> clips;
  bool playAutomatically = true;
  /// Plays on real time, running while the time scale is 0.
  bool unscaledTime = false;

  template <class V>
  void Fields(V& v) {
    v("clip", clip);
    v("clips", clips);
    v("playAutomatically", playAutomatically);
    v("unscaledTime", unscaledTime);
  }

  /// Plays the default clip (or a clip by name) from its start, stopping the others; false when
  /// there is no such clip.
  bool Play();
  bool Play(const std::string& name);
  void Stop();
  void Stop(const std::string& name);
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  /// The state of a clip by name, or nullptr.
  State* GetState(const std::string& name);
  State* operator[](const std::string& name) { return GetState(name); }
  /// The clip's length in seconds (0 when there is none).
  float Length(const std::string& name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }

  /// Puts a clip at a time and holds it there: the clip's pose is written now and the clip does not
  /// run by itself until it is played again (the older toolkit's window animations drive clips
  /// this way).
  void Hold(const std::string& name, float time);

  /// How many times its present height the clips playing on `object` and above it will have made
  /// its height in each of the next frames (`factors[k]`: k + 1 frames from now, the frames due a
  /// period of the frame rate apart); false when no clip playing there scales it. (A clip is data:
  /// a text drawn at its scale knows the sizes it will need before the frames that draw them.)
  static bool HeightAhead(const SceneObject& object, std::span<float> factors);

  void OnCreate() override;
  void OnEnable() override;
  void OnLateFrame() override;
  int LateFramePriority() const override { return -1000; }

 private:
  void Load();
  void Apply(State& state);
  std::vector<State> states_;
  bool loaded_ = false;
};

}  // namespace engine
