/*
 * Reads a material's values from its JSON file and counts changes to them. PhysicsWorld compares
 * that count with the one it last saw before a step, and queues the colliders built with the
 * material when they differ.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include "engine/core/Content.h"
#include "engine/core/ContentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneBuilder.h"

namespace engine {
namespace {

struct MaterialFile {
  float friction = PhysicsMaterial2D::kDefaultFriction;
  float bounciness = 0;
  template <class V>
  void Fields(V& v) {
    v("friction", friction);
    v("bounciness", bounciness);
  }
};

}  // namespace

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Load(const std::string& name) {
  // Used for messages and the read context; ReadText gets the folder, name and extension
  // separately.
  std::string file = "content/physics/" + name + ".json";
  auto text = Content::ReadText("physics", name, ".json");
  if (!text) {
    Log::Error("physics material \"" + name + "\": no file " + file);
    return nullptr;
  }
  try {
    ReadContext ctx;
    ctx.file = file;
    MaterialFile values;
    ReadFields(SceneBuilder::ParseJson(*text, file), values, ctx);
    return Create(name, values.friction, values.bounciness);
  } catch (const ContentError& e) {
    // Only a ContentError becomes a logged nullptr; other exceptions reach the caller.
    Log::Error(e.what());
    return nullptr;
  }
}

void PhysicsMaterial2D::SetFriction(float friction) {
  // Setting an equal value leaves the version alone, so no collider is queued for it.
  if (friction == friction_) return;
  friction_ = friction;
  ++version_;
}

void PhysicsMaterial2D::SetBounciness(float bounciness) {
  if (bounciness == bounciness_) return;
  bounciness_ = bounciness;
  ++version_;
}

}  // namespace engine
