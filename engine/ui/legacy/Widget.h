#pragma once
// The older widget toolkit (namespace engine::legacy): widgets under a root (Root.h) on plain
// transforms, drawn by depth rather than by hierarchy: a panel's depth first, then the widget's
// own, then hierarchy order. Sizes and positions are root units (see Root.h), y up; a widget's
// rectangle is width × height around its pivot (fractions of its size from the lower left).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDraw.h"

namespace engine::legacy {

class Panel;

class Widget : public Component {
 public:
  /// Higher depths draw later (on top) within a panel, and take touches first.
  int depth = 0;
  Color color = Color::White();
  float width = 100;
  float height = 100;
  Vector2 pivot{0.5f, 0.5f};

  template <class V>
  void WidgetFields(V& v) {
    v("depth", depth);
    v("color", color);
    v("width", width);
    v("height", height);
    v("pivot", pivot);
  }

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  /// The rectangle in the object's local space.
  Rect localRect() const { return {-pivot.x * width, -pivot.y * height, width, height}; }
  /// The four corners in world space: lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> worldCorners() const;
  /// The alpha of the panels above, times its own.
  float finalAlpha() const;
  /// The nearest panel above (or on) its object.
  Panel* panel() const;

  /// Adds what it draws (the root calls it in drawing order).
  virtual void Draw(UiDrawList& list, const UiDrawState& state) const = 0;
};

/// A group of widgets with a depth of its own and an alpha that multiplies into them.
class Panel : public Component {
 public:
  int depth = 0;
  float alpha = 1;

  template <class V>
  void Fields(V& v) {
    v("depth", depth);
    v("alpha", alpha);
  }
};

/// A picture by sprite name.
class Sprite : public Widget {
 public:
  enum class Type { Simple, Sliced, Filled };
  std::string spriteName;
  Type type = Type::Simple;
  ImageFill::Method fillDirection = ImageFill::Method::Horizontal;
  float fillAmount = 1;
  bool invert = false;

  template <class V>
  void Fields(V& v) {
    WidgetFields(v);
    v("spriteName", spriteName);
    v("spriteType", type);  // "type" names the component in content
    v("fillDirection", fillDirection);
    v("fillAmount", fillAmount);
    v("invert", invert);
  }

  void Draw(UiDrawList& list, const UiDrawState& state) const override;
};

/// A text.
class Label : public Widget {
 public:
  std::string text;
  std::string font;
  int fontSize = 20;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;

  template <class V>
  void Fields(V& v) {
    WidgetFields(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("wrap", wrap);
  }

  void Draw(UiDrawList& list, const UiDrawState& state) const override;
};

/// Makes its object take touches over a box: the widget's rectangle on the same object, or a
/// size of its own. Switched off (or on an inactive object), touches go through.
class Collider : public Component {
 public:
  /// 0 × 0: the widget's rectangle.
  Vector2 size{};
  Vector2 center{};

  template <class V>
  void Fields(V& v) {
    v("size", size);
    v("center", center);
  }

  /// Whether a world point falls in the box.
  bool Contains(Vector2 worldPoint) const;
};

}  // namespace engine::legacy

ENGINE_ENUM(engine::legacy::Sprite::Type, Simple, Sliced, Filled);
