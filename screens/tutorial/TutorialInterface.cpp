/*
 * Turns the race's tutorial event into an overlay step, and the end of that step back into running
 * time. ShowTutorial picks the step; a button step collects the buttons active in the player's
 * layout and gives each a listener, while a step with nothing to press gets a timer. Keys click
 * the same buttons from OnFrame, so presses, keys and timers all end in HideTutorial.
 * `buttonStep_` and `buttons` carry the state between these calls, and the layout must be chosen
 * before a step can find its buttons.
 */
#include "screens/tutorial/TutorialInterface.h"

#include <string>

#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "race/RaceManager.h"

ENGINE_REGISTER_COMPONENT(TutorialInterface);

namespace {

// An unset reference is skipped, so a scene may leave some of the overlay's objects out.
void Show(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

bool TutorialInterface::isTutorial() {
  const auto& levels = ProgressManager::levels();
  return levels.active_pack == 1 && levels.active_level == 1 && ProgressManager::tutorial().tutorRace() == 0;
}

void TutorialInterface::OnStart() {
  race_ = RaceManager::instance();
  // The handler is tied to this object and has to come off in OnDestroy, or the race would call an
  // overlay that is gone.
  if (race_) race_->onShowTutorial.Add(this, &TutorialInterface::ShowTutorial);
  CheckControlls();
}

bool TutorialInterface::StepKeyDown(TutorialType type) {
  using engine::Input;
  using engine::KeyCode;
  switch (type) {
    case TutorialType::balance:
      return Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::RightArrow) ||
             Input::GetKeyDown(KeyCode::A) || Input::GetKeyDown(KeyCode::D);
    case TutorialType::nitro: return Input::GetKeyDown(KeyCode::LeftShift);
    case TutorialType::rocket: return Input::GetKeyDown(KeyCode::Space);
  }
  return false;
}

void TutorialInterface::OnFrame() {
  // Outside a button step `buttonStep_` is empty, so these keys click nothing here during normal
  // driving.
  if (!buttonStep_ || !StepKeyDown(*buttonStep_)) return;
  for (const auto& button : buttons) {
    if (!button || !button->object().activeInHierarchy()) continue;
    // One click is enough, since a button's listener ends the whole step. Either turn key
    // therefore clicks the first active button, whichever side that button is for.
    button->Click();
    return;
  }
}

void TutorialInterface::OnDestroy() {
  if (race_) race_->onShowTutorial.RemoveAll(this);
}

void TutorialInterface::CheckControlls() {
  const auto& settings = ProgressManager::settings();
  SetControlls(settings.isTilt, settings.isLeftHanded);
}

void TutorialInterface::SetControlls(bool tilt, bool left) {
  // All three go off first, so a repeated call with other settings leaves one layout on. Tilt wins
  // when both flags are set.
  Show(TiltControlls, false);
  Show(LeftHandControlls, false);
  Show(RightHandControlls, false);
  // The race display's extra layout has no overlay of its own: it gets the right-handed one.
  Show(tilt ? TiltControlls : left ? LeftHandControlls : RightHandControlls, true);
}

void TutorialInterface::ShowTutorial(TutorialType type) {
  if (!isTutorial()) return;
  engine::Log::Info("Tutorial: " + std::string(engine::EnumName(type).value_or("?")));
  switch (type) {
    case TutorialType::balance:
      Show(transperent, true);
      if (ProgressManager::settings().isTilt) {
        Show(imageTilt, true);
        Show(textTilt, true);
        StartRoutine(HideTutorialForSeconds(kTimedStep));
        // Returns before the button code: `buttonStep_` stays unset, so keys do not cut the
        // picture short, and the check below the switch cannot start a second timer.
        return;
      }
      ShowButtonStep(type, textBalance.get(), controlButtons);
      break;
    case TutorialType::nitro:
      ShowButtonStep(type, textNitro.get(), nitroButtons);
      break;
    case TutorialType::rocket:
      ShowButtonStep(type, textRocket.get(), rocketButtons);
      // Done from the moment the last lesson shows: a race left now does not teach it again.
      ProgressManager::tutorial().p_tutorRace = 1;
      ProgressManager::SaveAll();
      break;
  }
  // A layout without the step's button would leave the race stopped for good.
  if (buttons.empty()) StartRoutine(HideTutorialForSeconds(kTimedStep));
}

void TutorialInterface::ShowButtonStep(TutorialType type, engine::SceneObject* text, const std::vector<engine::Ref<engine::SceneObject>>& groups) {
  if (text) text->SetActive(true);
  Show(transperent, true);
  // The listeners below go on the buttons collected here, so this must come first.
  TakeActiveGroups(groups);
  buttonStep_ = type;
  for (const auto& button : buttons) StartDelayedTrigger(button.get(), 0);
}

// Works in two passes because a group that is itself switched off never counts as active in the
// hierarchy. With a left-handed and a right-handed group, both are switched on, but only the one
// under the shown layout passes the test. Clearing first drops the previous step's buttons, which
// lets ShowTutorial read an empty list as nothing to press.
void TutorialInterface::TakeActiveGroups(const std::vector<engine::Ref<engine::SceneObject>>& groups) {
  sprites.clear();
  buttons.clear();
  for (const auto& group : groups) Show(group, true);
  for (const auto& group : groups) {
    // Only the shown layout's group is in the scene: the others sit under hidden layouts.
    if (!group || !group->activeInHierarchy()) continue;
    for (auto* image : group->GetComponentsInChildren<engine::UiImage>()) sprites.emplace_back(image);
    for (auto* button : group->GetComponentsInChildren<engine::Button>()) buttons.emplace_back(button);
  }
}

// Hides the objects of all the steps rather than asking which one was shown, so the button
// listeners and the timer can share it. The control layout itself stays on.
void TutorialInterface::HideTutorial() {
  for (const auto* groups : {&rocketButtons, &controlButtons, &nitroButtons})
    for (const auto& group : *groups) Show(group, false);
  for (const auto* o : {&textRocket, &textNitro, &textBalance, &textTilt, &imageTilt, &transperent}) Show(*o, false);
  // Only a button step fills `buttons`.
  for (const auto& button : buttons) RestorePressEvents(button.get());
  // From here on the keys no longer click the overlay's buttons.
  buttonStep_.reset();
  engine::Time::SetTimeScale(1);
}

void TutorialInterface::StartDelayedTrigger(engine::Button* trigger, float t) { StartRoutine(AddDelayedTrigger(trigger, t)); }

void TutorialInterface::RestorePressEvents(engine::Button* trigger) {
  // Without this, a button used by a later step would keep its old listener beside the new one.
  if (trigger) trigger->onClick.RemoveAllListeners();
}

engine::Routine TutorialInterface::AddDelayedTrigger(engine::Ref<engine::Button> trigger, float t) {
  if (t > 0) co_await WaitForRealSeconds(t);
  // The button may have gone during the wait, so it is checked again here, and once more in the
  // listener after HideTutorial has run.
  if (!trigger) co_return;
  trigger->onClick.AddListener([this, trigger] {
    HideTutorial();
    if (trigger) trigger->object().SetActive(false);
  });
}

// Polls the real clock every frame because the race has stopped game time, and a wait in game time
// would not finish. Started at 10.0 for 2.5 seconds, it ends on the first frame at or after 12.5.
engine::Routine TutorialInterface::WaitForRealSeconds(float time) {
  const float start = engine::Time::realtimeSinceStartup();
  while (engine::Time::realtimeSinceStartup() < start + time) co_await engine::NextFrame{};
}

engine::Routine TutorialInterface::HideTutorialForSeconds(float delay) {
  co_await WaitForRealSeconds(delay);
  HideTutorial();
}
