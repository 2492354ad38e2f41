#pragma once
// The widget pass's view of one canvas (internal to engine/ui).
#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Canvas;
class Transform;

class CanvasLayer final : public UiLayer {
 public:
  explicit CanvasLayer(Canvas& canvas) : canvas_(&canvas) {}
  bool valid() const;
  bool overlay() const override;
  int layerOrder() const override;
  void UpdateLayout(Vector2 screenSize) override;
  void CollectDraw(UiDrawList& list) const override;
  void Raycast(Vector2 screenPoint, std::vector<UiHit>& hits) const override;

 private:
  Ref<Canvas> canvas_;
};

}  // namespace engine
