#include "engine/ui/UiPaint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDraw.h"

namespace engine {
namespace {

/// The item's rectangle as a local space of screen-pixel units: (0, 0) at its lower-left corner,
/// x along its bottom edge and y along its left edge, mapped to target pixels.
struct Frame {
  Affine2 toPixels;
  Vector2 size;  // in pixels
};

Frame FrameOf(const UiDrawItem& item, float targetHeight) {
  auto px = [targetHeight](Vector2 p) { return Vector2{p.x, targetHeight - p.y}; };
  Vector2 origin = px(item.corners[0]);
  Vector2 ex = px(item.corners[3]) - origin;  // lower right - lower left
  Vector2 ey = px(item.corners[1]) - origin;  // upper left - lower left
  Frame f;
  f.size = {ex.Length(), ey.Length()};
  Vector2 ux = f.size.x > 0 ? ex / f.size.x : Vector2{1, 0};
  Vector2 uy = f.size.y > 0 ? ey / f.size.y : Vector2{0, -1};
  f.toPixels = {ux.x, uy.x, origin.x, ux.y, uy.y, origin.y};
  return f;
}

/// The shown part of a filled image as a polygon in the unit square (v up), fanned from its first point.
std::vector<Vector2> FillPolygon(const ImageFill& fill) {
  using M = ImageFill::Method;
  float a = Mathf::Clamp01(fill.amount);
  int origin = fill.origin & 3;
  if (fill.method == M::Horizontal || fill.method == M::Vertical) {
    bool fromEnd = origin == 1;  // right or top
    float lo = fromEnd ? 1 - a : 0, hi = fromEnd ? 1 : a;
    if (fill.method == M::Horizontal) return {{lo, 0}, {hi, 0}, {hi, 1}, {lo, 1}};
    return {{0, lo}, {1, lo}, {1, hi}, {0, hi}};
  }
  // Radial: a sweep about a centre (a corner, an edge's middle or the middle). A quarter or half
  // spans from `base` counter-clockwise; clockwise sweeps start at its far end.
  Vector2 centre{0.5f, 0.5f};
  float base = 0, total = 360;
  if (fill.method == M::Radial90) {
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // lower left, upper left, upper right, lower right
    const float bases[4] = {0, 270, 180, 90};
    centre = corners[origin];
    base = bases[origin];
    total = 90;
  } else if (fill.method == M::Radial180) {
    const Vector2 middles[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
    const float bases[4] = {0, 270, 180, 90};
    centre = middles[origin];
    base = bases[origin];
    total = 180;
  } else {
    const float starts[4] = {270, 0, 90, 180};  // from the bottom, right, top or left
    base = starts[origin];
  }
  float sign = fill.clockwise ? -1.0f : 1.0f;
  float start = fill.clockwise && total < 360 ? base + total : base;
  float sweep = total * a;
  auto boundary = [&](float degrees) {
    Vector2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
    return centre + d * t;
  };
  std::vector<float> steps{0, sweep};
  // The square's corners inside the sweep keep the outline exact.
  const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vector2 c : corners) {
    Vector2 d = c - centre;
    if (d.SqrLength() < 1e-8f) continue;
    float angle = std::atan2(d.y, d.x) * kRad2Deg;
    float progress = std::fmod((angle - start) * sign + 720.0f, 360.0f);
    if (progress > 0 && progress < sweep) steps.push_back(progress);
  }
  std::sort(steps.begin(), steps.end());
  std::vector<Vector2> polygon{centre};
  for (float p : steps) polygon.push_back(boundary(start + sign * p));
  return polygon;
}

const Material& PlainMaterial() {
  static const Material material;
  return material;
}

void DrawPolygon(RenderBackend& backend, const Frame& frame, const std::vector<Vector2>& unit, const Texture* texture,
                 Rect uvTopDown, Color color) {
  if (unit.size() < 3) return;
  std::vector<RenderVertex> vertices;
  vertices.reserve(unit.size());
  for (Vector2 p : unit) {
    RenderVertex v;
    v.position = frame.toPixels.Apply({p.x * frame.size.x, p.y * frame.size.y});
    v.color = color;
    v.uv = {uvTopDown.x + p.x * uvTopDown.width, uvTopDown.y + (1 - p.y) * uvTopDown.height};
    vertices.push_back(v);
  }
  std::vector<int> indices;
  for (size_t i = 1; i + 1 < unit.size(); ++i) indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  backend.DrawTriangles(texture, vertices, indices);
}

/// A rectangle of a texture in backend texture coordinates (0..1 from the top left).
Rect TopDownUv(const Texture& texture, const Rect& texels) {
  float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
  return {texels.x / w, texels.y / h, texels.width / w, texels.height / h};
}

const std::vector<Vector2>& UnitSquare() {
  static const std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return square;
}

void PaintItem(RenderBackend& backend, const UiDrawItem& item) {
  float height = static_cast<float>(backend.height());
  Frame frame = FrameOf(item, height);
  RenderContext context{backend, nullptr, {0, 0, static_cast<float>(backend.width()), height}, Affine2{}, 0};
  switch (item.kind) {
    case UiDrawItem::Kind::Box:
      DrawPolygon(backend, frame, UnitSquare(), nullptr, {0, 0, 1, 1}, item.color);
      break;
    case UiDrawItem::Kind::Sprite: {
      if (item.sprite.empty()) {
        DrawPolygon(backend, frame, item.fill.method == ImageFill::Method::None ? UnitSquare() : FillPolygon(item.fill),
                    nullptr, {0, 0, 1, 1}, item.color);
        break;
      }
      const Sprite* sprite = Sprites::Find(item.sprite);
      if (!sprite) Sprites::ReportMissing("sprite", item.sprite);
      if (sprite && item.fill.method != ImageFill::Method::None) {
        const auto& texture = sprite->texture();
        DrawPolygon(backend, frame, FillPolygon(item.fill), texture.get(), TopDownUv(*texture, sprite->rect()), item.color);
      } else if (item.sliced && sprite && !sprite->border().empty()) {
        DrawSlicedRect(context, frame.toPixels, sprite, item.sprite, {0, 0}, frame.size, item.pixelsPerUnit,
                       sprite->border(), item.color, PlainMaterial());
      } else {
        DrawSpriteRect(context, frame.toPixels, sprite, item.sprite, {0, 0}, frame.size, false, false, item.color,
                       PlainMaterial());
      }
      break;
    }
    case UiDrawItem::Kind::Texture: {
      std::shared_ptr<const Texture> texture = item.texture;
      if (!texture && !item.sprite.empty()) {
        texture = Sprites::FindTexture(item.sprite);
        if (!texture) Sprites::ReportMissing("texture", item.sprite);
      }
      if (!texture) {
        DrawSpriteRect(context, frame.toPixels, nullptr, item.sprite, {0, 0}, frame.size, false, false, item.color,
                       PlainMaterial());
        break;
      }
      // uv counts from the lower left; the backend's from the top left.
      Rect uv{item.uv.x, 1 - item.uv.yMax(), item.uv.width, item.uv.height};
      DrawPolygon(backend, frame, UnitSquare(), texture.get(), uv, item.color);
      break;
    }
    case UiDrawItem::Kind::Text: {
      Rect bounds = item.Bounds();
      TextDraw text;
      text.text = item.text;
      text.font = item.font;
      text.size = std::max(1, item.fontSize);
      text.style = item.fontStyle;
      text.color = item.color;
      text.box = {bounds.x, height - bounds.yMax(), bounds.width, bounds.height};
      text.alignment = item.alignment;
      text.wrap = item.wrap;
      text.lineSpacing = item.lineSpacing;
      text.shade = item.shade;
      backend.DrawText(text);
      break;
    }
  }
}

}  // namespace

void PaintUi(RenderBackend& backend, const UiDrawItem& item) {
  if (item.color.a <= 0) return;
  if (item.clipped) {
    float height = static_cast<float>(backend.height());
    backend.PushClip({item.clip.x, height - item.clip.yMax(), item.clip.width, item.clip.height});
    PaintItem(backend, item);
    backend.PopClip();
  } else {
    PaintItem(backend, item);
  }
}

void PaintUi(RenderBackend& backend, const UiDrawList& list) {
  for (const UiDrawItem& item : list.items()) PaintUi(backend, item);
}

}  // namespace engine
