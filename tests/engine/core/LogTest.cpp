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
    std::fputs("more noise\n", stderr);
    std::thread([] { engine::Log::Info("from another thread"); }).join();
  }
  std::fputs("after\n", stderr);
  EXPECT_EQ(terminal.Stop(), "[warning] held\n[info] from another thread\nafter\n");
}
