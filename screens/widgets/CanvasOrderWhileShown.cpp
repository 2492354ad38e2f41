/*
 * Swaps the root canvas's sorting order on enable and restores it on disable, with `lifted_`
 * pairing the two.
 */
#include "screens/widgets/CanvasOrderWhileShown.h"

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"

ENGINE_REGISTER_COMPONENT(CanvasOrderWhileShown);

void CanvasOrderWhileShown::OnEnable() {
  engine::Canvas* canvas = engine::Canvas::Find(transform());
  // Lifting twice would save `shownOrder` as the order to restore.
  if (!canvas || lifted_) return;
  hiddenOrder_ = canvas->sortingOrder();
  canvas->SetSortingOrder(shownOrder);
  lifted_ = true;
}

void CanvasOrderWhileShown::OnDisable() {
  engine::Canvas* canvas = engine::Canvas::Find(transform());
  if (!canvas || !lifted_) return;
  canvas->SetSortingOrder(hiddenOrder_);
  lifted_ = false;
}
