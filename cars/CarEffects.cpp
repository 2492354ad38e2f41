/*
 * Throws pieces off a car: sparks and flames drawn from the pool, and the wheels and pilot of the
 * car itself. The pooled effects cope with a pool that returns nothing, while the car's own parts
 * are detached from it and pushed through their rigid bodies. The module passed in supplies the
 * random numbers and, for the pilot, the timed hiding.
 */
#include "cars/CarEffects.h"

#include <cmath>

#include "core/GameLayers.h"
#include "race/objects/ObjectActor.h"

namespace CarEffects {

// The speed of the hit is not tested here, so the caller has to decide which hits give sparks.
void Sparks(const engine::Collision2D& collision, float carAngle, int perContact, Car2DModuleBase& dice) {
  // Whole degrees from −30 to 29, as the sparks' fan.
  auto spread = [&dice] { return std::floor(dice.Randomize(-30, 30)); };
  for (const engine::ContactPoint2D& contact : collision.contacts) {
    for (int i = 0; i < perContact; ++i) {
      float force = std::floor(dice.Randomize(1, 5));
      engine::SceneObject* spark =
          Pool::Scrap(Pool::Scraps::scrap3, contact.point, carAngle + spread(), force, dice.Randomize(0.01f, 0.6f), true, 0.5f);
      // An empty pool ends the whole burst, including the contacts not yet reached.
      if (!spark) return;
      spark->transform().SetRotation(90 + spread());
    }
  }
}

void Flame(const engine::Transform& point, Pool::Scraps scrap, float angle, float force, Car2DModuleBase& dice) {
  engine::Vector2 at = point.position().xy() + engine::Vector2{dice.Randomize(-0.3f, 0.3f), dice.Randomize(-0.3f, 0.3f)};
  if (engine::SceneObject* flame = Pool::Scrap(scrap, at, angle, force, 0.1f, false, 0)) flame->transform().SetRotation(point.rotation());
}

void ThrowWheels(const CarParts::Bodies& wheels, Car2DModuleBase& dice, bool carLayer) {
  static const int car = GameLayers::Index(GameLayers::kCar);
  for (const auto& ref : wheels) {
    engine::Rigidbody2D* wheel = ref.get();
    if (!wheel) continue;
    wheel->transform().SetParent(nullptr);
    auto* actor = wheel->object().AddComponent<ObjectActor>();
    actor->Health = 5;
    actor->scrap = Pool::Scraps::w1_wheel;
    // Scaling by mass gives light and heavy wheels the same change of speed.
    wheel->AddForce(engine::Vector2{dice.Randomize(-1, 1), 1} * 1000.0f * wheel->mass());
    if (carLayer && wheel->object().GetComponent<engine::Collider2D>()) wheel->object().SetLayer(car);
  }
}

void ThrowPilot(engine::Transform* pilot, engine::Vector2 force, Car2DModuleBase& module) {
  if (!pilot) return;
  pilot->object().SetActive(true);
  pilot->SetParent(nullptr);
  auto* body = pilot->object().GetOrAddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(0);
  body->AddForce(force);
  // Set after the pilot has left its parent, so the angle and scale no longer depend on the car's.
  pilot->SetRotation(0);
  pilot->SetLocalScale({2, 2, 0});
  module.Disable(&pilot->object(), 4);
}

}  // namespace CarEffects
