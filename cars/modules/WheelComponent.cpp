/*
 * Raises the wheel event once per contact point, so two points raise it twice.
 */
#include "cars/modules/WheelComponent.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(WheelComponent);

void WheelComponent::Report(const engine::Collision2D& collision) {
  for (size_t i = 0; i < collision.contacts.size(); ++i) WheelCollisEvent.Raise(collision, true);
}
