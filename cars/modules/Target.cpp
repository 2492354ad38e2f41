/*
 * Keeps the marker on the point that each TargetEvent brings: exactly (0, 0) hides the image, and
 * any other point shows it and moves it.
 */
#include "cars/modules/Target.h"

#include "cars/modules/Car2DWeaponModuleBase.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(Target);

void Target::OnStart() {
  subscription_ = Car2DWeaponModuleBase::TargetEvent.Add([this](engine::Vector2 point) { TargetDirect(point); });
  if (!sprit) sprit = GetComponent<engine::UiImage>();
}

void Target::OnDestroy() {
  if (subscription_) Car2DWeaponModuleBase::TargetEvent.Remove(subscription_);
  subscription_ = 0;
}

void Target::TargetDirect(engine::Vector2 point) {
  engine::UiImage* image = sprit.get();
  if (!image) return;
  if (point.x == 0 && point.y == 0) {
    image->SetEnabled(false);
    return;
  }
  image->SetEnabled(true);
  if (engine::Camera* camera = MyCam.get()) {
    buf = camera->ScreenToWorldPoint({point.x, point.y - 15, 0});
    buf.z = 0;
    transform().SetPosition(buf);
  }
  Anim();
}

void Target::Anim() {
  // The offset is added to buf, not to the current position, so the wobble stays within about max
  // of the target instead of drifting away.
  transform().SetPosition(buf + engine::Vector3{offsetX, offsetY, 0});
  offsetX += d;
  offsetY += r;
  if (offsetX > max || offsetX < -max) d = -d;
  if (offsetY > max || offsetY < -max) r = -r;
}
