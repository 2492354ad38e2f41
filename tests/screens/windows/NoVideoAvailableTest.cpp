/*
 * Exercises the popup that NoVideoAvailable::Show opens, reached through window(). Each callback
 * adds a word to ran, which tells which callbacks ran and in what order. A second Show keeps the
 * one popup and replaces its callback, Close runs the callback held at that time, and a scene
 * change drops the popup without running it. Frames run between the steps, because the popup's
 * start and removal are checked only after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "screens/windows/NoVideoAvailable.h"
#include "tests/support/EngineFixture.h"

namespace {

class NoVideoAvailableTest : public testing_support::EngineTest {
 protected:
  int Popups() {
    int n = 0;
    world().ForEachObject([&](engine::SceneObject& o) { n += o.name() == "CanvasNoVideo"; }, true);
    return n;
  }
  std::vector<std::string> ran;
};

TEST_F(NoVideoAvailableTest, OnePopupWhoseLastCallbackRunsOnClose) {
  NoVideoAvailable::Show([&] { ran.push_back("first"); });
  NoVideoAvailable::Show([&] { ran.push_back("second"); });
  RunFrames(1);
  EXPECT_EQ(Popups(), 1);
  NoVideoAvailable::window()->Close();
  RunFrames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_EQ(Popups(), 0);
  EXPECT_EQ(NoVideoAvailable::window(), nullptr);

  // Show() on an open popup takes its callback away.
  NoVideoAvailable::Show([&] { ran.push_back("third"); });
  NoVideoAvailable::Show();
  NoVideoAvailable::window()->Close();
  RunFrames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(NoVideoAvailableTest, OpensOverAPausedGameAndShowsItsContentAFrameLater) {
  engine::Time::SetTimeScale(0);
  NoVideoAvailable::Show();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  NoVideoAvailable* popup = NoVideoAvailable::window();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->content);
  RunFrames(1);  // the popup starts
  EXPECT_FALSE(popup->content->activeSelf());
  RunFrames(1);
  EXPECT_TRUE(popup->content->activeSelf());
}

TEST_F(NoVideoAvailableTest, ASceneChangeRemovesThePopupWithoutItsCallback) {
  NoVideoAvailable::Show([&] { ran.push_back("callback"); });
  world().LoadScene("Empty");
  RunFrames(1);
  EXPECT_EQ(NoVideoAvailable::window(), nullptr);
  EXPECT_EQ(Popups(), 0);
  EXPECT_TRUE(ran.empty());

  // After the scene change window() must not hold on to the popup that is gone; Show has to open a
  // new one.
  NoVideoAvailable::Show();
  EXPECT_NE(NoVideoAvailable::window(), nullptr);
}

TEST_F(NoVideoAvailableTest, ACallbackThatOpensThePopupAgainGetsANewOne) {
  // The inner Show runs while the first popup is closing, so the new one must survive the removal
  // of the old.
  NoVideoAvailable::Show([&] {
    ran.push_back("reopen");
    NoVideoAvailable::Show([&] { ran.push_back("again"); });
  });
  RunFrames(1);
  NoVideoAvailable::window()->Close();
  RunFrames(1);
  EXPECT_EQ(Popups(), 1);
  ASSERT_NE(NoVideoAvailable::window(), nullptr);
  NoVideoAvailable::window()->Close();
  // No frame runs between Close and this check: the callback runs inside Close itself.
  EXPECT_EQ(ran, (std::vector<std::string>{"reopen", "again"}));
}

TEST_F(NoVideoAvailableTest, ThePopupsOwnButtonClosesIt) {
  NoVideoAvailable::Show([&] { ran.push_back("closed"); });
  // One frame starts the popup, the next shows its content, which holds the button.
  RunFrames(2);
  engine::Transform* ok = NoVideoAvailable::window()->transform().Find("Content/Panel/Ok");
  ASSERT_NE(ok, nullptr);
  ok->object().GetComponent<engine::Button>()->Click();
  RunFrames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"closed"});
  EXPECT_EQ(Popups(), 0);
}

}  // namespace
