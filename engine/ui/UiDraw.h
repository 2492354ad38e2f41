#pragma once
// What the widget pass draws, in order: the widgets of every canvas and older-toolkit root, then
// the immediate-mode GUI. Items are handed to the drawing backend; tests read them to check
// order, colours and alpha without looking at pixels.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class SceneObject;

/// How an image is cut when only part of it is shown.
struct ImageFill {
  enum class Method { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
  Method method = Method::None;
  float amount = 1;
  /// The edge or corner the fill grows from (0 = left / bottom / ..., as the method counts).
  int origin = 0;
  bool clockwise = true;
};

struct UiDrawItem {
  enum class Kind { Sprite, Texture, Text, Box };
  Kind kind = Kind::Box;
  /// Screen points of the rectangle: lower left, upper left, upper right, lower right.
  std::array<Vector2, 4> corners{};
  /// The colour with every alpha above multiplied in.
  Color color = Color::White();
  /// Sprite: by name (empty: a plain coloured rectangle). A sprite drawn sliced keeps its borders,
  /// `pixelsPerUnit` screen pixels for each of the sprite's pixels.
  std::string sprite;
  bool sliced = false;
  float pixelsPerUnit = 1;
  ImageFill fill;
  /// Texture: the picture and the part of it shown (0..1 of its size).
  std::shared_ptr<const Texture> texture;
  /// From the lower-left corner.
  Rect uv{0, 0, 1, 1};
  /// Text.
  std::string text;
  std::string font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  /// The colour at the foot of the letters, shading them from `color` (alpha 0: flat).
  Color shade{0, 0, 0, 0};
  /// Drawing stops at this screen rectangle (a scroll view's viewport).
  bool clipped = false;
  Rect clip;
  /// The object that drew it.
  const SceneObject* source = nullptr;

  Rect Bounds() const;
};

/// The axis-aligned rectangle around four points.
Rect BoundsOf(const std::array<Vector2, 4>& points);

class UiDrawList {
 public:
  void Add(UiDrawItem item) { items_.push_back(std::move(item)); }
  const std::vector<UiDrawItem>& items() const { return items_; }
  void Clear() { items_.clear(); }
  /// The first item an object drew, or nullptr.
  const UiDrawItem* Find(const SceneObject& source) const;

 private:
  std::vector<UiDrawItem> items_;
};

/// What the draw pass knows at a widget: the alpha of the groups above and the clip.
struct UiDrawState {
  float alpha = 1;
  bool clipped = false;
  Rect clip;
  /// Maps world points of the canvas to screen points.
  const class Canvas* canvas = nullptr;
  Vector2 ToScreen(Vector3 world) const;
  /// The item for a rectangle of this object, filled in with the state.
  UiDrawItem Item(UiDrawItem::Kind kind, const SceneObject& source, const std::array<Vector3, 4>& worldCorners,
                  Color color) const;
};

}  // namespace engine

ENGINE_ENUM(engine::ImageFill::Method, None, Horizontal, Vertical, Radial90, Radial180, Radial360);
// The drawing's text enumerations, by name in content.
ENGINE_ENUM(engine::FontStyle, Normal, Bold, Italic, BoldItalic);
ENGINE_ENUM(engine::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight);
