#pragma once
// A collider's Box2D fixtures (not for game code): made from its shapes on its body, or on one of
// the world's ground bodies when it has none.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/GroundBodies.h"

namespace engine {

class Rigidbody2D;

/// The collider's shapes in the frame of `owner`'s body (nullptr: in world space, for ground).
std::vector<ColliderShape> ShapesInBodyFrame(const Collider2D& c, const Rigidbody2D* owner);
/// The fixture values of the collider: its material's friction and bounciness, trigger or not.
b2FixtureDef FixtureDefFor(const Collider2D& c);
/// Makes fixtures of shapes in the body's frame: polygons within Box2D's limits, each chain twice
/// (one each way, the second's tag marked), so that it collides from both sides. The fixtures
/// made are added to `made` when given.
void MakeFixtures(b2Body& body, const std::vector<ColliderShape>& shapes, b2FixtureDef def, uintptr_t tag,
                  std::vector<b2Fixture*>* made = nullptr);
/// A body's mass data: `kilograms`, centred and spread as its fixtures' shapes are (sensors left
/// out); without fixtures, a disc of 0.25 m radius.
b2MassData MassFor(b2Body& body, float kilograms);

/// Makes the collider's fixtures on `owner`'s body (nullptr: on a ground body), or keeps them when
/// nothing changed.
void BuildFixtures(Collider2D& c, Rigidbody2D* owner, GroundBodies& ground);
/// Takes the collider's fixtures off their body; it belongs to no body until built again.
void DetachFixtures(Collider2D& c, GroundBodies& ground);
/// The fixtures take the collider's material, and so do contacts already touching.
void ApplyMaterial(Collider2D& c);

}  // namespace engine
