#pragma once
// Easing curves over normalised time 0..1, shared by animation clips and the older toolkit's tweens.
#include "engine/core/Fields.h"

namespace engine {

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut, Constant };

/// The eased share (0..1) of the way at time t (0..1). Constant holds 0 until t reaches 1.
float Evaluate(Ease ease, float t);

}  // namespace engine

ENGINE_ENUM(engine::Ease, Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut, Constant);
