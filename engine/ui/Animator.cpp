/*
 * Runs a state machine of animation clips on an object. Parse turns JSON into a controller and
 * checks the names inside it; the animator then plays that controller through pointers to its
 * states, which are valid only while the controller lives. Each late frame Advance moves the
 * clocks and fires clip events, then either carries on a running fade or looks for a transition,
 * and last writes the blended pose. Parameters of every type share one map of floats: setters only
 * store a value, and transitions read it later.
 */
#include "engine/ui/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ContentCache.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {

ContentCache<AnimatorController>& Controllers() {
  static ContentCache<AnimatorController> cache;
  return cache;
}

// Zero means no state, no clip or an empty clip, so a caller has to check before dividing by it.
float ClipLength(const AnimatorController::State* s) { return s && s->loaded ? s->loaded->length() : 0; }

}  // namespace

// ---------------------------------------------------------------- the controller

std::shared_ptr<AnimatorController> AnimatorController::Parse(const Json& json, const std::string& name,
                                                              const std::string& file) {
  ReadContext ctx;
  ctx.file = file;
  if (!json.is_object()) ctx.Fail("expected an object");
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    ctx.place = {key};
    if (key == "parameters") {
      if (!it->is_array()) ctx.Fail("expected a list");
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& pj = (*it)[i];
        ctx.place = {"parameters[" + std::to_string(i) + "]"};
        if (!pj.is_object()) ctx.Fail("expected an object");
        Parameter p;
        // "default" is only let through here and read after the loop, because its check needs the
        // type, which may come later in the object.
        for (auto f = pj.begin(); f != pj.end(); ++f) {
          if (f.key() == "name") ReadValue(*f, p.name, ctx);
          else if (f.key() == "type") ReadValue(*f, p.type, ctx);
          else if (f.key() != "default") ctx.Fail("unknown key \"" + f.key() + "\"");
        }
        if (p.name.empty()) ctx.Fail("a parameter needs a name");
        if (auto d = pj.find("default"); d != pj.end()) {
          // Bools are stored as 1 or 0. A trigger takes no default, so giving it one ends in the
          // error below.
          if (p.type == ParameterType::Bool && d->is_boolean()) p.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
          else if ((p.type == ParameterType::Float || p.type == ParameterType::Int) && d->is_number()) p.defaultValue = ReadFloat(*d, ctx);
          else ctx.Fail("\"default\" does not fit the parameter's type");
        }
        c->parameters.push_back(p);
      }
    } else if (key == "states") {
      ReadValue(*it, c->states, ctx);
    } else if (key == "transitions") {
      ReadValue(*it, c->transitions, ctx);
    } else if (key == "defaultState") {
      ReadValue(*it, c->defaultState, ctx);
    } else {
      ctx.place.clear();
      ctx.Fail("unknown key \"" + key + "\"");
    }
  }
  ctx.place.clear();
  if (c->states.empty()) ctx.Fail("an animator needs at least one state");
  if (c->defaultState.empty()) c->defaultState = c->states.front().name;
  if (!c->FindState(c->defaultState)) ctx.Fail("no state \"" + c->defaultState + "\" for \"defaultState\"");
  // Names are checked only after the whole object is read, since "transitions" may stand before
  // "states" or "parameters".
  for (size_t i = 0; i < c->transitions.size(); ++i) {
    const Transition& t = c->transitions[i];
    ctx.place = {"transitions[" + std::to_string(i) + "]"};
    if (t.from != "Any" && !c->FindState(t.from)) ctx.Fail("no state \"" + t.from + "\"");
    if (!c->FindState(t.to)) ctx.Fail("no state \"" + t.to + "\"");
    for (const Condition& cond : t.conditions)
      if (!c->FindParameter(cond.parameter)) ctx.Fail("no parameter \"" + cond.parameter + "\"");
  }
  // A clip that fails to load leaves a null pointer and does not reject the controller; such a
  // state plays with length 0 and writes no values.
  for (State& s : c->states)
    if (!s.clip.empty()) s.loaded = AnimationClip::Load(s.clip);
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
  return Controllers().Get("animators", name, &AnimatorController::Parse);
}

void AnimatorController::ClearCache() { Controllers().Clear(); }

// The pointer leads into the states vector, so the vector must not change while an animator plays
// from it. With duplicate names the first one wins.
const AnimatorController::State* AnimatorController::FindState(const std::string& n) const {
  for (const auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(const std::string& n) const {
  for (const auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

// ---------------------------------------------------------------- the animator

void Animator::Load() {
  // Makes Load cheap enough to call from the other methods. A failed load is remembered too and is
  // not tried again until the controller name changes.
  if (loaded_ && loadedName_ == controller) return;
  loaded_ = true;
  loadedName_ = controller;
  data_ = controller.empty() ? nullptr : AnimatorController::Load(controller);
  if (!data_) current_ = {}, next_.reset();
}

// Puts the parameters back to their defaults, drops any fade or hold, and writes the default
// state's first pose at once, without waiting for the next late frame.
void Animator::Reset() {
  Load();
  values_.clear();
  next_.reset();
  held_ = false;
  current_ = {};
  if (!data_) return;
  for (const auto& p : data_->parameters) values_[p.name] = p.defaultValue;
  current_.state = data_->FindState(data_->defaultState);
  ApplyPose();
}

void Animator::OnCreate() { Load(); }
void Animator::OnEnable() { Reset(); }

// The animator's speed scales the step itself and therefore fades as well: at speed 2, a fade of
// 0.5 seconds is over in 0.25.
void Animator::OnLateFrame() {
  float dt = updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(dt * speed);
}

float Animator::ClipTime(const Playing& p) const {
  return p.state && p.state->loaded ? p.state->loaded->WrapTime(p.time) : 0;
}

// The time is not wrapped here, so a looping 0.5 second clip at 0.75 seconds reports 1.5. Length
// counts both speeds: 0.5 seconds at state speed 2 and animator speed 2 gives 0.125. A state
// without a clip reports 1, as if it had finished, so exit times up to 1 do not block it.
Animator::StateInfo Animator::Info(const Playing& p) const {
  StateInfo info;
  if (!p.state) return info;
  info.name = p.state->name;
  float length = ClipLength(p.state);
  float rate = std::fabs(p.state->speed * speed);
  info.length = rate > 0 ? length / rate : length;
  info.normalizedTime = length > 0 ? p.time / length : 1;
  if (p.state->loaded) {
    WrapMode w = p.state->loaded->wrapMode();
    info.loop = w == WrapMode::Loop || w == WrapMode::PingPong;
  }
  return info;
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return Info(current_); }
Animator::StateInfo Animator::GetNextAnimatorStateInfo(int) const { return next_ ? Info(next_->to) : StateInfo{}; }

bool Animator::HasState(const std::string& state) const { return data_ && data_->FindState(state); }

// Needs data_ to be set. For numbers each bound that is given must hold, "greater" and "less"
// strictly, and a condition with no bounds holds.
bool Animator::Holds(const AnimatorController::Condition& c) const {
  const auto* p = data_->FindParameter(c.parameter);
  if (!p) return false;
  auto it = values_.find(c.parameter);
  float v = it == values_.end() ? 0 : it->second;
  switch (p->type) {
    case AnimatorController::ParameterType::Trigger: return v != 0;
    case AnimatorController::ParameterType::Bool: return (v != 0) == c.value.value_or(true);
    default:
      if (c.greater && !(v > *c.greater)) return false;
      if (c.less && !(v < *c.less)) return false;
      if (c.equals && v != *c.equals) return false;
      return true;
  }
}

void Animator::StartTransition(const AnimatorController::State& to, float duration, float normalizedTime) {
  Playing target{&to, normalizedTime * ClipLength(&to)};
  if (duration <= 0 || !current_.state) {
    current_ = target;
    next_.reset();
  } else {
    // The base needs the present values of both clips' properties, because a property that only
    // one clip animates blends against it. It is captured before the new fade writes anything. A
    // fade already running is replaced.
    next_ = Fade{target, 0, duration, {}};
    if (current_.state->loaded) next_->base.Capture(*current_.state->loaded, object());
    if (to.loaded) next_->base.Capture(*to.loaded, object());
  }
}

// Tries the transitions in content order and starts at most one, so earlier entries take
// precedence.
void Animator::TryTransitions() {
  if (!current_.state) return;
  for (const auto& t : data_->transitions) {
    // "Any" leaves out its own target, which would otherwise restart for as long as the conditions
    // held. A transition naming the same state in "from" and "to" is still allowed.
    bool fromHere = t.from == current_.state->name || (t.from == "Any" && t.to != current_.state->name);
    if (!fromHere) continue;
    bool ok = true;
    for (const auto& c : t.conditions) ok = ok && Holds(c);
    if (!ok) continue;
    // With conditions and no exit time there is no wait. An exit time of 0.5 on a 2 second clip
    // lets the transition through from 1 second on.
    if (t.exitTime || t.conditions.empty()) {
      if (Info(current_).normalizedTime < t.exitTime.value_or(1)) continue;
    }
    // Triggers are used up only here, once nothing can block the transition; one still waiting for
    // its exit time keeps its trigger set.
    for (const auto& c : t.conditions) {
      const auto* p = data_->FindParameter(c.parameter);
      if (p && p->type == AnimatorController::ParameterType::Trigger) values_[c.parameter] = 0;
    }
    if (const auto* to = data_->FindState(t.to)) StartTransition(*to, t.duration, 0);
    return;
  }
}

void Animator::Advance(float dt) {
  Load();
  if (!data_ || !current_.state || held_) return;
  const AnimationClip* clip = current_.state->loaded.get();
  float before = current_.time;
  current_.time += dt * current_.state->speed;
  // During a fade only the state being left fires events; the one being entered starts to once it
  // is current.
  if (clip && dt > 0) FireClipEvents(*clip, clip->WrapTime(before), clip->WrapTime(current_.time), object());
  if (next_) {
    next_->to.time += dt * next_->to.state->speed;
    next_->elapsed += dt;
    // The entered state keeps the time it gathered during the fade. Transitions are tried again
    // from the next call on, as none are looked at while a fade runs.
    if (next_->elapsed >= next_->duration) {
      current_ = next_->to;
      next_.reset();
    }
  } else {
    TryTransitions();
  }
  ApplyPose();
}

void Animator::ApplyPose() {
  if (!current_.state) return;
  AnimationPose pose;
  if (current_.state->loaded) pose.Sample(*current_.state->loaded, ClipTime(current_));
  if (next_) {
    AnimationPose other;
    if (next_->to.state->loaded) other.Sample(*next_->to.state->loaded, ClipTime(next_->to));
    // The weight is the share of the fade that has passed: 0.1 of 0.25 seconds gives 0.4.
    float w = next_->duration > 0 ? Mathf::Clamp01(next_->elapsed / next_->duration) : 1;
    pose.BlendTowards(other, w, next_->base);
  }
  pose.Apply(object());
}

const AnimatorController::State* Animator::StateToPlay(const std::string& state) {
  Load();
  // The hold ends before the lookup, so even a request for an unknown state lets the animator run
  // on.
  held_ = false;
  const auto* s = data_ ? data_->FindState(state) : nullptr;
  if (!s) Log::Warning("Animator \"" + object().name() + "\": no state \"" + state + "\"");
  return s;
}

void Animator::Play(const std::string& state, int, float normalizedTime) {
  const auto* s = StateToPlay(state);
  if (!s) return;
  current_ = {s, normalizedTime * ClipLength(s)};
  next_.reset();
  ApplyPose();
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer, float normalizedTime) {
  // The share is taken of the current state's length with speeds counted: 0.5 of a 1 second clip
  // at speed 2 fades for 0.25 seconds.
  float length = Info(current_).length;
  CrossFadeInFixedTime(state, normalizedDuration * length, layer, normalizedTime);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds, int, float normalizedTime) {
  const auto* s = StateToPlay(state);
  if (!s) return;
  StartTransition(*s, seconds, normalizedTime);
}

// Takes seconds where Play takes a share of the clip, and leaves everything as it was when the
// state is unknown. While held, Advance returns early, so the pose is written here.
void Animator::Hold(const std::string& state, float seconds) {
  Load();
  const auto* s = data_ ? data_->FindState(state) : nullptr;
  if (!s) return;
  current_ = {s, seconds};
  next_.reset();
  held_ = true;
  ApplyPose();
}

// Of the parameter setters only this one ends a hold, letting the next Advance try transitions
// again.
void Animator::SetTrigger(const std::string& name) {
  held_ = false;
  SetFloat(name, 1);
}

void Animator::ResetTrigger(const std::string& name) { SetFloat(name, 0); }

void Animator::SetBool(const std::string& name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0; }
void Animator::SetInteger(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
// The cast drops the fraction, so a stored 2.7 reads as 2.
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(GetFloat(name)); }

// Loads first so that parameters can be set before the component is created or enabled, but
// enabling resets them to their defaults.
void Animator::SetFloat(const std::string& name, float value) {
  Load();
  if (!data_ || !data_->FindParameter(name)) {
    Log::Warning("Animator \"" + object().name() + "\": no parameter \"" + name + "\"");
    return;
  }
  values_[name] = value;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? 0 : it->second;
}

}  // namespace engine
