#include "engine/ui/UiText.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_AS(UiText, "Text");

float UiText::preferredWidth() const { return PreferredTextSize(text, font, fontSize, fontStyle, 0, lineSpacing).x; }

float UiText::preferredHeight() const {
  const RectTransform* rect = rectTransform();
  float width = wrap && rect ? rect->size().x : 0;
  return PreferredTextSize(text, font, fontSize, fontStyle, width, lineSpacing).y;
}

void UiText::Draw(UiDrawList& list, const UiDrawState& state) const {
  const RectTransform* rect = rectTransform();
  if (!rect || text.empty()) return;
  const std::array<Vector3, 4> corners = rect->GetWorldCorners();
  UiDrawItem item = state.Item(UiDrawItem::Kind::Text, object(), corners, drawnColor());
  item.text = text;
  item.font = font;
  // The font size is in canvas units; the screen sees it scaled with the canvas. A camera's canvas
  // lies in world units, so there the scale is the screen's height of the box over its own.
  float scale = rect->lossyScale().y;
  if (state.canvas && !state.canvas->drawsAsOverlay() && rect->rect().height > 0)
    scale = (state.ToScreen(corners[1]) - state.ToScreen(corners[0])).Length() / rect->rect().height;
  item.fontSize = static_cast<int>(fontSize * (scale > 0 ? scale : 1) + 0.5f);
  item.fontStyle = fontStyle;
  item.alignment = alignment;
  item.wrap = wrap;
  item.lineSpacing = lineSpacing;
  list.Add(std::move(item));
}

}  // namespace engine
