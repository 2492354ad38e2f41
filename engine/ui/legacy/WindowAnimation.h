#pragma once
// The older toolkit's window animation player: plays a clip of a legacy Animation, or a state of
// an Animator, forwards or backwards, optionally activating the object first and deactivating it
// when the playback ends, and then runs its finish list once per playback.
//
//   auto* play = legacy::WindowAnimation::Play(*animation, "", legacy::Direction::Reverse);
//   if (play) play->onFinished.Add([this] { Close(); }, /*oneShot=*/true);
//
// Each request to play empties the finish list, so only callbacks added after the latest request
// run. Backwards starts from where the clip is (its end when it is at its start); forwards from
// where it is (its start when it is at its end). Legacy clips play on real time; an Animator's
// state plays on the time its update mode says.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/legacy/FinishList.h"

namespace engine {
class Animation;
class Animator;
}  // namespace engine

namespace engine::legacy {

enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };
enum class EnableCondition { DoNothing, EnableThenPlay };
enum class DisableCondition { DisableAfterReverse = -1, DoNotDisable = 0, DisableAfterForward = 1 };

class WindowAnimation : public Component {
 public:
  /// Plays a clip of the animation (its default clip when `clip` is empty). Returns the player (on
  /// the animation's object), or nullptr when nothing plays: no such clip, or an inactive object
  /// that is not to be activated.
  static WindowAnimation* Play(Animation& animation, const std::string& clip = {}, Direction direction = Direction::Forward,
                               EnableCondition enable = EnableCondition::DoNothing,
                               DisableCondition disable = DisableCondition::DoNotDisable);
  /// Plays a state of the animator (its current state when `state` is empty).
  static WindowAnimation* Play(Animator& animator, const std::string& state, Direction direction = Direction::Forward,
                               EnableCondition enable = EnableCondition::DoNothing,
                               DisableCondition disable = DisableCondition::DoNotDisable);

  FinishList onFinished;
  bool isPlaying() const { return playing_; }
  /// The direction of the latest playback (+1 forwards, -1 backwards).
  int direction() const { return direction_; }

  void OnFrame() override;

 private:
  static bool Activate(SceneObject& object, EnableCondition enable);
  void Start(int direction, DisableCondition disable, float time, float length);
  void Apply();
  void Finish();

  Ref<Animation> animation_;
  Ref<Animator> animator_;
  std::string clip_;
  float time_ = 0;
  float length_ = 0;
  int direction_ = 1;
  DisableCondition disable_ = DisableCondition::DoNotDisable;
  bool playing_ = false;
};

}  // namespace engine::legacy
