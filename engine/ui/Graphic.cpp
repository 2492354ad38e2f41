/*
 * Finds a widget's rectangle and canvas afresh at each call, and derives its drawn colour and hit
 * area.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(&transform()); }

Canvas* Graphic::canvas() const { return Canvas::Find(transform()); }

Color Graphic::drawnColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

bool Graphic::HitTest(Vector2 worldPoint) const {
  const RectTransform* rect = rectTransform();
  // A widget without a rectangle is never hit by this default test.
  return rect && rect->ContainsWorldPoint(worldPoint);
}

}  // namespace engine
