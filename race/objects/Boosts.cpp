/*
 * Rewards the player car for driving through a pick-up and recycles the pick-ups made by code. A
 * touch leads through Activate to RaceManager, while AddBoost looks in the list of the wanted kind
 * and sends either an idle pick-up or a fresh copy through the same CurrectBoost. The lists live
 * in one map shared by the whole pool and hold references that go empty with their objects, so
 * each entry is checked before use.
 */
#include "race/objects/Boosts.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "race/RaceManager.h"
#include "race/terrain/ShadowPool.h"

ENGINE_REGISTER_COMPONENT(Boosts);

void Boosts::OnStart() { ShadowPool::Add(transform(), kShadowSize); }

void Boosts::OnTriggerBegin(engine::Collider2D& other) {
  if (other.object().CompareTag("CarMainChild")) Activate();
}

void Boosts::Activate() {
  // Off before the race is told, so another part of the car entering later cannot collect the same
  // pick-up again.
  if (auto* trigger = GetComponent<engine::Collider2D>()) trigger->SetEnabled(false);
  RaceManager* race = RaceManager::instance();
  if (race && race->isStarted) race->AddBoost(BoostType, Cost, &transform());
}

std::map<Boosts::enBoost, std::vector<engine::Ref<engine::SceneObject>>>& BoostsPool::BoostDict() {
  static std::map<Boosts::enBoost, std::vector<engine::Ref<engine::SceneObject>>> dict;
  return dict;
}

void BoostsPool::AddBoost(Boosts::enBoost Type, float cost, bool StartActive, engine::Vector2 startpos) {
  auto it = BoostDict().find(Type);
  if (it != BoostDict().end()) {
    for (const auto& ref : it->second) {
      engine::SceneObject* boost = ref.get();
      // Being inactive is what marks a pick-up as free; one still shown on the track is left where
      // it is.
      if (boost && !boost->destroying() && !boost->activeSelf()) {
        CurrectBoost(*boost, cost, StartActive, startpos);
        return;
      }
    }
  }
  Create(Type, cost, StartActive, startpos);
}

void BoostsPool::CurrectBoost(engine::SceneObject& boost, float cost, bool StartActive, engine::Vector2 startpos) {
  boost.transform().SetPosition({startpos.x, startpos.y, 0});
  Boosts* pickUp = boost.GetComponent<Boosts>();
  if (pickUp) pickUp->Cost = cost;
  // A reused pick-up had its trigger switched off when it was last taken.
  if (auto* trigger = boost.GetComponent<engine::Collider2D>()) trigger->SetEnabled(true);
  boost.SetActive(StartActive);
  // Comes after place and cost are set, because Activate passes both on to the race immediately.
  if (StartActive && pickUp) pickUp->Activate();
  if (cost <= 0) boost.SetActive(false);
}

void BoostsPool::Create(Boosts::enBoost Type, float cost, bool StartActive, engine::Vector2 startpos) {
  const char* name = nullptr;
  switch (Type) {
    case Boosts::enBoost::Coin: name = "Coin"; break;
    case Boosts::enBoost::Health: name = "Health"; break;
    case Boosts::enBoost::Nitro: name = "Nitro"; break;
    case Boosts::enBoost::Rocket: name = "Rocket"; break;
  }
  if (!name) return;
  engine::SceneObject* copy = engine::World::Current().Instantiate(name);
  if (!copy) return;
  auto& list = BoostDict()[Type];
  // Empty references are cleared out just before the list grows, so they do not pile up as scenes
  // come and go; AddBoost merely skips them.
  std::erase_if(list, [](const engine::Ref<engine::SceneObject>& ref) { return !ref; });
  list.emplace_back(copy);
  CurrectBoost(*copy, cost, StartActive, startpos);
}
