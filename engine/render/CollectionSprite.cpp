/*
 * Resolves a collection name and a sprite name to a sprite, and draws it as a plain or nine-sliced
 * rectangle. Drawing and bounds both go through the virtual LocalRect, so SlicedSprite changes
 * both by overriding it. The resolved pointer is cached with its key and the Sprites generation,
 * and sprite() refreshes it when either differs.
 */
#include "engine/render/CollectionSprite.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CollectionSprite);
ENGINE_REGISTER_COMPONENT(SlicedSprite);

const SpriteCollection* CollectionSprite::collection() const {
  if (!collection_.empty()) return Sprites::FindCollection(collection_);
  const Sprite* s = Sprites::Find(sprite_);
  return s ? Sprites::FindCollection(s->collection()) : nullptr;
}

const Sprite* CollectionSprite::sprite() const {
  if (sprite_.empty()) return nullptr;
  // Asked in every frame: the key is put together only when it is not the one the cache holds.
  const std::string& k = cachedKey_;
  // Compares piecewise, so no string is built: "ui" and "ok" match "ui/ok", of size 2 + 1 + 2. The
  // size test comes first, which keeps the index of the slash in range.
  bool sameKey = collection_.empty() ? k == sprite_
                                     : k.size() == collection_.size() + 1 + sprite_.size() && k.starts_with(collection_) &&
                                           k[collection_.size()] == '/' && k.ends_with(sprite_);
  if (sameKey && cachedGeneration_ == Sprites::generation()) return cached_;
  std::string key = collection_.empty() ? sprite_ : collection_ + "/" + sprite_;
  return CachedSprite(key, cached_, cachedKey_, cachedGeneration_);
}

void CollectionSprite::Prefetch() {
  if (const Sprite* s = sprite()) s->Prefetch();
}

int CollectionSprite::spriteId() const {
  const SpriteCollection* c = collection();
  return c ? c->GetSpriteIdByName(sprite_) : -1;
}

void CollectionSprite::SetSprite(std::string name) {
  // A bare name keeps the collection it was found in, so later names stay in it.
  if (collection_.empty()) {
    // Looks up the old name, so this must run before sprite_ is overwritten.
    if (const Sprite* s = Sprites::Find(sprite_)) collection_ = s->collection();
  }
  sprite_ = std::move(name);
  BoundsChanged();
}

void CollectionSprite::SetSprite(const SpriteCollection* collection, std::string name) {
  // With nullptr the name is cleared, and lookups go by the bare sprite name again.
  collection_ = collection ? collection->name() : std::string();
  sprite_ = std::move(name);
  BoundsChanged();
}

void CollectionSprite::LocalRect(Vector2& lo, Vector2& hi) const {
  const Sprite* s = sprite();
  Vector2 size = s ? s->size() : Vector2{1, 1};
  SpriteLocalRect(s, {size.x * scale_.x, size.y * scale_.y}, lo, hi);
  // A negative scale can cross the corners; Draw passes the mirroring separately, from the signs
  // of scale_.
  if (lo.x > hi.x) std::swap(lo.x, hi.x);
  if (lo.y > hi.y) std::swap(lo.y, hi.y);
}

bool CollectionSprite::BoundsRect(Vector2& lo, Vector2& hi) const {
  if (sprite_.empty()) return false;
  LocalRect(lo, hi);
  return true;
}

void CollectionSprite::Draw(RenderContext& context) {
  if (sprite_.empty()) return;
  Vector2 lo, hi;
  LocalRect(lo, hi);
  DrawSpriteRect(context, LocalToPixels(transform(), context), sprite(), sprite_, lo, hi, scale_.x < 0, scale_.y < 0,
                 color_, material());
}

void SlicedSprite::LocalRect(Vector2& lo, Vector2& hi) const {
  const Sprite* s = sprite();
  float ppu = s ? s->pixelsPerUnit() : 100;
  Vector2 pixels = dimensions_;
  // One side at 0 or below replaces both, not just that side.
  if (pixels.x <= 0 || pixels.y <= 0) pixels = s ? Vector2{s->rect().width, s->rect().height} : Vector2{100, 100};
  // 200 pixels at 100 per unit and scale -2 give 4 units: the sign is dropped, so lo stays below
  // hi.
  Vector2 size{pixels.x / ppu * std::fabs(scale().x), pixels.y / ppu * std::fabs(scale().y)};
  // For a width of 4, anchor 0.5 spans -2 to 2 and anchor 0 spans 0 to 4.
  lo = {-anchor_.x * size.x, -anchor_.y * size.y};
  hi = lo + size;
}

void SlicedSprite::Draw(RenderContext& context) {
  if (spriteName().empty()) return;
  Vector2 lo, hi;
  LocalRect(lo, hi);
  const Sprite* s = sprite();
  float ppu = s ? s->pixelsPerUnit() : 100;
  SpriteBorder b{border_[0], border_[1], border_[2], border_[3]};
  DrawSlicedRect(context, LocalToPixels(transform(), context), s, spriteName(), lo, hi, 1 / ppu, b, color(), material());
}

}  // namespace engine
