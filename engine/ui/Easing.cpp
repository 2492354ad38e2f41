/*
 * Maps a normalised time to an eased share of the way, clamping the time first and shaping it with
 * sine curves or a chain of parabolas.
 */
#include "engine/ui/Easing.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

float Bounce(float t) {
  // Three shrinking hops into the end.
  if (t < 0.363636f) return 7.5625f * t * t;
  if (t < 0.727272f) {
    t -= 0.545454f;
    return 7.5625f * t * t + 0.75f;
  }
  // Each piece meets its neighbour near 1: at t = 0.727272 the hop before gives about 1, and so
  // does this one, 7.5625 * 0.0909² + 0.9375.
  if (t < 0.909090f) {
    t -= 0.818181f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 0.954545f;
  return 7.5625f * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::EaseIn: return 1 - std::sin(0.5f * kPi * (1 - t));
    case Ease::EaseOut: return std::sin(0.5f * kPi * t);
    case Ease::EaseInOut: return t - std::sin(2 * kPi * t) / (2 * kPi);
    case Ease::BounceIn: return 1 - Bounce(1 - t);
    case Ease::BounceOut: return Bounce(t);
    case Ease::Constant: return t >= 1 ? 1.0f : 0.0f;
  }
  return t;
}

}  // namespace engine
