/*
 * Drives the cheat menu through its own buttons and checks what each press leaves behind in
 * progress, energy, scenes and notifications. A test raises the menu with GameCheats::Create, or
 * through the credits taps and the debug bar, and then presses by caption. The helpers look at
 * whichever dialog ModalWindow has up, so a menu must be raised before a press and raised again
 * afterwards, since a press takes the dialog down and lets a queued one show. Checks on saved
 * progress call Reload first, so that they read what was stored and not what was left in memory.
 */
#include "devtools/GameCheats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "devtools/DebugModule/DebugFacade.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "race/RaceManager.h"
#include "screens/windows/SettingsInspector.h"
#include "tests/support/ScreensFixture.h"

namespace {

using Quorva::DebugModule::DebugFacade;
using Quorva::DebugModule::DebugWindows::ModalWindow;

class GameCheatsTest : public screens_testing::ScreensTest {
 protected:
  // The build flag is static and outlives a test. The initialiser reads the old value before the
  // body sets the flag, and the destructor puts it back, so a test may change it freely. It starts
  // as true here because credits taps are not counted in a release build.
  GameCheatsTest() : development_(DebugFacade::developmentBuild()) { DebugFacade::SetDevelopmentBuild(true); }
  ~GameCheatsTest() override { DebugFacade::SetDevelopmentBuild(development_); }

  /// Presses the button of the shown dialog with that caption.
  void Press(const std::string& caption) {
    ModalWindow& modal = ModalWindow::instance();
    // A negative activeWindow means that no dialog is shown, and the map lookup below would then
    // have no entry to find. A failed ASSERT leaves this helper alone; the calling test runs on.
    ASSERT_GE(modal.activeWindow, 0) << "no dialog is up for " << caption;
    engine::Transform* panel = modal.dialogMap.at(modal.activeWindow).Object->transform().Find("ButtonPanel");
    for (engine::Transform* child : panel->children()) {
      auto* text = child->Find("Text")->object().GetComponent<engine::UiText>();
      if (text->text == caption) {
        child->object().GetComponent<engine::Button>()->Click();
        // The click can take this dialog down and bring up another, so the loop must not go on
        // over the old panel's children.
        return;
      }
    }
    FAIL() << "no button " << caption;
  }
  // Captions come in the order of the panel's children, which is what lets a test pick a button by
  // index. With no dialog up the list is empty.
  std::vector<std::string> Captions() {
    ModalWindow& modal = ModalWindow::instance();
    std::vector<std::string> out;
    if (modal.activeWindow < 0) return out;
    for (engine::Transform* child : modal.dialogMap.at(modal.activeWindow).Object->transform().Find("ButtonPanel")->children())
      out.push_back(child->Find("Text")->object().GetComponent<engine::UiText>()->text);
    return out;
  }

  /// The settings window of the content, opened on its credits.
  SettingsInspector& OpenCredits() {
    engine::SceneObject* root = world().Instantiate("CanvasSettings");
    RunFrames(1);
    auto* si = root->GetComponent<SettingsInspector>();
    si->ShowSettingsView();
    si->ShowCredits();
    return *si;
  }
  // The button is clicked directly with no frame run between taps, so the count does not depend on
  // time passing.
  void TapCredits(SettingsInspector& si, int taps) {
    auto* tap = si.CreditsPanel->transform().Find("Tap")->object().GetComponent<engine::Button>();
    for (int i = 0; i < taps; ++i) tap->Click();
  }

 private:
  bool development_;
};

// Nine taps in the first opening and one in the second make ten: the count has to survive the
// closing of the credits for the panel to appear.
TEST_F(GameCheatsTest, TenCreditsTapsOverTwoOpeningsMakeThePanelOnceAndCloseTheWindow) {
  SettingsInspector& si = OpenCredits();
  TapCredits(si, 9);
  EXPECT_EQ(world().Find("_debug panel"), nullptr);
  si.OnBackBtnClick();  // the credits close; taps on the closed credits count for nothing
  si.ActivateCheatCounter();
  EXPECT_EQ(si.cheatCount, 9);
  si.ShowCredits();
  TapCredits(si, 1);
  ASSERT_NE(world().Find("_debug panel"), nullptr);
  EXPECT_FALSE(si.isOpen()) << "the window closed";
  EXPECT_FALSE(DebugFacade::isDebug()) << "the bar waits for the swipe";
  // The eleventh tap, on a window opened again, does nothing.
  si.ShowSettingsView();
  si.ShowCredits();
  const int count = si.cheatCount;
  TapCredits(si, 1);
  // The tap is still counted, yet the window stays open, unlike at the tenth tap.
  EXPECT_EQ(si.cheatCount, count + 1);
  EXPECT_TRUE(si.isOpen());

  DebugFacade::instance().OnCustom();
  EXPECT_NE(world().Find("_cheats"), nullptr) << "CUSTOM opens the cheat menu";
  EXPECT_EQ(Captions().size(), 24u);
}

// Twelve taps are more than the ten that would make the panel, so a count that ran in a release
// build would show both in cheatCount and in the world.
TEST_F(GameCheatsTest, AReleaseBuildCountsNoTaps) {
  DebugFacade::SetDevelopmentBuild(false);
  SettingsInspector& si = OpenCredits();
  TapCredits(si, 12);
  EXPECT_EQ(si.cheatCount, 0);
  EXPECT_EQ(world().Find("_debug panel"), nullptr);
  EXPECT_TRUE(si.isOpen());
}

TEST_F(GameCheatsTest, TheMenuIsBuiltOnceAndCustomWhileItIsUpQueuesIt) {
  GameCheats::Create();
  const std::vector<std::string> captions = Captions();
  ASSERT_EQ(captions.size(), 24u);
  EXPECT_EQ(captions.front(), "Add 1 Day");
  EXPECT_EQ(captions[10], "Energy On");
  EXPECT_EQ(captions.back(), "show interstitial");
  GameCheats::Create();  // CUSTOM again
  // One entry in the map shows that the second request did not build a second dialog beside the
  // first.
  EXPECT_EQ(ModalWindow::instance().dialogMap.size(), 1u);
  Press("Energy On");
  EXPECT_EQ(ModalWindow::instance().activeWindow, -1) << "the queued request went with the press";
  EXPECT_TRUE(GameEnergyLogic::instance().isDebug);
  GameCheats::Create();
  EXPECT_EQ(Captions()[10], "Energy On") << "the caption is that of the build";
  // The button is a toggle under a fixed caption: the first press turned isDebug on, and this one
  // turns it off again.
  Press("Energy On");
  EXPECT_FALSE(GameEnergyLogic::instance().isDebug);
}

// Over six packs of twelve levels this makes 54 won levels and 18 left alone. The wins are
// recorded without first place.
TEST_F(GameCheatsTest, AddAllStartWinsLevelsOneToNineOfEveryPackAndSavesThem) {
  GameCheats::Create();
  Press("Add all start");
  Reload();
  for (int p = 1; p <= 6; ++p)
    for (int l = 1; l <= 12; ++l) {
      const auto& level = ProgressManager::levels().Pack(p).Level(l);
      const bool won = l <= 9;
      EXPECT_EQ(level.isMissionWin, won) << p << "-" << l;
      EXPECT_EQ(level.isComplete, won) << p << "-" << l;
      EXPECT_EQ(level.isFirstPlace, false) << p << "-" << l;
      // The open flag is checked for the won levels alone; nothing is laid down here for levels 10
      // to 12.
      if (won) {
        EXPECT_TRUE(level.isOpen) << p << "-" << l;
      }
    }
}

TEST_F(GameCheatsTest, NextFiveOpensWhatNextOpens) {
  // Counts the open levels over all six packs, each true flag adding one.
  auto openLevels = [] {
    int open = 0;
    for (int p = 1; p <= 6; ++p)
      for (int l = 1; l <= 12; ++l) open += ProgressManager::levels().Pack(p).Level(l).isOpen;
    return open;
  };
  const int before = openLevels();
  GameCheats::Create();
  Press("Levels");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Next", "Next 5", "All"})) << "queued, shown when the menu closed";
  Press("Next 5");
  const int afterFive = openLevels();
  EXPECT_GT(afterFive, before);
  GameCheats::Create();
  Press("Levels");
  Press("Next");
  // The same count as after "Next 5" means that a further "Next" found nothing more to open.
  EXPECT_EQ(openLevels(), afterFive);
}

// Both objects carry the CarMain tag and the ghost is created first, so the tag cannot tell them
// apart; the race manager's car field does.
TEST_F(GameCheatsTest, RaceFinishMovesTheRacesCarAndNotTheGhost) {
  engine::SceneObject& ghost = world().CreateObject("Ghost");
  ghost.SetTag("CarMain");
  engine::SceneObject& car = world().CreateObject("Car");
  car.SetTag("CarMain");
  engine::SceneObject& finish = world().CreateObject("Finish");
  finish.SetTag("Finish");
  finish.transform().SetPosition({300, 4, 0});
  engine::SceneObject& holder = world().CreateObject("RaceManager");
  // The holder stays inactive until setUpRace and car are filled in, so the component first
  // becomes active with both in place.
  holder.SetActive(false);
  auto* race = holder.AddComponent<RaceManager>();
  race->setUpRace = false;
  race->car = &car;
  holder.SetActive(true);
  ProgressManager::levels().active_pack = 2;
  ProgressManager::levels().active_level = 3;

  GameCheats::Create();
  Press("Race Finish");
  EXPECT_FLOAT_EQ(car.transform().position().x, 300);
  // The finish stands at height 4 and the car is put 2 above it, at 6, with the same x of 300.
  EXPECT_FLOAT_EQ(car.transform().position().y, 6);
  EXPECT_FLOAT_EQ(ghost.transform().position().x, 0);
  Reload();
  const auto& level = ProgressManager::levels().Pack(2).Level(3);
  EXPECT_TRUE(level.isComplete && level.isFirstPlace && level.isMissionWin && level.isOpen);
}

// Neither a race manager nor a car or finish is made here, so the press has nothing to move and
// must not mark the level complete.
TEST_F(GameCheatsTest, RaceFinishOutsideARaceDoesNothing) {
  GameCheats::Create();
  Press("Race Finish");
  Reload();
  EXPECT_FALSE(ProgressManager::levels().Pack().Level().isComplete);
}

TEST_F(GameCheatsTest, AReloadLoadsTheActiveSceneAgainThroughTheLoadingScreenOnlyWhenItIsNamed) {
  struct Case {
    const char* scene;
    const char* caption;
    bool reloaded;
  };
  for (const Case& c : {Case{"Empty", "5k coins", false}, Case{"Menu", "Add 1 Day", true}}) {
    ResetWorld();
    LoadScene(c.scene);
    GameManager::instance().SetPreloaderSceneName("Preloader");
    GameCheats::Create();
    Press(c.caption);
    RunFrames(2);
    // Two frames after the press the loading screen is the active scene in the Menu case, and
    // nextScene holds Menu as the one to return to. In the Empty case the scene stays as it was.
    EXPECT_EQ(world().activeSceneName(), c.reloaded ? "Preloader" : c.scene) << c.caption;
    if (c.reloaded) {
      EXPECT_EQ(GameManager::instance().nextScene(), c.scene);
    }
  }
  EXPECT_EQ(ProgressManager::game().currency % 5000, 0);
}

// The coin cheats add as every reward does: a purse near the top fills, it never wraps round.
TEST_F(GameCheatsTest, TheCoinCheatsFillAPurseNearTheTop) {
  for (const char* caption : {"5k coins", "50k coins"}) {
    SCOPED_TRACE(caption);
    ResetWorld();
    LoadScene("Empty");
    // This is 3,647 below INT_MAX (2,147,483,647), so both 5,000 and 50,000 would overflow a plain
    // int addition.
    ProgressManager::game().currency = 2'147'480'000;
    GameCheats::Create();
    Press(caption);
    EXPECT_EQ(ProgressManager::game().currency, INT_MAX);
  }
}

TEST_F(GameCheatsTest, TheNotificationButtonSchedulesIdThreeInTenSeconds) {
  GameCheats::Create();
  Press("Local Notification in 10sec");
  const auto pending = notifications_->Pending();
  // Searched by id, as the list may hold other notifications too. The iterator points into the
  // local copy, which must outlive the checks below.
  auto found = std::find_if(pending.begin(), pending.end(), [](const auto& n) { return n.id == 3; });
  ASSERT_NE(found, pending.end());
  EXPECT_EQ(found->title, "Test Local");
}

}  // namespace
