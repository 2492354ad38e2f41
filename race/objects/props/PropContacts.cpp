/*
 * Shared helpers that change how a level object moves, collides or is turned; only MakeDynamic
 * accepts null, as the others take references.
 */
#include "race/objects/props/PropContacts.h"

#include "engine/physics/Rigidbody2D.h"

void MakeDynamic(engine::Rigidbody2D* body) {
  if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void StopColliding(engine::SceneObject& o) { o.SetLayer(GameLayers::Index(GameLayers::kNonCollision)); }

void TurnBody(engine::Rigidbody2D& body, float degrees) {
  engine::Transform& t = body.transform();
  t.SetRotation(t.rotation() + degrees);
}
