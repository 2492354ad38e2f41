#pragma once
// The widget pass's view of one canvas (internal to engine/ui).
#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Canvas;
class Transform;

/// Lays a canvas out for the screen: its root, the rectangles below, the layout groups.
void LayOutCanvas(Canvas& canvas, Vector2 screenSize);
/// What a canvas draws, in order.
void CollectCanvas(const Canvas& canvas, UiDrawList& list);

class CanvasLayer final : public UiLayer {
 public:
  explicit CanvasLayer(Canvas& canvas) : canvas_(&canvas) {}
  bool valid() const;
  bool overlay() const override;
  float cameraDepth() const override;
  int layerOrder() const override;
  void UpdateLayout(Vector2 screenSize) override;
  void CollectDraw(UiDrawList& list) const override;
  void Raycast(Vector2 screenPoint, std::vector<UiHit>& hits) const override;

 private:
  Ref<Canvas> canvas_;
};

}  // namespace engine
