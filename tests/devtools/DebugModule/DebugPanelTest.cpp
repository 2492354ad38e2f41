/*
 * Drives the debug panel through touches, log lines and its own button handlers, and checks what
 * it shows. A long enough swipe with three or more fingers shows or hides the bar. From the first
 * showing on, log lines go through the log handler into the panel's text buffer, which the console
 * displays. The console and the frame rate window are switched on and off by repeated calls of
 * their handlers. Many effects are checked only after a frame has run, so the RunFrames calls
 * between steps matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "devtools/DebugModule/DebugConsole.h"
#include "devtools/DebugModule/DebugFacade.h"
#include "devtools/DebugModule/HUDFPS.h"
#include "devtools/DebugModule/LogHandler.h"
#include "devtools/DebugModule/SwipeHandler.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

namespace {

using Quorva::DebugModule::DebugFacade;
using Quorva::DebugModule::Logs::LogType;

class DebugPanelTest : public testing_support::EngineTest {
 protected:
  // The panel exists in development builds; the release suite takes the same path.
  DebugPanelTest() : development_(DebugFacade::developmentBuild()) { DebugFacade::SetDevelopmentBuild(true); }
  // The development flag is static and outlives the test, so the value found at construction is
  // put back for the tests that follow.
  ~DebugPanelTest() override { DebugFacade::SetDevelopmentBuild(development_); }

  engine::InputSystem& input() { return engine::InputSystem::Of(world()); }
  float height() const { return static_cast<float>(engine::Screen::height()); }

  // Init has to succeed before instance() is used, since a release build gets no panel.
  DebugFacade& Panel() {
    EXPECT_TRUE(DebugFacade::Init());
    return DebugFacade::instance();
  }

  /// Fingers 1..n down near the top (or the bottom, for a swipe up), then moved by their share
  /// of the screen's height.
  void Swipe(const std::vector<double>& shares, bool down) {
    // Heights grow upwards: a swipe down starts at 0.9 of the screen and a share of 0.3 ends it at
    // 0.6, while a swipe up goes from 0.05 to 0.35. Both leave room for the largest share used
    // here, 0.35.
    const float startY = down ? height() * 0.9f : height() * 0.05f;
    for (size_t i = 0; i < shares.size(); ++i)
      input().TouchDown(static_cast<int>(i) + 1, {100.0f + 100 * i, startY});
    // A frame with the fingers at rest comes before the move, so that they are seen at their
    // starting points first.
    RunFrames(1);
    for (size_t i = 0; i < shares.size(); ++i) {
      const float moved = static_cast<float>(shares[i] * engine::Screen::height());
      input().TouchMove(static_cast<int>(i) + 1, {100.0f + 100 * i, down ? startY - moved : startY + moved});
    }
    RunFrames(1);
  }
  void Lift(int fingers) {
    // The same finger numbers, from 1, as Swipe uses, so a test can lift them and swipe again.
    for (int i = 1; i <= fingers; ++i) input().TouchUp(i, {0, 0});
    RunFrames(2);
  }

 private:
  bool development_;
};

TEST_F(DebugPanelTest, TheSwipeShowsTheBarOnlyWithEnoughFingersThatAllMovedFarEnough) {
  struct Case {
    const char* what;
    std::vector<double> shares;
    bool shown;
  };
  // The limits from both sides: three fingers are enough and two are not, and a share of 0.3
  // counts while 0.29 does not. One finger at 0.29 spoils the swipe even when the others reach
  // 0.3.
  const std::vector<Case> cases = {
      {"two fingers", {0.3, 0.3}, false},
      {"three fingers", {0.3, 0.3, 0.3}, true},
      {"four fingers", {0.31, 0.3, 0.35, 0.3}, true},
      {"three fingers short of the distance", {0.29, 0.29, 0.29}, false},
      {"one finger lagging", {0.3, 0.29, 0.3}, false},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh world: the bar shown by the four finger case would otherwise still
    // be up in the next one, which expects it hidden.
    ResetWorld();
    DebugFacade& panel = Panel();
    Swipe(c.shares, true);
    EXPECT_EQ(DebugFacade::isDebug(), c.shown) << c.what;
    EXPECT_EQ(panel.pIsDebug, c.shown) << c.what;
  }
}

TEST_F(DebugPanelTest, TheSameSwipeUpHidesTheBar) {
  Panel();
  Swipe({0.3, 0.3, 0.3}, true);
  RunFrames(3);  // held still: still shown
  EXPECT_TRUE(DebugFacade::isDebug());
  // The fingers must leave the screen before the second swipe puts the same numbers down at new
  // starting points.
  Lift(3);
  Swipe({0.3, 0.3, 0.3}, false);
  EXPECT_FALSE(DebugFacade::isDebug());
}

TEST_F(DebugPanelTest, AFingerDownBeforeThePanelExistedBlocksTheSwipeUntilItLifts) {
  // Finger 9 is no part of the swipe; it only rests on the screen from before the panel is made.
  input().TouchDown(9, {640, 100});
  RunFrames(1);
  Panel();
  Swipe({0.3, 0.3, 0.3}, true);
  EXPECT_FALSE(DebugFacade::isDebug());
  input().TouchUp(9, {640, 100});
  RunFrames(2);
  EXPECT_TRUE(DebugFacade::isDebug()) << "the three fingers are still beyond the distance";
}

TEST_F(DebugPanelTest, IsDebugNeverMakesThePanelAndAReleaseBuildHasNone) {
  // Asking whether the bar is shown answers false without a panel and must not create one as a
  // side effect.
  EXPECT_FALSE(DebugFacade::isDebug());
  EXPECT_EQ(world().Find("_debug panel"), nullptr);

  DebugFacade::SetDevelopmentBuild(false);
  EXPECT_FALSE(DebugFacade::Init());
  EXPECT_EQ(world().Find("_debug panel"), nullptr);
  DebugFacade::SetDevelopmentBuild(true);
  ASSERT_TRUE(DebugFacade::Init());
  ASSERT_NE(world().Find("_debug panel"), nullptr);
  // The bar is really shown here, so the false below comes from the build flag alone and not from
  // a hidden bar.
  DebugFacade::instance().OnShow();
  DebugFacade::SetDevelopmentBuild(false);
  EXPECT_FALSE(DebugFacade::isDebug()) << "a release build never says it is shown";
}

TEST_F(DebugPanelTest, CaptureStartsAtTheFirstShowingAndTakesLinesOfOtherThreadsInOrder) {
  DebugFacade& panel = Panel();
  engine::Log::Warning("before the first showing");
  RunFrames(1);
  EXPECT_EQ(panel.logHandler.get(), nullptr);
  panel.OnShow();
  ASSERT_NE(panel.logHandler.get(), nullptr);
  // The thread is joined before the next frame, so all three lines have been logged by then and
  // their order is fixed.
  std::thread([] {
    engine::Log::Error("worker error");
    engine::Log::Warning("worker warning");
    engine::Log::Info("worker info");
  }).join();
  RunFrames(1);
  const auto& logs = panel.logHandler->allLogs;
  // Exactly three: the warning logged before the first showing was not taken.
  ASSERT_EQ(logs.size(), 3u);
  // The numbers are the LogType values: 0 for an error, 2 for a warning and 3 for an info line.
  const std::vector<std::pair<std::string, int>> expected = {{"worker error", 0}, {"worker warning", 2}, {"worker info", 3}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(logs[i].message, expected[i].first);
    EXPECT_EQ(static_cast<int>(logs[i].type), expected[i].second);
    EXPECT_EQ(logs[i].stackTrace, "");
  }
  // Each line enters the buffer as a line break, the type's name and the message; an info line is
  // named "Log".
  EXPECT_EQ(panel.s, "\nError: worker error\nWarning: worker warning\nLog: worker info");
  // Hidden again, capture goes on.
  panel.OnHide();
  engine::Log::Info("while hidden");
  RunFrames(1);
  EXPECT_EQ(panel.logHandler->allLogs.size(), 4u);
}

TEST_F(DebugPanelTest, TheBufferEmptiesPast5000MessageCharacters) {
  DebugFacade& panel = Panel();
  const std::string first(4000, 'a'), second(1500, 'b');
  panel.OnReceiveLog({first, "a trace that never reaches the buffer", LogType::Log});
  // Only the message is counted: the "Log: " prefix and the stack trace add nothing to the 4000.
  EXPECT_EQ(panel.counletter, 4000);
  EXPECT_EQ(panel.s, "\nLog: " + first);
  // 4000 + 1500 passes 5000, so the old text goes and the buffer holds just the new line. The
  // counter restarts at 0 and not at 1500, which is why the next 1000 characters bring it to 1000.
  panel.OnReceiveLog({second, "", LogType::Warning});
  EXPECT_EQ(panel.s, "\nWarning: " + second);
  EXPECT_EQ(panel.counletter, 0);
  panel.OnReceiveLog({std::string(1000, 'c'), "", LogType::Error});
  EXPECT_EQ(panel.counletter, 1000);
}

TEST_F(DebugPanelTest, TheConsoleShowsTheBufferAndIsBuiltAnewAfterAHideFindsItOff) {
  DebugFacade& panel = Panel();
  panel.OnShow();
  engine::Log::Info("hello console");
  RunFrames(1);
  panel.OnConsole();
  auto* console = panel.console.get();
  ASSERT_NE(console, nullptr);
  ASSERT_NE(console->text.get(), nullptr);
  // The console puts a line break of its own before the buffer, which already starts with one.
  EXPECT_EQ(console->text->text, "\n\nLog: hello console");
  RunFrames(1);
  EXPECT_TRUE(world().IsKept(console->object())) << "the console keeps itself across scenes";
  engine::Log::Warning("more");
  RunFrames(1);
  EXPECT_EQ(console->text->text, "\n\nLog: hello console\nWarning: more");

  panel.OnConsole();  // off
  EXPECT_FALSE(console->object().activeSelf());
  // Hiding the bar drops a console that is switched off; the pointer is empty after the next
  // frame. The buffer belongs to the panel, so the console built next shows the earlier lines
  // again.
  panel.OnHide();
  RunFrames(1);
  EXPECT_EQ(panel.console.get(), nullptr);
  panel.OnConsole();
  ASSERT_NE(panel.console.get(), nullptr);
  EXPECT_TRUE(panel.console->object().activeSelf());
  EXPECT_EQ(panel.console->text->text, "\n\nLog: hello console\nWarning: more");
}

TEST_F(DebugPanelTest, ShowingTheConsoleThenHidingTheBarKeepsItOnScreen) {
  DebugFacade& panel = Panel();
  panel.OnShow();
  panel.OnConsole();
  // Unlike a console that is off, one that is on survives the hiding of the bar.
  panel.OnHide();
  RunFrames(1);
  ASSERT_NE(panel.console.get(), nullptr);
  EXPECT_TRUE(panel.console->object().activeSelf());
}

TEST_F(DebugPanelTest, TheFrameRateWindowStartsEmptyAndItsFirstRealSampleIsClean) {
  DebugFacade& panel = Panel();
  panel.OnFPS();
  auto* window = panel.object().GetComponent<Quorva::DebugModule::FPS::HUDFPS>();
  ASSERT_NE(window, nullptr);
  RunFrames(1);
  EXPECT_EQ(window->sFPS, "");
  EXPECT_EQ(window->sFPSavr, "");
  // Paused frames count for nothing.
  engine::Time::SetTimeScale(0);
  RunFrames(20);
  engine::Time::SetTimeScale(1);
  // 55 frames of 0.02 seconds are 1.1 seconds of game time at 50 frames a second. The current rate
  // is written with one decimal, the average as a whole number.
  for (int i = 0; i < 55; ++i) world().RunFrame(0.02f);
  EXPECT_EQ(window->sFPS, "50.0");
  EXPECT_EQ(window->sFPSavr, "50") << "no sample without frames spoils the average";

  // The second call takes the window away, and the component is gone after a frame.
  panel.OnFPS();
  RunFrames(1);
  EXPECT_EQ(panel.object().GetComponent<Quorva::DebugModule::FPS::HUDFPS>(), nullptr);
  panel.OnFPS();
  auto* fresh = panel.object().GetComponent<Quorva::DebugModule::FPS::HUDFPS>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->iFPStotal, 0) << "a new window starts a new average";
}

TEST_F(DebugPanelTest, TheFrameRateWindowIsTintedByTheRate) {
  struct Case {
    float fps;
    engine::Color color;
  };
  // Red at 30, yellow at 40 and green from 50 on, so the colour changes somewhere between these
  // rates.
  const std::vector<Case> cases = {{30, {1, 0, 0, 1}}, {40, {1, 0.92f, 0.016f, 1}}, {50, {0, 1, 0, 1}}, {60, {0, 1, 0, 1}}};
  for (const Case& c : cases) {
    ResetWorld();
    DebugFacade& panel = Panel();
    panel.OnFPS();
    auto* window = panel.object().GetComponent<Quorva::DebugModule::FPS::HUDFPS>();
    // As many frames as the rate, each 1/fps long, make one second of game time: 30 frames of 1/30
    // second, for example.
    for (int i = 0; i < static_cast<int>(c.fps); ++i) world().RunFrame(1.0f / c.fps);
    EXPECT_FLOAT_EQ(window->color.r, c.color.r) << c.fps;
    EXPECT_FLOAT_EQ(window->color.g, c.color.g) << c.fps;
    EXPECT_FALSE(window->sFPSavr.empty()) << c.fps;
  }
}

}  // namespace
