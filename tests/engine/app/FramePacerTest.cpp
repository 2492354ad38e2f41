#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

constexpr auto kFrame = std::chrono::nanoseconds(1s) / 60;

// Runs frames as the loop does, each waking `late` after it was due (as a sleep oversleeps).
// Returns when the last one began.
FramePacer::Clock::time_point RunFrames(FramePacer& pacer, int frames, int fps, FramePacer::Clock::duration late) {
  FramePacer::Clock::time_point began{};
  for (int i = 0; i < frames; ++i) {
    began = pacer.Due(fps) + late;
    pacer.Begin(began);
  }
  return began;
}

}  // namespace

double Seconds(FramePacer::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

TEST(FramePacerTest, TheFirstFrameIsDueAtOnceAndCountsOnePeriod) {
  const FramePacer::Clock::time_point start = FramePacer::Clock::time_point{} + 5s;
  FramePacer pacer(start);
  EXPECT_EQ(pacer.Due(60), start);
  EXPECT_NEAR(pacer.Begin(start + 2ms), 1.0 / 60, 1e-6);
  // The next is due a period after the first was.
  EXPECT_EQ(pacer.Due(60) - start, kFrame);
  EXPECT_NEAR(pacer.Begin(start + kFrame), Seconds(kFrame - 2ms), 1e-6);
}

TEST(FramePacerTest, FramesKeepToTheTimelineHoweverLateEachWakes) {
  const FramePacer::Clock::time_point start{};
  FramePacer pacer(start);
  // Every frame wakes 0.7 ms late: the 601st (frame 600) still begins at 10 s, not 10 s plus 600
  // late wake-ups.
  EXPECT_EQ(RunFrames(pacer, 601, 60, 700us) - start, 10s + 700us);
  EXPECT_EQ(pacer.Due(60) - start, 10s + kFrame);
}

TEST(FramePacerTest, FramesMissedInAStallAreSkippedNotCaughtUp) {
  const FramePacer::Clock::time_point start{};
  FramePacer pacer(start);
  RunFrames(pacer, 60, 60, 0us);
  // A stall of a tenth of a second: the frame begins late, with the stall in its delta...
  FramePacer::Clock::time_point stalled = pacer.Due(60) + 100ms;
  EXPECT_NEAR(pacer.Begin(stalled), 1.0 / 60 + 0.1, 1e-6);
  // ...and the next is the first due after it, a part of a frame later, not one due in the past.
  FramePacer::Clock::time_point next = pacer.Due(60);
  EXPECT_GT(next, stalled);
  EXPECT_LE(next - stalled, kFrame + 1us);
  double frames = std::chrono::duration<double>(next - start).count() * 60;
  EXPECT_NEAR(frames, std::round(frames), 1e-6) << "still on the timeline";
  EXPECT_NEAR(pacer.Begin(next), std::chrono::duration<float>(next - stalled).count(), 1e-6);
  EXPECT_NEAR(pacer.Begin(pacer.Due(60)), 1.0 / 60, 1e-6);
}

TEST(FramePacerTest, AChangeOfRateStartsANewTimelineAtTheLastFrame) {
  const FramePacer::Clock::time_point start{};
  FramePacer pacer(start);
  // Frames 0 to 29 at 60 a second, then 30 at 30 a second from the last of them.
  RunFrames(pacer, 30, 60, 0us);
  EXPECT_NEAR(Seconds(RunFrames(pacer, 30, 30, 0us) - start), 29.0 / 60 + 1.0, 1e-6);
}
