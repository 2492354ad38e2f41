/*
 * Turns sprites into backend quads and triangles, using a single quad where the mapped shape
 * allows it. The widget functions take a rectangle in pixels and send quads directly, while the
 * world functions map a local rectangle's corners through a matrix such as the one LocalToPixels
 * builds. SliceSprite works out the nine-slice grid for both groups: one draws it as separate
 * quads, the other as one mesh. Texel rows count down from the top, while local space and material
 * offsets count upwards, so several steps flip y.
 */
#include "engine/render/SpriteDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Corners {
  Vector2 p[4];  // bottom left, bottom right, top right, top left (local order)
};

Corners MapRect(const Affine2& m, Vector2 lo, Vector2 hi) {
  return {{m.Apply({lo.x, lo.y}), m.Apply({hi.x, lo.y}), m.Apply({hi.x, hi.y}), m.Apply({lo.x, hi.y})}};
}

/// The quad of a mapped rectangle when it is still a rectangle (turned, perhaps mirrored).
bool AsQuad(const Corners& c, QuadDraw& quad, bool& mirrored) {
  // Both edges start at the bottom-left corner: e1 runs along the bottom, e2 up the left side.
  Vector2 e1 = c.p[1] - c.p[0], e2 = c.p[3] - c.p[0];
  float w = e1.Length(), h = e2.Length();
  if (w <= 0 || h <= 0) return false;
  // The dot product over w * h is the cosine of the corner's angle, so a cosine up to 0.001 still
  // passes as a right angle.
  if (std::fabs(Vector2::Dot(e1, e2)) > 1e-3f * w * h) return false;  // sheared
  mirrored = e1.x * e2.y - e1.y * e2.x > 0;  // in pixels y runs down, so an upright quad turns the other way
  Vector2 centre = (c.p[0] + c.p[2]) * 0.5f;
  // The destination is laid out unturned around the centre; the pivot at its middle lets the
  // rotation turn it into place.
  quad.destination = {centre.x - w / 2, centre.y - h / 2, w, h};
  quad.pivot = {w / 2, h / 2};
  float angle = std::atan2(e1.y, e1.x) * kRad2Deg;
  // Snapped to exactly 0 because DrawSpriteRect compares the rotation with 0 to choose its upright
  // path.
  quad.rotation = std::fabs(angle) < 1e-4f ? 0 : angle;
  return true;
}

Color Bilinear(const Color corners[4], float fx, float fy) {
  // corners: top left, top right, bottom left, bottom right; fy = 1 at the top
  Color top = Color::Lerp(corners[0], corners[1], fx), bottom = Color::Lerp(corners[2], corners[3], fx);
  return Color::Lerp(bottom, top, fy);
}

/// Backend texture coordinates (v down) after the material's offset and scale.
Vector2 MaterialUv(const Material& material, Vector2 uvDown) {
  if (!material.transformsUv()) return uvDown;
  // BackendUv takes v counted upwards and returns it counted downwards, so v is turned over before
  // the call.
  return BackendUv(material, {uvDown.x, 1 - uvDown.y});
}

BlendMode BlendFor(const Texture* texture, Color tint) {
  // A translucent tint needs blending even on an opaque texture; a null texture blends too.
  return texture && texture->opaque() && tint.a >= 1 ? BlendMode::Opaque : BlendMode::Alpha;
}

}  // namespace

Vector2 BackendUv(const Material& material, Vector2 uv) {
  Vector2 s = material.mainTextureScale(), o = material.mainTextureOffset();
  return {uv.x * s.x + o.x, 1 - (uv.y * s.y + o.y)};
}

Color GradientAt(const Color corners[4], float fx, float fy) { return Bilinear(corners, fx, fy); }

// Measures the mapped world x axis only; taking its length leaves a rotation of the view out of
// the result.
float RenderContext::pixelsPerUnit() const { return worldToPixels.ApplyVector({1, 0}).Length(); }

SliceGrid SliceSprite(const Sprite& sprite, Vector2 size, float borderScale, SpriteBorder border) {
  // An empty border stands for the sprite's own, so passing one does not switch slicing off.
  if (border.empty()) border = sprite.border();
  Rect r = sprite.rect();
  float l = border.left * borderScale, b = border.bottom * borderScale;
  float rt = border.right * borderScale, t = border.top * borderScale;
  // Each axis shrinks on its own. Borders of 12 and 12 in a width of 16 give k = 2/3, so both
  // become 8 and the middle column has no width. The test for a positive sum keeps the division
  // away from zero.
  if (l + rt > size.x && l + rt > 0) {
    float k = size.x / (l + rt);
    l *= k;
    rt *= k;
  }
  if (t + b > size.y && t + b > 0) {
    float k = size.y / (t + b);
    t *= k;
    b *= k;
  }
  SliceGrid g{};
  float xs[4] = {0, l, size.x - rt, size.x};
  float ys[4] = {0, t, size.y - b, size.y};
  // The texel lines use the full, unscaled borders even when the drawn ones shrank, so corners are
  // squeezed and not cropped.
  float sxs[4] = {r.x, r.x + border.left, r.xMax() - border.right, r.xMax()};
  float sys[4] = {r.y, r.y + border.top, r.yMax() - border.bottom, r.yMax()};
  std::copy(xs, xs + 4, g.x);
  std::copy(ys, ys + 4, g.y);
  std::copy(sxs, sxs + 4, g.sx);
  std::copy(sys, sys + 4, g.sy);
  return g;
}

void DrawPlaceholder(RenderBackend& backend, const QuadDraw& where, std::string_view label) {
  // The copy keeps the caller's destination, pivot and rotation; the label below is given only the
  // unturned destination.
  QuadDraw quad = where;
  quad.texture = Sprites::PlaceholderTexture().get();
  quad.source = {};
  quad.color = Color::White();
  quad.flipX = quad.flipY = false;
  quad.blend = BlendMode::Opaque;
  backend.DrawQuad(quad);
  if (label.empty()) return;
  TextDraw text;
  text.text = std::string(label);
  // A quarter of the height, held between 9 and 14: a rectangle 48 high gets size 12.
  text.size = static_cast<int>(std::clamp(where.destination.height / 4, 9.0f, 14.0f));
  text.color = Color::White();
  text.box = where.destination;
  text.alignment = TextAnchor::MiddleCenter;
  text.wrap = true;
  backend.DrawText(text);
}

void DrawSprite(RenderBackend& backend, const Sprite* sprite, const Rect& destination, Color color,
                std::string_view missingName, bool flipX, bool flipY) {
  QuadDraw quad;
  quad.destination = destination;
  if (!sprite) {
    DrawPlaceholder(backend, quad, missingName);
    return;
  }
  quad.texture = sprite->texture().get();
  quad.source = sprite->rect();
  quad.color = color;
  quad.flipX = flipX;
  quad.flipY = flipY;
  quad.blend = BlendFor(quad.texture, color);
  backend.DrawQuad(quad);
}

void DrawSlicedSprite(RenderBackend& backend, const Sprite* sprite, const Rect& destination, Color color, float borderScale,
                      std::string_view missingName) {
  if (!sprite) {
    QuadDraw quad;
    quad.destination = destination;
    DrawPlaceholder(backend, quad, missingName);
    return;
  }
  SliceGrid g = SliceSprite(*sprite, {destination.width, destination.height}, borderScale, {});
  QuadDraw quad;
  quad.texture = sprite->texture().get();
  quad.color = color;
  quad.blend = BlendFor(quad.texture, color);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      float w = g.x[i + 1] - g.x[i], h = g.y[j + 1] - g.y[j];
      float sw = g.sx[i + 1] - g.sx[i], sh = g.sy[j + 1] - g.sy[j];
      // Cells without area on either side are passed over. A sprite with no borders has empty
      // outer rows and columns, so only the centre quad is drawn.
      if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) continue;
      quad.destination = {destination.x + g.x[i], destination.y + g.y[j], w, h};
      quad.source = {g.sx[i], g.sy[j], sw, sh};
      backend.DrawQuad(quad);
    }
}

// Maps the local origin and the tips of the two unit axes to world space, then to pixels. The axis
// differences become the matrix columns and the origin its translation; world z is dropped.
Affine2 LocalToPixels(const Transform& transform, const RenderContext& context) {
  Vector3 points[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  transform.TransformPoints(points);
  Vector3 origin = points[0];
  Vector2 ex = (points[1] - origin).xy();
  Vector2 ey = (points[2] - origin).xy();
  const Affine2& w = context.worldToPixels;
  Vector2 o = w.Apply(origin.xy()), px = w.ApplyVector(ex), py = w.ApplyVector(ey);
  Affine2 m;
  m.xx = px.x;
  m.xy = py.x;
  m.tx = o.x;
  m.yx = px.y;
  m.yy = py.y;
  m.ty = o.y;
  return m;
}

Bounds LocalRectBounds(const Transform& transform, Vector2 lo, Vector2 hi) {
  float z = transform.worldDepth();
  float xs[4] = {lo.x, hi.x, hi.x, lo.x}, ys[4] = {lo.y, lo.y, hi.y, hi.y};
  transform.TransformPointsXY(xs, ys);
  // Starts as a point at the first corner, so the box grows around the four corners alone.
  Bounds b({xs[0], ys[0], z}, {0, 0, 0});
  for (int i = 1; i < 4; ++i) b.Encapsulate(Vector3{xs[i], ys[i], z});
  return b;
}

void DrawSpriteRect(RenderContext& context, const Affine2& localToPixels, const Sprite* sprite, std::string_view name,
                    Vector2 lo, Vector2 hi, bool flipX, bool flipY, Color color, const Material& material) {
  Corners c = MapRect(localToPixels, lo, hi);
  QuadDraw quad;
  bool mirrored = false;
  Color tint = Multiply(color, material.color());
  Color gradient[4];
  bool hasGradient = material.Gradient(gradient[0], gradient[1], gradient[2], gradient[3]);
  bool isQuad = AsQuad(c, quad, mirrored);
  if (!sprite) {
    // A sheared or collapsed rectangle gets no placeholder, as only a quad can carry it.
    if (isQuad) DrawPlaceholder(context.backend, quad, name);
    return;
  }
  const Texture* texture = sprite->texture().get();
  Rect r = sprite->rect();
  if (isQuad && !hasGradient && !material.transformsUv()) {
    quad.texture = texture;
    quad.source = r;
    quad.color = tint;
    quad.flipX = flipX;
    // The rotation follows the bottom edge, so what remains of a mirrored mapping is a vertical
    // flip. A mapping mirrored left to right comes out as a turn of 180 degrees plus this flip; a
    // flipY of the caller's cancels it.
    quad.flipY = flipY != mirrored;
    quad.blend = BlendFor(texture, tint);
    context.backend.DrawQuad(quad);
    return;
  }
  if (isQuad && quad.rotation == 0 && !mirrored) {
    // Upright: still one quad, its source moved by the material (a repeating texture scrolls) and
    // its corners tinted by the gradient.
    Rect source = r;
    bool fx = flipX, fy = flipY;
    if (material.transformsUv()) {
      float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
      Vector2 topLeft = MaterialUv(material, {r.x / tw, r.y / th}), bottomRight = MaterialUv(material, {r.xMax() / tw, r.yMax() / th});
      // Back to texels, possibly beyond the texture: a whole picture with a scale of 2 gets v from
      // -1 to 1, a source twice its height.
      source = {topLeft.x * tw, topLeft.y * th, (bottomRight.x - topLeft.x) * tw, (bottomRight.y - topLeft.y) * th};
      // A negative scale runs the source backwards. With x scale -1, a whole texture 64 wide gives
      // x 0 and width -64, which becomes x -64, width 64 and a toggled flip.
      if (source.width < 0) {
        source.x += source.width;
        source.width = -source.width;
        fx = !fx;
      }
      if (source.height < 0) {
        source.y += source.height;
        source.height = -source.height;
        fy = !fy;
      }
    }
    quad.texture = texture;
    quad.source = source;
    quad.color = tint;
    quad.flipX = fx;
    quad.flipY = fy;
    // Gradient corners may be translucent, which BlendFor cannot tell from the tint.
    quad.blend = hasGradient ? BlendMode::Alpha : BlendFor(texture, tint);
    quad.gradient = hasGradient;
    for (int i = 0; i < 4; ++i) quad.corners[i] = gradient[i];
    context.backend.DrawQuad(quad);
    return;
  }
  float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  float u0 = r.x / tw, u1 = r.xMax() / tw, vTop = r.y / th, vBottom = r.yMax() / th;
  // Only texture coordinates are swapped, so the gradient stays in place on the rectangle.
  // Mirroring needs no correction here because the mapped corners already carry it.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  const Vector2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
  const float fx[4] = {0, 1, 1, 0}, fy[4] = {0, 0, 1, 1};
  RenderVertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = c.p[i];
    v[i].uv = MaterialUv(material, uvs[i]);
    v[i].color = hasGradient ? Multiply(tint, Bilinear(gradient, fx[i], fy[i])) : tint;
  }
  static constexpr int kIndices[6] = {0, 1, 2, 2, 3, 0};
  context.backend.DrawTriangles(texture, v, kIndices, BlendMode::Alpha);
}

void DrawSlicedRect(RenderContext& context, const Affine2& m, const Sprite* sprite, std::string_view name, Vector2 lo,
                    Vector2 hi, float borderScale, SpriteBorder border, Color color, const Material& material) {
  if (!sprite) {
    QuadDraw quad;
    bool mirrored = false;
    if (AsQuad(MapRect(m, lo, hi), quad, mirrored)) DrawPlaceholder(context.backend, quad, name);
    return;
  }
  Vector2 size = hi - lo;
  SliceGrid g = SliceSprite(*sprite, {std::fabs(size.x), std::fabs(size.y)}, borderScale, border);
  const Texture* texture = sprite->texture().get();
  float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  Color tint = Multiply(color, material.color());
  Color gradient[4];
  bool hasGradient = material.Gradient(gradient[0], gradient[1], gradient[2], gradient[3]);
  RenderVertex v[16];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      RenderVertex& vertex = v[j * 4 + i];
      // Grid rows count from the top but local y counts up, hence the 1 minus: in a height of 4, a
      // row line at 1 gives fy 0.75. A size of zero gives 0 instead of dividing.
      float fx = size.x != 0 ? g.x[i] / std::fabs(size.x) : 0, fy = size.y != 0 ? 1 - g.y[j] / std::fabs(size.y) : 0;
      vertex.position = m.Apply({lo.x + fx * size.x, lo.y + fy * size.y});
      vertex.uv = MaterialUv(material, {g.sx[i] / tw, g.sy[j] / th});
      vertex.color = hasGradient ? Multiply(tint, Bilinear(gradient, fx, fy)) : tint;
    }
  int indices[54];
  int n = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Corners of the cell in a mesh four vertices wide: a and b on its upper line, d and c on
      // the line below. Nine cells of two triangles fill the 54 indices.
      int a = j * 4 + i, b = a + 1, c = a + 5, d = a + 4;
      for (int k : {a, b, c, c, d, a}) indices[n++] = k;
    }
  context.backend.DrawTriangles(texture, v, std::span<const int>(indices, n), BlendMode::Alpha);
}

}  // namespace engine
