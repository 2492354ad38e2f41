#include "engine/ui/UiText.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Font.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_AS(UiText, "Text");

float UiText::preferredWidth() const {
  Width& w = width_;
  if (w.width < 0 || w.fontSize != fontSize || w.fontStyle != fontStyle || w.text != text || w.font != font) {
    // Unwrapped, the width depends on neither the rectangle nor the line spacing.
    w = {text, font, fontSize, fontStyle, PreferredTextSize(text, font, fontSize, fontStyle, 0, lineSpacing).x};
  }
  return w.width;
}

float UiText::preferredHeight() const {
  const RectTransform* rect = rectTransform();
  float width = wrap && rect ? rect->size().x : 0;
  return PreferredTextSize(text, font, fontSize, fontStyle, width, lineSpacing).y;
}

bool UiText::FitsAt(int size) const {
  const RectTransform* rect = rectTransform();
  if (!rect || text.empty()) return true;
  const Vector2 box = rect->size();
  if (box.x <= 0 || box.y <= 0) return true;
  const Vector2 need = PreferredTextSize(text, font, size, fontStyle, wrap ? box.x : 0, lineSpacing);
  // Half a unit of slack: measured widths are whole pixels, boxes need not be.
  return need.x <= box.x + 0.5f && need.y <= box.y + 0.5f;
}

int UiText::fittedFontSize() const {
  if (!bestFit) return fontSize;
  const RectTransform* rect = rectTransform();
  const Vector2 box = rect ? rect->size() : Vector2{};
  Fit& f = fit_;
  if (f.size >= 0 && f.text == text && f.font == font && f.box == box && f.fontSize == fontSize &&
      f.minFontSize == minFontSize && f.fontStyle == fontStyle && f.wrap == wrap && f.lineSpacing == lineSpacing)
    return f.size;
  const int floor = std::min(fontSize, std::max(1, minFontSize));
  int size = fontSize;
  while (size > floor && !FitsAt(size)) --size;
  f = Fit{text, font, box, fontSize, minFontSize, fontStyle, wrap, lineSpacing, size};
  return size;
}

void UiText::Draw(UiDrawList& list, const UiDrawState& state) const {
  const RectTransform* rect = rectTransform();
  if (!rect || text.empty()) return;
  const std::array<Vector3, 4> corners = rect->GetWorldCorners();
  UiDrawItem item = state.Item(UiDrawItem::Kind::Text, object(), corners, drawnColor());
  item.text = text;
  item.font = font;
  // The font size is in canvas units; the screen sees it scaled with the canvas. A camera's canvas
  // lies in world units, so there the scale is the screen's height of the box over its own.
  float scale = rect->lossyScale().y;
  if (state.canvas && !state.canvas->drawsAsOverlay() && rect->rect().height > 0)
    scale = (state.ToScreen(corners[1]) - state.ToScreen(corners[0])).Length() / rect->rect().height;
  const float size = static_cast<float>(fittedFontSize()) * (scale > 0 ? scale : 1);
  item.fontSize = static_cast<int>(size + 0.5f);
  item.fontStyle = fontStyle;
  item.alignment = alignment;
  item.wrap = wrap;
  item.lineSpacing = lineSpacing;
  if (outlineWidth > 0 && outlineColor.a > 0) {
    // Eight copies around the text in the rim's colour, laid under it; they name no source, so that
    // what an object drew is still its text.
    const float px = outlineWidth * static_cast<float>(item.fontSize) / static_cast<float>(std::max(1, fontSize));
    constexpr float kDiagonal = 0.7071f;
    static constexpr std::array<std::array<float, 2>, 8> kAround{
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kDiagonal, kDiagonal}, {-kDiagonal, kDiagonal}, {kDiagonal, -kDiagonal},
         {-kDiagonal, -kDiagonal}}};
    for (const auto& [dx, dy] : kAround) {
      UiDrawItem rim = item;
      rim.source = nullptr;
      rim.color = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * item.color.a};
      for (Vector2& corner : rim.corners) corner += Vector2{dx * px, dy * px};
      list.Add(std::move(rim));
    }
  }
  item.shade = shadeColor;
  DrawNextSizeAhead(item.fontSize, size);
  list.Add(std::move(item));
}

void UiText::DrawNextSizeAhead(int size, float unrounded) const {
  std::vector<int> guesses;
  // A clip that scales it: the sizes of the next few frames, from the clip itself (and one to each
  // side, for a frame a little longer or shorter), so that a thread has frames to draw each.
  std::array<float, kFramesAhead> factors;
  const bool animated = Animation::HeightAhead(object(), factors);
  int previous = size;
  for (float factor : animated ? std::span<const float>(factors) : std::span<const float>()) {
    const int then = static_cast<int>(unrounded * factor + 0.5f);
    if (then == previous) continue;  // held there
    previous = then;
    for (int guessed : {then, then - 1, then + 1})
      if (guessed >= 1 && guessed != size && std::find(guesses.begin(), guesses.end(), guessed) == guesses.end())
        guesses.push_back(guessed);
  }
  if (animated) {
    if (size != drawnSize_) drawnBefore_ = drawnSize_;
    drawnSize_ = size;
    if (guesses.empty() && ahead_.empty()) return;
  } else if (size == drawnSize_ && ahead_.empty()) {
    return;
  } else if (size != drawnSize_) {
    const int before = drawnBefore_, last = drawnSize_;
    drawnBefore_ = last;
    drawnSize_ = size;
    if (last != 0) {
      // The next step from this one and how the steps change (an animation that eases in or
      // out), and a size to each side of it for the rounding.
      const int step = size - last;
      const int change = before != 0 && before != last ? step - (last - before) : 0;
      const int next = size + step + change;
      for (int guessed : {next, next - 1, next + 1})
        if (guessed >= 1 && guessed != size) guesses.push_back(guessed);
    }
  }
  // The lines the label draws: its paragraphs (one that wraps at the guessed size only wastes a
  // background thread's time).
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  // Guesses not taken are dropped, so that no picture of a size never drawn is kept.
  for (int guessed : ahead_)
    if (guessed != size && std::find(guesses.begin(), guesses.end(), guessed) == guesses.end())
      for (std::string_view line : lines) Font::Get(font, guessed, fontStyle).DropAhead(line);
  for (int guessed : guesses)
    for (std::string_view line : lines) Font::Get(font, guessed, fontStyle).RenderAhead(line);
  ahead_ = std::move(guesses);
}

}  // namespace engine
