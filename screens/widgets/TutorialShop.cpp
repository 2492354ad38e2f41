/*
 * Decides once, at start, whether the tutorial shows, and then moves it through two states.
 * ShowTutorial raises the panel's widgets and listens for a tap; that tap runs HideTutorial, which
 * undoes the raising, turns to the race button and saves the flag. The widget list and the
 * listener's id carry the state between the two, so OnStart has to fill the list before
 * ShowTutorial raises it.
 */
#include "screens/widgets/TutorialShop.h"

#include <string>

#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/legacy/WindowAnimation.h"

ENGINE_REGISTER_COMPONENT(TutorialShop);

void TutorialShop::OnStart() {
  // One of these is enough to skip the tutorial: its flag is set, the coins are short (99 skips,
  // 100 shows), the current car has an armour upgrade, or a car other than number 0 is active.
  const bool done = ProgressManager::tutorial().tutorShop() != 0 || ProgressManager::game().currency < kMinCoins ||
                    ProgressManager::Car().armorActLev > 0 || ProgressManager::game().activeCar > 0;
  if (done) {
    object().SetActive(false);
    return;
  }
  allWidgets.clear();
  if (showPanel)
    for (auto* widget : showPanel->GetComponentsInChildren<engine::legacy::Widget>(true)) allWidgets.emplace_back(widget);
  ShowTutorial();
}

void TutorialShop::ShowTutorial() {
  buttonTrigger = nullptr;
  if (showPanel)
    if (auto triggers = showPanel->GetComponentsInChildren<engine::legacy::TapTrigger>(true); !triggers.empty())
      buttonTrigger = triggers.front();
  if (!buttonTrigger) {
    // Without the panel's tap the tutorial could never be left: it stays hidden.
    engine::Log::Warning("TutorialShop: no tap trigger under the upgrade panel");
    object().SetActive(false);
    return;
  }
  if (coins) {
    coins->text = std::to_string(ProgressManager::game().currency);
    coins->object().SetActive(true);
  }
  hideDelegate = buttonTrigger->onClick.AddListener([this] { HideTutorial(); });
  // HideTutorial takes off the same 20, so both calls must see the same list: a widget at depth 5
  // goes to 25 and back to 5.
  RaiseWidgets(20);
  if (transperent) transperent->SetActive(true);
  if (textUpgrade) textUpgrade->SetActive(true);
}

void TutorialShop::HideTutorial() {
  if (coins) coins->object().SetActive(false);
  for (auto* o : {&showPanel, &textUpgrade}) if (*o) (*o)->SetActive(false);
  for (auto* o : {&textRace, &raceButton, &textEnergy}) if (*o) (*o)->SetActive(true);
  // Removed at the first tap, since a second run would save again and repeat the switch of
  // objects. The id 0 stands for no listener.
  if (buttonTrigger && hideDelegate) buttonTrigger->onClick.RemoveListener(hideDelegate);
  hideDelegate = 0;
  RaiseWidgets(-20);
  allWidgets.clear();
  if (fuelObject) {
    fuelObject->object().SetActive(true);
    fuelObject->text = std::to_string(ProgressManager::game().energy);
  }
  ProgressManager::tutorial().p_tutorShop = 1;
  ProgressManager::SaveAll();
}

void TutorialShop::OnStartThroughTutorial() {
  if (!fuelAnimObject) return;
  fuelAnimObject->object().SetActive(true);
  if (fuelObject) fuelObject->text = std::to_string(ProgressManager::game().energy);
  engine::legacy::WindowAnimation::Play(*fuelAnimObject, {}, engine::legacy::Direction::Forward,
                                        engine::legacy::EnableCondition::DoNothing,
                                        engine::legacy::DisableCondition::DisableAfterForward);
}

void TutorialShop::RaiseWidgets(int by) {
  for (auto& widget : allWidgets)
    if (widget) widget->depth += by;
}

void TutorialShop::OnDestroy() {
  // The listener holds a bare `this`, and the trigger sits on another object that may outlive this
  // component; a tap after that would call into a destroyed one.
  if (buttonTrigger && hideDelegate) buttonTrigger->onClick.RemoveListener(hideDelegate);
}
