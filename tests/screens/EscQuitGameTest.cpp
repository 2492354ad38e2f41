#include <gtest/gtest.h>

#include <string>

#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "screens/windows/EscQuitGame.h"
#include "tests/screens/ScreensFixture.h"

namespace {

using State = GameManager::gameState;

class EscQuitGameTest : public screens_testing::ScreensTest {
 protected:
  EscQuitGameTest() { StartManager(); }
  /// The game manager puts the key on its own object.
  void StartManager() {
    GameManager::instance();
    RunFrames(1);
    ASSERT_EQ(world().FindObjectsOfType<EscQuitGame>().size(), 1u);
  }

  void Press(State state) {
    GameManager::instance().currentState = state;
    engine::InputSystem::Of(world()).PressKey(engine::KeyCode::Escape);
    RunFrames(2);  // down, then up again
  }
  /// The scene the key asked for through the loading screen, or "" when none. A scene not in the
  /// content yet is refused by name.
  std::string Asked() {
    for (const char* scene : {"Levels", "Locations", "CarSelect"})
      if (log().Contains(std::string(scene) + " scene doesn't exists!")) return scene;
    return GameManager::instance().nextScene();
  }
};

TEST_F(EscQuitGameTest, WithNoWindowOpenEachScreenGoesBackOneScreen) {
  struct Case {
    State state;
    int pack;
    std::string scene;
  };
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
    EXPECT_EQ(Asked(), c.scene);
    // The result screen goes straight to the map: no next level is marked.
    EXPECT_EQ(ProgressManager::levels().active_level, level);
    EXPECT_EQ(ProgressManager::game().activeLevelSelected, selected);
  }
  EXPECT_FALSE(device_->quit);
}

TEST_F(EscQuitGameTest, OnTheMenuASecondPressWithinTheWindowQuits) {
  struct Case {
    float apart;
    bool quits;
  };
  for (Case c : {Case{1.0f, true}, Case{1.5f, false}}) {
    SCOPED_TRACE(c.apart);
    device_->quit = false;
    ResetWorld();
    StartManager();
    Press(State::Menu);
    EXPECT_FALSE(device_->quit);
    RunSeconds(c.apart);
    Press(State::Menu);
    EXPECT_EQ(device_->quit, c.quits);
    EXPECT_TRUE(Asked().empty()) << "the menu loads nothing";
  }
}

}  // namespace
