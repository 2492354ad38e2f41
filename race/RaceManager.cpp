#include "race/RaceManager.h"

#include "core/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "race/objects/ObjectsActivator.h"

ENGINE_REGISTER_COMPONENT(RaceManager);

SceneInstance<RaceManager> RaceManager::_instance;

RaceManager* RaceManager::instance() { return engine::World::CurrentOrNull() ? _instance.Find() : nullptr; }

void RaceManager::OnCreate() { _instance.Claim(*this); }

void RaceManager::OnFlipAdd(int) {}

void RaceManager::OnDestroy() { _instance.Release(*this); }

void RaceManager::AddBoost(Boosts::enBoost type, float cost, engine::Transform* transform) {
  switch (type) {
    case Boosts::enBoost::Coin:
      coins += static_cast<int>(cost);
      Audio::PlayAsync("bns_money", 0.4f);
      break;
    case Boosts::enBoost::Health: Audio::PlayAsync("bns_health", 0.4f); break;
    case Boosts::enBoost::Nitro: Audio::PlayAsync("bns_nitro", 0.4f); break;
    case Boosts::enBoost::Rocket: Audio::PlayAsync("bns_ammo", 0.4f); break;
  }
  if (!transform) return;
  if (ObjectsActivator* activator = ObjectsActivator::activator()) activator->DestroyedTransform(transform);
  transform->object().SetActive(false);
}

void RaceManager::ShowTutorial(TutorialType type) {
  if (onShowTutorial.empty()) return;
  engine::Time::SetTimeScale(0);
  onShowTutorial.Raise(type);
}
