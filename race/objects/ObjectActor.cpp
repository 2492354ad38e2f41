/*
 * Wears a level object down by impacts and breaks it once. Contacts and OnHit both subtract from
 * Health and then call HealthCheck, which lets a single break through to ObjectDestroy for the
 * debris, the effect, the sound and the report to the activator. isMain is a latch: once the
 * player car has touched the object, a later break by something else still counts as the player's.
 */
#include "race/objects/ObjectActor.h"

#include <algorithm>
#include <string>

#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/GameRandom.h"
#include "race/RaceManager.h"
#include "race/objects/ObjectsActivator.h"
#include "race/objects/props/PropContacts.h"
#include "race/terrain/ShadowPool.h"

ENGINE_REGISTER_COMPONENT(ObjectActor);

void ObjectActor::OnCreate() {
  // Decided from the starting value, before any damage, so health that falls to 0 later breaks the
  // object and does not make it indestructible.
  _immortal = Health == 0;
  if (amountScraps > Pool::kMostScraps) {
    engine::Log::Warning("ObjectActor: \"" + object().name() + "\" asks for " + std::to_string(amountScraps) +
                         " debris pieces, more than the pool's " + std::to_string(Pool::kMostScraps) + "; it throws " +
                         std::to_string(Pool::kMostScraps));
    amountScraps = Pool::kMostScraps;
  }
  if (ShadowSize > 0) ShadowPool::Add(transform(), ShadowSize);
}

void ObjectActor::OnContactBegin(const engine::Collision2D& collision) {
  // The impact speed is also the damage, with its fraction dropped: 12.7 takes 12 health, and a
  // touch slower than 1 takes none.
  const float m = collision.relativeVelocity.Length();
  const bool byPlayer = IsPlayerCarPart(collision.object());
  if (!isMain && byPlayer) isMain = true;
  if (!_immortal) {
    // Any impact takes at most what any health can hold, so a wild speed cannot wrap it round.
    Health = SaturatingAdd(Health, -static_cast<long long>(std::min(m, 4.0e9f)));
    HealthCheck(isMain);
  }
  if (byPlayer && m > 15) SetSoudnColl(CollisionSound);
}

void ObjectActor::OnHit(float magnitude, bool main) {
  if (!isMain && main) isMain = true;
  if (_immortal) return;
  Health -= static_cast<int32_t>(magnitude);
  HealthCheck(isMain);
}

void ObjectActor::HealthCheck(bool main) {
  if (Health > 0) return;
  Health = 0;
  // Contacts of one step come after it, so a car's body and wheel can both break it in one go:
  // it breaks, and counts, once.
  if (broken_) return;
  broken_ = true;
  if (main && isCrushCheck)
    if (RaceManager* race = RaceManager::instance()) race->obstaclesCrashed = AddCount(race->obstaclesCrashed, 1);
  ObjectDestroy(main);
}

void ObjectActor::ObjectDestroy(bool) {
  const engine::Vector2 at = transform().position().xy();
  if (scrap != Pool::Scraps::none && amountScraps > 0) {
    for (int i = 0; i < std::min(amountScraps, Pool::kMostScraps); ++i) {
      // The pieces fan out in steps of 22: eight of them have base angles from -90 to 64, and the
      // random part breaks up the even spacing.
      const float angle = -90.0f + 22.0f * static_cast<float>(i) + static_cast<float>(GameRandom::Range(-9, 9));
      const float force = 5.0f + static_cast<float>(GameRandom::Range(-1, 2));
      Pool::Scrap(scrap, at, angle, force, 2, true, 0.1f);
    }
  }
  if (explosion != Pool::Explosion::none) Pool::Animate(explosion, &transform());
  if (ObjectsActivator* activator = ObjectsActivator::activator()) {
    object().SetActive(false);
    // Without this report the activator would switch the object on again, since it reactivates
    // everything in its window on each update.
    activator->DestroyedObject(object());
  }
  SetSoudnExp(CrashSound);
}

void ObjectActor::SetSoudnColl(enCollSound sound) { PlayByName(sound); }
void ObjectActor::SetSoudnExp(enCrashSound sound) { PlayByName(sound); }
