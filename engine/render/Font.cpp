#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kDefaultFont = "DejaVuSans";
// Lines kept per font: enough for every label of a busy screen, few enough to stay small.
constexpr size_t kLinesKept = 512;

bool EnsureTtf() {
  static bool ready = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Error(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
    return false;
  }();
  return ready;
}

std::string StyleSuffix(FontStyle style) {
  switch (style) {
    case FontStyle::Bold: return "-Bold";
    case FontStyle::Italic: return "-Oblique";
    case FontStyle::BoldItalic: return "-BoldOblique";
    default: return "";
  }
}

/// The file of a font name, and whether the style is already in the file (the DejaVu faces).
std::pair<std::string, bool> ResolveFile(std::string_view name, FontStyle style) {
  std::string base = name.empty() ? kDefaultFont : std::string(name);
  if (base != kDefaultFont) {
    if (auto path = Content::Path("fonts", base, ".ttf"); path && std::filesystem::exists(*path)) return {path->string(), false};
    std::string dejavu = kDejaVuFolder + base + ".ttf";
    if (std::filesystem::exists(dejavu)) return {dejavu, false};
    static std::set<std::string> reported;
    if (reported.insert(base).second) Log::Warning("font \"" + base + "\" not found; drawing with " + kDefaultFont);
    base = kDefaultFont;
  }
  std::string styled = kDejaVuFolder + base + StyleSuffix(style) + ".ttf";
  if (style != FontStyle::Normal && std::filesystem::exists(styled)) return {styled, true};
  return {kDejaVuFolder + base + ".ttf", false};
}

}  // namespace

struct Font::Impl {
  TTF_Font* font = nullptr;
  struct Line {
    std::shared_ptr<Texture> texture;
    std::list<std::string>::iterator age;
  };
  std::unordered_map<std::string, Line> lines;
  std::list<std::string> ages;  // most recent first
  ~Impl() {
    if (font && TTF_WasInit()) TTF_CloseFont(font);
  }
};

Font::Font(std::unique_ptr<Impl> impl, int size) : impl_(std::move(impl)), size_(size) {}
Font::~Font() = default;

Font& Font::Get(std::string_view name, int pixelSize, FontStyle style) {
  static std::map<std::tuple<std::string, int, FontStyle>, std::unique_ptr<Font>> fonts;
  pixelSize = std::clamp(pixelSize, 1, 1000);
  auto key = std::make_tuple(std::string(name), pixelSize, style);
  auto it = fonts.find(key);
  if (it != fonts.end()) return *it->second;
  auto impl = std::make_unique<Impl>();
  if (EnsureTtf()) {
    auto [file, styled] = ResolveFile(name, style);
    impl->font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!impl->font) {
      Log::Error("font " + file + " cannot be opened: " + TTF_GetError());
    } else if (!styled && style != FontStyle::Normal) {
      int flags = (style == FontStyle::Bold || style == FontStyle::BoldItalic ? TTF_STYLE_BOLD : 0) |
                  (style == FontStyle::Italic || style == FontStyle::BoldItalic ? TTF_STYLE_ITALIC : 0);
      TTF_SetFontStyle(impl->font, flags);
    }
  }
  auto font = std::unique_ptr<Font>(new Font(std::move(impl), pixelSize));
  return *fonts.emplace(key, std::move(font)).first->second;
}

int Font::lineHeight() const { return impl_->font ? TTF_FontLineSkip(impl_->font) : size_; }
int Font::ascent() const { return impl_->font ? TTF_FontAscent(impl_->font) : size_; }

Vector2 Font::Measure(std::string_view line) const {
  if (!impl_->font) return {line.size() * size_ * 0.5f, static_cast<float>(size_)};
  int w = 0, h = 0;
  if (!line.empty()) TTF_SizeUTF8(impl_->font, std::string(line).c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(TTF_FontHeight(impl_->font))};
}

std::shared_ptr<Texture> Font::Render(std::string_view line) {
  if (line.empty() || !impl_->font) return nullptr;
  std::string key(line);
  if (auto it = impl_->lines.find(key); it != impl_->lines.end()) {
    impl_->ages.splice(impl_->ages.begin(), impl_->ages, it->second.age);
    return it->second.texture;
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(impl_->font, key.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) {
    Log::Error("text \"" + key + "\" cannot be drawn: " + TTF_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return nullptr;
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h, key);
  texture->SetWrap(TextureWrap::Clamp);
  std::vector<Color32> pixels(static_cast<size_t>(rgba->w) * rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // SetPixels32 counts rows from the bottom.
    const auto* row = static_cast<const Color32*>(
        static_cast<const void*>(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch));
    std::copy_n(row, rgba->w, &pixels[static_cast<size_t>(rgba->h - 1 - y) * rgba->w]);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  texture->SetPixels32(pixels);
  texture->Apply();
  impl_->ages.push_front(key);
  impl_->lines[key] = {texture, impl_->ages.begin()};
  while (impl_->lines.size() > kLinesKept) {
    impl_->lines.erase(impl_->ages.back());
    impl_->ages.pop_back();
  }
  return texture;
}

namespace {

/// Splits text into lines at "\n" and, with a width above 0, between words.
std::vector<std::string> BreakLines(std::string_view text, const Font& font, float wrapWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (wrapWidth <= 0 || font.Measure(paragraph).x <= wrapWidth) {
      lines.emplace_back(paragraph);
    } else {
      std::string current;
      size_t i = 0;
      while (i < paragraph.size()) {
        size_t space = paragraph.find(' ', i);
        std::string_view word = paragraph.substr(i, space == std::string_view::npos ? std::string_view::npos : space - i);
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (!current.empty() && font.Measure(candidate).x > wrapWidth) {
          lines.push_back(current);
          current = std::string(word);
        } else {
          current = std::move(candidate);
        }
        if (space == std::string_view::npos) break;
        i = space + 1;
      }
      lines.push_back(current);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<TextLine> LayoutText(const TextDraw& text) {
  Font& font = Font::Get(text.font, text.size, text.style);
  auto lines = BreakLines(text.text, font, text.wrap ? text.box.width : 0);
  float step = font.lineHeight() * text.lineSpacing;
  float height = font.Measure("").y;
  float blockHeight = lines.empty() ? 0 : step * (lines.size() - 1) + height;
  int anchor = static_cast<int>(text.alignment);
  int column = anchor % 3, row = anchor / 3;
  float y = row == 0 ? text.box.y : row == 1 ? text.box.y + (text.box.height - blockHeight) / 2 : text.box.yMax() - blockHeight;
  std::vector<TextLine> out;
  out.reserve(lines.size());
  for (auto& line : lines) {
    Vector2 size = font.Measure(line);
    float x = column == 0 ? text.box.x : column == 1 ? text.box.x + (text.box.width - size.x) / 2 : text.box.xMax() - size.x;
    // Whole pixels keep glyphs crisp.
    out.push_back({std::move(line), Rect{std::round(x), std::round(y), size.x, size.y}});
    y += step;
  }
  return out;
}

Vector2 PreferredTextSize(std::string_view text, std::string_view fontName, int size, FontStyle style, float wrapWidth,
                          float lineSpacing) {
  Font& font = Font::Get(fontName, size, style);
  auto lines = BreakLines(text, font, wrapWidth);
  float width = 0;
  for (auto& line : lines) width = std::max(width, font.Measure(line).x);
  float height = lines.empty() ? 0 : font.lineHeight() * lineSpacing * (lines.size() - 1) + font.Measure("").y;
  return {width, height};
}

void RenderBackend::DrawText(const TextDraw& text) {
  ++stats_.texts;
  Font& font = Font::Get(text.font, text.size, text.style);
  for (const auto& line : LayoutText(text)) {
    auto texture = font.Render(line.text);
    if (!texture) continue;
    QuadDraw quad;
    quad.texture = texture.get();
    quad.destination = {line.box.x, line.box.y, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    quad.color = text.color;
    DrawQuad(quad);
  }
}

}  // namespace engine
