#pragma once
// A text on a canvas (content name "Text"): the words, the font by name, its size in canvas
// units, colour and alignment in the rectangle, wrapped at the rectangle's width unless told to
// overflow. Its preferred size is what the text needs, measured by the drawing backend.
//
// Best fit (on unless switched off): a text that would not fit its rectangle at `fontSize` (wider
// than the box once wrapped, a word longer than the box, or more lines than its height holds) is
// drawn at the largest size down to `minFontSize` at which it fits, so that a longer translation
// stays inside its box.
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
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
  /// The colour at the foot of the letters, which shade down to it from `color`, as lettering
  /// drawn in pictures does (alpha 0: flat); the rim stays flat.
  Color shadeColor{0, 0, 0, 0};
  /// Shrink the font until the text fits its rectangle.
  bool bestFit = true;
  /// The smallest size best fit goes down to, in canvas units.
  int minFontSize = 10;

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
    v("shadeColor", shadeColor);
    v("bestFit", bestFit);
    v("minFontSize", minFontSize);
    v("raycastTarget", raycastTarget);
  }

  void SetText(std::string value) { text = std::move(value); }
  /// Width of the text on one line per paragraph; height of the text wrapped at the rectangle's width.
  float preferredWidth() const;
  float preferredHeight() const;
  /// Whether the text fits its rectangle at `size` (a rectangle without area holds anything).
  bool FitsAt(int size) const;
  /// The size the text is drawn at: `fontSize`, or with best fit the largest that fits (not below
  /// `minFontSize`).
  int fittedFontSize() const;
  /// The text does not fit its rectangle even at the size it is drawn at.
  bool overflows() const { return !FitsAt(fittedFontSize()); }

  void Draw(UiDrawList& list, const UiDrawState& state) const override;
  /// The pixel size it was last drawn at (0: not drawn yet).
  int drawnFontSize() const { return drawnSize_; }

 private:
  /// The last fit worked out, and what it was worked out for.
  struct Fit {
    std::string text;
    std::string font;
    Vector2 box;
    int fontSize = 0;
    int minFontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    bool wrap = false;
    float lineSpacing = 0;
    int size = -1;
  };
  mutable Fit fit_;
  /// The last one-line width measured, and what it was measured for (a font opened once keeps its
  /// measures; labels ask their width every frame).
  struct Width {
    std::string text;
    std::string font;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    float width = -1;
  };
  mutable Width width_;
  /// The sizes it was last drawn at (0: none), and those it asked to be drawn at ahead.
  mutable int drawnSize_ = 0;
  mutable int drawnBefore_ = 0;
  mutable std::vector<int> ahead_;
  /// Has the lines of a growing or shrinking label drawn on a background thread at the sizes the
  /// next frames will draw it at: those its animation clip gives it, else a guess from the pace of
  /// this frame's sizes. `unrounded`: this frame's size before rounding.
  void DrawNextSizeAhead(int size, float unrounded) const;
  static constexpr int kFramesAhead = 3;
};

}  // namespace engine
