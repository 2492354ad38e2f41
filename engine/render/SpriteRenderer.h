#pragma once
// Draws a sprite by name (see Sprite.h for names) at its object: the sprite's pivot on the
// object's position, its size from its pixels and pixels per unit, tinted by `color` (with alpha)
// and the material. Flipping mirrors it about the pivot. In sliced mode the sprite is nine-sliced
// to `size` (world units). A name that finds no sprite draws a labelled placeholder, 1 × 1 unit.
#include <string>

#include "engine/core/Fields.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() { SetBoundsFrom(BoundsFrom::Sprites); }
  /// The sprite shown (nullptr when the name finds none).
  const Sprite* sprite() const;
  const std::string& spriteName() const { return spriteName_; }
  void SetSprite(std::string name);
  void SetSprite(const Sprite* sprite);

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) {
    flipX_ = flip;
    BoundsChanged();
  }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) {
    flipY_ = flip;
    BoundsChanged();
  }
  SpriteDrawMode drawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode mode) {
    drawMode_ = mode;
    BoundsChanged();
  }
  /// The sliced size in world units.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size) {
    size_ = size;
    BoundsChanged();
  }

  Bounds bounds() const override { return RectOrPosition(); }
  bool BoundsRect(Vector2& lo, Vector2& hi) const override;
  void Draw(RenderContext& context) override;
  void Prefetch() override;

  template <class V>
  void Fields(V& v) {
    BoundsChanged();
    RendererFields(v);
    v("sprite", spriteName_);
    v("color", color_);
    v("flipX", flipX_);
    v("flipY", flipY_);
    v("drawMode", drawMode_);
    v("size", size_);
  }

 private:
  /// The rectangle drawn, in local units.
  void LocalRect(Vector2& lo, Vector2& hi) const;

  std::string spriteName_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vector2 size_{1, 1};
  mutable const Sprite* cached_ = nullptr;
  mutable std::string cachedName_;
  mutable unsigned cachedGeneration_ = 0;
};

/// Finds a sprite by name through a small cache that follows name changes and library resets.
const Sprite* CachedSprite(const std::string& name, const Sprite*& cached, std::string& cachedName, unsigned& generation);
/// The rectangle of a sprite around its pivot, in world units (1 × 1 around the centre when null).
void SpriteLocalRect(const Sprite* sprite, Vector2 size, Vector2& lo, Vector2& hi);
/// The name a sprite is found by: "COLLECTION/NAME", or NAME in the collection "".
std::string QualifiedName(const Sprite& sprite);

}  // namespace engine

ENGINE_ENUM(engine::SpriteDrawMode, Simple, Sliced);
