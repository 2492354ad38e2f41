/*
 * Forwards the player car's entry to the race as a request for one tutorial step, then retires the
 * trigger.
 */
#include "race/objects/props/hazards/TutorialTrigger.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/objects/props/PropContacts.h"
#include "screens/tutorial/TutorialInterface.h"

ENGINE_REGISTER_COMPONENT(TutorialTrigger);

using engine::Collider2D;

void TutorialTrigger::OnTriggerBegin(Collider2D& other) {
  // Entries outside the tutorial return before isShowed is set, so they do not use up the trigger.
  if (!IsPlayerCarPart(other.object()) || isShowed || !TutorialInterface::isTutorial()) return;
  if (RaceManager* race = RaceManager::instance()) race->ShowTutorial(typeTutorialTriger);
  isShowed = true;
  object().SetActive(false);
}
