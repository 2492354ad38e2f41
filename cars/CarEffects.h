#pragma once
// What a car throws about: sparks on a hard hit, the turbo's flame, and, when it is wrecked, its
// wheels and its pilot. The player car and the opponents do it alike; the pieces come from the
// race's pools, so this is the one part of the car's rules that needs race/pools.
#include "cars/CarBodies.h"
#include "cars/modules/Car2DModuleBase.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "race/pools/Pool.h"

namespace CarEffects {

/// `perContact` sparks at every contact point of a hit faster than 10 m/s; false once the pool
/// has no more.
void Sparks(const engine::Collision2D& collision, float carAngle, int perContact, Car2DModuleBase& dice);
/// A turbo flame of `scrap` within 0.3 m of the flame point each way, thrown at `angle` with
/// `force`, then turned as the point.
void Flame(const engine::Transform& point, Pool::Scraps scrap, float angle, float force, Car2DModuleBase& dice);
/// The wheels leave the car as loose breakables, thrown up; `carLayer` puts them on "Car".
void ThrowWheels(const CarParts::Bodies& wheels, Car2DModuleBase& dice, bool carLayer);
/// The pilot is shown, loose, floating, pushed with `force`, and hidden 4 s later.
void ThrowPilot(engine::Transform* pilot, engine::Vector2 force, Car2DModuleBase& module);

}  // namespace CarEffects
