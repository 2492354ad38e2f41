/*
 * Turns a body entering one column's trigger into a kick of the parent pool's surface at that
 * column's x.
 */
#include "race/terrain/WaterDetector.h"

#include <cmath>

#include "core/GameLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(WaterDetector);

Water* WaterDetector::water() {
  // Looked up on first use, then kept; an empty reference is looked up again at the next call.
  if (!_water)
    if (engine::Transform* parent = transform().parent()) _water = parent->object().GetComponent<Water>();
  return _water.get();
}

void WaterDetector::OnTriggerBegin(engine::Collider2D& other) {
  engine::Rigidbody2D* body = other.attachedRigidbody();
  Water* w = water();
  if (!body || !w) return;
  // A fall at -20 with mass 2 and Density 100 gives -0.1, which pushes the column down.
  w->Splash(transform().position().x, body->velocity().y / body->mass() / Density);
}
