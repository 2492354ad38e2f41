#pragma once
// The registry of the loaded level's terrain: its segments ("Tervale2DSegment") and decorations
// ("Tervale2DDeko"), found by a rescan of the active objects. It answers the track's horizontal
// extent (the race camera keeps inside it), switches segments on and off around the camera for the
// demo scenes, and digs circles into destructible segments.
//
// One instance lives for the whole run; after a scene change its lists refer to destroyed objects
// (empty references) until the next rescan.
#include <vector>

#include "engine/core/Object.h"
#include "race/terrain/Tervale2DNode.h"

namespace engine {
class Camera;
}

class Tervale2DManager {
 public:
  std::vector<engine::Ref<Tervale2DNode>> tervale2DNodes;
  std::vector<engine::Ref<Tervale2DNode>> tervale2DDeko;
  engine::Ref<engine::Camera> cam;
  float height = 0;
  float width = 0;

  /// The single instance; the first call makes it and rescans.
  static Tervale2DManager& Instance();

  /// Replaces both lists from the active objects named "Tervale2DSegment" and "Tervale2DDeko".
  void getAllHill2DNodes();
  /// Rescans, then the left end of the leftmost segment (0 when the level holds none).
  float getMinX();
  /// Rescans, then the right end of the rightmost segment (0 when the level holds none).
  float getMaxX();
  /// Takes the main camera's view size for culling and rescans.
  void InitCulling();
  /// Switches each segment on while it overlaps the view taken by InitCulling, off otherwise.
  void CullSegments();
  /// Lowers the upper points of destructible segments inside the circle, never below height 0.
  void DestructSegmentCircle(float pX, float pY, float pRadius, float pStrength);

 private:
  Tervale2DManager() = default;
};
