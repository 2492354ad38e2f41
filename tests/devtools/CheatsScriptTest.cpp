// docs/devtools.md's headless run of the developer tools, replayed from its input script over a copy of
// a returning player's saves, from boot: the map's settings window, the credits' taps, the swipe
// on the menu, FPS, CONSOLE, CUSTOM and the cheat menu's notification.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "devtools/DebugModule/DebugConsole.h"
#include "devtools/DebugModule/DebugFacade.h"
#include "devtools/DebugModule/HUDFPS.h"
#include "devtools/DebugModule/ModalWindow.h"
#include "engine/app/InputScript.h"
#include "tests/screens/ScreensFixture.h"

namespace {

using Quorva::DebugModule::DebugFacade;

class CheatsScriptTest : public screens_testing::ScreensTest {
 protected:
  CheatsScriptTest() : development_(DebugFacade::developmentBuild()) { DebugFacade::SetDevelopmentBuild(true); }
  ~CheatsScriptTest() override { DebugFacade::SetDevelopmentBuild(development_); }

 private:
  bool development_;
};

TEST_F(CheatsScriptTest, TheScriptOpensThePanelItsWindowsAndTheCheatMenusNotification) {
  UseSaves("data/returning-player");
  const engine::InputScript* script = PlayScript("cheats.txt");
  ASSERT_TRUE(script);
  LoadScene("PreSplash");
  RunFrames(static_cast<int>(script->lastFrame()) + 10);
  StopScript();

  EXPECT_EQ(world().activeSceneName(), "Locations") << "the back key left the map";
  EXPECT_EQ(std::count(loaded().begin(), loaded().end(), "Levels"), 1) << "the gear and credits were on the map";
  EXPECT_EQ(std::count(loaded().begin(), loaded().end(), "Locations"), 2);
  ASSERT_NE(world().Find("_debug panel"), nullptr);
  EXPECT_TRUE(DebugFacade::isDebug()) << "the swipe showed the bar";
  DebugFacade& panel = DebugFacade::instance();
  EXPECT_TRUE(panel.showFPS);
  EXPECT_NE(panel.GetComponent<Quorva::DebugModule::FPS::HUDFPS>(), nullptr);
  ASSERT_NE(panel.console.get(), nullptr);
  EXPECT_TRUE(panel.console->object().activeSelf());
  EXPECT_NE(world().Find("_cheats"), nullptr);
  EXPECT_EQ(Quorva::DebugModule::DebugWindows::ModalWindow::instance().activeWindow, -1) << "the press closed the menu";
  const auto pending = notifications_->Pending();
  auto found = std::find_if(pending.begin(), pending.end(), [](const auto& n) { return n.id == 3; });
  ASSERT_NE(found, pending.end());
  EXPECT_EQ(found->title, "Test Local");
}

}  // namespace
