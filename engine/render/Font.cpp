#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <numeric>
#include <set>
#include <span>
#include <unordered_map>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kDefaultFont = "DejaVuSans";
// Where a font lacks a glyph (DejaVu has no Chinese, Japanese or Korean), the first of these
// that has it draws it. From the Debian package fonts-wqy-microhei.
constexpr const char* kFallbackFonts[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
// Lines kept per font: enough for every label of a busy screen, few enough to stay small.
constexpr size_t kLinesKept = 512;
// Measured widths kept per font (a few bytes each).
constexpr size_t kWidthsKept = 4096;

// Faces are made and freed one at a time: they share the font library, which is not safe to
// change from two threads at once (drawing with two faces at once is).
std::mutex& FaceMutex() {
  static std::mutex* mutex = new std::mutex;  // never freed: fonts are freed at exit, after it
  return *mutex;
}

/// The whole file mapped into memory, read-only (empty when it cannot be).
std::span<const std::byte> MapFile(const char* file) {
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat info {};
  void* bytes = MAP_FAILED;
  if (::fstat(fd, &info) == 0 && info.st_size > 0)
    bytes = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (bytes == MAP_FAILED) return {};
  return {static_cast<const std::byte*>(bytes), static_cast<size_t>(info.st_size)};
}

TTF_Font* OpenFace(const char* file, int size, long index = 0) {
  std::lock_guard lock(FaceMutex());
  // Each file is mapped once and kept: a face reads its glyphs as it needs them, which from a file
  // is a seek and a read each, and a label growing or shrinking opens a face at each size. Mapped,
  // not copied: the first face reads only the tables it needs, where copying a font of most of a
  // megabyte took the frame that first drew in it a few milliseconds.
  static auto* files = new std::map<std::string, std::span<const std::byte>, std::less<>>;  // never unmapped: faces read them until exit
  auto it = files->find(file);
  if (it == files->end()) {
    const std::span<const std::byte> bytes = MapFile(file);
    if (bytes.empty()) return TTF_OpenFontIndex(file, size, index);  // it says why it cannot
    it = files->emplace(file, bytes).first;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size()));
  return stream ? TTF_OpenFontIndexRW(stream, 1, size, index) : nullptr;
}

void CloseFace(TTF_Font* face) {
  std::lock_guard lock(FaceMutex());
  TTF_CloseFont(face);
}

bool EnsureTtf() {
  static bool ready = [] {
    Texture::KeepPixelFormats();  // before any line is drawn ahead, on a background thread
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

/// The next code point of UTF-8 text from `i` on (advancing it); a byte that starts no valid
/// sequence reads as U+FFFD on its own.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + extra >= text.size()) {
    ++i;
    return U'\uFFFD';
  }
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace

struct Font::Impl {
  TTF_Font* font = nullptr;
  int size = 0;
  std::string file;
  bool setStyle = false;  // the style is drawn by the font library (the file has none of its own)
  int styleFlags = 0;  // what the fallbacks draw with: none of them has its own bold face
  bool fallbacksOpened = false;
  std::vector<TTF_Font*> fallbacks;

  /// A stretch of a line that one font draws.
  struct Run {
    TTF_Font* font;
    std::string text;
  };

  TTF_Font* FallbackFor(char32_t cp) {
    if (!fallbacksOpened) {
      fallbacksOpened = true;
      for (const char* file : kFallbackFonts) {
        if (!std::filesystem::exists(file)) continue;
        if (TTF_Font* fallback = OpenFace(file, size)) {
          TTF_SetFontStyle(fallback, styleFlags);
          fallbacks.push_back(fallback);
        }
      }
    }
    for (TTF_Font* fallback : fallbacks)
      if (TTF_GlyphIsProvided32(fallback, cp)) return fallback;
    return font;  // nobody has it: the main font's missing-glyph box
  }

  /// The line cut where the font that has the glyphs changes. Spaces stay with the text before them.
  std::vector<Run> Runs(std::string_view line) {
    bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return {{font, std::string(line)}};
    std::vector<Run> runs;
    for (size_t i = 0; i < line.size();) {
      const size_t start = i;
      const char32_t cp = NextCodePoint(line, i);
      TTF_Font* want = font;
      if (cp == U' ' && !runs.empty()) want = runs.back().font;
      else if (cp >= 0x80 && !TTF_GlyphIsProvided32(font, cp)) want = FallbackFor(cp);
      if (runs.empty() || runs.back().font != want) runs.push_back({want, ""});
      runs.back().text.append(line.substr(start, i - start));
    }
    return runs;
  }

  /// The runs drawn white side by side on one baseline, in the main font's line box (a taller
  /// fallback glyph may lose what stands out of it).
  SDL_Surface* Draw(const std::vector<Run>& runs) {
    constexpr SDL_Color kWhite{255, 255, 255, 255};
    if (runs.size() == 1 && runs[0].font == font) return TTF_RenderUTF8_Blended(font, runs[0].text.c_str(), kWhite);
    std::vector<int> widths;
    for (const Run& run : runs) {
      int w = 0, h = 0;
      TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
      widths.push_back(w);
    }
    const int width = std::accumulate(widths.begin(), widths.end(), 0);
    SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), TTF_FontHeight(font), 32,
                                                       SDL_PIXELFORMAT_RGBA32);
    if (!line) return nullptr;
    // Transparent white, so that blending the runs in leaves no dark fringe.
    SDL_FillRect(line, nullptr, SDL_MapRGBA(line->format, 255, 255, 255, 0));
    int x = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
      if (SDL_Surface* part = TTF_RenderUTF8_Blended(runs[i].font, runs[i].text.c_str(), kWhite)) {
        SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_BLEND);
        SDL_Rect at{x, TTF_FontAscent(font) - TTF_FontAscent(runs[i].font), part->w, part->h};
        SDL_BlitSurface(part, nullptr, line, &at);
        SDL_FreeSurface(part);
      }
      x += widths[i];
    }
    return line;
  }

  struct Line {
    std::shared_ptr<Texture> texture;
    std::list<std::string>::iterator age;
  };
  std::unordered_map<std::string, Line> lines;
  std::list<std::string> ages;  // most recent first

  /// Widths measured so far: labels that change every frame (a race position, a timer) ask the
  /// same few lines again and again, and SDL_ttf lays each one out anew.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, int, TextHash, std::equal_to<>> widths;
  /// Lines asked for ahead (RenderAhead), each drawn by a job with faces of its own, which the
  /// font takes over when it has none yet.
  struct Drawn {
    std::shared_ptr<Texture> texture;
    std::string error;
    std::unique_ptr<Impl> faces;
    int width = 0;  // as Measure gives it
  };
  std::unordered_map<std::string, Background<Drawn>, TextHash, std::equal_to<>> ahead;
  bool opened = false;

  /// Opens the face of `file` at `size` with the style flags.
  void Open() {
    opened = true;
    font = OpenFace(file.c_str(), size);
    if (font && setStyle) TTF_SetFontStyle(font, styleFlags);
  }

  /// The face, opened on first use: a font asked for only ahead so far takes the face a line
  /// drawn ahead opened (its glyphs loaded already), so the frame opens none.
  TTF_Font* Face() {
    if (opened) return font;
    if (!ahead.empty()) {
      Drawn& drawn = ahead.begin()->second.Get();
      if (drawn.faces && drawn.faces->font) {
        opened = true;
        std::swap(font, drawn.faces->font);
        std::swap(fallbacks, drawn.faces->fallbacks);
        std::swap(fallbacksOpened, drawn.faces->fallbacksOpened);
        return font;
      }
    }
    Open();
    if (!font) Log::Error("font " + file + " cannot be opened: " + TTF_GetError());
    return font;
  }

  /// The line's width in pixels, its runs side by side.
  int Width(std::string_view line) {
    int width = 0;
    for (const Run& run : Runs(line)) {
      int w = 0, h = 0;
      TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
      width += w;
    }
    return width;
  }

  /// The line drawn and made a texture (nullptr and why, when it cannot be).
  Drawn DrawLine(const std::string& key) {
    Drawn drawn;
    SDL_Surface* surface = Draw(Runs(key));
    if (!surface) {
      drawn.error = "text \"" + key + "\" cannot be drawn: " + TTF_GetError();
      return drawn;
    }
    // A line drawn at a new size each frame (a label growing or shrinking) makes a texture each
    // frame: converted straight into it, with no surface or list of pixels between.
    std::string error;
    drawn.texture = Texture::FromSurface(surface, key, &error);
    SDL_FreeSurface(surface);
    if (!drawn.texture) drawn.error = "text \"" + key + "\" cannot be converted: " + error;
    else drawn.texture->SetWrap(TextureWrap::Clamp);
    return drawn;
  }

  ~Impl() {
    if (!TTF_WasInit()) return;
    for (TTF_Font* fallback : fallbacks) CloseFace(fallback);
    if (font) CloseFace(font);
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
  impl->size = pixelSize;
  impl->styleFlags = (style == FontStyle::Bold || style == FontStyle::BoldItalic ? TTF_STYLE_BOLD : 0) |
                     (style == FontStyle::Italic || style == FontStyle::BoldItalic ? TTF_STYLE_ITALIC : 0);
  if (EnsureTtf()) {
    auto [file, styled] = ResolveFile(name, style);
    impl->file = file;
    impl->setStyle = !styled && style != FontStyle::Normal;
  } else {
    impl->opened = true;  // no face to draw with: sizes are guessed
  }
  auto font = std::unique_ptr<Font>(new Font(std::move(impl), pixelSize));
  return *fonts.emplace(key, std::move(font)).first->second;
}

int Font::lineHeight() const {
  TTF_Font* face = impl_->Face();
  return face ? TTF_FontLineSkip(face) : size_;
}
int Font::ascent() const {
  TTF_Font* face = impl_->Face();
  return face ? TTF_FontAscent(face) : size_;
}

Vector2 Font::Measure(std::string_view line) const {
  TTF_Font* face = impl_->Face();
  if (!face) return {line.size() * size_ * 0.5f, static_cast<float>(size_)};
  const float height = static_cast<float>(TTF_FontHeight(face));
  if (auto it = impl_->widths.find(line); it != impl_->widths.end()) return {static_cast<float>(it->second), height};
  // A line drawn ahead was measured there too (its faces are this font's).
  auto ahead = impl_->ahead.find(line);
  const int width = ahead != impl_->ahead.end() && ahead->second.ready() ? ahead->second.Get().width : impl_->Width(line);
  // Wrapping tries many candidate lines once each: forget them all rather than grow without end.
  if (impl_->widths.size() >= kWidthsKept) impl_->widths.clear();
  impl_->widths.emplace(line, width);
  return {static_cast<float>(width), height};
}

std::shared_ptr<Texture> Font::Render(std::string_view line) {
  if (line.empty() || !impl_->Face()) return nullptr;
  std::string key(line);
  if (auto it = impl_->lines.find(key); it != impl_->lines.end()) {
    impl_->ages.splice(impl_->ages.begin(), impl_->ages, it->second.age);
    return it->second.texture;
  }
  Impl::Drawn drawn;
  if (auto it = impl_->ahead.find(key); it != impl_->ahead.end()) {
    drawn = std::move(it->second.Get());
    impl_->ahead.erase(it);
  } else {
    drawn = impl_->DrawLine(key);
  }
  if (!drawn.texture) {
    Log::Error(drawn.error);
    return nullptr;
  }
  impl_->ages.push_front(key);
  impl_->lines[key] = {drawn.texture, impl_->ages.begin()};
  while (impl_->lines.size() > kLinesKept) {
    impl_->lines.erase(impl_->ages.back());
    impl_->ages.pop_back();
  }
  return drawn.texture;
}

void Font::RenderAhead(std::string_view line) {
  if (line.empty() || impl_->file.empty() || (impl_->opened && !impl_->font) || impl_->ahead.contains(line)) return;
  std::string key(line);
  if (impl_->lines.contains(key)) return;
  impl_->ahead.emplace(key, Background<Impl::Drawn>([file = impl_->file, size = size_, flags = impl_->styleFlags,
                                                     setStyle = impl_->setStyle, key] {
    // The same file, size and style as this font's face: the same picture.
    auto own = std::make_unique<Impl>();
    own->file = file;
    own->size = size;
    own->styleFlags = flags;
    own->setStyle = setStyle;
    own->Open();
    if (!own->font) return Impl::Drawn{nullptr, "font " + file + " cannot be opened: " + TTF_GetError(), nullptr};
    Impl::Drawn drawn = own->DrawLine(key);
    // Converted for drawing here too: a line of a large label is a megabyte, whose conversion (and
    // the fresh pages it writes) took the frame that drew it a millisecond.
    if (drawn.texture) drawn.texture->MakeArgbRows();
    drawn.width = own->Width(key);
    drawn.faces = std::move(own);
    return drawn;
  }));
}

void Font::DropAhead(std::string_view line) {
  auto it = impl_->ahead.find(line);
  if (it == impl_->ahead.end()) return;
  // Its faces are closed, and its picture freed, on a background thread, which nothing waits for.
  Background<bool>([dropped = std::make_shared<Background<Impl::Drawn>>(std::move(it->second))]() mutable {
    dropped.reset();
    return true;
  }, BackgroundWork::Urgency::CanWait);
  impl_->ahead.erase(it);
}

bool Font::renderingAhead(std::string_view line) const { return impl_->ahead.contains(line); }

namespace {

/// Chinese and Japanese, which write no spaces between words: a line may break between any two
/// of their characters.
bool BreaksAround(char32_t cp) {
  return (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

/// Marks that never begin a line (closing brackets, stops, small kana) or never end one (opening
/// brackets).
bool NeverStartsALine(char32_t cp) {
  static constexpr std::u32string_view kMarks =
      U"、。，．・：；？！ー）」』】〉》〕ゝゞ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ）！？，．：；";
  return kMarks.find(cp) != std::u32string_view::npos;
}
bool NeverEndsALine(char32_t cp) {
  static constexpr std::u32string_view kMarks = U"（「『【〈《〔（";
  return kMarks.find(cp) != std::u32string_view::npos;
}

/// The pieces a paragraph may break between: words at spaces (the space goes with the break), and
/// single characters of Chinese and Japanese.
struct Piece {
  std::string_view text;
  bool afterSpace;
};

std::vector<Piece> Pieces(std::string_view paragraph) {
  std::vector<Piece> pieces;
  size_t start = 0;
  bool afterSpace = false;
  char32_t previous = 0;
  for (size_t i = 0; i < paragraph.size();) {
    const size_t at = i;
    const char32_t cp = NextCodePoint(paragraph, i);
    if (cp == U' ') {
      if (at > start) pieces.push_back({paragraph.substr(start, at - start), afterSpace});
      start = i;
      afterSpace = true;
      previous = 0;
      continue;
    }
    const bool breakHere = at > start && previous && (BreaksAround(previous) || BreaksAround(cp)) &&
                           !NeverStartsALine(cp) && !NeverEndsALine(previous);
    if (breakHere) {
      pieces.push_back({paragraph.substr(start, at - start), afterSpace});
      start = at;
      afterSpace = false;
    }
    previous = cp;
  }
  pieces.push_back({paragraph.substr(start), afterSpace});
  return pieces;
}

/// Splits text into lines at "\n" and, with a width above 0, where a line may break.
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
      bool empty = true;
      for (const Piece& piece : Pieces(paragraph)) {
        std::string candidate = empty ? std::string(piece.text) : current + (piece.afterSpace ? " " : "") + std::string(piece.text);
        if (!empty && font.Measure(candidate).x > wrapWidth) {
          lines.push_back(current);
          current = std::string(piece.text);
        } else {
          current = std::move(candidate);
        }
        empty = false;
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
    if (text.shade.a > 0) {
      // The corners carry the two colours, the tint only the text's alpha.
      quad.color = {1, 1, 1, text.color.a};
      quad.gradient = true;
      quad.corners[0] = quad.corners[1] = {text.color.r, text.color.g, text.color.b, 1};
      quad.corners[2] = quad.corners[3] = {text.shade.r, text.shade.g, text.shade.b, 1};
    }
    DrawQuad(quad);
  }
}

}  // namespace engine
