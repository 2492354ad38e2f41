#pragma once
// The revive offer of the race canvas. On the player car's first death the race opens it: the
// player has `TimeToDie` seconds of game time to watch a rewarded video that brings the car back.
// Every way out (close, the time running out, the video) marks the revive as taken, so the offer
// comes once per race; all but a paid video end the race for the player.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class ReviveControllerForUI final : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Window;
  engine::Ref<engine::Button> _close;
  engine::Ref<engine::Button> _video;
  engine::Ref<engine::UiText> Text_timer;
  engine::Ref<engine::UiImage> Fill;
  /// Seconds of game time the offer stays open.
  float TimeToDie = 5;
  engine::RoutineHandle TimerCorut;

  template <class V>
  void Fields(V& v) {
    v("Window", Window);
    v("_close", _close);
    v("_video", _video);
    v("Text_timer", Text_timer);
    v("Fill", Fill);
    v("TimeToDie", TimeToDie);
  }

  /// Shows the window and starts its countdown.
  void StartWindow();
  /// The close button: the offer is declined.
  void Close();
  /// The video button: asks for the revive video.
  void Click();
  /// "00:0s:hh" for a time left in seconds.
  static std::string TimerText(float left);

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine timer();
  void Hide();
};
