/*
 * Plain values that are copied freely: arithmetic returns new objects, and only the compound
 * assignments change the one they are called on. Each struct hands its members to a visitor
 * through Fields, which is how reflection reaches them. Interpolation on the structs takes the
 * factor as given, while Mathf::Lerp limits it to 0 to 1. The angle helpers work in degrees; the
 * constants convert to and from the radians that the standard trigonometric functions use.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles and angle helpers.
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  // A vector no longer than 1e-6 gives zero instead of a division by almost nothing, so the result
  // is not always of length 1. (3, 4) has length 5 and gives (0.6, 0.8).
  Vector2 Normalized() const {
    float l = Length();
    return l > 1e-6f ? Vector2{x / l, y / l} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  // A factor outside 0 to 1 runs past the ends: from (0, 0) to (10, 0), 1.5 gives (15, 0).
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

  // Members go by reference, so a visitor can fill them as well as read them.
  template <class V>
  void Fields(V& v) { v("x", x); v("y", y); }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vector2 converts by itself where a Vector3 is expected, with z at 0.
  constexpr Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

  template <class V>
  void Fields(V& v) { v("x", x); v("y", y); v("z", z); }
};

/// A colour with components from 0 to 1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Does not limit its input: 255 becomes 1, and a larger number ends up above 1.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  template <class V>
  void Fields(V& v) { v("r", r); v("g", g); v("b", b); v("a", a); }
};

/// An axis-aligned rectangle: x and y are its minimum corner.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // The minimum edges are inside and the maximum edges outside, so a point on the border between
  // two adjoining rectangles belongs to one of them. With x 0 and width 10, 0 is in and 10 is out.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // Strict comparisons: rectangles that only touch along an edge do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
  }
  constexpr bool operator==(const Rect&) const = default;

  template <class V>
  void Fields(V& v) { v("x", x); v("y", y); v("width", width); v("height", height); }
};

namespace Mathf {
// std::clamp requires lo to be no greater than hi; swapped limits are undefined behaviour.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
/// Moves an angle in degrees into (-180, 180].
inline float WrapAngle(float degrees) {
  // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
  // enough. 270 becomes -90, and -180 becomes 180 because the lower bound is excluded.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}
/// The shortest signed difference from one angle to another, in degrees.
inline float DeltaAngle(float from, float to) { return WrapAngle(to - from); }
// Returns the target itself once it is within reach, so repeated steps end on it exactly without
// overshooting: from 0 towards 10 by 4 gives 4, 8, 10.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace Mathf

}  // namespace engine
