/*
 * Collects terrain nodes by object name and uses the lists for extent queries, view culling and
 * digging. The extent queries rescan first, while culling and digging take the lists as they
 * stand, so a scan must follow the loading of a level. Digging edits a node's stored upper edge
 * and has the node rebuild itself from it.
 */
#include "race/terrain/Tervale2DManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using engine::Vector2;

Tervale2DManager& Tervale2DManager::Instance() {
  static std::unique_ptr<Tervale2DManager> instance;
  if (!instance) {
    instance.reset(new Tervale2DManager());
    instance->getAllHill2DNodes();
  }
  return *instance;
}

void Tervale2DManager::getAllHill2DNodes() {
  tervale2DNodes.clear();
  tervale2DDeko.clear();
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  world->ForEachObject([&](engine::SceneObject& o) {
    if (o.name() == "Tervale2DSegment") tervale2DNodes.emplace_back(o.GetComponent<Tervale2DNode>());
    else if (o.name() == "Tervale2DDeko") tervale2DDeko.emplace_back(o.GetComponent<Tervale2DNode>());
  });
}

namespace {

/// The leftmost p1 (or rightmost p4) in world x over the segments; 0 when there is none.
float Extent(const std::vector<engine::Ref<Tervale2DNode>>& nodes, bool right) {
  bool any = false;
  float best = 0;
  for (auto& ref : nodes) {
    Tervale2DNode* node = ref.get();
    if (!node) continue;
    float x = (right ? node->p4.x : node->p1.x) + node->transform().position().x;
    // The first node replaces the starting 0, so a track running from 100 to 300 has its left end
    // at 100.
    best = !any ? x : right ? std::max(best, x) : std::min(best, x);
    any = true;
  }
  return best;
}

}  // namespace

float Tervale2DManager::getMinX() {
  getAllHill2DNodes();
  return Extent(tervale2DNodes, false);
}

float Tervale2DManager::getMaxX() {
  getAllHill2DNodes();
  return Extent(tervale2DNodes, true);
}

void Tervale2DManager::InitCulling() {
  engine::Camera* camera = engine::Camera::main();
  cam = camera;
  if (camera) {
    height = 2 * camera->orthographicSize();
    width = height * camera->aspect();
  }
  getAllHill2DNodes();
  engine::Log::Info("sjdkd INIT");
}

// Needs InitCulling first: without a camera it does nothing. It does not rescan, so segments it
// switched off stay listed and can come back on. With width 20 and the camera at 50, a segment
// from 55 to 75 is on and one from 60 to 80 is off.
void Tervale2DManager::CullSegments() {
  engine::Camera* camera = cam.get();
  if (!camera) return;
  float c = camera->transform().position().x, half = width * 0.5f;
  for (auto& ref : tervale2DNodes) {
    Tervale2DNode* node = ref.get();
    if (!node) continue;
    float x = node->transform().position().x;
    float left = node->p1.x + x, right = node->p4.x + x;
    node->object().SetActive(left < c + half && right > c - half);
    engine::Log::Info("sjdkd");
  }
}

void Tervale2DManager::DestructSegmentCircle(float pX, float pY, float pRadius, float pStrength) {
  for (auto& ref : tervale2DNodes) {
    Tervale2DNode* node = ref.get();
    if (!node || !node->destrucible) continue;
    float x = node->transform().position().x;
    if (!(pX + pRadius > node->p1.x + x && pX - pRadius < node->p4.x + x)) continue;
    for (auto& p : node->physicsVertices) {
      float d = Vector2::Distance(p.xy(), {pX, pY});
      // The drop grows towards the centre: with radius 4 and strength 0.5, a point 1 away at
      // height 10 sinks by 1.5 to 8.5.
      if (d < pRadius) p.y = std::max(0.0f, p.y - (pRadius - d) * pStrength);
    }
    node->UpdateMesh();
  }
}
