/*
 * Keeps a store of ready-made rockets that share one set of weapon settings. Init comes first: it
 * records the settings and fills the store, and until then the getters return nothing. A rocket is
 * free while its object is inactive, so it counts as taken only once it has been activated, as
 * RocketScript::Go does.
 */
#include "race/objects/RocketsPool.h"

#include "core/audio/Audio.h"
#include "core/progress/ProgressManager.h"
#include "core/SingleInstance.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CollectionSprite.h"
#include "race/objects/RaceCars.h"
#include "race/objects/RocketScript.h"
#include "race/pools/Pool.h"
#include "services/gameservices/GameCenterWrapper.h"

ENGINE_REGISTER_COMPONENT(RocketsPool);

namespace {
constinit NamedInstance<RocketsPool> theStore{"RocketPool"};
}

RocketsPool& RocketsPool::instance() { return theStore.get(); }

void RocketsPool::Init(float flyTime, float angularSpeed, float speed, float damage, const std::string& spriteName) {
  FlyTime = flyTime;
  AngularSpeed = angularSpeed;
  Speed = speed;
  Damage = damage;
  SpriteName = spriteName;
  // The members above must be set by now, since the new rockets copy their settings from them.
  AddItemToStorage(25);
  Inited = true;
}

void RocketsPool::AddItemToStorage(int count) {
  engine::SceneObject& holder = world().CreateObject("Storage", &Component::transform());
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* rocket = world().Instantiate(kTemplate, {}, 0, &holder.transform());
    // A failed copy ends the whole fill, as every further round would ask for the same template; a
    // copy without a RocketScript is merely left out of Storage.
    if (!rocket) return;
    auto* item = rocket->GetComponent<RocketScript>();
    if (!item) continue;
    Storage.push_back(item);
    item->SetAngularSpeed(AngularSpeed);
    item->SetSpeed(Speed);
    item->SetFlyTime(FlyTime);
    item->Set_damage(Damage);
    SetSprite(SpriteName, rocket->GetComponentInChildren<engine::CollectionSprite>(true));
  }
}

// Nothing marks the rocket as handed out, so repeated calls return the same one until it is
// activated.
engine::Rigidbody2D* RocketsPool::GetRocket() {
  if (!Inited) return nullptr;
  for (IItemBase* item : Storage) {
    engine::SceneObject& o = item->transform().object();
    if (!o.activeSelf()) return o.GetComponent<engine::Rigidbody2D>();
  }
  return nullptr;
}

std::vector<engine::Rigidbody2D*> RocketsPool::GetRockets() {
  std::vector<engine::Rigidbody2D*> out;
  if (!Inited) return out;
  for (IItemBase* item : Storage) {
    engine::SceneObject& o = item->transform().object();
    if (!o.activeSelf()) out.push_back(o.GetComponent<engine::Rigidbody2D>());
  }
  return out;
}

void RocketsPool::SetSprite(const std::string& name, engine::CollectionSprite* sprite) {
  if (sprite) sprite->SetSprite(name);
}

// Both arguments are ignored: the stored rockets get the current Damage and SpriteName members
// again, while their flight time and speeds stay as they were.
void RocketsPool::UpdateModuleValues(float, const std::string&) {
  for (IItemBase* item : Storage) {
    item->Set_damage(Damage);
    SetSprite(SpriteName, item->transform().object().GetComponentInChildren<engine::CollectionSprite>(true));
  }
}
