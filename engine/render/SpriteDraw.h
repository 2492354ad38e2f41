#pragma once
// Drawing sprites: whole, nine-sliced, and the labelled placeholder for a sprite that is missing.
// The widgets draw into pixel rectangles (the first group); the world renderers draw a sprite's
// rectangle in an object's local space through a local-to-pixels mapping (the second group).
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// The 3 × 3 grid of a sliced sprite drawn at `size`: offsets of the four column and row lines
/// from the destination's left and top, and the matching texel lines of the sprite. Borders are
/// the sprite's pixels × `borderScale` (destination units per sprite pixel), shrunk together when
/// the destination is too small for them.
struct SliceGrid {
  float x[4];
  float y[4];
  float sx[4];
  float sy[4];
};
SliceGrid SliceSprite(const Sprite& sprite, Vector2 size, float borderScale, SpriteBorder border);

// --- Pixel rectangles (widgets) ---

/// The sprite stretched over a rectangle of target pixels; a placeholder when `sprite` is null.
void DrawSprite(RenderBackend& backend, const Sprite* sprite, const Rect& destination, Color color,
                std::string_view missingName = {}, bool flipX = false, bool flipY = false);
/// The sprite nine-sliced over a rectangle: corners keep their size (× borderScale), edges and the
/// centre stretch.
void DrawSlicedSprite(RenderBackend& backend, const Sprite* sprite, const Rect& destination, Color color,
                      float borderScale = 1, std::string_view missingName = {});
/// A checkered rectangle with a label, for what is missing.
void DrawPlaceholder(RenderBackend& backend, const QuadDraw& where, std::string_view label);

// --- Local rectangles of world objects ---

/// Draws the rectangle [localMin, localMax] of an object's local space with the sprite (a
/// placeholder labelled `name` when it is null), tinted by `color` and the material.
void DrawSpriteRect(RenderContext& context, const Affine2& localToPixels, const Sprite* sprite, std::string_view name,
                    Vector2 localMin, Vector2 localMax, bool flipX, bool flipY, Color color, const Material& material);
/// The same, nine-sliced: `borderScale` is local units per sprite pixel.
void DrawSlicedRect(RenderContext& context, const Affine2& localToPixels, const Sprite* sprite, std::string_view name,
                    Vector2 localMin, Vector2 localMax, float borderScale, SpriteBorder border, Color color,
                    const Material& material);

/// An object's local space (x, y) to target pixels.
Affine2 LocalToPixels(const Transform& transform, const RenderContext& context);
/// The world box of a local rectangle.
Bounds LocalRectBounds(const Transform& transform, Vector2 localMin, Vector2 localMax);

/// Mesh texture coordinates (v counted upwards) through the material's offset and scale, as the
/// backend takes them (v down).
Vector2 BackendUv(const Material& material, Vector2 uv);
/// The material gradient's colour at a fraction of the bounds (corners: top left, top right,
/// bottom left, bottom right; fy = 1 at the top).
Color GradientAt(const Color corners[4], float fx, float fy);

/// A colour times another.
inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
