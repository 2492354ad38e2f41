// The window's kept size and mode: written and read back, and a file that does not read, or holds
// values out of range, opens the window at the default size with a warning (never a crash).
#include "engine/app/WindowMode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

using engine::WindowMode;

TEST(WindowModeTest, TheLastSizeAndModeAreReadBack) {
  TempDir dir;
  engine::DataFolder folder(dir.path());
  engine::Log::Capture log;
  // The folder is still empty here, so this load takes the path with no file: defaults, and
  // nothing logged.
  WindowMode::State none = WindowMode::Load(folder);
  EXPECT_EQ(none.width, 1280);
  EXPECT_EQ(none.height, 720);
  EXPECT_FALSE(none.fullscreen);
  EXPECT_TRUE(log.Lines().empty()) << "no file is no news";

  // Width 960 and fullscreen true both differ from the defaults, so a load that fell back to 1280
  // and windowed would fail below.
  ASSERT_TRUE(WindowMode::Save(folder, {960, 720, true}));
  WindowMode::State kept = WindowMode::Load(folder);
  EXPECT_EQ(kept.width, 960);
  EXPECT_EQ(kept.height, 720);
  EXPECT_TRUE(kept.fullscreen);
}

TEST(WindowModeTest, ValuesThatDoNotReadGiveTheDefaultsAndAWarning) {
  struct Case {
    const char* text;
    int width, height;
    // Kept apart from the values because they can't always show a rejection: {"width": 1280}
    // yields 1280x720 either way, and only the warning tells.
    bool fullscreen, warned;
  };
  // Width and height stand or fall together, while fullscreen is judged by itself. Width 15 also
  // discards the good height 720 yet keeps fullscreen true; "yes" for fullscreen leaves 1024x768
  // in place. Leaving out both sizes is silent, leaving out one warns.
  for (Case c : {Case{R"({"width": 1680, "height": 720, "fullscreen": false})", 1680, 720, false, false},
                 Case{R"({"fullscreen": true})", 1280, 720, true, false},
                 Case{R"({"width": 15, "height": 720, "fullscreen": true})", 1280, 720, true, true},
                 Case{R"({"width": 100000, "height": 720})", 1280, 720, false, true},
                 Case{R"({"width": 1280.5, "height": 720})", 1280, 720, false, true},
                 Case{R"({"width": "wide", "height": 720})", 1280, 720, false, true},
                 Case{R"({"width": 1280})", 1280, 720, false, true},
                 Case{R"({"width": 1024, "height": 768, "fullscreen": "yes"})", 1024, 768, false, true},
                 Case{R"([1280, 720])", 1280, 720, false, true},
                 Case{"not json", 1280, 720, false, true}}) {
    SCOPED_TRACE(c.text);
    // A new folder for each case, so no case reads the file of the one before.
    TempDir dir;
    engine::DataFolder folder(dir.path());
    TempDir::Write(dir / WindowMode::kFileName, c.text);
    engine::Log::Capture log;
    WindowMode::State state = WindowMode::Load(folder);
    EXPECT_EQ(state.width, c.width);
    EXPECT_EQ(state.height, c.height);
    EXPECT_EQ(state.fullscreen, c.fullscreen);
    // Either level counts, but the message has to name the file.
    const bool warned = log.Contains(engine::LogLevel::Warning, WindowMode::kFileName) ||
                        log.Contains(engine::LogLevel::Error, WindowMode::kFileName);
    EXPECT_EQ(warned, c.warned);
  }
}

}  // namespace
