#pragma once

#include <vector>

#include "core/SingleInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/CollectionSprite.h"
#include "race/terrain/Shadow.h"

class Shadow;

/// Puts its object's renderer on a drawing layer and keeps the object turned against its
/// parent's rotation.
class SetSortingLayer : public engine::Component {
 public:
  std::string SortingLayer = "Decor_Far";

  void OnEnable() override;
  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("SortingLayer", SortingLayer);
  }
};
