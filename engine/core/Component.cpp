/*
 * Passes a component's requests on to its object and that object's world; the accessors and
 * routine calls need the component attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before it is attached, a component only stores the flag. The world hears of a switch only once
  // the object is awake.
  if (object_) object_->FlagsChanged();
  if (object_ && object_->awake_) object_->world().OnEnabledChanged(*this, enabled);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { world().StopRoutinesOf(*this); }

}  // namespace engine
