#include "screens/tutorial/TutorialInterface.h"

#include "core/progress/ProgressManager.h"

bool TutorialInterface::isTutorial() {
  const auto& levels = ProgressManager::levels();
  return levels.active_pack == 1 && levels.active_level == 1 && ProgressManager::tutorial().tutorRace() == 0;
}
