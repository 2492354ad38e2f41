/*
 * Each frame this layer measures how far the scroll content has moved since the last frame and
 * shifts its own object by that distance, scaled per axis by dxyMovement.
 */
#include "map/gallery/LevelGalleryCloud.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(LevelGalleryCloud);

namespace {

// A widget's place is its anchored position; the transform's own one for anything else.
engine::Vector3 Place(const engine::Transform& t) {
  if (auto* rect = dynamic_cast<const engine::RectTransform*>(&t)) {
    const engine::Vector2 p = rect->anchoredPosition();
    return {p.x, p.y, t.localPosition().z};
  }
  return t.localPosition();
}

void Move(engine::Transform& t, engine::Vector3 by) {
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&t)) {
    rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2{by.x, by.y});
    return;
  }
  t.SetLocalPosition(t.localPosition() + by);
}

}  // namespace

void LevelGalleryCloud::OnStart() {
  // Taken as the baseline, so the content's starting offset does not count as movement.
  if (scrollContent) prevContentPosition = Place(*scrollContent);
}

void LevelGalleryCloud::OnFrame() {
  if (!scrollContent) return;
  const engine::Vector3 now = Place(*scrollContent);
  if (now == prevContentPosition) return;
  const engine::Vector3 d = now - prevContentPosition;
  prevContentPosition = now;
  // With dxyMovement.x at 0.5, content that went from 0 to -40 moves the layer by -20.
  Move(object().transform(), {d.x * dxyMovement.x, d.y * dxyMovement.y, d.z});
}
