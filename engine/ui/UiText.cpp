#include "engine/ui/UiText.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Font.h"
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
  UiDrawItem item = state.Item(UiDrawItem::Kind::Text, object(), rect->GetWorldCorners(), drawnColor());
  item.text = text;
  item.font = font;
  // The font size is in canvas units; the screen sees it scaled with the canvas.
  float scale = rect->lossyScale().y;
  item.fontSize = static_cast<int>(fontSize * (scale > 0 ? scale : 1) + 0.5f);
  item.fontStyle = fontStyle;
  item.alignment = alignment;
  item.wrap = wrap;
  item.lineSpacing = lineSpacing;
  list.Add(std::move(item));
}

}  // namespace engine
