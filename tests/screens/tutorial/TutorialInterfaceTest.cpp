// The first race's lessons over a small overlay built here: the step shown in the player's layout
// only, a press of the step's own button (or of the key that does what it does) letting time run
// again, the tilt picture and a step without a button going by themselves after 2.5 real seconds,
// the rocket step marking the tutorial done, and the back key doing nothing while a step holds the
// race.
#include "screens/tutorial/TutorialInterface.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "race/RaceManager.h"
#include "screens/hud/InterfaceModel.h"
#include "tests/support/BareRace.h"
#include "tests/support/AdsFixture.h"

namespace {

using Type = TutorialInterface::TutorialType;
using GS = GameManager::gameState;

bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }

class TutorialInterfaceTest : public ads_testing::AdsTest {
 protected:
  TutorialInterfaceTest() {
    engine::SettingsStore::Install(nullptr);
    auto& levels = ProgressManager::levels();
    levels.active_pack = 1;
    levels.active_level = 1;
    ProgressManager::tutorial().p_tutorRace = 0;
  }
  ~TutorialInterfaceTest() override {
    ResetWorld();
    engine::Time::SetTimeScale(1);
  }

  engine::SceneObject& Node(const std::string& name, engine::SceneObject* parent, bool active = true) {
    engine::RectTransform& t = engine::RectTransform::Create(world(), name, parent ? &parent->transform() : nullptr);
    t.object().SetActive(active);
    return t.object();
  }
  /// A group of the step's buttons, hidden until its step.
  engine::Ref<engine::SceneObject> Group(const std::string& name, engine::SceneObject& layout, int count = 1) {
    engine::SceneObject& group = Node(name, &layout, false);
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& b = Node(name + std::to_string(i), &group);
      b.AddComponent<engine::UiImage>();
      b.AddComponent<engine::Button>();
    }
    return &group;
  }
  engine::Button* ButtonOf(const engine::Ref<engine::SceneObject>& group, int i = 0) {
    return group->GetComponentsInChildren<engine::Button>(true)[i];
  }

  /// The race, the overlay with its three layouts (the tilt layout without a balance group, as the
  /// tilted phone needs none) and the player's settings; started.
  /// `omit` names a group left out ("nitro.tilt").
  void Make(bool tilt, bool left, bool extra = false, const std::string& omit = "") {
    auto& settings = ProgressManager::settings();
    settings.isTilt = tilt;
    settings.isLeftHanded = left;
    settings.isExtraControlls = extra;
    race = testing_support::BareRace(world());
    engine::SceneObject& root = Node("Tutorial", nullptr, false);
    tutorial = root.AddComponent<TutorialInterface>();
    tutorial->transperent = &Node("Transperent", &root, false);
    for (auto* text : {&tutorial->textBalance, &tutorial->textNitro, &tutorial->textRocket, &tutorial->textTilt,
                       &tutorial->imageTilt})
      *text = &Node("Text", &root, false);
    engine::SceneObject& l = Node("Left", &root);
    engine::SceneObject& r = Node("Right", &root);
    engine::SceneObject& t = Node("Tilt", &root);
    tutorial->LeftHandControlls = &l;
    tutorial->RightHandControlls = &r;
    tutorial->TiltControlls = &t;
    groups["balance.left"] = Group("BalanceL", l, 2);
    groups["balance.right"] = Group("BalanceR", r, 2);
    for (auto [step, list] : {std::pair{"nitro", &tutorial->nitroButtons}, std::pair{"rocket", &tutorial->rocketButtons}})
      for (auto [layout, object] : {std::pair{"left", &l}, std::pair{"right", &r}, std::pair{"tilt", &t}}) {
        const std::string key = std::string(step) + "." + layout;
        if (key == omit) continue;
        groups[key] = Group(std::string(step) + layout, *object);
        list->push_back(groups[key]);
      }
    tutorial->controlButtons = {groups["balance.left"], groups["balance.right"]};
    root.SetActive(true);
    RunFrames(1);
  }

  /// The overlay shows nothing and time runs.
  void ExpectStepOver(const std::string& what) {
    EXPECT_EQ(engine::Time::timeScale(), 1) << what;
    EXPECT_FALSE(Shown(tutorial->transperent)) << what;
    for (auto* text : {&tutorial->textBalance, &tutorial->textNitro, &tutorial->textRocket, &tutorial->textTilt,
                       &tutorial->imageTilt})
      EXPECT_FALSE(Shown(*text)) << what;
    for (auto& [name, group] : groups) {
      EXPECT_FALSE(group->activeSelf()) << what << ": " << name;
      for (auto* b : group->GetComponentsInChildren<engine::Button>(true))
        EXPECT_TRUE(b->onClick.empty()) << what << ": " << name << " keeps a press handler";
    }
  }

  engine::Ref<RaceManager> race;
  engine::Ref<TutorialInterface> tutorial;
  std::map<std::string, engine::Ref<engine::SceneObject>> groups;
};

TEST_F(TutorialInterfaceTest, IsTheTutorialOnlyOnTheFirstLevelUntilDone) {
  struct Case {
    int pack, level, done;
    bool tutorial;
  };
  for (Case c : {Case{1, 1, 0, true}, Case{1, 1, 1, false}, Case{2, 1, 0, false}, Case{1, 2, 0, false}}) {
    auto& levels = ProgressManager::levels();
    levels.active_pack = static_cast<uint8_t>(c.pack);
    levels.active_level = static_cast<uint8_t>(c.level);
    ProgressManager::tutorial().p_tutorRace = c.done;
    EXPECT_EQ(TutorialInterface::isTutorial(), c.tutorial) << c.pack << "-" << c.level << " done " << c.done;
  }
}

// Each button step in each layout: only the shown layout's group answers (the extra layout uses
// the right-handed overlay); its press ends the step, hides the button and lets time run.
TEST_F(TutorialInterfaceTest, AButtonStepWaitsForItsButtonInThePlayersLayout) {
  struct Case {
    const char* setting;
    bool tilt, left, extra;
    const char* layout;
  };
  for (Case c : {Case{"left", false, true, false, "left"}, Case{"right", false, false, false, "right"},
                 Case{"extra", false, false, true, "right"}, Case{"tilt", true, true, false, "tilt"}}) {
    for (auto [type, step] : {std::pair{Type::balance, "balance"}, std::pair{Type::nitro, "nitro"},
                              std::pair{Type::rocket, "rocket"}}) {
      if (c.tilt && type == Type::balance) continue;  // the tilt picture, below
      const std::string what = std::string(c.setting) + " " + step;
      ResetWorld();
      groups.clear();
      ProgressManager::tutorial().p_tutorRace = 0;
      Make(c.tilt, c.left, c.extra);
      EXPECT_TRUE(Shown(c.left && !c.tilt ? tutorial->LeftHandControlls
                        : c.tilt          ? tutorial->TiltControlls
                                          : tutorial->RightHandControlls))
          << what;
      race->ShowTutorial(type);
      EXPECT_EQ(engine::Time::timeScale(), 0) << what;
      EXPECT_TRUE(Shown(tutorial->transperent)) << what;
      const engine::Ref<engine::SceneObject> mine = groups[std::string(step) + "." + c.layout];
      for (auto& [name, group] : groups) {
        bool answers = false;
        for (auto* b : group->GetComponentsInChildren<engine::Button>(true)) answers = answers || !b->onClick.empty();
        EXPECT_EQ(answers, group == mine) << what << ": " << name;
      }
      EXPECT_EQ(tutorial->buttons.size(), type == Type::balance ? 2u : 1u) << what;
      EXPECT_EQ(tutorial->sprites.size(), tutorial->buttons.size()) << what;
      RunFrames(30);
      EXPECT_EQ(engine::Time::timeScale(), 0) << what << ": waits for the press";
      engine::Button* pressed = ButtonOf(mine, type == Type::balance ? 1 : 0);
      pressed->Click();
      ExpectStepOver(what);
      EXPECT_FALSE(pressed->object().activeSelf()) << what;
    }
  }
}

// On a desktop the keys are the player's buttons: the key that does what a step's button does
// answers the step as a press of that button would (the button goes, time runs again); another key
// leaves the race waiting.
TEST_F(TutorialInterfaceTest, TheKeyOfAStepsButtonAnswersTheStep) {
  using engine::KeyCode;
  struct Case {
    Type type;
    const char* step;
    KeyCode key, other;
  };
  for (Case c : {Case{Type::balance, "balance", KeyCode::LeftArrow, KeyCode::Space},
                 Case{Type::balance, "balance", KeyCode::D, KeyCode::LeftShift},
                 Case{Type::nitro, "nitro", KeyCode::LeftShift, KeyCode::Space},
                 Case{Type::rocket, "rocket", KeyCode::Space, KeyCode::RightArrow}}) {
    const std::string what = std::string(c.step) + " " + std::to_string(static_cast<int>(c.key));
    ResetWorld();
    groups.clear();
    ProgressManager::tutorial().p_tutorRace = 0;
    Make(false, true);
    race->ShowTutorial(c.type);
    engine::InputSystem::Of(world()).PressKey(c.other);
    RunFrames(3);
    EXPECT_EQ(engine::Time::timeScale(), 0) << what << ": another key does not answer";
    engine::InputSystem::Of(world()).PressKey(c.key);
    RunFrames(2);
    ExpectStepOver(what);
    EXPECT_FALSE(ButtonOf(groups[std::string(c.step) + ".left"])->object().activeSelf()) << what;
  }
}

// With tilt control the balance step is the phone picture for 2.5 real seconds; a layout without
// the step's button (a tilt overlay missing its nitro copy) ends the same way, never holding the
// race for good.
TEST_F(TutorialInterfaceTest, TheTiltStepAndAStepWithoutAButtonEndAfterTwoAndAHalfRealSeconds) {
  for (auto [type, what] : {std::pair{Type::balance, "tilt picture"}, std::pair{Type::nitro, "no nitro button"}}) {
    ResetWorld();
    groups.clear();
    Make(/*tilt=*/true, /*left=*/false, false, "nitro.tilt");
    race->ShowTutorial(type);
    if (type == Type::balance) {
      EXPECT_TRUE(Shown(tutorial->imageTilt)) << what;
      EXPECT_TRUE(Shown(tutorial->textTilt)) << what;
      EXPECT_FALSE(Shown(tutorial->textBalance)) << what;
    }
    EXPECT_TRUE(tutorial->buttons.empty()) << what;
    RunSeconds(2.45f);
    EXPECT_EQ(engine::Time::timeScale(), 0) << what;
    EXPECT_TRUE(Shown(tutorial->transperent)) << what;
    RunSeconds(0.1f);
    ExpectStepOver(what);
  }
}

// Done from the moment the rocket step shows, saved at once: a race left under it does not teach
// the lessons again, and later steps show nothing.
TEST_F(TutorialInterfaceTest, TheRocketStepMarksTheTutorialDoneAndSaves) {
  Make(false, true);
  race->ShowTutorial(Type::nitro);
  EXPECT_EQ(ProgressManager::tutorial().p_tutorRace, 0);
  ButtonOf(groups["nitro.left"])->Click();
  race->ShowTutorial(Type::rocket);
  EXPECT_TRUE(Shown(tutorial->textRocket));
  ProgressBase<ProgressManager>::ResetInstance();  // read back from the store
  EXPECT_EQ(ProgressManager::tutorial().tutorRace(), 1) << "saved before the press";
  EXPECT_FALSE(TutorialInterface::isTutorial());
  ButtonOf(groups["rocket.left"])->Click();
  tutorial->ShowTutorial(Type::balance);
  EXPECT_FALSE(Shown(tutorial->transperent));
  EXPECT_TRUE(tutorial->buttons.empty() || tutorial->buttons.front()->onClick.empty());
}

// A pause and resume under a step would run the race on beneath the overlay: the back key does
// nothing until the step's button is pressed, and then pauses as ever.
TEST_F(TutorialInterfaceTest, TheBackKeyDoesNothingDuringAStep) {
  world().DontDestroyOnLoad(MakeAds());
  Make(false, false);
  world().CreateObject("Interface").AddComponent<InterfaceModel>();
  RunFrames(2);
  GameManager& manager = GameManager::instance();
  manager.OnStateChange(GS::Race);
  race->ShowTutorial(Type::nitro);
  engine::InputSystem::Of(world()).PressKey(engine::KeyCode::Escape);
  RunFrames(2);
  EXPECT_EQ(manager.currentState, GS::Race);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(Shown(groups["nitro.right"]));
  ButtonOf(groups["nitro.right"])->Click();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  engine::InputSystem::Of(world()).PressKey(engine::KeyCode::Escape);
  RunFrames(2);
  EXPECT_EQ(manager.currentState, GS::Pause);
}

}  // namespace
