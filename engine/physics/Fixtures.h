#pragma once
// A collider's Box2D fixtures (not for game code): made from its shapes on its body, or on the
// world's ground body when it has none.
#include <box2d/box2d.h>

namespace engine {

class Collider2D;
class Rigidbody2D;

/// Makes the collider's fixtures on `owner`'s body (nullptr: on `ground`), or keeps them when
/// nothing changed.
void BuildFixtures(Collider2D& c, Rigidbody2D* owner, b2Body& ground);
/// Takes the collider's fixtures off their body; it belongs to no body until built again.
void DetachFixtures(Collider2D& c, b2Body& ground);
/// The fixtures take the collider's material, and so do contacts already touching.
void ApplyMaterial(Collider2D& c, b2Body& ground);

}  // namespace engine
