/*
 * Finds the cameras of the current world and converts points between world, viewport (0 to 1
 * across the view), screen pixels and render target pixels. The view is orthographic:
 * orthographicSize_ is half its height, and aspect() gives the width. ScreenSize feeds pixelRect,
 * on which the screen conversions rest; world conversions add the transform's position and
 * rotation. Screen y counts up from the bottom, target y down from the top. Enabled cameras enter
 * a per-world list that main() reads.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {

// Turns counter-clockwise for positive degrees: (1, 0) by 90 becomes (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The enabled cameras of a world, so that the main camera is found among a handful of cameras
// rather than by a search of every object (the game asks for it many times a frame).
class EnabledCameras final : public System {
 public:
  std::vector<Ref<Camera>> cameras;
};

}  // namespace

void Camera::OnEnable() { world().GetOrAddSystem<EnabledCameras>().cameras.emplace_back(this); }

void Camera::OnDisable() {
  // Refs whose camera is already gone are dropped along with this one.
  if (auto* enabled = world().GetSystem<EnabledCameras>())
    std::erase_if(enabled->cameras, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Camera* Camera::main() {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  if (auto* enabled = world->GetSystem<EnabledCameras>()) {
    Camera* found = nullptr;
    int count = 0;
    for (const Ref<Camera>& ref : enabled->cameras) {
      Camera* c = ref.get();
      // Tag and state are read on each call, so a camera that is retagged or being destroyed needs
      // no change to the list.
      if (!c || c->destroying() || !c->isActiveAndEnabled() || c->object().destroying() || !c->object().CompareTag("MainCamera"))
        continue;
      found = c;
      ++count;
    }
    // Of several, the first in load order, as the search below finds it.
    if (count < 2) return found;
  }
  for (SceneObject* o : world->FindObjectsWithTag("MainCamera"))
    for (const auto& c : o->components())
      if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->isActiveAndEnabled() && !camera->destroying())
        return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  World* world = World::CurrentOrNull();
  std::vector<Camera*> out;
  if (!world) return out;
  for (Camera* c : world->FindObjectsOfType<Camera>())
    if (c->enabled() && !c->destroying()) out.push_back(c);
  return out;
}

Vector2 Camera::ScreenSize() const {
  RenderSystem* system = world().GetSystem<RenderSystem>();
  if (!system) return {1280, 720};
  return {static_cast<float>(system->backend().width()), static_cast<float>(system->backend().height())};
}

Rect Camera::pixelRect() const {
  Vector2 s = ScreenSize();
  // rect_ holds shares of the screen: (0.5, 0, 0.5, 1) of 1280 x 720 gives (640, 0, 640, 720).
  return {rect_.x * s.x, rect_.y * s.y, rect_.width * s.x, rect_.height * s.y};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  // A positive aspect_ overrides the viewport's own shape.
  if (aspect_ > 0) return aspect_;
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1;
}

Rect Camera::worldRect() const {
  float h = orthographicSize_, w = h * aspect();
  Vector2 c = transform().position().xy();
  float rot = transform().rotation();
  Vector2 a = Rotate({w, h}, rot), b = Rotate({w, -h}, rot);
  // The other two corners are a and b negated, so absolute values cover all four. Half sizes 10
  // and 5 turned by 90 degrees give ex = 5 and ey = 10.
  float ex = std::max(std::fabs(a.x), std::fabs(b.x)), ey = std::max(std::fabs(a.y), std::fabs(b.y));
  return {c.x - ex, c.y - ey, 2 * ex, 2 * ey};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  float h = orthographicSize_, w = h * aspect();
  // Maps 0..1 to -1..1, then scales by the half sizes: with w = 10, viewport x 0.75 lies 5 right
  // of the centre.
  Vector2 local{(viewport.x * 2 - 1) * w, (viewport.y * 2 - 1) * h};
  Vector3 pos = transform().position();
  Vector2 world = pos.xy() + Rotate(local, transform().rotation());
  return {world.x, world.y, pos.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  float h = orthographicSize_, w = h * aspect();
  Vector3 pos = transform().position();
  Vector2 local = Rotate(world.xy() - pos.xy(), -transform().rotation());
  // Undoes ViewportToWorldPoint; a view without width or height gives 0 instead of dividing by
  // zero.
  return {w > 0 ? (local.x / w + 1) / 2 : 0, h > 0 ? (local.y / h + 1) / 2 : 0, world.z - pos.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Rect Camera::TargetViewport() const {
  Vector2 s = ScreenSize();
  Rect r = pixelRect();
  // On a screen 720 high, a rect at y 0 with height 360 starts 360 below the top.
  return {r.x, s.y - r.y - r.height, r.width, r.height};
}

Affine2 Camera::WorldToTargetPixels() const {
  Rect vp = TargetViewport();
  float h = orthographicSize_, w = h * aspect();
  float sx = w > 0 ? vp.width / (2 * w) : 0, sy = h > 0 ? vp.height / (2 * h) : 0;
  float r = transform().rotation() * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  Vector2 p = transform().position().xy();
  // Into the camera's frame (turned back by its rotation), then x right and y down in pixels.
  Affine2 m;
  m.xx = sx * c;
  m.xy = sx * s;
  // The translation puts the camera's position at the viewport's centre. With h = 5 and a full
  // viewport 720 high, sy is 72, so a point 5 above an unturned camera lands at 360 - 360 = 0, the
  // top edge.
  m.tx = vp.x + vp.width / 2 - sx * (c * p.x + s * p.y);
  m.yx = sy * s;
  m.yy = -sy * c;
  m.ty = vp.y + vp.height / 2 - sy * (s * p.x - c * p.y);
  return m;
}

}  // namespace engine
