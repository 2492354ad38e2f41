/*
 * Centres an older-toolkit root on the screen, scales it, and draws and hit-tests what lies
 * beneath it. Drawing and touches both walk the active hierarchy and sort by the same key, so an
 * object drawn over another also comes after it in the hits. The root is a layer of the world's
 * UiSystem while enabled, and lays itself out again whenever it is drawn.
 */
#include "engine/ui/legacy/Root.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/UiPaint.h"
#include "engine/ui/legacy/Widget.h"

namespace engine::legacy {

ENGINE_REGISTER_COMPONENT_AS(Root, "legacy.Root");

namespace {

/// What orders an object's drawing and touches: its panel's depth, its widget's depth, then where
/// it stands in the hierarchy.
struct Order {
  int panel = 0;
  int depth = 0;
  int index = 0;
  bool operator<(const Order& o) const { return std::tie(panel, depth, index) < std::tie(o.panel, o.depth, o.index); }
};

// Visits parents before children. The index is shared by reference across the recursion, so a root
// gets 0, its first child 1, that child's child 2 and the second child 3. An inactive object hides
// its whole subtree and uses up no index.
template <class F>
void Walk(const Transform& t, int& index, const F& visit) {
  const SceneObject& o = t.object();
  if (!o.activeInHierarchy() || o.destroying()) return;
  visit(o, index++);
  for (const Transform* child : t.children()) Walk(*child, index, visit);
}

// An object without a widget, such as a bare collider, keeps depth 0 and takes the nearest panel,
// starting with itself and going up; with no panel that stays 0 too.
Order OrderOf(const SceneObject& o, int index) {
  Order order;
  order.index = index;
  if (const Widget* w = o.GetComponent<Widget>()) {
    order.depth = w->depth;
    if (const Panel* p = w->panel()) order.panel = p->depth;
  } else {
    for (const Transform* t = &o.transform(); t; t = t->parent())
      if (const Panel* p = t->object().GetComponent<Panel>()) {
        order.panel = p->depth;
        break;
      }
  }
  return order;
}

}  // namespace

// With a manualHeight of 720, a screen 1080 high gives 1.5.
float Root::pixelsPerUnit(Vector2 screen) const {
  if (scalingStyle == Scaling::PixelPerfect || manualHeight <= 0) return 1;
  return screen.y / static_cast<float>(manualHeight);
}

// Layer index 2 with sorting order 5 gives 200005; orders of 100000 or more would run into the
// next layer.
int Root::layerOrder() const { return SortingLayers::DrawIndexOf(sortingLayerName()) * 100000 + sortingOrder(); }

void Root::UpdateLayout(Vector2 screen) {
  Transform& t = transform();
  float scale = pixelsPerUnit(screen);
  Vector3 localScale{scale, scale, 1};
  if (!t.parent() && t.localScale() != localScale) t.SetLocalScale(localScale);
  Vector3 position{screen.x / 2, screen.y / 2, t.position().z};
  if (t.position() != position) t.SetPosition(position);
  if (t.rotation() != 0) t.SetRotation(0);
}

std::vector<const Widget*> Root::WidgetsInOrder() const {
  std::vector<std::pair<Order, const Widget*>> found;
  int index = 0;
  Walk(transform(), index, [&](const SceneObject& o, int i) {
    for (const Widget* w : o.GetComponents<Widget>())
      if (w->enabled()) found.emplace_back(OrderOf(o, i), w);
  });
  // Widgets on one object have equal keys, so the sort must be stable to keep their component
  // order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Widget*> out;
  for (const auto& [order, w] : found) out.push_back(w);
  return out;
}

void Root::CollectDraw(UiDrawList& list) const {
  UiDrawState state;
  for (const Widget* w : WidgetsInOrder()) w->Draw(list, state);
}

void Root::Raycast(Vector2 screenPoint, std::vector<UiHit>& hits) const {
  std::vector<std::pair<Order, SceneObject*>> found;
  int index = 0;
  Walk(transform(), index, [&](const SceneObject& o, int i) {
    for (const Collider* c : o.GetComponents<Collider>())
      if (c->enabled() && c->Contains(screenPoint)) {
        found.emplace_back(OrderOf(o, i), const_cast<SceneObject*>(&o));
        // One hit per object, however many of its colliders contain the point.
        break;
      }
  });
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [order, o] : found) hits.push_back({o, {screenPoint, o->transform().position().z}});
}

Bounds Root::bounds() const { return Bounds{transform().position(), {}}; }

void Root::Draw(RenderContext& context) {
  UpdateLayout({static_cast<float>(context.backend.width()), static_cast<float>(context.backend.height())});
  UiDrawList list;
  CollectDraw(list);
  PaintUi(context.backend, list);
}

void Root::OnEnable() { UiSystem::Of(world()).AddLayer(*this, *this); }
void Root::OnDisable() {
  // Of() would create the system just to remove a layer from it.
  if (auto* ui = world().GetSystem<UiSystem>()) ui->RemoveLayer(*this);
}

}  // namespace engine::legacy
