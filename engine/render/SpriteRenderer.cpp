/*
 * Draws one named sprite for a world object. The renderer stores the name and resolves it through
 * CachedSprite when needed, so a changed name or a reset library takes effect at the next use.
 * LocalRect supplies the rectangle for both bounds and drawing, which keeps the two in agreement.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteDraw.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

const Sprite* CachedSprite(const std::string& name, const Sprite*& cached, std::string& cachedName, unsigned& generation) {
  if (name.empty()) return nullptr;
  // The generation must match before the cached pointer is used, since Reset invalidates sprites.
  // A failed look-up is cached as well, so a missing name is not searched for on each call.
  if (generation != Sprites::generation() || cachedName != name) {
    cached = Sprites::Find(name);
    cachedName = name;
    generation = Sprites::generation();
    if (!cached) Sprites::ReportMissing("sprite", name);
  }
  return cached;
}

void SpriteLocalRect(const Sprite* sprite, Vector2 size, Vector2& lo, Vector2& hi) {
  Vector2 pivot = sprite ? sprite->pivot() : Vector2{0.5f, 0.5f};
  lo = {-pivot.x * size.x, -pivot.y * size.y};
  hi = {lo.x + size.x, lo.y + size.y};
}

std::string QualifiedName(const Sprite& sprite) {
  return sprite.collection().empty() ? sprite.name() : sprite.collection() + "/" + sprite.name();
}

const Sprite* SpriteRenderer::sprite() const { return CachedSprite(spriteName_, cached_, cachedName_, cachedGeneration_); }

void SpriteRenderer::SetSprite(std::string name) {
  spriteName_ = std::move(name);
  BoundsChanged();
}

void SpriteRenderer::SetSprite(const Sprite* sprite) {
  // Keeps the name, not the pointer, so the choice outlives a Reset.
  spriteName_ = sprite ? QualifiedName(*sprite) : std::string();
  BoundsChanged();
}

void SpriteRenderer::LocalRect(Vector2& lo, Vector2& hi) const {
  const Sprite* s = sprite();
  // A missing sprite gets a unit square, giving its placeholder a size.
  Vector2 size = drawMode_ == SpriteDrawMode::Sliced ? size_ : s ? s->size() : Vector2{1, 1};
  SpriteLocalRect(s, size, lo, hi);
  // Mirrored about the pivot.
  if (flipX_) {
    // With the pivot at the left edge, 0 to 2 becomes -2 to 0.
    float x = -hi.x;
    hi.x = -lo.x;
    lo.x = x;
  }
  if (flipY_) {
    float y = -hi.y;
    hi.y = -lo.y;
    lo.y = y;
  }
}

void SpriteRenderer::Prefetch() {
  if (const Sprite* s = sprite()) s->Prefetch();
}

bool SpriteRenderer::BoundsRect(Vector2& lo, Vector2& hi) const {
  if (spriteName_.empty()) return false;
  LocalRect(lo, hi);
  return true;
}

void SpriteRenderer::Draw(RenderContext& context) {
  if (spriteName_.empty()) return;  // nothing chosen: nothing to show
  Vector2 lo, hi;
  LocalRect(lo, hi);
  const Sprite* s = sprite();
  Affine2 m = LocalToPixels(transform(), context);
  if (drawMode_ == SpriteDrawMode::Sliced && s) {
    Vector2 sz = s->size();
    // World units per texel: 200 texels spanning 2 units give 0.01.
    float borderScale = sz.x > 0 ? sz.x / s->rect().width : 0.01f;
    DrawSlicedRect(context, m, s, spriteName_, lo, hi, borderScale, {}, color_, material());
    return;
  }
  DrawSpriteRect(context, m, s, spriteName_, lo, hi, flipX_, flipY_, color_, material());
}

}  // namespace engine
