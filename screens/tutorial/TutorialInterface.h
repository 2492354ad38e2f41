#pragma once
// The first race's lessons, on the race canvas: balancing, the nitro and the rocket. A trigger on
// the track asks the race for a step; the race stops time and raises `onShowTutorial`, and this
// overlay dims the race, shows the step's text and its own copy of the button to press (in the
// player's layout), and lets time run again once the copy is pressed. On a desktop the keys are the
// player's buttons: the key that does what the copy does (the turn keys, left Shift for the nitro,
// Space for the rocket) presses it. With tilt control the balance step is a picture of the tilted
// phone that goes by itself. Showing the rocket step marks the race tutorial as done, so a race left
// early still counts.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

class RaceManager;

class TutorialInterface final : public engine::Component {
 public:
  enum class TutorialType : int32_t { balance = 0, nitro = 1, rocket = 2 };

  /// Real seconds the tilt picture stays, and the most a step waits when the player's layout has
  /// no button of the step to press.
  static constexpr float kTimedStep = 2.5f;

  engine::Ref<engine::SceneObject> transperent;
  std::vector<engine::Ref<engine::SceneObject>> controlButtons;
  std::vector<engine::Ref<engine::SceneObject>> rocketButtons;
  std::vector<engine::Ref<engine::SceneObject>> nitroButtons;
  engine::Ref<engine::SceneObject> textBalance;
  engine::Ref<engine::SceneObject> textNitro;
  engine::Ref<engine::SceneObject> textRocket;
  engine::Ref<engine::SceneObject> textTilt;
  engine::Ref<engine::SceneObject> imageTilt;
  /// The images and buttons of the shown button step's active groups.
  std::vector<engine::Ref<engine::UiImage>> sprites;
  std::vector<engine::Ref<engine::Button>> buttons;
  engine::Ref<engine::SceneObject> LeftHandControlls;
  engine::Ref<engine::SceneObject> RightHandControlls;
  engine::Ref<engine::SceneObject> TiltControlls;

  template <class V>
  void Fields(V& v) {
    v("transperent", transperent);
    v("controlButtons", controlButtons);
    v("rocketButtons", rocketButtons);
    v("nitroButtons", nitroButtons);
    v("textBalance", textBalance);
    v("textNitro", textNitro);
    v("textRocket", textRocket);
    v("textTilt", textTilt);
    v("imageTilt", imageTilt);
    v("LeftHandControlls", LeftHandControlls);
    v("RightHandControlls", RightHandControlls);
    v("TiltControlls", TiltControlls);
  }

  /// This race is the tutorial race: pack 1, level 1, its tutorial not yet done.
  static bool isTutorial();

  void CheckControlls();
  /// Shows one of the overlay's layouts: tilt, else left-handed, else right-handed.
  void SetControlls(bool tilt, bool left);
  /// Shows a step (only in the tutorial race); the race has stopped time.
  void ShowTutorial(TutorialType type);
  /// Ends the step and lets time run again.
  void HideTutorial();
  /// After `t` real seconds (at once for 0), a press of `trigger` ends the step and hides it.
  void StartDelayedTrigger(engine::Button* trigger, float t);
  void RestorePressEvents(engine::Button* trigger);

  engine::Routine AddDelayedTrigger(engine::Ref<engine::Button> trigger, float t);
  engine::Routine WaitForRealSeconds(float time);
  engine::Routine HideTutorialForSeconds(float delay);

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  /// A key that does what the step's button does went down this frame.
  static bool StepKeyDown(TutorialType type);

 private:
  /// Shows every group, then keeps the images and buttons of the groups now active in the scene.
  void TakeActiveGroups(const std::vector<engine::Ref<engine::SceneObject>>& groups);
  /// A button step: its text, the dimming, its groups, each button ending the step when pressed.
  void ShowButtonStep(TutorialType type, engine::SceneObject* text, const std::vector<engine::Ref<engine::SceneObject>>& groups);

  engine::Ref<RaceManager> race_;
  std::optional<TutorialType> buttonStep_;  // the button step shown, until it ends
};

ENGINE_ENUM(TutorialInterface::TutorialType, balance, nitro, rocket);
