#pragma once
// The sprite toolkit: a sprite that shows one named sprite of a collection (content/sprites/
// COLLECTION/), with a colour (alpha included), a scale of its own on top of the object's, and
// the renderer's sorting layer and order; Show and Hide switch it on and off. It can switch to any
// name, also one its collection lacks: that draws the labelled placeholder (the collection answers
// HasSprite first for code that wants to check).
//
// SlicedSprite nine-slices its sprite to `dimensions` (in the sprite's pixels) around `anchor` (a
// fraction of the rectangle from its bottom left); the border comes from the collection's
// collection.json unless `border` sets one.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class CollectionSprite : public Renderer {
 public:
  CollectionSprite() { SetBoundsFrom(BoundsFrom::Sprites); }
  /// The collection (nullptr when the named one does not exist, or none is named and the sprite
  /// is found nowhere).
  const SpriteCollection* collection() const;
  const std::string& collectionName() const { return collection_; }
  const std::string& spriteName() const { return sprite_; }
  /// The sprite drawn, or nullptr when the collection has none of that name.
  const Sprite* sprite() const;
  /// The sprite's position in its collection, or -1.
  int spriteId() const;
  /// Switches to another name of the same collection.
  void SetSprite(std::string name);
  /// Switches to a name of another collection.
  void SetSprite(const SpriteCollection* collection, std::string name);

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  Vector3 scale() const { return scale_; }
  void SetScale(Vector3 scale) {
    scale_ = scale;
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
    v("collection", collection_);
    v("sprite", sprite_);
    v("color", color_);
    v("scale", scale_);
  }

 protected:
  /// The rectangle drawn in local units.
  virtual void LocalRect(Vector2& lo, Vector2& hi) const;

 private:
  std::string collection_;
  std::string sprite_;
  Color color_ = Color::White();
  Vector3 scale_{1, 1, 1};
  mutable const Sprite* cached_ = nullptr;
  mutable std::string cachedKey_;
  mutable unsigned cachedGeneration_ = 0;
};

class SlicedSprite : public CollectionSprite {
 public:
  /// Size in the sprite's pixels (0: the sprite's own size).
  Vector2 dimensions() const { return dimensions_; }
  void SetDimensions(Vector2 dimensions) {
    dimensions_ = dimensions;
    BoundsChanged();
  }
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 anchor) {
    anchor_ = anchor;
    BoundsChanged();
  }
  /// Left, bottom, right, top in the sprite's pixels; all 0: the collection's border.
  std::array<float, 4> border() const { return border_; }
  void SetBorder(std::array<float, 4> border) { border_ = border; }

  void Draw(RenderContext& context) override;

  template <class V>
  void Fields(V& v) {
    CollectionSprite::Fields(v);
    v("dimensions", dimensions_);
    v("anchor", anchor_);
    v("border", border_);
  }

 protected:
  void LocalRect(Vector2& lo, Vector2& hi) const override;

 private:
  Vector2 dimensions_{0, 0};
  Vector2 anchor_{0.5f, 0.5f};
  std::array<float, 4> border_{};
};

}  // namespace engine
