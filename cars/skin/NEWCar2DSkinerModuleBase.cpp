/*
 * Holds the name helpers behind the skins' sprite switching, and the log of ram levels that Dress
 * writes on request.
 */
#include "cars/skin/NEWCar2DSkinerModuleBase.h"

#include <algorithm>

#include "cars/skin/NEWCar2DSkinerModule.h"
#include "core/GameLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/RaceManager.h"

std::string NEWCar2DSkinerModuleBase::Renamed(const std::string& name, size_t cut, const std::string& tail) {
  // The size test keeps the unsigned subtraction from wrapping: a name no longer than `cut` is
  // dropped whole and only the tail remains.
  return name.substr(0, name.size() > cut ? name.size() - cut : 0) + tail;
}

// A sprite without a collection counts as not having the name.
bool NEWCar2DSkinerModuleBase::Has(const engine::CollectionSprite& sprite, const std::string& name) {
  const engine::SpriteCollection* collection = sprite.collection();
  return collection && collection->HasSprite(name);
}

void NEWCar2DSkinerModuleBase::LogTuning(const std::vector<int>& TuningType) {
  for (size_t i = 0; i < TuningType.size(); ++i)
    engine::Log::Info("TuningType i " + std::to_string(i) + " - " + std::to_string(TuningType[i]));
}
