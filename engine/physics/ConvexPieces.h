#pragma once
// Cuts a closed outline (concave too, either winding) into convex pieces of at most `maxVertices`
// corners each, counter-clockwise: the polygon collider's shapes.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

std::vector<std::vector<Vector2>> CutIntoConvexPieces(const std::vector<Vector2>& outline, size_t maxVertices);

}  // namespace engine
