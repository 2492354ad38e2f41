#pragma once
// A text on a canvas (content name "Text"): the words, the font by name, its size in canvas
// units, colour and alignment in the rectangle, wrapped at the rectangle's width unless told to
// overflow. Its preferred size is what the text needs, measured by the drawing backend.
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class UiText : public Graphic {
 public:
  std::string text;
  std::string font;  // empty: the default font
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  /// Wrap at the rectangle's width (true) or run on past it.
  bool wrap = true;
  /// An ink rim around the letters, `outlineWidth` canvas units thick (none at 0), so that a label
  /// reads over any picture behind it; it fades with the text.
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("fontStyle", fontStyle);
    v("color", color);
    v("alignment", alignment);
    v("lineSpacing", lineSpacing);
    v("wrap", wrap);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
    v("raycastTarget", raycastTarget);
  }

  void SetText(std::string value) { text = std::move(value); }
  /// Width of the text on one line per paragraph; height of the text wrapped at the rectangle's width.
  float preferredWidth() const;
  float preferredHeight() const;

  void Draw(UiDrawList& list, const UiDrawState& state) const override;
};

}  // namespace engine
