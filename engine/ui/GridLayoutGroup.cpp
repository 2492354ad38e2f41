/*
 * Arranges the active children of a rectangle into equal cells. It first settles how many columns
 * and rows there are, then where the block of cells starts, and then writes anchors, size and
 * position to each child. The rectangle's own size must be up to date by then, so the widget pass
 * lays out a parent before it calls ArrangeChildren.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(GridLayoutGroup);

void LayoutGroup::OnEnable() { transform().MarkLayoutStale(); }

void GridLayoutGroup::ArrangeChildren() {
  auto* rect = RectTransform::Of(&transform());
  if (!rect) return;
  std::vector<RectTransform*> cells;
  for (Transform* child : rect->children())
    if (auto* r = RectTransform::Of(child); r && r->object().activeSelf() && !r->object().destroying())
      cells.push_back(r);
  if (cells.empty()) return;
  const int n = static_cast<int>(cells.size());
  Vector2 size = rect->size();
  Vector2 available{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};

  // A row of n cells has n - 1 gaps, so one gap is added to the space: 320 wide with cells of 100
  // and gaps of 10 gives 330 / 110 = 3. The small addend keeps an exact fit from rounding down,
  // and a step of zero or less yields 1 instead of a division by it.
  auto fit = [](float space, float cell, float gap) {
    return cell + gap <= 0 ? 1 : std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
  };
  int countX = fit(available.x, cellSize.x, spacing.x);
  int countY = fit(available.y, cellSize.y, spacing.y);
  // At least 1, since it divides below.
  int fixed = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    countX = fixed;
    countY = (n + fixed - 1) / fixed;
  } else if (constraint == Constraint::FixedRowCount) {
    countY = fixed;
    countX = (n + fixed - 1) / fixed;
  }
  int perMainAxis = 0, actualX = 0, actualY = 0;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = countX;
    actualX = std::clamp(countX, 1, n);
    // The block counts only rows in use: 5 children at 3 per row, with room for 4 rows, make 2.
    actualY = std::clamp(countY, 1, (n + perMainAxis - 1) / perMainAxis);
  } else {
    perMainAxis = countY;
    actualY = std::clamp(countY, 1, n);
    actualX = std::clamp(countX, 1, (n + perMainAxis - 1) / perMainAxis);
  }
  Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
  // The nine anchors are read as a 3 by 3 table, so column and row are 0, 1 or 2 and take none,
  // half or all of the spare space.
  int column = static_cast<int>(childAlignment) % 3;
  int row = static_cast<int>(childAlignment) / 3;
  Vector2 start{padding.left + (available.x - required.x) * column * 0.5f,
                padding.top + (available.y - required.y) * row * 0.5f};
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < n; ++i) {
    int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    if (fromRight) x = actualX - 1 - x;
    if (fromBottom) y = actualY - 1 - y;
    RectTransform* cell = cells[static_cast<size_t>(i)];
    // Cells hang on the upper-left corner of the grid's rectangle, as laid out from the top.
    float left = start.x + (cellSize.x + spacing.x) * x;
    float top = start.y + (cellSize.y + spacing.y) * y;
    Vector2 pivot = cell->pivot();
    // The position is that of the pivot, with y up: left 110, top 0, a 100 by 100 cell and a
    // centred pivot give (160, -50).
    Vector2 anchored{left + cellSize.x * pivot.x, -(top + cellSize.y * (1 - pivot.y))};
    if (cell->anchorMin() != Vector2{0, 1}) cell->SetAnchorMin({0, 1});
    if (cell->anchorMax() != Vector2{0, 1}) cell->SetAnchorMax({0, 1});
    if (cell->sizeDelta() != cellSize) cell->SetSizeDelta(cellSize);
    if (cell->anchoredPosition() != anchored) cell->SetAnchoredPosition(anchored);
  }
}

}  // namespace engine
