#pragma once
// Layout groups place their active children; the widget pass arranges them before it draws and
// before touches are cast, parents before children.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
 public:
  /// Places the active children of its object.
  virtual void ArrangeChildren() = 0;

  /// Leads the widget pass to the group, which from then on arranges at every pass.
  void OnEnable() override;
};

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  template <class V>
  void Fields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

/// Places children in a grid of equal cells, row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  /// Fill rows first (horizontal) or columns first (vertical).
  Axis startAxis = Axis::Horizontal;
  /// Where the block of cells sits when it is smaller than the rectangle.
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  template <class V>
  void Fields(V& v) {
    v("padding", padding);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("startCorner", startCorner);
    v("startAxis", startAxis);
    v("childAlignment", childAlignment);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
  }

  void ArrangeChildren() override;
};

}  // namespace engine

ENGINE_ENUM(engine::GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight);
ENGINE_ENUM(engine::GridLayoutGroup::Axis, Horizontal, Vertical);
ENGINE_ENUM(engine::GridLayoutGroup::Constraint, Flexible, FixedColumnCount, FixedRowCount);
