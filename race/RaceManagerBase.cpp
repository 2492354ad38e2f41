/*
 * Advances the race clock and, in the same frame, re-sorts the list and judges it. One pass calls
 * at most one virtual hook: finish first, then loss, then a change of place. A finish or a loss
 * clears isStarted in the base hooks, which stops the passes from OnFrame.
 */
#include "race/RaceManagerBase.h"

#include <algorithm>

#include "engine/core/Time.h"

void RaceManagerBase::Init(engine::Transform* playerCar, engine::Transform* finishMarker,
                           const std::vector<engine::Transform*>& cars) {
  car = playerCar ? &playerCar->object() : nullptr;
  finish = finishMarker;
  for (engine::Transform* opponent : cars) {
    carTransforms.emplace_back(opponent);
    totalCars += 1;
  }
  // Listed before the player so that the stable sort keeps the marker ahead at equal x: drawing
  // level is not yet a finish.
  carTransforms.emplace_back(finishMarker);
  carTransforms.emplace_back(playerCar);
  totalCars += 1;
  ranked_ = true;
}

void RaceManagerBase::OnFrame() {
  if (!isStarted) return;
  timeElapsed += engine::Time::deltaTime();
  checkPosition(false);
}

int RaceManagerBase::checkPosition(const engine::Transform* t, bool) const {
  if (!t) return -1;
  for (size_t i = 0; i < carTransforms.size(); ++i)
    if (carTransforms[i].get() == t) return static_cast<int>(i);
  return -1;
}

void RaceManagerBase::checkPosition(bool) {
  if (!ranked_) return;
  size_t before = carTransforms.size();
  // Dead references must go before the sort, because the comparer dereferences both sides.
  std::erase_if(carTransforms, [](const engine::Ref<engine::Transform>& t) { return !t; });
  if (carTransforms.size() != before && !car) position = 0;
  std::stable_sort(carTransforms.begin(), carTransforms.end(), posComparer);
  int idx = car ? checkPosition(&car->transform(), false) : -1;
  // The finish is judged before the "no change" test: an opponent overtaking in the very frame
  // the player crosses the marker leaves the player's index as it was.
  int finishIdx = checkPosition(finish.get(), false);
  // With opponent, player, marker sorted as 0, 1, 2, the test 1 < 2 is a finish, and position
  // keeps the last place.
  if (idx >= 0 && idx < finishIdx) {
    OnFinish();
    return;
  }
  if (idx == position) return;
  if (idx < 0) {
    OnLose();
    return;
  }
  position = idx;
  OnPositionChanged();
}

void RaceManagerBase::OnAIDie(engine::Transform* t) {
  std::erase_if(carTransforms, [t](const engine::Ref<engine::Transform>& entry) { return entry.get() == t; });
}
