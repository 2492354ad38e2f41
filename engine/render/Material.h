#pragma once
// A material: what a renderer draws its geometry with. The main texture (by content name or set
// from code), its offset and scale (texture coordinates become uv × scale + offset), a tint and
// named colour parameters.
//
// The built-in look: texture × vertex colour × "_Color" (the tint). When any of "_Color1" to
// "_Color4" is set, they tint the corners of the drawn shape's bounds as a gradient: "_Color1" top
// left, "_Color2" top right, "_Color3" bottom left, "_Color4" bottom right (unset ones are white).
//
// The render queue orders renderers of the same sorting layer and order: lower queues draw first.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct NamedColor {
  std::string name;
  Color color;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("color", color);
  }
};

class Material {
 public:
  static constexpr int kDefaultRenderQueue = 3000;

  /// The main texture: the one set from code, else the content texture named by `textureName`.
  std::shared_ptr<Texture> mainTexture() const;
  /// Starts decoding the content texture off this thread if it is named and not loaded yet.
  void Prefetch() const;
  void SetMainTexture(std::shared_ptr<Texture> texture);
  const std::string& textureName() const { return textureName_; }
  void SetTextureName(std::string name);

  Vector2 mainTextureOffset() const { return offset_; }
  void SetMainTextureOffset(Vector2 offset) { offset_ = offset; }
  Vector2 mainTextureScale() const { return scale_; }
  void SetMainTextureScale(Vector2 scale) { scale_ = scale; }

  /// "_Color", the tint.
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  /// Named colours; "_Color" is the tint.
  void SetColor(std::string_view name, Color color);
  Color GetColor(std::string_view name) const;
  bool HasColor(std::string_view name) const;
  /// The corner colours of the gradient (see above); false when none of them is set.
  bool Gradient(Color& topLeft, Color& topRight, Color& bottomLeft, Color& bottomRight) const;

  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  /// Whether texture coordinates are moved by offset or scale.
  bool transformsUv() const { return offset_ != Vector2{0, 0} || scale_ != Vector2{1, 1}; }

  template <class V>
  void Fields(V& v) {
    v("texture", textureName_);
    v("textureOffset", offset_);
    v("textureScale", scale_);
    v("color", color_);
    v("colors", colors_);
    v("renderQueue", renderQueue_);
  }

 private:
  std::string textureName_;
  std::shared_ptr<Texture> texture_;  // set from code
  mutable std::shared_ptr<Texture> resolved_;
  mutable unsigned resolvedGeneration_ = 0;
  Vector2 offset_{0, 0};
  Vector2 scale_{1, 1};
  Color color_ = Color::White();
  std::vector<NamedColor> colors_;
  int renderQueue_ = kDefaultRenderQueue;
};

}  // namespace engine
