#pragma once
// Fits the older toolkit's layout height to the screen's shape: wide screens keep targetHeight,
// squarer ones get a taller layout so that nothing is cut at the sides. On a canvas (an object
// with a canvas scaler that matches the height and no older-toolkit root) the same rule sets the
// scaler's reference height, so that a window of any shape shows the canvas as a phone of that
// shape would, the design's whole width on screen.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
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
  engine::Ref<engine::CanvasScaler> scaler_;
};
