#pragma once
// The intro comic a new player sees between the title and the first race: the Next button steps
// through its frames, and after the last one the tutorial race "1_1" starts through the loading
// screen.
#include <any>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

class ComixView final : public engine::Component {
 public:
  /// The frames in order, hidden until shown; each one's animator has the trigger "Hide".
  std::vector<engine::Ref<engine::SceneObject>> images;
  /// The frame the next step shows.
  int currentFrame = 0;
  /// Seconds of game time between the last step and the loading of the race.
  float WaitTime = 0.4f;

  template <class V>
  void Fields(V& v) {
    v("images", images);
    v("currentFrame", currentFrame);
    v("WaitTime", WaitTime);
  }

  /// The Next button: the next frame, or the race after the last one; nothing after that.
  void OnBtnNextClick();
  /// The buttons' press sound.
  void OnBtnPushAudio();
  /// Starts the tutorial race after WaitTime.
  engine::Routine LoadNext();

  void OnStart() override;
  /// "OnBtnNextClick" and "OnBtnPushAudio", from the comic's buttons.
  bool OnMessage(std::string_view message, const std::any& argument) override;

 private:
  void Step();
  void HideFrame(int index);
};
