// Text in every language of the game: glyphs the main font lacks come from the fallback font, on
// the same line and baseline as the rest.
#include "engine/render/Font.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/LanguageTables.h"

using engine::Color32;
using engine::Font;

namespace {

std::vector<Color32> Pixels(const std::string& text, int size = 32) {
  auto texture = Font::Get("", size).Render(text);
  return texture ? texture->GetPixels32() : std::vector<Color32>{};
}

int Inked(const std::vector<Color32>& pixels) {
  int n = 0;
  for (const Color32& p : pixels) n += p.a > 128;
  return n;
}

/// The caption when the main font has every glyph of it (empty otherwise).
std::string MainFontLine(const std::string& caption, TTF_Font* face) {
  if (caption.find('\n') != std::string::npos) return {};
  for (size_t i = 0; i < caption.size();) {
    const unsigned char lead = static_cast<unsigned char>(caption[i]);
    const int length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0x3F >> length);
    for (int k = 1; k < length && i + k < caption.size(); ++k) cp = cp << 6 | (caption[i + k] & 0x3F);
    if (!TTF_GlyphIsProvided32(face, cp)) return {};
    i += length;
  }
  return caption;
}

/// The caption's first stretch of Chinese, Japanese or Korean characters (UTF-8 of three bytes
/// from U+3000 on), which the fallback font draws.
std::string FallbackStretch(const std::string& caption) {
  std::string stretch;
  for (size_t i = 0; i + 2 < caption.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(caption[i]);
    const bool wide = lead >= 0xE3 && lead <= 0xED;
    if (wide) {
      stretch += caption.substr(i, 3);
      i += 2;
    } else if (!stretch.empty()) {
      break;
    }
  }
  return stretch;
}

}  // namespace

// A font without the glyphs draws one and the same box for each; drawn from the fallback, two
// different characters look different.
TEST(FontTest, ChineseJapaneseAndKoreanDrawTheirOwnGlyphs) {
  const std::pair<const char*, const char*> pairs[] = {
      {"中", "文"},   // Chinese
      {"本", "語"},   // Japanese kanji
      {"レ", "ベ"},   // katakana
      {"の", "を"},   // hiragana
      {"한", "국"},   // Korean
  };
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(std::string(a) + " " + b);
    const auto first = Pixels(a), second = Pixels(b);
    EXPECT_GT(Inked(first), 20);
    EXPECT_GT(Inked(second), 20);
    EXPECT_NE(first, second);
  }
}

TEST(FontTest, AMixedLineMeasuresAsItsPartsAndKeepsTheMainFontsHeight) {
  Font& font = Font::Get("", 32, engine::FontStyle::Bold);
  const float latin = font.Measure("LEVEL 3 ").x, japanese = font.Measure("レベル").x;
  EXPECT_GT(japanese, 0);
  EXPECT_FLOAT_EQ(font.Measure("LEVEL 3 レベル").x, latin + japanese);
  auto line = font.Render("LEVEL 3 レベル");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->width(), static_cast<int>(latin + japanese));
  EXPECT_EQ(line->height(), static_cast<int>(font.Measure("LEVEL").y));
  // The Latin part is drawn by the main font as on its own.
  auto alone = font.Render("LEVEL");
  for (int y = 0; y < alone->height(); ++y)
    for (int x = 0; x < alone->width() - 2; ++x) ASSERT_EQ(line->GetPixel32(x, y).a, alone->GetPixel32(x, y).a) << x << "," << y;
}

// Widths are kept once measured: a line read out of a longer text, the same line at another size,
// and a line asked again after thousands of others (the kept widths forgotten) all measure as the
// text itself does.
TEST(FontTest, KeptWidthsStayEachLinesOwn) {
  Font& font = Font::Get("", 24);
  const std::string lines[] = {"1/4", "11/4", "POSITION 2", "レベル 3"};
  std::vector<float> widths;
  for (const std::string& line : lines) widths.push_back(font.Measure(line).x);
  EXPECT_LT(widths[0], widths[1]);
  const std::string joined = "1/4 11/4";
  EXPECT_FLOAT_EQ(font.Measure(std::string_view(joined).substr(0, 3)).x, widths[0]);
  EXPECT_FLOAT_EQ(font.Measure(std::string_view(joined).substr(4)).x, widths[1]);
  EXPECT_GT(Font::Get("", 48).Measure(lines[0]).x, widths[0]);
  for (int i = 0; i < 6000; ++i) font.Measure("line " + std::to_string(i));
  for (size_t i = 0; i < widths.size(); ++i) EXPECT_FLOAT_EQ(font.Measure(lines[i]).x, widths[i]) << lines[i];
}

// Chinese and Japanese write no spaces: a wrapped line breaks between characters, within the
// width, and never puts a closing mark at the start of a line. Words with spaces still break there.
TEST(FontTest, WrappedTextBreaksBetweenCharactersWhereNoSpacesAre) {
  engine::TextDraw text;
  text.size = 24;
  text.wrap = true;
  text.box = {0, 0, 150, 400};
  text.text = "デイリーボーナスの準備ができました。受け取ろう！";
  const auto lines = engine::LayoutText(text);
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (const auto& line : lines) {
    EXPECT_LE(line.box.width, 150) << line.text;
    EXPECT_FALSE(line.text.starts_with("。") || line.text.starts_with("！") || line.text.starts_with("ー")) << line.text;
    joined += line.text;
  }
  EXPECT_EQ(joined, text.text) << "nothing lost or added";

  text.text = "WIN THE RACE THREE TIMES";
  std::string words;
  for (const auto& line : engine::LayoutText(text)) {
    EXPECT_LE(line.box.width, 150) << line.text;
    words += (words.empty() ? "" : " ") + line.text;
  }
  EXPECT_EQ(words, text.text) << "broken at the spaces only";
}

// A line drawn ahead on a background thread, with a face of its own, is the picture the frame
// draws: the bold face at that size opened by its own file name draws it on the frame's thread.
// A font asked for only ahead takes the face the job opened.
TEST(FontTest, ALineDrawnAheadIsThePictureTheFrameDraws) {
  // The default face by its own name; its bold face by the bold file's name (glyphs from the
  // fallback font are drawn bold by the library only where the style is asked for).
  const struct {
    const char* line;
    engine::FontStyle style;
    const char* sameFace;
  } cases[] = {{"GO!", engine::FontStyle::Bold, "DejaVuSans-Bold"}, {"GO! 中文", engine::FontStyle::Normal, "DejaVuSans"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Font& ahead = Font::Get("", 157, c.style);
    ahead.RenderAhead(c.line);
    EXPECT_TRUE(ahead.renderingAhead(c.line));
    auto drawn = ahead.Render(c.line);
    EXPECT_FALSE(ahead.renderingAhead(c.line));
    Font& here = Font::Get(c.sameFace, 157);
    auto drawnHere = here.Render(c.line);
    ASSERT_TRUE(drawn && drawnHere);
    EXPECT_EQ(drawn->width(), drawnHere->width());
    EXPECT_EQ(drawn->height(), drawnHere->height());
    EXPECT_TRUE(drawn->GetPixels32() == drawnHere->GetPixels32());
    EXPECT_EQ(ahead.Measure(c.line), here.Measure(c.line));
  }
  // Dropped, it is drawn afresh when asked.
  Font& dropped = Font::Get("", 158, engine::FontStyle::Bold);
  dropped.RenderAhead("GO!");
  dropped.DropAhead("GO!");
  EXPECT_FALSE(dropped.renderingAhead("GO!"));
  auto drawn = dropped.Render("GO!");
  ASSERT_TRUE(drawn);
  EXPECT_TRUE(drawn->GetPixels32() == Font::Get("DejaVuSans-Bold", 158).Render("GO!")->GetPixels32());
}

// A font's faces are made over its file mapped into memory: they measure and draw every caption
// of the game's languages as a face the font library opens from the file itself does, in the
// main font (plain and bold, its own files) and in the fallback (the Chinese and Japanese words).
TEST(FontTest, FacesOverTheMappedFileMeasureAndDrawAsTheFileItself) {
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
  const struct {
    engine::FontStyle style;
    const char* file;
    bool fallback;  // the lines are the captions' Chinese, Japanese and Korean stretches
  } faces[] = {{engine::FontStyle::Normal, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false},
               {engine::FontStyle::Bold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", false},
               {engine::FontStyle::Normal, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", true}};
  const auto languages = testing_support::LanguageTables();
  ASSERT_GE(languages.size(), 10u);
  int compared = 0, drawn = 0;
  for (const auto& face : faces) {
    for (int size : {14, 30, 61}) {
      SCOPED_TRACE(std::string(face.file) + " at " + std::to_string(size));
      TTF_Font* reference = TTF_OpenFont(face.file, size);
      ASSERT_NE(reference, nullptr) << TTF_GetError();
      Font& font = Font::Get("", size, face.style);
      if (!face.fallback) {
        EXPECT_EQ(font.lineHeight(), TTF_FontLineSkip(reference));
        EXPECT_EQ(font.ascent(), TTF_FontAscent(reference));
      }
      for (const auto& [code, table] : languages) {
        int taken = 0;
        for (const auto& [key, caption] : table) {
          if (taken == 12) break;
          const std::string line = face.fallback ? FallbackStretch(caption) : MainFontLine(caption, reference);
          if (line.empty()) continue;
          ++taken;
          int width = 0, height = 0;
          ASSERT_EQ(TTF_SizeUTF8(reference, line.c_str(), &width, &height), 0);
          EXPECT_EQ(font.Measure(line).x, static_cast<float>(width)) << code << " \"" << line << "\"";
          ++compared;
          if (face.fallback || taken > 2) continue;
          // Drawn: the same coverage, pixel for pixel (the text is white; its alpha is the picture).
          SDL_Surface* expected = TTF_RenderUTF8_Blended(reference, line.c_str(), SDL_Color{255, 255, 255, 255});
          auto texture = font.Render(line);
          ASSERT_TRUE(expected && texture) << line;
          ASSERT_EQ(texture->width(), expected->w);
          ASSERT_EQ(texture->height(), expected->h);
          const auto pixels = texture->GetPixels32();
          int differing = 0;
          for (int y = 0; y < expected->h; ++y)
            for (int x = 0; x < expected->w; ++x) {
              Uint8 r, g, b, a;
              const auto* row = static_cast<const Uint8*>(expected->pixels) + y * expected->pitch;
              SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], expected->format, &r, &g, &b, &a);
              // Rows run bottom-up in a texture.
              differing += pixels[static_cast<size_t>((expected->h - 1 - y) * expected->w + x)].a != a;
            }
          EXPECT_EQ(differing, 0) << code << " \"" << line << "\"";
          SDL_FreeSurface(expected);
          ++drawn;
        }
      }
      TTF_CloseFont(reference);
    }
  }
  EXPECT_GT(compared, 500);
  EXPECT_GT(drawn, 100);
}
