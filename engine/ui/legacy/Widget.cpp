/*
 * Turns widgets into draw items and tests points against colliders. Sprite and Label combine their
 * world corners, their settings and the alpha gathered by walking up the parents into one item for
 * the list. Collider does its test in the object's local space.
 */
#include "engine/ui/legacy/Widget.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::legacy {

ENGINE_REGISTER_COMPONENT_AS(Panel, "legacy.Panel");
ENGINE_REGISTER_COMPONENT_AS(Sprite, "legacy.Sprite");
ENGINE_REGISTER_COMPONENT_AS(Label, "legacy.Label");
ENGINE_REGISTER_COMPONENT_AS(Collider, "legacy.Collider");

std::array<Vector3, 4> Widget::worldCorners() const { return WorldCornersOf(transform(), localRect()); }

Panel* Widget::panel() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Panel* p = t->object().GetComponent<Panel>()) return p;
  return nullptr;
}

// panel() stops at the nearest panel, enabled or not; this multiplies in each enabled one up to
// the top. A color alpha of 0.5 under panels of 0.5 and 0.8 gives 0.2.
float Widget::finalAlpha() const {
  float a = color.a;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (const Panel* p = t->object().GetComponent<Panel>(); p && p->enabled()) a *= p->alpha;
  return a;
}

void Sprite::Draw(UiDrawList& list, const UiDrawState& state) const {
  Color c = color;
  c.a = finalAlpha();
  UiDrawItem item = state.Item(UiDrawItem::Kind::Sprite, object(), worldCorners(), c);
  item.sprite = spriteName;
  item.sliced = type == Type::Sliced;
  item.pixelsPerUnit = transform().lossyScale().y;
  if (type == Type::Filled) {
    item.fill.method = fillDirection;
    item.fill.amount = Mathf::Clamp01(fillAmount);
    item.fill.origin = invert ? 1 : 0;
    if (item.fill.amount <= 0) return;
  }
  list.Add(std::move(item));
}

void Label::Draw(UiDrawList& list, const UiDrawState& state) const {
  if (text.empty()) return;
  Color c = color;
  c.a = finalAlpha();
  UiDrawItem item = state.Item(UiDrawItem::Kind::Text, object(), worldCorners(), c);
  item.text = text;
  item.font = font;
  float scale = transform().lossyScale().y;
  // Adding 0.5 rounds to the nearest whole size: 15 at a scale of 1.5 is 22.5 and becomes 23. A
  // scale of zero or below counts as 1.
  item.fontSize = static_cast<int>(fontSize * (scale > 0 ? scale : 1) + 0.5f);
  item.alignment = alignment;
  item.wrap = wrap;
  list.Add(std::move(item));
}

bool Collider::Contains(Vector2 worldPoint) const {
  Rect r;
  // Both sides must be positive for the collider's own box to count.
  if (size.x > 0 && size.y > 0) {
    r = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
  } else if (const Widget* w = GetComponent<Widget>()) {
    r = w->localRect();
    r.x += center.x;
    r.y += center.y;
  } else {
    return false;
  }
  Vector2 p = transform().InverseTransformPoint({worldPoint, 0}).xy();
  return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

}  // namespace engine::legacy
