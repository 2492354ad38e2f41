/*
 * Checks what the log writes to stderr while libraries are silenced and at each level.
 * StderrCapture collects what would reach the terminal, and Stop returns it for comparison as one
 * exact string, order included.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "tests/support/StderrCapture.h"

TEST(LogTest, SilencedLibrariesPrintNothingAndOurLinesComeAfterInOrder) {
  StderrCapture terminal;
  {
    engine::Log::SilenceLibraries outer;
    std::fputs("library noise\n", stderr);
    {
      engine::Log::SilenceLibraries inner;
      engine::Log::Warning("held");
    }
    // The inner silence has ended but the outer one still holds, so this must not appear either.
    std::fputs("more noise\n", stderr);
    // Joined inside the scope, so the line is logged before the silence ends and its place in the
    // output is fixed.
    std::thread([] { engine::Log::Info("from another thread"); }).join();
  }
  std::fputs("after\n", stderr);
  EXPECT_EQ(terminal.Stop(), "[warning] held\n[info] from another thread\nafter\n");
}

// Debug lines (the ones written every frame) reach the terminal only at the debug level; a capture
// sees them at any level, so tests can still read them.
TEST(LogTest, DebugLinesAreWrittenOnlyAtTheDebugLevel) {
  ASSERT_EQ(engine::Log::level(), engine::LogLevel::Info) << "the default level";
  engine::Log::Capture capture;
  StderrCapture terminal;
  engine::Log::Debug("every frame");
  engine::Log::Info("once");
  engine::Log::SetLevel(engine::LogLevel::Debug);
  engine::Log::Debug("now shown");
  // At this level Info is dropped from the terminal while Error still passes.
  engine::Log::SetLevel(engine::LogLevel::Warning);
  engine::Log::Info("below warning");
  engine::Log::Error("still shown");
  // The level is shared by the whole process, so it is put back for the tests that follow.
  engine::Log::SetLevel(engine::LogLevel::Info);
  EXPECT_EQ(terminal.Stop(), "[info] once\n[debug] now shown\n[error] still shown\n");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Debug, "every frame"));
  EXPECT_TRUE(capture.Contains("below warning"));

  for (auto [name, level] : {std::pair{"debug", engine::LogLevel::Debug}, std::pair{"info", engine::LogLevel::Info},
                             std::pair{"warning", engine::LogLevel::Warning}, std::pair{"error", engine::LogLevel::Error}})
    EXPECT_EQ(engine::Log::ParseLevel(name), level) << name;
  // Names must match exactly: capitals, brackets and shortened forms are refused.
  for (const char* name : {"", "Debug", "[debug]", "verbose", "debu"}) EXPECT_FALSE(engine::Log::ParseLevel(name)) << name;
}
