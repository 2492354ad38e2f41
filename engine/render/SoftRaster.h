#pragma once
// The pixel work of the SDL backend: nearest-sampled, tinted and blended rectangles and triangles
// written straight into a 32-bit ARGB surface. Written for speed on one core: rows that repeat
// are copied, transparent texels are skipped, and the common cases get loops of their own.
#include <algorithm>
#include <cmath>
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
  const uint8_t* opaqueRows = nullptr;  // if known: for each row, whether all its texels are opaque
  const uint8_t* clearRows = nullptr;   // if known: for each row, whether all its texels are transparent
};

/// A corner of a triangle: target pixels, texture coordinates, colour in 0..1.
struct Corner {
  float x, y, u, v, r, g, b, a;
};

void Fill(const Target& target, const Clip& clip, uint32_t argb);

/// Pixels of a row of a rectangle that show one texel column (relative to its first), at most four.
struct Run {
  int start, length, col;
};
/// The columns of rectangles worked out once, each rectangle's at its own place.
struct BlitColumns {
  std::vector<int> cols;  // the texel column of each pixel of a row
  std::vector<Run> runs;
};
/// A rectangle worked out once (the pixels it writes, the texel column of each of them), to be
/// drawn band by band.
struct PreparedBlit {
  Clip box;  // the pixels it writes
  const Picture* picture = nullptr;
  Rect source{}, destination{};
  Color tint{};
  Color corners[4];
  BlendMode blend = BlendMode::Alpha;
  bool flipY = false, repeat = false, gradient = false;
  int rowMin = 0, rowMax = 0;  // the texel rows a held (not repeating) picture keeps to
  float dv = 0;                 // texel rows a pixel
  int firstCol = 0, spanCols = 0;
  size_t colsAt = 0, runsAt = 0, runCount = 0;  // where its columns lie in the BlitColumns
  uint64_t id = 0;   // the same for no other rectangle worked out
  int wrapRun = -1;  // if each run shows the texel after the last one's: the run from which they
                    // start again at the first (or runCount); -1 otherwise
};

/// A rectangle of the picture (texels, from the top left) stretched over a rectangle of pixels.
/// Beyond the picture it repeats (`repeat`) or holds its edge texels. With `corners` (top left,
/// top right, bottom left, bottom right) the tint runs as a gradient across the destination.
void Blit(const Target& target, const Clip& clip, const Picture* picture, const Rect& source, const Rect& destination,
          Color tint, BlendMode blend, bool flipX, bool flipY, bool repeat = false, const Color* corners = nullptr);
/// Blit worked out into `out`, its columns added to `columns`; false when it writes no pixel.
bool PrepareBlit(const Target& target, const Clip& clip, const Picture* picture, const Rect& source, const Rect& destination,
                 Color tint, BlendMode blend, bool flipX, bool flipY, bool repeat, const Color* corners,
                 BlitColumns& columns, PreparedBlit& out);
/// Pixels [from, to) of a row that need not be drawn: something drawn later covers them opaque.
struct Skip {
  int from = 0, to = 0;
};
/// Its rows from `rowFrom` up to `rowTo` (those it has). With `skips` (one a row from `rowFrom`), the
/// pixels of a row's skip may be left as they are, and every other pixel comes out the same.
void Draw(const Target& target, const PreparedBlit& blit, const BlitColumns& columns, int rowFrom, int rowTo,
          const Skip* skips = nullptr);

inline int WrapIndex(int i, int size) {
  int m = i % size;
  return m < 0 ? m + size : m;
}
/// The texel row that row y of a rectangle with a picture shows.
inline int TexelRow(const PreparedBlit& p, int y) {
  const float v = (static_cast<float>(y) + 0.5f - p.destination.y) * p.dv;
  const float texel = p.flipY ? p.source.yMax() - v : p.source.y + v;
  const int i = static_cast<int>(std::floor(texel));
  return p.repeat ? WrapIndex(i, p.picture->height) : std::clamp(i, p.rowMin, p.rowMax);
}
/// A triangle worked out once (its edges, and its attributes' steps per pixel), to be drawn band
/// by band. Texture coordinates are in texels, colours in 0..255.
struct PreparedTriangle {
  using RowsFn = void (*)(const Target&, const PreparedTriangle&, int rowFrom, int rowTo);
  /// An edge as (top y, bottom y, x at the top, x step per y); it owns its top end, not its bottom.
  struct Edge {
    float y0, y1, x0, slope;
  };
  float ox = 0, oy = 0;                 // the first corner
  float base[6]{}, ddx[6]{}, ddy[6]{};  // u, v, r, g, b, a at it, and their steps
  float colour[4]{};                    // r, g, b, a at it rounded to whole bytes (one colour throughout)
  Edge edges[3]{};                      // the long edge (top corner to bottom one) first, then the upper one
  int edgeCount = 0;
  Clip box;                             // the pixels it may write
  int y0 = 0, y1 = 0;                   // its rows
  const Picture* picture = nullptr;
  RowsFn rows = nullptr;                // the loop for its kind (blend, texture, colours)
  bool replaces = false;                // every pixel it writes is opaque, whatever lay under it
};

/// One triangle. Texture coordinates run 0..1 across the picture; beyond that it repeats when
/// `repeat` is set and holds its edge texels otherwise. False when it covers no pixel.
bool Prepare(const Target& target, const Clip& clip, const Picture* picture, const Corner (&corners)[3], BlendMode blend,
             bool repeat, PreparedTriangle& out);

/// The pixels [x0, x1) of row y that it writes; false when it writes none there. A row's centre
/// lies on the long edge and on one of the two others (a flat triangle has just two).
inline bool RowSpan(const PreparedTriangle& t, int y, int& x0, int& x1) {
  const float yc = static_cast<float>(y) + 0.5f;
  const PreparedTriangle::Edge& a = t.edges[0];
  if (t.edgeCount < 2 || !(a.y0 <= yc && yc < a.y1)) return false;
  const PreparedTriangle::Edge& b = t.edgeCount == 3 && !(yc < t.edges[1].y1) ? t.edges[2] : t.edges[1];
  if (!(b.y0 <= yc && yc < b.y1)) return false;
  float xa = a.x0 + (yc - a.y0) * a.slope, xb = b.x0 + (yc - b.y0) * b.slope;
  // The first pixel whose centre lies at or after each end.
  x0 = std::max(t.box.x0, static_cast<int>(std::ceil(std::min(xa, xb) - 0.5f)));
  x1 = std::min(t.box.x1, static_cast<int>(std::ceil(std::max(xa, xb) - 0.5f)));
  return x0 < x1;
}

/// RowSpan of rows y up to `end` (at most 32) at once: a bit for each row that has pixels (bit k
/// for row y + k), their ends in x0s and x1s (room for the rows rounded up to a multiple of four).
uint32_t RowSpans(const PreparedTriangle& t, int y, int end, int32_t* x0s, int32_t* x1s);

/// Its rows from `rowFrom` up to `rowTo` (those it has).
void Draw(const Target& target, const PreparedTriangle& triangle, int rowFrom, int rowTo);
/// Prepare and Draw in one.
void Triangle(const Target& target, const Clip& clip, const Picture* picture, const Corner (&corners)[3], BlendMode blend,
              bool repeat);

}  // namespace engine::raster
