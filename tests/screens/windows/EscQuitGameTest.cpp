/*
 * Checks what the Escape key does, first with a manager whose state the test sets by hand, then on
 * the loaded map and garage scenes. EscQuitGameTest writes currentState, sends the key and looks
 * at the scene asked for, the device's quit flag and the log. BackKeyOnScreensTest opens windows
 * first, so a press has to close one of them before a later press may change the scene. Both
 * fixtures run frames after the key, and the checks read the outcome only then.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/flow/GameManager.h"
#include "core/lang/LocalizationManagerGRX.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "garage/fortune/Fortune.h"
#include "garage/shopwindow/ShopWindowView.h"
#include "garage/upgrades/UIShopView.h"
#include "map/bonus/DailyBonus.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "screens/windows/EscQuitGame.h"
#include "tests/support/MapFixture.h"
#include "tests/support/SceneAsked.h"
#include "tests/support/ScreensFixture.h"

namespace {

using testing_support::SceneAsked;

using State = GameManager::gameState;

class EscQuitGameTest : public screens_testing::ScreensTest {
 protected:
  EscQuitGameTest() { StartManager(); }
  /// The game manager puts the key on its own object.
  void StartManager() {
    // instance() is called for its effect alone. The frame after it lets the key's component
    // appear; exactly one is wanted, as two would both answer a single press. The check sits in a
    // void method because a gtest ASSERT cannot be used in a constructor.
    GameManager::instance();
    RunFrames(1);
    ASSERT_EQ(world().FindObjectsOfType<EscQuitGame>().size(), 1u);
  }

  void Press(State state) {
    GameManager::instance().currentState = state;
    engine::InputSystem::Of(world()).PressKey(engine::KeyCode::Escape);
    RunFrames(2);  // down, then up again
  }
};

TEST_F(EscQuitGameTest, WithNoWindowOpenEachScreenGoesBackOneScreen) {
  struct Case {
    State state;
    int pack;
    std::string scene;
  };
  // An empty scene means that nothing may be asked for. The garage is listed twice because its
  // answer depends on the pack: pack 5 goes back to Levels, pack 2 to CarSelect.
  for (const Case& c : {Case{State::Levels, 1, "Locations"}, Case{State::CarSelect, 1, "Levels"},
                        Case{State::Shop, 5, "Levels"}, Case{State::Shop, 2, "CarSelect"},
                        Case{State::Finish, 3, "Levels"}, Case{State::Pause, 1, ""},
                        Case{State::None, 1, ""}, Case{State::PrevState, 1, ""},
                        Case{State::MainPreloader, 1, ""}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    ResetWorld();
    StartManager();
    GameManager::instance().SetNextScene("");
    log().Clear();
    ProgressManager::levels().active_pack = static_cast<uint8_t>(c.pack);
    const uint8_t level = ProgressManager::levels().active_level;
    const bool selected = ProgressManager::game().activeLevelSelected;
    Press(c.state);
    EXPECT_TRUE(c.scene.empty() ? testing_support::NoSceneAsked() : SceneAsked(c.scene));
    // The result screen goes straight to the map: no next level is marked.
    EXPECT_EQ(ProgressManager::levels().active_level, level);
    EXPECT_EQ(ProgressManager::game().activeLevelSelected, selected);
  }
  EXPECT_FALSE(device_->quit);
}

TEST_F(EscQuitGameTest, OnTheMenuASecondPressWithinTheWindowQuits) {
  struct Case {
    // Seconds run between the presses. Each Press adds two frames of its own, so the real gap is
    // slightly longer than the number here.
    float apart;
    bool quits;
  };
  const std::string notice = std::string("notice: ") + EscQuitGame::kQuitNotice;
  for (Case c : {Case{1.0f, true}, Case{1.5f, false}}) {
    SCOPED_TRACE(c.apart);
    // The first row ends with quit set, and the second expects it unset after one press.
    device_->quit = false;
    ResetWorld();
    StartManager();
    log().Clear();
    Press(State::Menu);
    EXPECT_FALSE(device_->quit);
    EXPECT_EQ(log().Count(notice), 1u) << "the first press asks";
    RunSeconds(c.apart);
    Press(State::Menu);
    EXPECT_EQ(device_->quit, c.quits);
    // The log is not cleared between the presses, so a late one brings the count from 1 to 2.
    EXPECT_EQ(log().Count(notice), c.quits ? 1u : 2u) << "a late press asks again";
    EXPECT_TRUE(testing_support::NoSceneAsked()) << "the menu loads nothing";
  }
}

TEST_F(EscQuitGameTest, TheQuitNoticeIsInTheLanguageOfTheMoment) {
  LocalizationManagerGRX::instance().SaveNextAvailableLanguage("de-DE");
  EXPECT_EQ(EscQuitGame::QuitNotice(), "Möchtest du das Spiel wirklich beenden?");
  LocalizationManagerGRX::instance().SaveNextAvailableLanguage("en-US");
  EXPECT_EQ(EscQuitGame::QuitNotice(), EscQuitGame::kQuitNotice);
}

// ---------------------------------------------------------------- the key over the real screens

class BackKeyOnScreensTest : public map_testing::MapTest {
 protected:
  BackKeyOnScreensTest() { DailyBonus::SetLastCollectedDB(clock().NowLocal().AddSeconds(-3600)); }
  // Here the loaded scene brings the manager to State::Levels, where the other fixture writes the
  // state by hand. The returned layer belongs to the world and is gone after the next ResetWorld.
  GalleryCanvasViewWindows& EnterMap() {
    ResetWorld();
    LoadScene("Levels");
    RunFrames(3);
    EXPECT_EQ(GameManager::instance().currentState, State::Levels);
    return *world().FindObjectOfType<GalleryCanvasViewWindows>();
  }
  /// A press, then time for a closing animation to end.
  void Press(int frames = 2) {
    engine::InputSystem::Of(world()).PressKey(engine::KeyCode::Escape);
    RunFrames(frames);
  }
  // An empty reference counts as not shown. Only the object's own flag is read, so a hidden parent
  // makes no difference.
  static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
};

TEST_F(BackKeyOnScreensTest, OnTheMapEachPressClosesOnePanelInItsOrderThenTheBriefingThenGoesToTheMenu) {
  GalleryCanvasViewWindows& layer = EnterMap();
  levels().active_level = 3;
  LevelData data;
  data.baseLevel = 3;
  layer.ShowToDo(data);
  RunFrames(60);
  ASSERT_TRUE(layer.ToDoAnimator->object().activeSelf());
  // Opened in another order than the key closes them.
  for (auto* panel : {&layer.fbNewObj, &layer.TurnireOpenedWindow, &layer.NoCupsPanel}) (*panel)->SetActive(true);
  for (auto* closes : {&layer.NoCupsPanel, &layer.TurnireOpenedWindow, &layer.fbNewObj}) {
    Press();
    EXPECT_FALSE(Shown(*closes)) << (*closes)->name();
    EXPECT_TRUE(layer.ToDoAnimator->object().activeSelf());
  }
  // The briefing takes the fourth press, once the three panels are gone; 90 frames leave room for
  // its closing animation.
  Press(90);
  EXPECT_FALSE(layer.ToDoAnimator->object().activeSelf()) << "the briefing plays out and closes";
  EXPECT_TRUE(testing_support::NoSceneAsked());
  Press();
  EXPECT_TRUE(SceneAsked("Locations"));
}

TEST_F(BackKeyOnScreensTest, OnTheMapTheWheelOverTheCoinsAndFuelWindowTakesTwoPresses) {
  GalleryCanvasViewWindows& layer = EnterMap();
  layer.btnShopClick();
  RunFrames(5);
  ShopWindowView* shop = world().FindObjectOfType<ShopWindowView>();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->MainPanel()->activeInHierarchy());
  layer.btnFortune->Click();
  RunFrames(5);
  ASSERT_NE(Fortune::instance(), nullptr);
  ASSERT_TRUE(Fortune::instance()->object().activeInHierarchy());
  Press(90);
  // Either end will do: the wheel may be destroyed or merely hidden.
  EXPECT_TRUE(Fortune::instance() == nullptr || !Fortune::instance()->object().activeInHierarchy());
  EXPECT_TRUE(shop->MainPanel()->activeInHierarchy()) << "one window a press";
  Press(90);
  EXPECT_FALSE(shop->MainPanel()->activeInHierarchy());
  EXPECT_TRUE(testing_support::NoSceneAsked());
}

TEST_F(BackKeyOnScreensTest, InTheGarageThePressEndsTheTutorialForGoodThenGoesToTheCarSelection) {
  ProgressManager::game().currency = 100;
  // A low pack, so that leaving the garage leads to CarSelect and not to Levels.
  ProgressManager::levels().active_pack = 1;
  auto enterGarage = [this] {
    ResetWorld();
    LoadScene("ShopNew 2");
    RunFrames(2);
    EXPECT_EQ(GameManager::instance().currentState, State::Shop);
    return world().FindObjectOfType<UIShopView>();
  };
  UIShopView* view = enterGarage();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Shown(view->TutorialGO));
  Press();
  EXPECT_FALSE(Shown(view->TutorialGO));
  EXPECT_TRUE(testing_support::NoSceneAsked());
  // Reload replaces the progress in memory with the stored one, so the 1 read next must have been
  // written to the store.
  Reload();
  EXPECT_EQ(ProgressManager::tutorial().p_tutorShop, 1) << "saved";
  view = enterGarage();
  EXPECT_FALSE(Shown(view->TutorialGO)) << "not again";
  Press();
  EXPECT_TRUE(SceneAsked("CarSelect"));
}

}  // namespace
