/*
 * Recomputes the layout height every frame, so a resized window is followed at once. The result
 * goes to the root if the object has one, otherwise to the canvas scaler.
 */
#include "screens/widgets/UIRootAdjustment.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"

ENGINE_REGISTER_COMPONENT(UIRootAdjustment);

int UIRootAdjustment::HeightFor(int w, int h) const {
  if (w <= 0 || h <= 0) return targetHeight;
  if (widthRatio * static_cast<float>(w) > heightRatio * static_cast<float>(h)) return targetHeight;
  // With the default 800, 3 and 4.5, the limit is a width of 1.5 heights: 1280 × 720 keeps 800,
  // while 1024 × 768 gives 4.5 × 600 / 3 = 900.
  const double height = heightRatio * (static_cast<double>(h) / w * targetHeight) / widthRatio;
  return static_cast<int>(std::nearbyint(height));  // halves to the even one
}

void UIRootAdjustment::OnCreate() {
  mRoot = object().GetComponent<engine::legacy::Root>();
  if (!mRoot) scaler_ = object().GetComponent<engine::CanvasScaler>();
}

void UIRootAdjustment::OnFrame() {
  const int height = HeightFor(engine::Screen::width(), engine::Screen::height());
  if (mRoot) mRoot->manualHeight = height;
  else if (scaler_) scaler_->referenceResolution.y = static_cast<float>(height);
}
