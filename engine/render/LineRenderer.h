#pragma once
// A line through points, `startWidth` wide at the first point and `endWidth` at the last (world
// units), its colour running from `startColor` to `endColor`, joined with mitred corners. Points
// are world positions, or local to the object when useWorldSpace is off. The material's texture
// is stretched along the line.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  LineRenderer() { SetBoundsFrom(BoundsFrom::Fields); }
  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Grows (with points at the origin) or shrinks the list of points.
  void SetPositionCount(int count);
  Vector3 GetPosition(int index) const;
  /// An index outside the list is ignored (and logged).
  void SetPosition(int index, Vector3 position);
  const std::vector<Vector3>& positions() const { return positions_; }
  void SetPositions(std::vector<Vector3> positions) {
    positions_ = std::move(positions);
    BoundsChanged();
  }

  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetWidth(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
    BoundsChanged();
  }
  Color startColor() const { return startColor_; }
  Color endColor() const { return endColor_; }
  void SetColors(Color start, Color end) {
    startColor_ = start;
    endColor_ = end;
  }
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) {
    useWorldSpace_ = world;
    BoundsChanged();
  }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  Bounds bounds() const override;
  void Draw(RenderContext& context) override;

  template <class V>
  void Fields(V& v) {
    BoundsChanged();
    RendererFields(v);
    v("positions", positions_);
    v("startWidth", startWidth_);
    v("endWidth", endWidth_);
    v("startColor", startColor_);
    v("endColor", endColor_);
    v("useWorldSpace", useWorldSpace_);
    v("loop", loop_);
  }

 private:
  Vector3 WorldPoint(size_t i) const;

  std::vector<Vector3> positions_;
  float startWidth_ = 1;
  float endWidth_ = 1;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  bool useWorldSpace_ = true;
  bool loop_ = false;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
