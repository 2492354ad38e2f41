#pragma once
// The pixel work of the SDL backend: nearest-sampled, tinted and blended rectangles and triangles
// written straight into a 32-bit ARGB surface. Written for speed on one core: rows that repeat
// are copied, transparent texels are skipped, and the common cases get loops of their own.
#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine::raster {

/// The surface drawn into: ARGB8888 pixels, `pitch` pixels a row.
struct Target {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

/// Pixels [x0, x1) × [y0, y1) that may be written.
struct Clip {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// A texture's pixels as ARGB8888, rows from the top.
struct Picture {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  bool opaque = false;
};

/// A corner of a triangle: target pixels, texture coordinates, colour in 0..1.
struct Corner {
  float x, y, u, v, r, g, b, a;
};

void Fill(const Target& target, const Clip& clip, uint32_t argb);
/// A rectangle of the picture (texels, from the top left) stretched over a rectangle of pixels.
/// Beyond the picture it repeats (`repeat`) or holds its edge texels. With `corners` (top left,
/// top right, bottom left, bottom right) the tint runs as a gradient across the destination.
void Blit(const Target& target, const Clip& clip, const Picture* picture, const Rect& source, const Rect& destination,
          Color tint, BlendMode blend, bool flipX, bool flipY, bool repeat = false, const Color* corners = nullptr);
/// One triangle. Texture coordinates run 0..1 across the picture; beyond that it repeats when
/// `repeat` is set and holds its edge texels otherwise.
void Triangle(const Target& target, const Clip& clip, const Picture* picture, const Corner (&corners)[3], BlendMode blend,
              bool repeat);

}  // namespace engine::raster
