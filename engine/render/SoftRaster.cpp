#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster {
namespace {

inline uint32_t Mul8(uint32_t a, uint32_t b) { return (a * b + 255) >> 8; }

inline uint32_t ToByte(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

/// Source colour (0x00RRGGBB) over the destination with alpha 1..254.
inline uint32_t Over(uint32_t d, uint32_t s, uint32_t a) {
  uint32_t ia = 255 - a;
  uint32_t rb = (((s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
  uint32_t g = (((s & 0x00FF00u) * a + (d & 0x00FF00u) * ia) >> 8) & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

inline uint32_t Add(uint32_t d, uint32_t s, uint32_t a) {
  uint32_t r = std::min(255u, ((d >> 16) & 255) + Mul8((s >> 16) & 255, a));
  uint32_t g = std::min(255u, ((d >> 8) & 255) + Mul8((s >> 8) & 255, a));
  uint32_t b = std::min(255u, (d & 255) + Mul8(s & 255, a));
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

/// Texel × tint (r, g, b, a in 0..255); returns the colour and sets the alpha.
inline uint32_t Tint(uint32_t texel, uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t& alpha) {
  alpha = Mul8(texel >> 24, a);
  return (Mul8((texel >> 16) & 255, r) << 16) | (Mul8((texel >> 8) & 255, g) << 8) | Mul8(texel & 255, b);
}

template <BlendMode kBlend>
inline void Put(uint32_t& d, uint32_t colour, uint32_t alpha) {
  if constexpr (kBlend == BlendMode::Opaque) {
    d = 0xFF000000u | colour;
  } else if constexpr (kBlend == BlendMode::Additive) {
    if (alpha) d = Add(d, colour, alpha);
  } else {
    if (alpha == 255) d = 0xFF000000u | colour;
    else if (alpha) d = Over(d, colour, alpha);
  }
}

Clip Intersect(const Clip& c, const Target& t) {
  return {std::max(c.x0, 0), std::max(c.y0, 0), std::min(c.x1, t.width), std::min(c.y1, t.height)};
}

/// The first pixel whose centre lies at or after a coordinate.
inline int FirstCentre(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

/// One row's tint: a single colour, or one that changes from the left end to the right.
struct RowTint {
  uint32_t c[4];        // r, g, b, a at the left
  int32_t fixed[4];     // 16.16, stepped per pixel when `varying`
  int32_t step[4];
  bool varying = false;
  bool plain = false;   // white and opaque: texels go through untouched
};

/// A run of texels multiplied by a tint that is the same all along the row: colour and alpha as
/// the blending takes them (alpha = texel alpha × tint alpha), each or-ed with `set` (full alpha,
/// for texels that are to replace what lies under them). Untinted texels pass as they are.
[[gnu::always_inline]] inline void TintTexels(uint32_t* out, const uint32_t* texels, int n, const RowTint& t,
                                              uint32_t set = 0) {
  if (t.plain) {
    if (!set) std::memcpy(out, texels, static_cast<size_t>(n) * 4);
    else
      for (int i = 0; i < n; ++i) out[i] = texels[i] | set;
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = _mm_setr_epi16(static_cast<short>(t.c[2]), static_cast<short>(t.c[1]), static_cast<short>(t.c[0]),
                                      static_cast<short>(t.c[3]), static_cast<short>(t.c[2]), static_cast<short>(t.c[1]),
                                      static_cast<short>(t.c[0]), static_cast<short>(t.c[3]));
  const __m128i round = _mm_set1_epi16(255), setLanes = _mm_set1_epi32(static_cast<int>(set));
  for (; i + 4 <= n; i += 4) {
    __m128i texel = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
    __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(texel, zero), tint), round), 8);
    __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(texel, zero), tint), round), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(lo, hi), setLanes));
  }
#endif
  for (; i < n; ++i) {
    uint32_t alpha;
    uint32_t colour = Tint(texels[i], t.c[0], t.c[1], t.c[2], t.c[3], alpha);
    out[i] = (alpha << 24 | colour) | set;
  }
}

#if defined(__SSE2__)
/// Four tinted texels (as TintTexels leaves them) over four pixels: each channel
/// (s × a + d × (255 − a) + 255) / 256, which leaves the pixel as it is where a texel is
/// transparent and gives the texel where it is opaque.
inline void BlendFour(uint32_t* line, __m128i s) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  __m128i* out = reinterpret_cast<__m128i*>(line);
  __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
  __m128i dst = _mm_loadu_si128(out);
  __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
  __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
  __m128i dlo = _mm_unpacklo_epi8(dst, zero), dhi = _mm_unpackhi_epi8(dst, zero);
  lo = _mm_add_epi16(_mm_mullo_epi16(lo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(full, alo)));
  hi = _mm_add_epi16(_mm_mullo_epi16(hi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(full, ahi)));
  lo = _mm_srli_epi16(_mm_add_epi16(lo, full), 8);
  hi = _mm_srli_epi16(_mm_add_epi16(hi, full), 8);
  _mm_storeu_si128(out, _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xFF000000u))));
}
constexpr int kGroup = 4;
#else
constexpr int kGroup = 0;
#endif

/// A stretch of a row of tinted texels, in whole groups of four pixels from the row's first: all
/// of them transparent (the pixels stay), all opaque (they are replaced) or some of each (blended).
struct Segment {
  enum class Kind : uint8_t { Keep, Replace, Blend };
  int from, to;
  Kind kind;
};

/// The segments of a row of n tinted texels; the pixels past the last whole group are not in them.
void FindSegments(const uint32_t* src, int n, std::vector<Segment>& out) {
  out.clear();
#if defined(__SSE2__)
  const int end = n / kGroup * kGroup;
  if (end == 0) return;
  // The alpha bytes of a group (bits 3, 7, 11 and 15 of a byte mask) that are none and full.
  const __m128i none = _mm_setzero_si128(), full = _mm_set1_epi32(-1);
  auto kindAt = [&](int i) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(four, none)) & 0x8888;
    const int solid = _mm_movemask_epi8(_mm_cmpeq_epi8(four, full)) & 0x8888;
    return clear == 0x8888 ? Segment::Kind::Keep : solid == 0x8888 ? Segment::Kind::Replace : Segment::Kind::Blend;
  };
  Segment segment{0, kGroup, kindAt(0)};
  for (int i = kGroup; i < end; i += kGroup) {
    const Segment::Kind kind = kindAt(i);
    if (kind != segment.kind) {
      segment.to = i;
      out.push_back(segment);
      segment = {i, i, kind};
    }
  }
  segment.to = end;
  out.push_back(segment);
#endif
}

/// The pixels of a row that are drawn: [0, to) and [from, n) of its n, where the pixels between
/// are covered by something drawn later. Both ends are whole groups of four from the row's first
/// pixel, so that every pixel drawn comes out as when the whole row is.
struct Kept {
  int to, from;
  /// The parts of [a, b) that are drawn.
  template <class Part>
  [[gnu::always_inline]] void Each(int a, int b, Part part) const {
    if (a < std::min(b, to)) part(a, std::min(b, to));
    if (std::max(a, from) < b) part(std::max(a, from), b);
  }
};

/// The pixels of row of n that need not be drawn as the groups fall: the whole groups within
/// [skip.from, skip.to) (pixels of the target; x0 is the row's first).
Kept KeptOf(const Skip* skip, int x0, int n) {
  if (skip && skip->to > skip->from) {
    const int a = (std::max(0, skip->from - x0) + 3) & ~3, b = std::min(n, skip->to - x0) & ~3;
    if (a < b) return {a, b};
  }
  return {n, n};
}

/// Tinted texels over the row as the segments say, the pixels past the last group one by one.
/// The blend of groups rounds as the one-by-one blend does not; both are kept as they are so that
/// every picture comes out as it always has.
template <BlendMode kBlend>
void ComposeRow(uint32_t* line, const uint32_t* src, int n, const std::vector<Segment>& found, const Kept& kept) {
  int done = 0;
  for (const Segment& s : found) {
    done = s.to;
    if (s.kind == Segment::Kind::Replace) {
      kept.Each(s.from, s.to, [&](int a, int b) { std::memcpy(line + a, src + a, static_cast<size_t>(b - a) * 4); });
    } else if (s.kind == Segment::Kind::Blend) {
#if defined(__SSE2__)
      kept.Each(s.from, s.to, [&](int a, int b) {
        for (int i = a; i < b; i += kGroup) BlendFour(line + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
      });
#endif
    }
  }
  for (int i = done; i < n; ++i) Put<kBlend>(line[i], src[i] & 0xFFFFFFu, src[i] >> 24);
}

/// A row drawn once, straight from its tinted texels through the texel column of each pixel:
/// composed as Expand and a blend group by group as they come would compose it (the pixels past
/// the last group one by one), without spreading it first.
template <BlendMode kBlend>
void GatherRow(uint32_t* line, const uint32_t* texels, const int* cols, int n, const Kept& kept) {
  const int groups = kGroup ? n / 4 * 4 : 0;
#if defined(__SSE2__)
  kept.Each(0, groups, [&](int from, int to) {
    for (int i = from; i < to; i += kGroup) {
      const uint32_t a = texels[cols[i]], b = texels[cols[i + 1]], c = texels[cols[i + 2]], d = texels[cols[i + 3]];
      if ((a | b | c | d) < 0x01000000u) continue;
      const __m128i four = _mm_setr_epi32(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
      if ((a & b & c & d) >= 0xFF000000u) _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), four);
      else BlendFour(line + i, four);
    }
  });
#endif
  for (int i = groups; i < n; ++i) Put<kBlend>(line[i], texels[cols[i]] & 0xFFFFFFu, texels[cols[i]] >> 24);
}

/// A row all opaque, drawn once: its texels copied through their columns.
void GatherWhole(uint32_t* line, const uint32_t* texels, const int* cols, int n, const Kept& kept) {
  kept.Each(0, n, [&](int from, int to) {
    int i = from;
    for (; i + 4 <= to; i += 4) {
      line[i] = texels[cols[i]];
      line[i + 1] = texels[cols[i + 1]];
      line[i + 2] = texels[cols[i + 2]];
      line[i + 3] = texels[cols[i + 3]];
    }
    for (; i < to; ++i) line[i] = texels[cols[i]];
  });
}

/// Texels spread over their runs of pixels (none longer than four); `out` has room for three
/// pixels past the row.
void Expand(uint32_t* out, const uint32_t* texels, std::span<const Run> runs) {
  for (const Run& r : runs) {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + r.start), _mm_set1_epi32(static_cast<int>(texels[r.col])));
#else
    std::fill_n(out + r.start, r.length, texels[r.col]);
#endif
  }
}

/// Expand for runs that each show the texel after the last one's, from `texels` on: four texels
/// read at once.
void ExpandInTurn(uint32_t* out, const uint32_t* texels, std::span<const Run> runs) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= runs.size(); i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + runs[i].start), _mm_shuffle_epi32(four, 0x00));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + runs[i + 1].start), _mm_shuffle_epi32(four, 0x55));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + runs[i + 2].start), _mm_shuffle_epi32(four, 0xAA));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + runs[i + 3].start), _mm_shuffle_epi32(four, 0xFF));
  }
#endif
  for (; i < runs.size(); ++i) {
    const Run& r = runs[i];
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + r.start), _mm_set1_epi32(static_cast<int>(texels[i])));
#else
    std::fill_n(out + r.start, r.length, texels[i]);
#endif
  }
}

/// The runs of a rectangle spread: where each shows the texel after the last one's (a picture
/// stretched across, not flipped; a repeating one starts again from its first texel once), in
/// turn.
void ExpandRow(uint32_t* out, const uint32_t* texels, std::span<const Run> runs, const PreparedBlit& p) {
  if (p.wrapRun < 0) {
    Expand(out, texels, runs);
    return;
  }
  const size_t wrap = static_cast<size_t>(p.wrapRun);
  ExpandInTurn(out, texels + runs[0].col, runs.first(wrap));
  ExpandInTurn(out, texels, runs.subspan(wrap));
}

/// What a row of tinted texels does to the pixels under it: nothing (all transparent), replaces
/// them (all opaque), or some of each.
enum class RowCover : uint8_t { None, Whole, Part };

RowCover CoverOf(const uint32_t* texels, int n) {
  uint32_t any = 0, all = 0xFFFFFFFFu;
  int i = 0;
#if defined(__SSE2__)
  __m128i anyV = _mm_setzero_si128(), allV = _mm_set1_epi32(-1);
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
    anyV = _mm_or_si128(anyV, v);
    allV = _mm_and_si128(allV, v);
  }
  alignas(16) uint32_t anyLanes[4], allLanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(anyLanes), anyV);
  _mm_store_si128(reinterpret_cast<__m128i*>(allLanes), allV);
  for (int k = 0; k < 4; ++k) {
    any |= anyLanes[k];
    all &= allLanes[k];
  }
#endif
  for (; i < n; ++i) {
    any |= texels[i];
    all &= texels[i];
  }
  return any < 0x01000000u ? RowCover::None : all >= 0xFF000000u ? RowCover::Whole : RowCover::Part;
}

/// What a row of texels does tinted with alpha `a`: the tinted alpha of each is Mul8(its alpha, a),
/// none where it was none and full only where both are.
inline RowCover TintedCover(RowCover texels, uint32_t a) {
  return a == 0 ? RowCover::None : texels == RowCover::Whole && a < 255 ? RowCover::Part : texels;
}

/// A row whose tint changes along it, or one added to what is there: texel by texel.
template <BlendMode kBlend>
void BlitRowSlow(uint32_t* line, const uint32_t* texels, const int* cols, int x0, int x1, const RowTint& t) {
  if (t.plain) {
    for (int x = x0; x < x1; ++x) {
      uint32_t texel = texels[cols[x - x0]];
      Put<kBlend>(line[x], texel & 0xFFFFFFu, texel >> 24);
    }
    return;
  }
  if (!t.varying) {
    for (int x = x0; x < x1; ++x) {
      uint32_t texel = texels[cols[x - x0]];
      if (kBlend != BlendMode::Opaque && texel < 0x01000000u) continue;
      uint32_t alpha;
      uint32_t colour = Tint(texel, t.c[0], t.c[1], t.c[2], t.c[3], alpha);
      Put<kBlend>(line[x], colour, alpha);
    }
    return;
  }
  int32_t f[4] = {t.fixed[0], t.fixed[1], t.fixed[2], t.fixed[3]};
  for (int x = x0; x < x1; ++x) {
    uint32_t texel = texels[cols[x - x0]];
    uint32_t r = static_cast<uint32_t>(f[0] >> 16), g = static_cast<uint32_t>(f[1] >> 16), b = static_cast<uint32_t>(f[2] >> 16),
             a = static_cast<uint32_t>(f[3] >> 16);
    for (int i = 0; i < 4; ++i) f[i] += t.step[i];
    uint32_t alpha;
    uint32_t colour = Tint(texel, r, g, b, a, alpha);
    Put<kBlend>(line[x], colour, alpha);
  }
}

/// One row of a triangle: attributes at the first pixel centre and their steps per pixel.
/// Texture coordinates are in texels, stepped in 16.16 fixed point; a repeating texture wraps
/// them as they go, a clamped one holds them at its edges.
struct SpanStart {
  float u, v, du, dv;
  float c[4], dc[4];  // r, g, b, a in 0..255
};

inline int32_t Fixed(float v) { return static_cast<int32_t>(v * 65536.0f); }

/// A repeating picture's texture coordinates at a row's first pixel (texels), brought inside the
/// picture in 16.16 fixed point.
inline void RepeatStart(float su, float sv, const Picture& p, int32_t& u, int32_t& v) {
  const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
  // The triangle's coordinates were moved near the picture, so a step or two brings them in.
  while (su >= w) su -= w;
  while (su < 0) su += w;
  while (sv >= h) sv -= h;
  while (sv < 0) sv += h;
  u = Fixed(su);
  v = Fixed(sv);
  // A coordinate a hair below the picture's size can round up to it in fixed point.
  if (u >= p.width << 16) u -= p.width << 16;
  if (v >= p.height << 16) v -= p.height << 16;
}

/// One step along a row of a repeating picture; the coordinate stays inside it. Steps shorter than
/// the picture wrap at most once; a longer one (a picture squeezed into a few pixels) as often as it
/// takes.
inline void WrapStep(int32_t& u, int32_t du, int32_t wrap, bool shortSteps) {
  u += du;
  if (shortSteps) {
    u += u >= wrap ? -wrap : u < 0 ? wrap : 0;
  } else {
    while (u >= wrap) u -= wrap;
    while (u < 0) u += wrap;
  }
}

/// A repeating picture as rows of it are gathered: where both sides are powers of two a mask wraps
/// the coordinates (the same as wrapping step by step). Set once for all the rows of a triangle.
struct RepeatSampler {
  const uint32_t* texels;
  int width;
  int32_t wrapU, wrapV;
  bool masked;
  uint32_t maskU = 0, maskV = 0;
  int shift = 0;

  explicit RepeatSampler(const Picture& p)
      : texels(p.pixels), width(p.width), wrapU(p.width << 16), wrapV(p.height << 16),
        masked((p.width & (p.width - 1)) == 0 && (p.height & (p.height - 1)) == 0 && p.width <= (1 << 14) &&
               p.height <= (1 << 14)) {
    if (!masked) return;
    maskU = static_cast<uint32_t>(wrapU) - 1;
    maskV = static_cast<uint32_t>(wrapV) - 1;
    shift = std::countr_zero(static_cast<uint32_t>(p.width));
  }

  /// The texels of the pixels [0, n) of a row from (u, v) on, stepped by (du, dv) a pixel (16.16,
  /// inside the picture), written to `out` with full alpha.
  [[gnu::always_inline]] inline void Row(uint32_t* out, int n, int32_t u, int32_t v, int32_t du, int32_t dv) const {
    if (masked) {
      uint32_t su = static_cast<uint32_t>(u), sv = static_cast<uint32_t>(v);
      const uint32_t stepU = static_cast<uint32_t>(du), stepV = static_cast<uint32_t>(dv);
      if (stepV == 0) {
        // Along one texel row (a picture laid square to the view, as the terrain's is).
        const uint32_t* row = texels + ((sv & maskV) >> 16 << shift);
        for (int k = 0; k < n; ++k, su += stepU) out[k] = row[(su & maskU) >> 16] | 0xFF000000u;
        return;
      }
      for (int k = 0; k < n; ++k) {
        out[k] = texels[((sv & maskV) >> 16 << shift) | (su & maskU) >> 16] | 0xFF000000u;
        su += stepU;
        sv += stepV;
      }
      return;
    }
    const bool shortSteps = std::abs(du) < wrapU && std::abs(dv) < wrapV;
    if (dv == 0 && shortSteps) {
      const uint32_t* row = texels + static_cast<size_t>(v >> 16) * width;
      for (int k = 0; k < n; ++k, WrapStep(u, du, wrapU, true)) out[k] = row[u >> 16] | 0xFF000000u;
      return;
    }
    for (int k = 0; k < n; ++k) {
      out[k] = texels[static_cast<size_t>(v >> 16) * width + (u >> 16)] | 0xFF000000u;
      WrapStep(u, du, wrapU, shortSteps);
      WrapStep(v, dv, wrapV, shortSteps);
    }
  }
};

#if defined(__SSE2__)
/// Four tinted texels over four pixels as Put<Alpha> puts each one: a transparent texel leaves its
/// pixel, an opaque one replaces it, the others give (s × a + d × (255 − a)) / 256 a channel,
/// rounded down.
inline void PutFour(uint32_t* line, __m128i s) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_srli_epi32(s, 24);
  const __m128i none = _mm_cmpeq_epi32(alpha, zero), full = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
  const int noneMask = _mm_movemask_ps(_mm_castsi128_ps(none)), fullMask = _mm_movemask_ps(_mm_castsi128_ps(full));
  if (noneMask == 15) return;
  __m128i* out = reinterpret_cast<__m128i*>(line);
  if (fullMask == 15) {
    _mm_storeu_si128(out, s);
    return;
  }
  const __m128i d = _mm_loadu_si128(out);
  __m128i put = s;
  if ((noneMask | fullMask) != 15) {
    const __m128i max = _mm_set1_epi16(255);
    __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
    const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
    const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
    lo = _mm_add_epi16(_mm_mullo_epi16(lo, alo), _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(max, alo)));
    hi = _mm_add_epi16(_mm_mullo_epi16(hi, ahi), _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(max, ahi)));
    const __m128i mixed = _mm_or_si128(_mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)),
                                       _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    put = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, mixed));
  }
  _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, put)));
}
#endif

/// A row of a triangle of a picture held at its edges, in one tint (a turned sprite), as Span draws
/// it: the pixels whose texels need no holding are gathered a run at a time, tinted and put four at
/// a time; the few at the ends that the edges hold go one by one. (u, v) is the first pixel's
/// texel (16.16), stepped by (du, dv).
template <BlendMode kBlend>
void HeldSpan(uint32_t* line, int x0, int x1, const Picture& p, int32_t u, int32_t v, int32_t du, int32_t dv,
              const RowTint& tint) {
  const uint32_t* texels = p.pixels;
  const int width = p.width, maxU = p.width - 1, maxV = p.height - 1;
  const int64_t wrapU = int64_t{p.width} << 16, wrapV = int64_t{p.height} << 16;
  // The coordinates at the k-th pixel, as stepping from the first gives them.
  auto at = [](int32_t first, int32_t step, int k) { return static_cast<int32_t>(first + int64_t{step} * k); };
  auto inside = [&](int k) {
    const int64_t uk = u + int64_t{du} * k, vk = v + int64_t{dv} * k;
    return uk >= 0 && uk < wrapU && vk >= 0 && vk < wrapV;
  };
  auto one = [&](int k) {
    const int tx = std::clamp(at(u, du, k) >> 16, 0, maxU), ty = std::clamp(at(v, dv, k) >> 16, 0, maxV);
    const uint32_t texel = texels[static_cast<size_t>(ty) * width + tx];
    if (kBlend != BlendMode::Opaque && texel < 0x01000000u) return;
    uint32_t colour, alpha;
    if (tint.plain) {
      colour = texel & 0xFFFFFFu;
      alpha = texel >> 24;
    } else {
      colour = Tint(texel, tint.c[0], tint.c[1], tint.c[2], tint.c[3], alpha);
    }
    Put<kBlend>(line[x0 + k], colour, alpha);
  };
  const int n = x1 - x0;
  // The pixels that need no holding lie in one stretch [a, b): each coordinate is a straight line.
  int a = 0, b = n;
  for (; a < n && !inside(a); ++a) one(a);
  while (b > a && !inside(b - 1)) --b;
  constexpr int kChunk = 256;
  uint32_t gathered[kChunk];
  for (int from = a; from < b; from += kChunk) {
    const int m = std::min(kChunk, b - from);
    int k = 0;
#if defined(__SSE2__)
    // Four texels' places at a time: both coordinates' texels fit in 16 bits here, so that one
    // multiply-add of the pairs gives column + row × width.
    if (width < (1 << 15) && p.height < (1 << 15)) {
      auto four = [&](int32_t first, int32_t step) {
        return _mm_setr_epi32(at(first, step, from), at(first, step, from + 1), at(first, step, from + 2),
                              at(first, step, from + 3));
      };
      __m128i lu = four(u, du), lv = four(v, dv);
      const __m128i stepU = _mm_set1_epi32(at(0, du, 4)), stepV = _mm_set1_epi32(at(0, dv, 4));
      const __m128i rowMask = _mm_set1_epi32(static_cast<int>(0xFFFF0000u)), pair = _mm_set1_epi32(width << 16 | 1);
      alignas(16) int32_t places[4];
      for (; k + 4 <= m; k += 4) {
        const __m128i texel = _mm_or_si128(_mm_srli_epi32(lu, 16), _mm_and_si128(lv, rowMask));
        _mm_store_si128(reinterpret_cast<__m128i*>(places), _mm_madd_epi16(texel, pair));
        gathered[k] = texels[places[0]];
        gathered[k + 1] = texels[places[1]];
        gathered[k + 2] = texels[places[2]];
        gathered[k + 3] = texels[places[3]];
        lu = _mm_add_epi32(lu, stepU);
        lv = _mm_add_epi32(lv, stepV);
      }
    }
#endif
    int32_t su = at(u, du, from + k), sv = at(v, dv, from + k);
    for (; k < m; ++k, su += du, sv += dv) gathered[k] = texels[static_cast<size_t>(sv >> 16) * width + (su >> 16)];
    if (!tint.plain) TintTexels(gathered, gathered, m, tint);
    uint32_t* out = line + x0 + from;
    k = 0;
    if constexpr (kBlend == BlendMode::Opaque) {
      for (; k < m; ++k) out[k] = gathered[k] | 0xFF000000u;
    } else {
#if defined(__SSE2__)
      for (; k + 4 <= m; k += 4) PutFour(out + k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(gathered + k)));
#endif
      for (; k < m; ++k) Put<kBlend>(out[k], gathered[k] & 0xFFFFFFu, gathered[k] >> 24);
    }
  }
  for (int k = b; k < n; ++k) one(k);
}

template <BlendMode kBlend, bool kTextured, bool kVarying, bool kRepeat>
void Span(uint32_t* line, int x0, int x1, const Picture* p, const SpanStart& s) {
  auto fixed = Fixed;
  int32_t u = 0, du = 0, v = 0, dv = 0, wrapU = 0, wrapV = 0, maxU = 0, maxV = 0;
  if constexpr (kTextured) {
    float w = static_cast<float>(p->width), h = static_cast<float>(p->height);
    if constexpr (kRepeat) {
      RepeatStart(s.u, s.v, *p, u, v);
      du = fixed(s.du);
      dv = fixed(s.dv);
      wrapU = p->width << 16;
      wrapV = p->height << 16;
    } else {
      u = fixed(std::clamp(s.u, -1.0f, w + 1));
      v = fixed(std::clamp(s.v, -1.0f, h + 1));
      du = fixed(s.du);
      dv = fixed(s.dv);
      maxU = p->width - 1;
      maxV = p->height - 1;
    }
  }
  // A row along one texel row whose texels are all transparent leaves every pixel as it was (the
  // sky above a decoration strip's hills), unless drawn opaque.
  if constexpr (kTextured && kBlend != BlendMode::Opaque)
    if (dv == 0 && p->clearRows && p->clearRows[std::clamp(v >> 16, 0, p->height - 1)]) return;
  int32_t c[4], dc[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    if constexpr (!kVarying) {
      c[i] = static_cast<int32_t>(s.c[i]) << 16;  // whole bytes, worked out once for the triangle
      continue;
    }
    float first = s.c[i], last = s.c[i] + s.dc[i] * (x1 - x0 - 1);
    float step = s.dc[i];
    if (first < 0 || first > 255 || last < 0 || last > 255) {  // rounding at the triangle's edge
      first = std::clamp(first, 0.0f, 255.0f);
      last = std::clamp(last, 0.0f, 255.0f);
      step = x1 - x0 > 1 ? (last - first) / (x1 - x0 - 1) : 0;
    }
    c[i] = fixed(first);
    dc[i] = kVarying ? fixed(step) : 0;
  }
  const uint32_t* texels = kTextured ? p->pixels : nullptr;
  const int width = kTextured ? p->width : 0;
  uint32_t cr = static_cast<uint32_t>(c[0] >> 16), cg = static_cast<uint32_t>(c[1] >> 16),
           cb = static_cast<uint32_t>(c[2] >> 16), ca = static_cast<uint32_t>(c[3] >> 16);
  const bool plain = cr == 255 && cg == 255 && cb == 255 && ca == 255;
  // Steps shorter than the picture leave at most one wrap a pixel; a longer one (a picture squeezed
  // into a few pixels) wraps as often as it takes.
  if constexpr (kTextured && !kVarying && kBlend != BlendMode::Additive) {
    // A repeating picture's row that stays inside the picture never wraps, and is drawn as a held
    // one (the decoration strips' rows, drawn once across their mesh).
    bool held = true;
    if constexpr (kRepeat) {
      const int64_t last = x1 - x0 - 1, lastU = u + int64_t{du} * last, lastV = v + int64_t{dv} * last;
      held = lastU >= 0 && lastU < wrapU && lastV >= 0 && lastV < wrapV;
    }
    if (held) {
      RowTint tint;
      tint.c[0] = cr, tint.c[1] = cg, tint.c[2] = cb, tint.c[3] = ca;
      tint.plain = plain;
      HeldSpan<kBlend>(line, x0, x1, *p, u, v, du, dv, tint);
      return;
    }
  }
  const bool shortSteps = !kRepeat || (std::abs(du) < wrapU && std::abs(dv) < wrapV);
  for (int x = x0; x < x1; ++x) {
    if constexpr (kVarying) {
      cr = static_cast<uint32_t>(c[0] >> 16);
      cg = static_cast<uint32_t>(c[1] >> 16);
      cb = static_cast<uint32_t>(c[2] >> 16);
      ca = static_cast<uint32_t>(c[3] >> 16);
      for (int i = 0; i < 4; ++i) c[i] += dc[i];
    }
    uint32_t colour, alpha;
    if constexpr (kTextured) {
      int tx, ty;
      if constexpr (kRepeat) {
        tx = u >> 16;
        ty = v >> 16;
        WrapStep(u, du, wrapU, shortSteps);
        WrapStep(v, dv, wrapV, shortSteps);
      } else {
        tx = std::clamp(u >> 16, 0, maxU);
        ty = std::clamp(v >> 16, 0, maxV);
        u += du;
        v += dv;
      }
      uint32_t texel = texels[static_cast<size_t>(ty) * width + tx];
      if (kBlend != BlendMode::Opaque && texel < 0x01000000u) continue;  // a transparent texel
      if (!kVarying && plain) {
        colour = texel & 0xFFFFFFu;
        alpha = texel >> 24;
      } else {
        colour = Tint(texel, cr, cg, cb, ca, alpha);
      }
    } else {
      colour = (cr << 16) | (cg << 8) | cb;
      alpha = ca;
    }
    Put<kBlend>(line[x], colour, alpha);
  }
}

}  // namespace

namespace {

template <BlendMode kBlend, bool kTextured, bool kVarying, bool kRepeat>
void Rows(const Target& target, const PreparedTriangle& t, int rowFrom, int rowTo) {
  const Picture* picture = t.picture;
  SpanStart start;
  start.du = t.ddx[0];
  start.dv = t.ddx[1];
  for (int i = 0; i < 4; ++i) {
    start.dc[i] = t.ddx[i + 2];
    start.c[i] = t.colour[i];
  }
  for (int y = std::max(t.y0, rowFrom), end = std::min(t.y1, rowTo); y < end; ++y) {
    int x0, x1;
    if (!RowSpan(t, y, x0, x1)) continue;
    float ox = x0 + 0.5f - t.ox, oy = y + 0.5f - t.oy;
    if constexpr (kTextured) {
      start.u = t.base[0] + t.ddx[0] * ox + t.ddy[0] * oy;
      start.v = t.base[1] + t.ddx[1] * ox + t.ddy[1] * oy;
    }
    if constexpr (kVarying) {
      for (int i = 0; i < 4; ++i) start.c[i] = t.base[i + 2] + t.ddx[i + 2] * ox + t.ddy[i + 2] * oy;
    }
    Span<kBlend, kTextured, kVarying, kRepeat>(target.pixels + static_cast<size_t>(y) * target.pitch, x0, x1, picture, start);
  }
}

#if defined(__SSE2__)
/// Four lanes of a or b, as the mask picks (b where it is set).
inline __m128 Pick(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_andnot_ps(mask, a), _mm_and_ps(mask, b)); }
inline __m128i Pick(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_andnot_si128(mask, a), _mm_and_si128(mask, b));
}
/// static_cast<int>(std::ceil(v)) in each lane.
inline __m128i CeilToInt(__m128 v) {
  __m128i t = _mm_cvttps_epi32(v);
  return _mm_sub_epi32(t, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(t), v)));
}
/// RepeatStart's steps in each lane: the coordinate moved by whole sizes until it lies in [0, size).
inline __m128 RepeatInside(__m128 s, __m128 size) {
  const __m128 zero = _mm_setzero_ps();
  for (__m128 m; _mm_movemask_ps(m = _mm_cmpge_ps(s, size));) s = _mm_sub_ps(s, _mm_and_ps(m, size));
  for (__m128 m; _mm_movemask_ps(m = _mm_cmplt_ps(s, zero));) s = _mm_add_ps(s, _mm_and_ps(m, size));
  return s;
}
/// Fixed and the correction after it, in each lane.
inline __m128i RepeatFixed(__m128 s, int size) {
  __m128i f = _mm_cvttps_epi32(_mm_mul_ps(s, _mm_set1_ps(65536.0f)));
  const __m128i wrap = _mm_set1_epi32(size << 16);
  return _mm_sub_epi32(f, _mm_and_si128(_mm_cmpgt_epi32(f, _mm_sub_epi32(wrap, _mm_set1_epi32(1))), wrap));
}
#endif

}  // namespace

#if defined(__SSE2__)
namespace {

/// A triangle's edges in every lane, as RowSpans4 reads them: set once for all of its rows.
struct EdgeLanes {
  __m128 ay0, ay1, ax0, aSlope, b1y0, b1y1, b1x0, b1Slope, b2y0, b2y1, b2x0, b2Slope;
  __m128i boxX0, boxX1;

  /// For a triangle of two or three edges.
  explicit EdgeLanes(const PreparedTriangle& t) {
    const PreparedTriangle::Edge& a = t.edges[0];
    const PreparedTriangle::Edge& b1 = t.edges[1];
    const PreparedTriangle::Edge& b2 = t.edges[t.edgeCount == 3 ? 2 : 1];
    ay0 = _mm_set1_ps(a.y0), ay1 = _mm_set1_ps(a.y1), ax0 = _mm_set1_ps(a.x0), aSlope = _mm_set1_ps(a.slope);
    b1y0 = _mm_set1_ps(b1.y0), b1y1 = _mm_set1_ps(b1.y1), b1x0 = _mm_set1_ps(b1.x0), b1Slope = _mm_set1_ps(b1.slope);
    b2y0 = _mm_set1_ps(b2.y0), b2y1 = _mm_set1_ps(b2.y1), b2x0 = _mm_set1_ps(b2.x0), b2Slope = _mm_set1_ps(b2.slope);
    boxX0 = _mm_set1_epi32(t.box.x0);
    boxX1 = _mm_set1_epi32(t.box.x1);
  }

  /// RowSpan of four rows (`rows`, their centres `yc`; those at or past `end` have none): a mask of
  /// the rows that have pixels, their ends in x0 and x1.
  [[gnu::always_inline]] inline __m128 Spans(__m128i rows, __m128 yc, __m128i end, __m128i& x0, __m128i& x1) const {
    const __m128 half = _mm_set1_ps(0.5f);
    // Which of the two other edges each row's centre lies on, and whether it lies on both.
    const __m128 lower = _mm_cmpnlt_ps(yc, b1y1);
    const __m128 by0 = Pick(lower, b1y0, b2y0), by1 = Pick(lower, b1y1, b2y1);
    __m128 inside = _mm_and_ps(_mm_and_ps(_mm_cmple_ps(ay0, yc), _mm_cmplt_ps(yc, ay1)),
                               _mm_and_ps(_mm_cmple_ps(by0, yc), _mm_cmplt_ps(yc, by1)));
    inside = _mm_and_ps(inside, _mm_castsi128_ps(_mm_cmplt_epi32(rows, end)));
    const __m128 xa = _mm_add_ps(ax0, _mm_mul_ps(_mm_sub_ps(yc, ay0), aSlope));
    const __m128 xb = _mm_add_ps(Pick(lower, b1x0, b2x0), _mm_mul_ps(_mm_sub_ps(yc, by0), Pick(lower, b1Slope, b2Slope)));
    // std::min and std::max as they pick: the first unless the second is less (or more).
    const __m128 lo = Pick(_mm_cmplt_ps(xb, xa), xa, xb), hi = Pick(_mm_cmplt_ps(xa, xb), xa, xb);
    x0 = CeilToInt(_mm_sub_ps(lo, half));
    x1 = CeilToInt(_mm_sub_ps(hi, half));
    x0 = Pick(_mm_cmpgt_epi32(boxX0, x0), x0, boxX0);
    x1 = Pick(_mm_cmplt_epi32(boxX1, x1), x1, boxX1);
    return _mm_and_ps(inside, _mm_castsi128_ps(_mm_cmplt_epi32(x0, x1)));
  }
};

/// Rows y to y + 3 and their centres.
inline __m128i FourRows(int y) { return _mm_add_epi32(_mm_set1_epi32(y), _mm_setr_epi32(0, 1, 2, 3)); }
inline __m128 Centres(__m128i rows) { return _mm_add_ps(_mm_cvtepi32_ps(rows), _mm_set1_ps(0.5f)); }

}  // namespace
#endif

uint32_t RowSpans(const PreparedTriangle& t, int y, int end, int32_t* x0s, int32_t* x1s) {
  if (t.edgeCount < 2) return 0;
  uint32_t drawn = 0;
#if defined(__SSE2__)
  const EdgeLanes edges(t);
  const __m128i endLanes = _mm_set1_epi32(end);
  for (int k = 0; y + k < end; k += 4) {
    const __m128i rows = FourRows(y + k);
    __m128i x0, x1;
    const __m128 inside = edges.Spans(rows, Centres(rows), endLanes, x0, x1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(x0s + k), x0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(x1s + k), x1);
    drawn |= static_cast<uint32_t>(_mm_movemask_ps(inside)) << k;
  }
#else
  for (int k = 0; y + k < end; ++k)
    if (RowSpan(t, y + k, x0s[k], x1s[k])) drawn |= 1u << k;
#endif
  return drawn;
}

namespace {

/// The rows of a triangle of a repeating picture in one tint whose every pixel comes out opaque (the
/// terrain): a run of texels is gathered, then tinted four at a time and written as it stands. The
/// rows' ends and first texels are worked out four rows at a time, each lane as RowSpan and
/// RepeatStart work them out for one row.
/// A row of an untinted opaque picture whose sides are powers of two, along one texel row (the
/// terrain's): its n texels from u on (16.16, inside the picture), as RepeatSampler::Row gathers them.
[[gnu::always_inline]] inline void SquareRow(uint32_t* out, const uint32_t* row, int n, uint32_t su, int32_t du,
                                             uint32_t maskU) {
  const uint32_t stepU = static_cast<uint32_t>(du);
  const int64_t last = int64_t{su} + int64_t{du} * (n - 1);
  if (last < 0 || last > maskU) {
    for (int k = 0; k < n; ++k, su += stepU) out[k] = row[(su & maskU) >> 16];
    return;
  }
  // A run that does not wrap (most of the terrain's short ones) needs no mask. It goes four pixels
  // at a time, the last four over those before where they meet: the runs' lengths vary from row to
  // row, and one loop's end is guessed wrong less often than two.
  auto four = [&](int k) {
    const uint32_t at = su + static_cast<uint32_t>(k) * stepU;
    out[k] = row[at >> 16];
    out[k + 1] = row[(at + stepU) >> 16];
    out[k + 2] = row[(at + 2 * stepU) >> 16];
    out[k + 3] = row[(at + 3 * stepU) >> 16];
  };
  if (n < 4) {
    for (int k = 0; k < n; ++k, su += stepU) out[k] = row[su >> 16];
    return;
  }
  for (int k = 0; k + 4 < n; k += 4) four(k);
  four(n - 4);
}

/// RepeatOpaqueRows for one kind of triangle: kSquare for an untinted opaque picture whose sides are
/// powers of two, laid square to the view.
template <bool kSquare>
void RepeatOpaqueRowsOf(const Target& target, const PreparedTriangle& t, int rowFrom, int rowTo, const RowTint& tint,
                        const RepeatSampler& sampler) {
  const Picture& picture = *t.picture;
  const int32_t du = Fixed(t.ddx[0]), dv = Fixed(t.ddx[1]);
  uint32_t* const pixels = target.pixels;
  const size_t pitch = static_cast<size_t>(target.pitch);
  auto span = [&](int y, int x0, int x1, int32_t u, int32_t v) {
    uint32_t* line = pixels + static_cast<size_t>(y) * pitch + x0;
    if constexpr (kSquare) {
      const uint32_t* row = sampler.texels + ((static_cast<uint32_t>(v) & sampler.maskV) >> 16 << sampler.shift);
      SquareRow(line, row, x1 - x0, static_cast<uint32_t>(u), du, sampler.maskU);
      return;
    }
    sampler.Row(line, x1 - x0, u, v, du, dv);
    if (!tint.plain) {
      // Tinted where they lie; the alpha the tint leaves is of no account.
      TintTexels(line, line, x1 - x0, tint, 0xFF000000u);
    }
  };
  const int first = std::max(t.y0, rowFrom), end = std::min(t.y1, rowTo);
#if defined(__SSE2__)
  const EdgeLanes edges(t);
  const __m128i endLanes = _mm_set1_epi32(end);
  const __m128 half = _mm_set1_ps(0.5f), width = _mm_set1_ps(static_cast<float>(picture.width)),
               height = _mm_set1_ps(static_cast<float>(picture.height)), originX = _mm_set1_ps(t.ox),
               originY = _mm_set1_ps(t.oy);
  const __m128 baseU = _mm_set1_ps(t.base[0]), ddxU = _mm_set1_ps(t.ddx[0]), ddyU = _mm_set1_ps(t.ddy[0]),
               baseV = _mm_set1_ps(t.base[1]), ddxV = _mm_set1_ps(t.ddx[1]), ddyV = _mm_set1_ps(t.ddy[1]);
  alignas(16) int32_t x0s[4], x1s[4], us[4], vs[4];
  for (int y = first; y < end; y += 4) {
    const __m128i rows = FourRows(y);
    const __m128 yc = Centres(rows);
    __m128i x0, x1;
    const __m128 inside = edges.Spans(rows, yc, endLanes, x0, x1);
    const int drawn = _mm_movemask_ps(inside);
    if (!drawn) continue;
    const __m128 ox = _mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(x0), half), originX), oy = _mm_sub_ps(yc, originY);
    // Rows not drawn start at 0, so that bringing them inside the picture takes no steps.
    auto start = [&](__m128 base, __m128 ddx, __m128 ddy, __m128 size) {
      __m128 s = _mm_add_ps(_mm_add_ps(base, _mm_mul_ps(ddx, ox)), _mm_mul_ps(ddy, oy));
      return RepeatInside(_mm_and_ps(s, inside), size);
    };
    _mm_store_si128(reinterpret_cast<__m128i*>(x0s), x0);
    _mm_store_si128(reinterpret_cast<__m128i*>(x1s), x1);
    _mm_store_si128(reinterpret_cast<__m128i*>(us), RepeatFixed(start(baseU, ddxU, ddyU, width), picture.width));
    _mm_store_si128(reinterpret_cast<__m128i*>(vs), RepeatFixed(start(baseV, ddxV, ddyV, height), picture.height));
    for (int bits = drawn; bits; bits &= bits - 1) {
      const int k = std::countr_zero(static_cast<unsigned>(bits));
      span(y + k, x0s[k], x1s[k], us[k], vs[k]);
    }
  }
#else
  for (int y = first; y < end; ++y) {
    int x0, x1;
    if (!RowSpan(t, y, x0, x1)) continue;
    float ox = x0 + 0.5f - t.ox, oy = y + 0.5f - t.oy;
    int32_t u, v;
    RepeatStart(t.base[0] + t.ddx[0] * ox + t.ddy[0] * oy, t.base[1] + t.ddx[1] * ox + t.ddy[1] * oy, picture, u, v);
    span(y, x0, x1, u, v);
  }
#endif
}

void RepeatOpaqueRows(const Target& target, const PreparedTriangle& t, int rowFrom, int rowTo) {
  if (t.edgeCount < 2) return;
  RowTint tint;
  for (int i = 0; i < 4; ++i) tint.c[i] = static_cast<uint32_t>(t.colour[i]);
  tint.plain = tint.c[0] == 255 && tint.c[1] == 255 && tint.c[2] == 255 && tint.c[3] == 255;
  const RepeatSampler sampler(*t.picture);
  if (tint.plain && t.picture->opaque && sampler.masked && Fixed(t.ddx[1]) == 0)
    RepeatOpaqueRowsOf<true>(target, t, rowFrom, rowTo, tint, sampler);
  else
    RepeatOpaqueRowsOf<false>(target, t, rowFrom, rowTo, tint, sampler);
}

}  // namespace

void Fill(const Target& target, const Clip& clip, uint32_t argb) {
  Clip c = Intersect(clip, target);
  for (int y = c.y0; y < c.y1; ++y) std::fill_n(target.pixels + static_cast<size_t>(y) * target.pitch + c.x0, std::max(0, c.x1 - c.x0), argb);
}

namespace {

/// The tint of a row of a rectangle: its colour times the corners' gradient at that height.
RowTint TintOfRow(const PreparedBlit& p, int y) {
  RowTint t;
  const Rect& dst = p.destination;
  Color left = p.tint, right = p.tint;
  if (p.gradient) {
    const Color* corners = p.corners;
    float fy = Mathf::Clamp01((y + 0.5f - dst.y) / dst.height);
    const Color l = Color::Lerp(corners[0], corners[2], fy);
    const bool upright = corners[0] == corners[1] && corners[2] == corners[3];
    const Color r = upright ? l : Color::Lerp(corners[1], corners[3], fy);
    left = {p.tint.r * l.r, p.tint.g * l.g, p.tint.b * l.b, p.tint.a * l.a};
    right = {p.tint.r * r.r, p.tint.g * r.g, p.tint.b * r.b, p.tint.a * r.a};
  }
  float lc[4] = {left.r, left.g, left.b, left.a}, rc[4] = {right.r, right.g, right.b, right.a};
  if (lc[0] == rc[0] && lc[1] == rc[1] && lc[2] == rc[2] && lc[3] == rc[3]) {
    // One colour along the row (a plain tint, a gradient from top to bottom): what the steps below
    // give for it, without them.
    for (int i = 0; i < 4; ++i) {
      const float a = std::clamp(lc[i] * 255, 0.0f, 255.0f);
      t.c[i] = static_cast<uint32_t>(a + 0.5f);
      t.fixed[i] = static_cast<int32_t>(a * 65536.0f);
      t.step[i] = 0;
    }
    t.plain = t.c[0] == 255 && t.c[1] == 255 && t.c[2] == 255 && t.c[3] == 255;
    return t;
  }
  // Colours at the first and last pixel centres drawn.
  const int x0 = p.box.x0, x1 = p.box.x1;
  float f0 = Mathf::Clamp01((x0 + 0.5f - dst.x) / dst.width), f1 = Mathf::Clamp01((x1 - 0.5f - dst.x) / dst.width);
  for (int i = 0; i < 4; ++i) {
    float a = (lc[i] + (rc[i] - lc[i]) * f0) * 255, b = (lc[i] + (rc[i] - lc[i]) * f1) * 255;
    a = std::clamp(a, 0.0f, 255.0f);
    b = std::clamp(b, 0.0f, 255.0f);
    t.c[i] = static_cast<uint32_t>(a + 0.5f);
    t.fixed[i] = static_cast<int32_t>(a * 65536.0f);
    t.step[i] = x1 - x0 > 1 ? static_cast<int32_t>((b - a) / (x1 - x0 - 1) * 65536.0f) : 0;
    if (static_cast<uint32_t>(b + 0.5f) != t.c[i]) t.varying = true;
  }
  t.plain = !t.varying && t.c[0] == 255 && t.c[1] == 255 && t.c[2] == 255 && t.c[3] == 255;
  return t;
}

/// The rows of a plain-coloured rectangle.
void ColourRows(const Target& target, const PreparedBlit& p, int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    RowTint t = TintOfRow(p, y);
    uint32_t* line = target.pixels + static_cast<size_t>(y) * target.pitch;
    int32_t f[4] = {t.fixed[0], t.fixed[1], t.fixed[2], t.fixed[3]};
    for (int x = p.box.x0; x < p.box.x1; ++x) {
      uint32_t colour = ((f[0] >> 16) << 16) | ((f[1] >> 16) << 8) | (f[2] >> 16);
      uint32_t alpha = static_cast<uint32_t>(f[3] >> 16);
      if (t.varying)
        for (int i = 0; i < 4; ++i) f[i] += t.step[i];
      if (p.blend == BlendMode::Opaque) Put<BlendMode::Opaque>(line[x], colour, 255);
      else if (p.blend == BlendMode::Additive) Put<BlendMode::Additive>(line[x], colour, alpha);
      else Put<BlendMode::Alpha>(line[x], colour, alpha);
    }
  }
}

/// The texel column, before it is held or wrapped, of pixels x0 up to x1 of a rectangle: four at
/// a time where they can be (the same steps in each lane as one at a time, so the same columns).
void RawColumns(int* cols, int x0, int x1, float dstX, float du, float start, float sign) {
  int x = x0;
#if defined(__SSE2__)
  const __m128 half = _mm_set1_ps(0.5f), left = _mm_set1_ps(dstX), step = _mm_set1_ps(du), first = _mm_set1_ps(start),
               way = _mm_set1_ps(sign), one = _mm_set1_ps(1.0f);
  for (; x + 4 <= x1; x += 4) {
    const __m128 px = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3)));
    const __m128 v = _mm_add_ps(first, _mm_mul_ps(way, _mm_mul_ps(_mm_sub_ps(_mm_add_ps(px, half), left), step)));
    // std::floor as a whole float (so that what is out of range converts as it would), then to int.
    const __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(v));
    const __m128 floored = _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, v), one));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cols + (x - x0)), _mm_cvttps_epi32(floored));
  }
#endif
  for (; x < x1; ++x) {
    const float u = (static_cast<float>(x) + 0.5f - dstX) * du;
    cols[x - x0] = static_cast<int>(std::floor(start + sign * u));
  }
}

}  // namespace

bool PrepareBlit(const Target& target, const Clip& clip, const Picture* picture, const Rect& source, const Rect& dst,
                 Color tint, BlendMode blend, bool flipX, bool flipY, bool repeat, const Color* corners,
                 BlitColumns& columns, PreparedBlit& out) {
  out = {};
  if (!(dst.width > 0) || !(dst.height > 0) || !std::isfinite(dst.x) || !std::isfinite(dst.y)) return false;
  Clip c = Intersect(clip, target);
  int x0 = std::max(c.x0, FirstCentre(dst.x)), x1 = std::min(c.x1, FirstCentre(dst.xMax()));
  int y0 = std::max(c.y0, FirstCentre(dst.y)), y1 = std::min(c.y1, FirstCentre(dst.yMax()));
  if (x0 >= x1 || y0 >= y1) return false;
  out.box = {x0, y0, x1, y1};
  out.picture = picture;
  out.destination = dst;
  out.tint = tint;
  out.blend = blend;
  out.flipY = flipY;
  out.repeat = repeat;
  out.gradient = corners != nullptr;
  if (corners)
    for (int i = 0; i < 4; ++i) out.corners[i] = corners[i];
  if (!picture) return true;

  Rect src = source.width > 0 && source.height > 0
                 ? source
                 : Rect{0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)};
  int colMin = 0, colMax = picture->width - 1;
  out.rowMin = 0;
  out.rowMax = picture->height - 1;
  if (!repeat) {
    colMin = std::max(0, static_cast<int>(std::floor(src.x)));
    colMax = std::min(picture->width - 1, static_cast<int>(std::ceil(src.xMax())) - 1);
    out.rowMin = std::max(0, static_cast<int>(std::floor(src.y)));
    out.rowMax = std::min(picture->height - 1, static_cast<int>(std::ceil(src.yMax())) - 1);
    if (colMin > colMax || out.rowMin > out.rowMax) return false;
  }
  out.source = src;
  out.dv = src.height / dst.height;
  const float du = src.width / dst.width;
  const int n = x1 - x0;
  out.colsAt = columns.cols.size();
  columns.cols.resize(out.colsAt + static_cast<size_t>(n));
  int* cols = columns.cols.data() + out.colsAt;
  const float start = flipX ? src.xMax() : src.x, sign = flipX ? -1.0f : 1.0f;
  RawColumns(cols, x0, x1, dst.x, du, start, sign);
  if (!repeat) {
    for (int i = 0; i < n; ++i) cols[i] = std::clamp(cols[i], colMin, colMax);
  } else {
    // A repeating picture's columns wrap by a whole number of widths, the same from one column to
    // the next until one falls outside the picture.
    int wrapShift = 0;
    const int width = picture->width;
    for (int k = 0; k < n; ++k) {
      const int i = cols[k];
      int j = i + wrapShift;
      if (j < 0 || j >= width) {
        wrapShift = WrapIndex(i, width) - i;
        j = i + wrapShift;
      }
      cols[k] = j;
    }
  }
  // The texels a row reaches are tinted once, not once for every pixel that shows them.
  int lowest = cols[0], highest = cols[0];
  for (int i = 1; i < n; ++i) {
    lowest = std::min(lowest, cols[i]);
    highest = std::max(highest, cols[i]);
  }
  out.firstCol = lowest;
  out.spanCols = highest - lowest + 1;
  // A run's pixels take one four-pixel store. Written through a pointer of its own (a row has at
  // most a run a pixel), as the list's own end, written back at each run, held up the loop.
  out.runsAt = columns.runs.size();
  columns.runs.resize(out.runsAt + static_cast<size_t>(n));
  Run* const firstRun = columns.runs.data() + out.runsAt;
  Run* last = firstRun;
  *last = {0, 0, cols[0] - lowest};
  for (int i = 0; i < n; ++i) {
    const int col = cols[i] - lowest;
    cols[i] = col;
    if (col == last->col && last->length < 4) ++last->length;
    else *++last = {i, 1, col};
  }
  out.runCount = static_cast<size_t>(last - firstRun) + 1;
  columns.runs.resize(out.runsAt + out.runCount);
  static std::atomic<uint64_t> prepared{0};
  out.id = prepared.fetch_add(1, std::memory_order_relaxed) + 1;
  // Whether each run shows the texel after the last one's, up to one run that starts again at the
  // first texel.
  const Run* runs = columns.runs.data() + out.runsAt;
  out.wrapRun = static_cast<int>(out.runCount);
  for (size_t i = 1; i < out.runCount && out.wrapRun >= 0; ++i) {
    if (runs[i].col == runs[i - 1].col + 1) continue;
    out.wrapRun = runs[i].col == 0 && out.wrapRun == static_cast<int>(out.runCount) ? static_cast<int>(i) : -1;
  }
  return true;
}

namespace {

/// A rectangle's last row worked out on this thread: its texel row, tint, what it does to the
/// pixels under it, its tinted texels spread over their runs and its stretches.
struct LastRow {
  uint64_t blit = 0;  // the PreparedBlit's id
  int row = -1;
  RowTint tint{};
  RowCover cover = RowCover::Part;
  std::vector<uint32_t> tinted;
  std::vector<Segment> segments;
};

/// The last row of the rectangle `blit` (none worked out for a rectangle not met lately); 0 gives
/// a row of no rectangle, worked out afresh. A band draws a few stretched rectangles (the backdrop's
/// layers) among others drawn once a row.
LastRow& LastRowOf(uint64_t blit) {
  thread_local std::array<LastRow, 6> kept;
  thread_local size_t next = 0;
  thread_local LastRow fresh;
  LastRow* last = &fresh;
  if (blit) {
    for (LastRow& k : kept)
      if (k.blit == blit) return k;
    last = &kept[next++ % kept.size()];
  }
  last->blit = blit;
  last->row = -1;
  last->cover = RowCover::Part;
  return *last;
}

}  // namespace

void Draw(const Target& target, const PreparedBlit& p, const BlitColumns& columns, int rowFrom, int rowTo,
          const Skip* skips) {
  const int y0 = std::max(p.box.y0, rowFrom), y1 = std::min(p.box.y1, rowTo), x0 = p.box.x0, x1 = p.box.x1;
  if (y0 >= y1 || x0 >= x1) return;
  if (!p.picture) {
    ColourRows(target, p, y0, y1);
    return;
  }
  const Picture* picture = p.picture;
  const BlendMode blend = p.blend;
  const int* cols = columns.cols.data() + p.colsAt;
  const std::span<const Run> runs(columns.runs.data() + p.runsAt, p.runCount);
  const int n = x1 - x0, spanCols = p.spanCols;
  RowTint t = TintOfRow(p, y0);
  thread_local std::vector<uint32_t> tintedTexels;
  tintedTexels.resize(static_cast<size_t>(spanCols));
  // A picture stretched upright shows each texel row on several rows: those are tinted and spread
  // once, and the stretches of each kind found once. Others gather each row's texels as they go.
  const bool reused = p.dv < 1;
  // The tinted pixels of the last row worked out: a row that shows the same texels in the same
  // tint is the same again, in the next band too (the band below often starts on the texel row
  // this one ended on).
  LastRow& last = LastRowOf(reused ? p.id : 0);
  last.tinted.resize(static_cast<size_t>(n) + 3);
  int& tintedRow = last.row;
  RowTint& tintedTint = last.tint;
  RowCover& cover = last.cover;
  std::vector<uint32_t>& tinted = last.tinted;
  std::vector<Segment>& segments = last.segments;
  const uint32_t* source = nullptr;  // the tinted texels of the row
  auto sameTint = [](const RowTint& a, const RowTint& b) {
    return a.c[0] == b.c[0] && a.c[1] == b.c[1] && a.c[2] == b.c[2] && a.c[3] == b.c[3];
  };
  for (int y = y0; y < y1; ++y) {
    if (p.gradient) t = TintOfRow(p, y);
    const int row = TexelRow(p, y);
    uint32_t* line = target.pixels + static_cast<size_t>(y) * target.pitch + x0;
    const uint32_t* texels = picture->pixels + static_cast<size_t>(row) * picture->width + p.firstCol;
    if (t.varying || blend == BlendMode::Additive) {
      switch (blend) {
        case BlendMode::Opaque: BlitRowSlow<BlendMode::Opaque>(line - x0, texels, cols, x0, x1, t); break;
        case BlendMode::Additive: BlitRowSlow<BlendMode::Additive>(line - x0, texels, cols, x0, x1, t); break;
        default: BlitRowSlow<BlendMode::Alpha>(line - x0, texels, cols, x0, x1, t);
      }
      continue;
    }
    if (row != tintedRow || !sameTint(t, tintedTint)) {
      tintedRow = row;
      tintedTint = t;
      // Rows that come out the same whatever lay under them: opaque texels at full alpha, or an
      // untinted picture drawn opaque.
      const bool replaces = (picture->opaque && t.c[3] == 255) || (t.plain && blend == BlendMode::Opaque);
      // A row of texels all transparent or all opaque (the tops and bottoms of backdrop layers) is
      // left out or copied whole: the blend of a group gives just that. It is known before the
      // texels are tinted.
      cover = replaces ? RowCover::Whole : TintedCover(CoverOf(texels, spanCols), t.c[3]);
      // Drawn opaque, the last pixels past the groups take even transparent texels.
      if (cover == RowCover::None && blend == BlendMode::Opaque) cover = RowCover::Part;
      if (cover == RowCover::None) continue;
      if (t.plain && (!replaces || picture->opaque)) {
        source = texels;
      } else {
        TintTexels(tintedTexels.data(), texels, spanCols, t, replaces ? 0xFF000000u : 0);
        source = tintedTexels.data();
      }
      if (reused) {
        ExpandRow(tinted.data(), source, runs, p);
        if (cover == RowCover::Part) FindSegments(tinted.data(), n, segments);
      }
    }
    if (cover == RowCover::None) continue;
    const Kept kept = KeptOf(skips ? &skips[y - rowFrom] : nullptr, x0, n);
    if (!reused) {
      if (cover == RowCover::Whole) GatherWhole(line, source, cols, n, kept);
      else if (blend == BlendMode::Opaque) GatherRow<BlendMode::Opaque>(line, source, cols, n, kept);
      else GatherRow<BlendMode::Alpha>(line, source, cols, n, kept);
    } else if (cover == RowCover::Whole) {
      kept.Each(0, n, [&](int a, int b) { std::memcpy(line + a, tinted.data() + a, static_cast<size_t>(b - a) * 4); });
    } else if (blend == BlendMode::Opaque) {
      ComposeRow<BlendMode::Opaque>(line, tinted.data(), n, segments, kept);
    } else {
      ComposeRow<BlendMode::Alpha>(line, tinted.data(), n, segments, kept);
    }
  }
}

void Blit(const Target& target, const Clip& clip, const Picture* picture, const Rect& source, const Rect& destination,
          Color tint, BlendMode blend, bool flipX, bool flipY, bool repeat, const Color* corners) {
  thread_local BlitColumns columns;
  columns.cols.clear();
  columns.runs.clear();
  PreparedBlit prepared;
  if (PrepareBlit(target, clip, picture, source, destination, tint, blend, flipX, flipY, repeat, corners, columns, prepared))
    Draw(target, prepared, columns, prepared.box.y0, prepared.box.y1);
}

bool Prepare(const Target& target, const Clip& clip, const Picture* picture, const Corner (&c)[3], BlendMode blend,
             bool repeat, PreparedTriangle& setup) {
  for (const Corner& k : c)
    if (!std::isfinite(k.x) || !std::isfinite(k.y)) return false;
  float area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
  if (std::fabs(area) < 1e-6f) return false;
  Clip box = Intersect(clip, target);
  float minX = std::min({c[0].x, c[1].x, c[2].x}), maxX = std::max({c[0].x, c[1].x, c[2].x});
  box.x0 = std::max(box.x0, FirstCentre(minX));
  box.x1 = std::min(box.x1, FirstCentre(maxX) + 1);
  float minY = std::min({c[0].y, c[1].y, c[2].y}), maxY = std::max({c[0].y, c[1].y, c[2].y});
  int y0 = std::max(box.y0, FirstCentre(minY)), y1 = std::min(box.y1, FirstCentre(maxY));
  if (y0 >= y1 || box.x0 >= box.x1) return false;

  // Attributes change linearly across the triangle: their steps per pixel in x and y. Texture
  // coordinates are taken in texels.
  float w = picture ? static_cast<float>(picture->width) : 1, h = picture ? static_cast<float>(picture->height) : 1;
  // A repeating texture looks the same a whole number of pictures further on: the coordinates
  // move next to the picture once here, so that rows need no division to wrap them.
  float shiftU = 0, shiftV = 0;
  if (repeat && picture) {
    shiftU = std::floor(std::min({c[0].u, c[1].u, c[2].u}));
    shiftV = std::floor(std::min({c[0].v, c[1].v, c[2].v}));
  }
  float attr[3][6];
  for (int k = 0; k < 3; ++k) {
    attr[k][0] = (c[k].u - shiftU) * w;
    attr[k][1] = (c[k].v - shiftV) * h;
    attr[k][2] = c[k].r * 255;
    attr[k][3] = c[k].g * 255;
    attr[k][4] = c[k].b * 255;
    attr[k][5] = c[k].a * 255;
  }
  float ddx[6], ddy[6];
  for (int i = 0; i < 6; ++i) {
    float f0 = attr[0][i], f1 = attr[1][i], f2 = attr[2][i];
    ddx[i] = ((f1 - f0) * (c[2].y - c[0].y) - (f2 - f0) * (c[1].y - c[0].y)) / area;
    ddy[i] = ((f2 - f0) * (c[1].x - c[0].x) - (f1 - f0) * (c[2].x - c[0].x)) / area;
  }
  bool varying = !(c[0].r == c[1].r && c[1].r == c[2].r && c[0].g == c[1].g && c[1].g == c[2].g && c[0].b == c[1].b &&
                   c[1].b == c[2].b && c[0].a == c[1].a && c[1].a == c[2].a);
  bool textured = picture && picture->width > 0 && picture->height > 0;
  // Each edge as (top y, bottom y, x at the top, x step per y); an edge owns its top end, not its bottom.
  setup = {};
  for (int e = 0; e < 3; ++e) {
    const Corner* p = &c[e];
    const Corner* q = &c[(e + 1) % 3];
    if (p->y == q->y) continue;
    if (p->y > q->y) std::swap(p, q);
    setup.edges[setup.edgeCount++] = {p->y, q->y, p->x, (q->x - p->x) / (q->y - p->y)};
  }
  // The edge from the top corner to the bottom one first, then the one above the middle corner.
  if (setup.edgeCount == 3) {
    auto& e = setup.edges;
    for (int i = 1; i < 3; ++i)
      if (e[i].y0 == minY && e[i].y1 == maxY) std::swap(e[0], e[i]);
    if (e[1].y0 > e[2].y0) std::swap(e[1], e[2]);
  }
  setup.ox = c[0].x;
  setup.oy = c[0].y;
  setup.box = box;
  setup.y0 = y0;
  setup.y1 = y1;
  setup.picture = picture;
  // Every pixel it writes comes out opaque whatever lay under it: one full alpha at every corner
  // (so that it is 255 at every pixel, without rounding), and opaque texels (a plain colour, or an
  // opaque picture) that are not added.
  setup.replaces = blend != BlendMode::Additive && c[0].a >= 1 && c[1].a == c[0].a && c[2].a == c[0].a &&
                   (!textured || picture->opaque || blend == BlendMode::Opaque);
  for (int i = 0; i < 6; ++i) {
    setup.base[i] = attr[0][i];
    setup.ddx[i] = ddx[i];
    setup.ddy[i] = ddy[i];
  }
  for (int i = 0; i < 4; ++i) setup.colour[i] = std::round(std::clamp(attr[0][i + 2], 0.0f, 255.0f));
  // The loop for this kind of triangle, chosen once.
  auto pick = [&](auto blendTag) -> PreparedTriangle::RowsFn {
    constexpr BlendMode kB = decltype(blendTag)::value;
    if (textured && varying) return repeat ? &Rows<kB, true, true, true> : &Rows<kB, true, true, false>;
    if (textured) return repeat ? &Rows<kB, true, false, true> : &Rows<kB, true, false, false>;
    return varying ? &Rows<kB, false, true, false> : &Rows<kB, false, false, false>;
  };
  if (textured && repeat && !varying && setup.replaces) {
    setup.rows = &RepeatOpaqueRows;
    return true;
  }
  switch (blend) {
    case BlendMode::Opaque: setup.rows = pick(std::integral_constant<BlendMode, BlendMode::Opaque>{}); break;
    case BlendMode::Additive: setup.rows = pick(std::integral_constant<BlendMode, BlendMode::Additive>{}); break;
    default: setup.rows = pick(std::integral_constant<BlendMode, BlendMode::Alpha>{});
  }
  return true;
}

void Draw(const Target& target, const PreparedTriangle& triangle, int rowFrom, int rowTo) {
  if (triangle.rows) triangle.rows(target, triangle, rowFrom, rowTo);
}

void Triangle(const Target& target, const Clip& clip, const Picture* picture, const Corner (&corners)[3], BlendMode blend,
              bool repeat) {
  PreparedTriangle triangle;
  if (Prepare(target, clip, picture, corners, blend, repeat, triangle)) Draw(target, triangle, triangle.y0, triangle.y1);
}

}  // namespace engine::raster
