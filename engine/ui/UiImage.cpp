/*
 * Turns image widgets into draw items and loads their pictures ahead of use. Both Draw methods
 * take corners, colour and clip from the draw state, then add their own picture fields; a widget
 * without a rectangle draws nothing.
 */
#include "engine/ui/UiImage.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_AS(UiImage, "Image");
ENGINE_REGISTER_COMPONENT(RawImage);

void UiImage::Draw(UiDrawList& list, const UiDrawState& state) const {
  const RectTransform* rect = rectTransform();
  if (!rect) return;
  UiDrawItem item = state.Item(UiDrawItem::Kind::Sprite, object(), rect->GetWorldCorners(), drawnColor());
  item.sprite = overrideSprite();
  item.sliced = type == Type::Sliced;
  if (type == Type::Filled) {
    item.fill.method = fillMethod;
    item.fill.amount = Mathf::Clamp01(fillAmount);
    item.fill.origin = fillOrigin;
    item.fill.clockwise = fillClockwise;
    // An empty fill adds no item at all, so UiDrawList::Find returns nullptr for this object then.
    if (item.fill.amount <= 0) return;
  }
  list.Add(std::move(item));
}

void UiImage::Prefetch() const {
  // Covers the plain sprite as well as the override, since clearing the override brings the plain
  // one back. Without an override both entries are the same string.
  for (const std::string* name : {&sprite, &overrideSprite()})
    if (!name->empty())
      if (const Sprite* s = Sprites::Find(*name)) s->Prefetch();
}

void RawImage::Prefetch() const {
  // A texture set by the game takes precedence over the name, so there is nothing to look up.
  if (texture || textureName.empty()) return;
  if (const Sprite* s = Sprites::Find(textureName)) s->Prefetch();
}

void RawImage::Draw(UiDrawList& list, const UiDrawState& state) const {
  const RectTransform* rect = rectTransform();
  if (!rect) return;
  UiDrawItem item = state.Item(UiDrawItem::Kind::Texture, object(), rect->GetWorldCorners(), drawnColor());
  item.texture = texture;
  // Passed along even when a texture is set; the painter falls back to the name when the texture
  // is null.
  item.sprite = textureName;
  item.uv = uvRect;
  list.Add(std::move(item));
}

}  // namespace engine
