/*
 * Advances named clips in the late frame and writes their sampled poses onto the objects their
 * curves name. Load builds the states once, at creation or at the first lookup, and GetState may
 * add more later. Play, Hold and OnLateFrame set a state's time and then call Apply, which writes
 * the pose. Only a state marked playing advances.
 */
#include "engine/ui/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animation);

void Animation::Load() {
  if (loaded_) return;
  loaded_ = true;
  std::vector<std::string> names = clips;
  // A default clip missing from the list goes in front of it. A name that fails to load still gets
  // a state, with a null clip, so Play and Hold test the clip as well as the state.
  if (!clip.empty() && std::find(names.begin(), names.end(), clip) == names.end()) names.insert(names.begin(), clip);
  for (const auto& name : names) {
    State s;
    s.name = name;
    s.clip = AnimationClip::Load(name);
    if (s.clip) s.wrapMode = s.clip->wrapMode();
    states_.push_back(std::move(s));
  }
}

void Animation::OnCreate() { Load(); }

void Animation::OnEnable() {
  // A clip still marked playing goes on from its time instead of restarting.
  if (playAutomatically && !clip.empty() && !isPlaying()) Play();
}

// The pointer goes into states_, so a later lookup that adds a clip can invalidate it.
Animation::State* Animation::GetState(const std::string& name) {
  Load();
  for (auto& s : states_)
    if (s.name == name) return &s;
  // A clip named by code but not listed joins the list.
  if (auto loaded = AnimationClip::Load(name)) {
    State s;
    s.name = name;
    s.clip = loaded;
    s.wrapMode = loaded->wrapMode();
    states_.push_back(std::move(s));
    return &states_.back();
  }
  return nullptr;
}

bool Animation::Play() {
  Load();
  return Play(clip.empty() && !states_.empty() ? states_.front().name : clip);
}

bool Animation::Play(const std::string& name) {
  State* state = GetState(name);
  if (!state || !state->clip) return false;
  for (auto& s : states_)
    if (&s != state) s.playing = false;
  // Backward play starts at the end: with speed -1 and length 2, the time starts at 2.
  state->time = state->speed < 0 ? state->length() : 0;
  state->playing = true;
  Apply(*state);
  // The range starts below 0 so that an event at time 0 fires too.
  FireClipEvents(*state->clip, -1, 0, object());
  return true;
}

// No pose is written, so the objects keep the look of the last one applied.
void Animation::Stop() {
  for (auto& s : states_) {
    s.playing = false;
    s.time = 0;
  }
}

void Animation::Stop(const std::string& name) {
  if (State* s = GetState(name)) {
    s->playing = false;
    s->time = 0;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

bool Animation::IsPlaying(const std::string& name) const {
  return std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.playing && s.name == name; });
}

float Animation::Length(const std::string& name) {
  State* s = GetState(name);
  return s ? s->length() : 0;
}

// No state is left playing, so OnLateFrame does not move the pose, and enabling the component
// again can start the default clip.
void Animation::Hold(const std::string& name, float time) {
  State* state = GetState(name);
  if (!state || !state->clip) return;
  for (auto& s : states_) s.playing = false;
  state->time = time;
  Apply(*state);
}

void Animation::Apply(State& state) {
  if (!state.clip) return;
  AnimationPose pose;
  pose.Sample(*state.clip, state.clip->WrapTime(state.time));
  pose.Apply(object());
}

bool Animation::HeightAhead(const SceneObject& object, std::span<float> factors) {
  std::fill(factors.begin(), factors.end(), 1.0f);
  bool scaled = false;
  for (const Transform* holder = &object.transform(); holder; holder = holder->parent()) {
    for (const auto& component : holder->object().components()) {
      const auto* animation = ComponentKinds::Cast<Animation>(component.get());
      if (!animation || !animation->isActiveAndEnabled()) continue;
      // Frames are due a period apart, and a clip's time is the sum of its frames' lengths: its
      // time in a frame to come is a whole number of periods on from the frame nearest its time
      // now (a frame's own delay in its wake is no guide to the next one's).
      const float period = (animation->unscaledTime ? 1.0f : Time::timeScale()) /
                           static_cast<float>(animation->world().time().framesPerSecond());
      for (const State& s : animation->states_) {
        if (!s.playing || !s.clip) continue;
        // At 50 frames a second and speed 1 a step is 0.02: a time of 0.205 counts as 0.2, and the
        // next frame samples 0.22. A step of 0 keeps the time as it is.
        const float step = period * s.speed, on = step != 0 ? std::round(s.time / step) * step : s.time;
        for (const AnimationClip::Curve& curve : s.clip->curves()) {
          if (curve.property != AnimationClip::Property::Scale) continue;
          const Transform* target = curve.path.empty() ? holder : holder->Find(curve.path);
          if (!target || !object.transform().IsChildOf(*target)) continue;
          // The clip writes the height it samples (its second number).
          const float from = curve.Sample(s.clip->WrapTime(s.time)).v[1];
          // The factor is a ratio to the present height, which has no meaning at 0. Several curves
          // multiply: 1.5 and 2 give 3.
          if (from == 0) continue;
          scaled = true;
          for (size_t k = 0; k < factors.size(); ++k)
            factors[k] *= curve.Sample(s.clip->WrapTime(on + step * static_cast<float>(k + 1))).v[1] / from;
        }
      }
    }
  }
  return scaled;
}

void Animation::OnLateFrame() {
  float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  for (auto& s : states_) {
    if (!s.playing || !s.clip) continue;
    float before = s.time;
    s.time += dt * s.speed;
    bool once = s.wrapMode == WrapMode::Once;
    bool ended = once && (s.speed >= 0 ? s.time >= s.length() : s.time <= 0);
    // Clamping before Apply makes the last frame show the exact end pose: with length 1, 0.99 +
    // 0.02 becomes 1. The playing mark is cleared only after the events, so their receivers still
    // find the clip playing.
    if (ended) s.time = s.speed >= 0 ? s.length() : 0;
    Apply(s);
    if (s.speed >= 0) FireClipEvents(*s.clip, s.clip->WrapTime(before), s.clip->WrapTime(s.time), object());
    if (ended) s.playing = false;
  }
}

}  // namespace engine
