#pragma once
// Draws the widget pass's items through a drawing backend. Item corners are screen points (lower
// left, y up); the backend counts target pixels from the top left.
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiDraw.h"

namespace engine {

void PaintUi(RenderBackend& backend, const UiDrawItem& item);
void PaintUi(RenderBackend& backend, const UiDrawList& list);

}  // namespace engine
