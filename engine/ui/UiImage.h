#pragma once
// Pictures on a canvas: an image (content name "Image") shows a sprite by name (or a plain
// colour), optionally only a filled part of it; a raw image shows a texture the game may write on
// the CPU.
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class Texture;

class UiImage : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  using FillMethod = ImageFill::Method;

  /// The sprite by name; empty draws the colour alone.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Share of the picture shown, 0..1 (filled images only).
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  template <class V>
  void Fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("raycastTarget", raycastTarget);
    v("imageType", type);  // "type" names the component in content
    v("fillMethod", fillMethod);
    v("fillAmount", fillAmount);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
  }

  /// Shown instead of `sprite` while set (flip-books); empty clears it.
  const std::string& overrideSprite() const { return overrideSprite_.empty() ? sprite : overrideSprite_; }
  void SetOverrideSprite(std::string name) { overrideSprite_ = std::move(name); }
  void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }

  void Draw(UiDrawList& list, const UiDrawState& state) const override;
  void Prefetch() const override;

 private:
  std::string overrideSprite_;
};

class RawImage : public Graphic {
 public:
  /// The texture shown (the game may write its pixels); without one, the content texture named by
  /// `textureName`.
  std::shared_ptr<Texture> texture;
  std::string textureName;
  Rect uvRect{0, 0, 1, 1};

  template <class V>
  void Fields(V& v) {
    v("textureName", textureName);
    v("color", color);
    v("raycastTarget", raycastTarget);
    v("uvRect", uvRect);
  }

  void Draw(UiDrawList& list, const UiDrawState& state) const override;
  void Prefetch() const override;
};

}  // namespace engine

ENGINE_ENUM(engine::UiImage::Type, Simple, Sliced, Filled);
