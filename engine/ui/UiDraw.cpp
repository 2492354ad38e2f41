/*
 * Builds draw items from world rectangles and the state inherited at a widget, and answers simple
 * questions about them. Item fills in what the kinds share; the widget then adds its own sprite,
 * texture or text fields.
 */
#include "engine/ui/UiDraw.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {

Rect BoundsOf(const std::array<Vector2, 4>& points) {
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (Vector2 p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Corners spanning x 1 to 4 and y 2 to 5 give {1, 2, 3, 3}.
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect UiDrawItem::Bounds() const { return BoundsOf(corners); }

const UiDrawItem* UiDrawList::Find(const SceneObject& source) const {
  for (const auto& item : items_)
    if (item.source == &source) return &item;
  return nullptr;
}

// Without a canvas, world x and y already count as screen points.
Vector2 UiDrawState::ToScreen(Vector3 world) const { return canvas ? canvas->WorldToScreen(world) : world.xy(); }

UiDrawItem UiDrawState::Item(UiDrawItem::Kind kind, const SceneObject& source,
                             const std::array<Vector3, 4>& worldCorners, Color color) const {
  UiDrawItem item;
  item.kind = kind;
  for (size_t i = 0; i < 4; ++i) item.corners[i] = ToScreen(worldCorners[i]);
  item.color = color;
  // A colour alpha of 0.5 under groups worth 0.5 ends up as 0.25.
  item.color.a *= alpha;
  item.clipped = clipped;
  item.clip = clip;
  item.source = &source;
  return item;
}

}  // namespace engine
