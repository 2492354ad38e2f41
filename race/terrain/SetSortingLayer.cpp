/*
 * The layer is applied again at each enabling, with order 10 inside it; the turn is undone every
 * frame, and an object without a parent keeps its own rotation.
 */
#include "race/terrain/SetSortingLayer.h"

#include <algorithm>
#include <cmath>

#include "core/GameLayers.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "race/terrain/ShadowPool.h"

ENGINE_REGISTER_COMPONENT(SetSortingLayer);

void SetSortingLayer::OnEnable() {
  if (auto* renderer = object().GetComponent<engine::Renderer>()) {
    renderer->SetSortingLayerName(SortingLayer);
    renderer->SetSortingOrder(10);
  }
}

void SetSortingLayer::OnFrame() {
  // Upright whatever the parent's turn.
  if (transform().parent()) transform().SetRotation(0);
}
