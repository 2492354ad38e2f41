#pragma once
// Fits the older toolkit's layout height to the screen's shape: wide screens keep targetHeight,
// squarer ones get a taller layout so that nothing is cut at the sides.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/legacy/Root.h"

class UIRootAdjustment final : public engine::Component {
 public:
  int targetHeight = 800;
  float widthRatio = 3;
  float heightRatio = 4.5f;

  template <class V>
  void Fields(V& v) {
    v("targetHeight", targetHeight);
    v("widthRatio", widthRatio);
    v("heightRatio", heightRatio);
  }

  /// The layout height for a screen of w × h pixels.
  int HeightFor(int w, int h) const;

  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::legacy::Root> mRoot;
};
