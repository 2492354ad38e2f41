/*
 * Plays a clip or an animator state by holding it at a time that is moved on each frame. Both Play
 * overloads activate the object if asked, look up the clip or state and point the object's player
 * at it; Start then picks the first time and shows that pose. OnFrame moves the time and, at the
 * end, calls Finish, which runs the callbacks and may deactivate the object.
 */
#include "engine/ui/legacy/WindowAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Animator.h"

namespace engine::legacy {

namespace {
int Resolve(Direction d, int previous) {
  // A new player holds direction 1, so its first toggle plays backwards.
  if (d == Direction::Toggle) return -previous;
  return d == Direction::Reverse ? -1 : 1;
}
}  // namespace

bool WindowAnimation::Activate(SceneObject& object, EnableCondition enable) {
  if (enable == EnableCondition::EnableThenPlay && !object.activeSelf()) object.SetActive(true);
  // Still false under an inactive parent, even when the object itself was just activated.
  return object.activeInHierarchy();
}

WindowAnimation* WindowAnimation::Play(Animation& animation, const std::string& clip, Direction direction,
                                       EnableCondition enable, DisableCondition disable) {
  SceneObject& object = animation.object();
  if (!Activate(object, enable)) return nullptr;
  std::string name = clip.empty() ? animation.clip : clip;
  Animation::State* state = animation.GetState(name);
  if (!state || !state->clip) return nullptr;
  auto* player = object.GetOrAddComponent<WindowAnimation>();
  player->animation_ = &animation;
  // The other source has to be emptied, since the player may be reused and Apply and OnFrame look
  // at both.
  player->animator_.Reset();
  player->clip_ = name;
  player->Start(Resolve(direction, player->direction_), disable, state->time, state->length());
  return player;
}

WindowAnimation* WindowAnimation::Play(Animator& animator, const std::string& state, Direction direction,
                                       EnableCondition enable, DisableCondition disable) {
  SceneObject& object = animator.object();
  if (!Activate(object, enable)) return nullptr;
  std::string name = state.empty() ? animator.GetCurrentAnimatorStateInfo().name : state;
  const AnimatorController* data = animator.controllerData();
  const AnimatorController::State* s = data ? data->FindState(name) : nullptr;
  if (!s) return nullptr;
  auto* player = object.GetOrAddComponent<WindowAnimation>();
  player->animator_ = &animator;
  player->animation_.Reset();
  player->clip_ = name;
  // A clip that is not loaded gives length 0, so the playback can end on its first frame.
  float length = s->loaded ? s->loaded->length() : 0;
  // Where the state is now, when it is the one playing; else its start.
  Animator::StateInfo now = animator.GetCurrentAnimatorStateInfo();
  float time = now.name == name ? Mathf::Clamp01(now.normalizedTime) * length : 0;
  player->Start(Resolve(direction, player->direction_), disable, time, length);
  return player;
}

void WindowAnimation::Start(int direction, DisableCondition disable, float time, float length) {
  onFinished.Clear();
  direction_ = direction;
  disable_ = disable;
  length_ = length;
  time_ = Mathf::Clamp(time, 0, length);
  // Only a playback already at its far end starts over. One reversed at 0.3 of a length of 1 keeps
  // its place and has 0.3 to go.
  if (direction_ > 0 && time_ >= length_) time_ = 0;
  if (direction_ < 0 && time_ <= 0) time_ = length_;
  playing_ = true;
  Apply();
}

void WindowAnimation::Apply() {
  if (Animation* a = animation_.get()) a->Hold(clip_, time_);
  else if (Animator* a = animator_.get()) a->Hold(clip_, time_);
}

void WindowAnimation::OnFrame() {
  if (!playing_) return;
  Animation* animation = animation_.get();
  Animator* animator = animator_.get();
  if (!animation && !animator) {
    playing_ = false;
    return;
  }
  // Someone else played the animator meanwhile: it is no longer ours to drive.
  if (animator && !animator->held()) {
    playing_ = false;
    return;
  }
  float dt = Time::unscaledDeltaTime();
  if (animator && animator->updateMode == Animator::UpdateMode::Normal) dt = Time::deltaTime();
  if (animator) dt *= animator->speed;
  time_ += dt * static_cast<float>(direction_);
  bool done = direction_ > 0 ? time_ >= length_ : time_ <= 0;
  // However far the step overshot, the last pose shown is exactly the end.
  if (done) time_ = direction_ > 0 ? length_ : 0;
  Apply();
  if (done) Finish();
}

void WindowAnimation::Finish() {
  playing_ = false;
  // Copied before the callbacks, because one that calls Play again overwrites both members.
  int direction = direction_;
  int disable = static_cast<int>(disable_);
  onFinished.Run();
  // A callback that played it again keeps it showing.
  if (!playing_ && disable != 0 && disable == direction) object().SetActive(false);
}

}  // namespace engine::legacy
