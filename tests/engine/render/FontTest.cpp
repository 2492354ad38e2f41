// Text in every language of the game: glyphs the main font lacks come from the fallback font, on
// the same line and baseline as the rest.
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
