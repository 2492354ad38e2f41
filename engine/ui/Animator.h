#pragma once
// The animator: a state machine of clips from content (content/animators/NAME.json) that moves
// between states on triggers, bools and numbers, cross-fading the clips' values:
//
//   { "parameters": [ { "name": "Hide", "type": "Trigger" }, { "name": "Compleated", "type": "Bool" } ],
//     "defaultState": "Shown",
//     "states": [ { "name": "Shown", "clip": "frame_show" }, { "name": "Hidden", "clip": "frame_hide", "speed": 1 } ],
//     "transitions": [
//       { "from": "Shown", "to": "Hidden", "conditions": [ { "parameter": "Hide" } ], "duration": 0.25 },
//       { "from": "Any", "to": "Done", "conditions": [ { "parameter": "Compleated", "value": true } ] },
//       { "from": "Intro", "to": "Shown", "exitTime": 1 } ] }
//
// A transition fires when all its conditions hold (a trigger is set; a bool equals "value", true
// by default; a number is "greater" or "less" than, or "equals", a value) and, with an "exitTime",
// once the state has played that share of its clip; without conditions it needs an exit time (1
// when left out). A trigger stays set until a transition uses it. "duration" is the cross-fade in
// seconds. "Any" transitions are tried from every state but their own target.
//
// It runs after the frame's OnFrame calls, on game time or real time (updateMode), and only while
// enabled; enabling it again starts it afresh in its default state.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/AnimationClip.h"

namespace engine {

struct AnimatorController {
  enum class ParameterType { Trigger, Bool, Float, Int };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0;  // bools: 0 or 1
  };
  struct State {
    std::string name;
    std::string clip;
    float speed = 1;
    std::shared_ptr<const AnimationClip> loaded;
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("clip", clip);
      v("speed", speed);
    }
  };
  struct Condition {
    std::string parameter;
    std::optional<bool> value;
    std::optional<float> greater;
    std::optional<float> less;
    std::optional<float> equals;
    template <class V>
    void Fields(V& v) {
      v("parameter", parameter);
      v("value", value);
      v("greater", greater);
      v("less", less);
      v("equals", equals);
    }
  };
  struct Transition {
    std::string from;
    std::string to;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    float duration = 0;
    template <class V>
    void Fields(V& v) {
      v("from", from);
      v("to", to);
      v("conditions", conditions);
      v("exitTime", exitTime);
      v("duration", duration);
    }
  };

  std::string name;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::string defaultState;

  /// A controller of the content by name, loaded once; nullptr (and one error line) when it is
  /// missing or malformed.
  static std::shared_ptr<const AnimatorController> Load(const std::string& name);
  static std::shared_ptr<AnimatorController> Parse(const Json& json, const std::string& name, const std::string& file);
  static void ClearCache();

  const State* FindState(const std::string& name) const;
  const Parameter* FindParameter(const std::string& name) const;
};

class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  struct StateInfo {
    std::string name;
    /// Seconds one run of the state takes (its clip's length over its speed).
    float length = 0;
    /// Runs played: 0.5 halfway through the first, 1.5 halfway through the second.
    float normalizedTime = 0;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
  };

  /// The controller by content name.
  std::string controller;
  UpdateMode updateMode = UpdateMode::Normal;
  float speed = 1;

  template <class V>
  void Fields(V& v) {
    v("controller", controller);
    v("updateMode", updateMode);
    v("speed", speed);
  }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  /// Switches to a state at once, at a share of its clip (0 = its start).
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
  /// Cross-fades to a state over a share of the current state's length, or over seconds.
  void CrossFade(const std::string& state, float normalizedDuration, int layer = 0, float normalizedTime = 0);
  void CrossFadeInFixedTime(const std::string& state, float seconds, int layer = 0, float normalizedTime = 0);
  bool HasState(const std::string& state) const;

  /// The state playing (the one being left during a cross-fade), and the one being entered.
  StateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  StateInfo GetNextAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const { return layer == 0 && next_.has_value(); }

  /// Puts a state at a time in seconds and holds it there until the animator is played, faded or
  /// triggered again (the older toolkit's window animations drive it this way).
  void Hold(const std::string& state, float seconds);
  bool held() const { return held_; }
  /// Advances by this many seconds of its time now (the frame does it by itself).
  void Advance(float seconds);

  const AnimatorController* controllerData() const { return data_.get(); }

  void OnCreate() override;
  void OnEnable() override;
  void OnLateFrame() override;
  int LateFramePriority() const override { return -1000; }

 private:
  struct Playing {
    const AnimatorController::State* state = nullptr;
    float time = 0;  // seconds into the clip
  };
  struct Fade {
    Playing to;
    float elapsed = 0;
    float duration = 0;
    AnimationPose base;  // the values when the fade began
  };
  void Load();
  void Reset();
  /// The state a play request names (a warning when there is none); the request ends any hold.
  const AnimatorController::State* StateToPlay(const std::string& state);
  bool Holds(const AnimatorController::Condition& c) const;
  void StartTransition(const AnimatorController::State& to, float duration, float normalizedTime);
  void TryTransitions();
  void ApplyPose();
  StateInfo Info(const Playing& p) const;
  float ClipTime(const Playing& p) const;

  std::shared_ptr<const AnimatorController> data_;
  std::map<std::string, float> values_;
  Playing current_;
  std::optional<Fade> next_;
  bool held_ = false;
  bool loaded_ = false;
  std::string loadedName_;
};

}  // namespace engine

ENGINE_ENUM(engine::AnimatorController::ParameterType, Trigger, Bool, Float, Int);
ENGINE_ENUM(engine::Animator::UpdateMode, Normal, UnscaledTime);
