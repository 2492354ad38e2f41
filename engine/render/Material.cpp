/*
 * Holds the look a renderer draws with and finds a named texture when it is first needed. A
 * texture set from code wins over the named one, and a texture found by name is kept until the
 * sprite generation changes. The tint has its own field, and the accessors that take a name send
 * "_Color" there.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/Sprite.h"

namespace engine {
namespace {
constexpr std::string_view kTint = "_Color";
}

std::shared_ptr<Texture> Material::mainTexture() const {
  if (texture_) return texture_;
  if (textureName_.empty()) return nullptr;
  // A failed lookup leaves resolved_ empty, so the next call searches and reports again.
  if (!resolved_ || resolvedGeneration_ != Sprites::generation()) {
    resolved_ = Sprites::FindTexture(textureName_);
    resolvedGeneration_ = Sprites::generation();
    if (!resolved_) Sprites::ReportMissing("texture", textureName_);
  }
  return resolved_;
}

void Material::Prefetch() const {
  if (texture_ || textureName_.empty() || (resolved_ && resolvedGeneration_ == Sprites::generation())) return;
  // Nothing is stored here: mainTexture still does its own lookup later.
  if (const Sprite* sprite = Sprites::Find(textureName_)) sprite->Prefetch();
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

void Material::SetTextureName(std::string name) {
  textureName_ = std::move(name);
  // A texture set from code would go on hiding the new name in mainTexture, so it is dropped.
  texture_.reset();
  resolved_.reset();
}

void Material::SetColor(std::string_view name, Color color) {
  if (name == kTint) {
    color_ = color;
    return;
  }
  auto it = std::find_if(colors_.begin(), colors_.end(), [&](const NamedColor& c) { return c.name == name; });
  if (it != colors_.end()) it->color = color;
  else colors_.push_back({std::string(name), color});
}

Color Material::GetColor(std::string_view name) const {
  if (name == kTint) return color_;
  auto it = std::find_if(colors_.begin(), colors_.end(), [&](const NamedColor& c) { return c.name == name; });
  return it != colors_.end() ? it->color : Color::White();
}

bool Material::HasColor(std::string_view name) const {
  return name == kTint || std::any_of(colors_.begin(), colors_.end(), [&](const NamedColor& c) { return c.name == name; });
}

bool Material::Gradient(Color& topLeft, Color& topRight, Color& bottomLeft, Color& bottomRight) const {
  bool any = false;
  for (const auto& c : colors_)
    if (c.name == "_Color1" || c.name == "_Color2" || c.name == "_Color3" || c.name == "_Color4") any = true;
  // One corner colour turns the gradient on, and GetColor gives white for the rest. With none set,
  // the four outputs are left untouched.
  if (!any) return false;
  topLeft = GetColor("_Color1");
  topRight = GetColor("_Color2");
  bottomLeft = GetColor("_Color3");
  bottomRight = GetColor("_Color4");
  return true;
}

}  // namespace engine
