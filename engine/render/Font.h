#pragma once
// Fonts and text layout (SDL2_ttf, no window needed, so the null backend measures the same text
// the SDL backend draws). Text is drawn white and tinted, and each distinct line is rasterised once
// and kept (most-recently used), so a screen of unchanging labels costs one quad per line.
//
// Font names: "" or "DejaVuSans" is /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; any other
// name is first looked up as content/fonts/NAME.ttf, then as a DejaVu file of that name
// ("DejaVuSans-Bold", "DejaVuSansMono", ...). A font that cannot be opened falls back to the
// default one, with one log line. Glyphs a font lacks (Chinese, Japanese and Korean in DejaVu)
// are drawn and measured from a fallback font that has them (WenQuanYi Micro Hei).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace engine {

/// One laid-out line of a TextDraw: its text and its box in target pixels.
struct TextLine {
  std::string text;
  Rect box;
};

class Font {
 public:
  /// The font of that name, style and pixel size (opened once and kept); never null.
  static Font& Get(std::string_view name, int pixelSize, FontStyle style = FontStyle::Normal);

  int pixelSize() const { return size_; }
  /// Distance between baselines of consecutive lines, in pixels.
  int lineHeight() const;
  int ascent() const;
  /// Width and height (one line height) of a single line of text, in pixels.
  Vector2 Measure(std::string_view line) const;
  /// The line drawn white on transparent (kept for reuse; nullptr for an empty line).
  std::shared_ptr<Texture> Render(std::string_view line);
  /// Starts drawing the line on a background thread, with a face of its own, unless it is drawn
  /// already: a label growing or shrinking asks for the size it will likely have next, so that
  /// the frame that draws it there finds it drawn (Render takes it, waiting for it or drawing it
  /// there if no thread has begun). The picture is the one Render draws.
  void RenderAhead(std::string_view line);
  /// Forgets a line asked for ahead and not drawn (the label took another size).
  void DropAhead(std::string_view line);
  /// Whether the line was asked for ahead and not taken since.
  bool renderingAhead(std::string_view line) const;

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl, int size);
  std::unique_ptr<Impl> impl_;
  int size_;
};

/// Lays a text block out: lines broken at "\n" and (with wrap) between words, aligned in the box.
std::vector<TextLine> LayoutText(const TextDraw& text);
/// The size a text block wants: its widest line and the height of all lines. With a wrap width
/// above 0, lines break to fit it.
Vector2 PreferredTextSize(std::string_view text, std::string_view font, int size, FontStyle style = FontStyle::Normal,
                          float wrapWidth = 0, float lineSpacing = 1);

}  // namespace engine
