/*
 * Swaps a thumb's look by activating one object and deactivating the other; either reference may
 * be empty, in which case only the other half of the swap happens.
 */
#include "race/ranking/CarsPositionsEnemyHolder.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "race/RaceManager.h"
#include "race/ranking/CarsPositionsControll.h"

ENGINE_REGISTER_COMPONENT(CarsPositionsEnemyHolder);

void CarsPositionsEnemyHolder::SetDead() {
  if (ObjAlive) ObjAlive->SetActive(false);
  if (ObjDead) ObjDead->SetActive(true);
}

void CarsPositionsEnemyHolder::SetAlive() {
  if (ObjAlive) ObjAlive->SetActive(true);
  if (ObjDead) ObjDead->SetActive(false);
}
