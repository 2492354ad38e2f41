#pragma once
// The root of an older-toolkit tree: it covers the screen and scales its tree so that the
// screen's height is `manualHeight` units (fixed size), or one unit a pixel (pixel perfect). Its
// origin is the middle of the screen, y up. It draws over the world like an overlay canvas (by
// its renderer's sorting order) and takes touches on the colliders below it.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace engine::legacy {

class Widget;

class Root final : public Renderer, public UiLayer {
 public:
  enum class Scaling { PixelPerfect, FixedSize };

  Scaling scalingStyle = Scaling::FixedSize;
  int manualHeight = 720;

  template <class V>
  void Fields(V& v) {
    RendererFields(v);
    v("scalingStyle", scalingStyle);
    v("manualHeight", manualHeight);
  }

  /// Screen pixels per root unit.
  float pixelsPerUnit(Vector2 screenSize) const;
  /// The widgets below the root in drawing order.
  std::vector<const Widget*> WidgetsInOrder() const;

  // Renderer
  Bounds bounds() const override;
  void Draw(RenderContext& context) override;
  bool screenSpace() const override { return true; }

  // UiLayer
  bool overlay() const override { return true; }
  int layerOrder() const override;
  void UpdateLayout(Vector2 screenSize) override;
  void CollectDraw(UiDrawList& list) const override;
  void Raycast(Vector2 screenPoint, std::vector<UiHit>& hits) const override;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::legacy

ENGINE_ENUM(engine::legacy::Root::Scaling, PixelPerfect, FixedSize);
