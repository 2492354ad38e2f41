// Lines drawn ahead on the background threads, each job with faces of its own, while the frame's
// thread opens faces, draws and measures with its own: the ThreadSanitizer preset runs it, so a
// face shared between threads, or opened or closed by two threads at once, shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Font.h"

using engine::Font;
using engine::FontStyle;

namespace {

// Latin and Chinese: the Chinese glyphs come from the fallback face, which each job opens too.
constexpr const char* kLines[] = {"GO!", "3", "GO! 中文", "第一名"};

TEST(FontAheadTest, LinesDrawnAheadWhileTheFrameDrawsAreThePicturesItWouldDraw) {
  constexpr int kFirst = 60, kSizes = 24;
  // Asked for ahead at every size; a font asked for only ahead takes a job's faces on first use.
  for (int size = kFirst; size < kFirst + kSizes; ++size)
    for (const char* line : kLines) Font::Get("", size, FontStyle::Normal).RenderAhead(line);
  // Meanwhile the frame's thread opens faces of other sizes and draws with them; every other size
  // drops one line, its faces closed on a background thread.
  for (int size = kFirst; size < kFirst + kSizes; ++size) {
    Font& here = Font::Get("", size + 200, FontStyle::Normal);
    for (const char* line : kLines) ASSERT_NE(here.Render(line), nullptr) << size << " " << line;
    Font& ahead = Font::Get("", size, FontStyle::Normal);
    if (size % 2) ahead.DropAhead(kLines[0]);
    EXPECT_GT(ahead.Measure(kLines[1]).x, 0) << size;
  }
  for (int size = kFirst; size < kFirst + kSizes; ++size) {
    Font& ahead = Font::Get("", size, FontStyle::Normal);
    Font& same = Font::Get("DejaVuSans", size);  // the same face by its own name: drawn here
    for (const char* line : kLines) {
      SCOPED_TRACE(std::to_string(size) + " " + line);
      EXPECT_EQ(ahead.Measure(line), same.Measure(line));  // measured by the job, once it is done
      auto drawn = ahead.Render(line);
      auto drawnHere = same.Render(line);
      ASSERT_TRUE(drawn && drawnHere);
      EXPECT_EQ(drawn->width(), drawnHere->width());
      EXPECT_TRUE(drawn->GetPixels32() == drawnHere->GetPixels32());
      EXPECT_FALSE(ahead.renderingAhead(line));
    }
  }
}

}  // namespace
