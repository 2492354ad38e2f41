/*
 * Puts small interface components on bare objects in a test world, sets the progress, clock or
 * fields they read, steps frames and checks what they leave visible. A component added to an
 * inactive object waits until that object is activated, so tests build inactive when fields or
 * children must exist first. The shared progress is written directly, as a level choice or an
 * event's end would write it. The layout height is the exception: it is computed from two numbers,
 * with no object or frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "screens/widgets/ChangeColorForBriffWindow.h"
#include "screens/widgets/EventGameObjectOff.h"
#include "screens/widgets/ImageSpriteAnimation.h"
#include "screens/widgets/UIRootAdjustment.h"
#include "tests/core/ProgressFixture.h"

namespace {

using WidgetsTest = testing_support::ProgressTest;

TEST_F(WidgetsTest, TheBriefingIsTintedByTheSelectedLevelAndFollowsAChange) {
  engine::SceneObject& window = world().CreateObject("Briefing");
  window.SetActive(false);
  auto* tint = window.AddComponent<ChangeColorForBriffWindow>();
  // The alphas 0.5, 0 and 0 are deliberately not opaque, so the later checks for alpha 1 show that
  // the component forces it.
  tint->ForLevel = {0.2f, 0.6f, 0.2f, 0.5f};
  tint->ForArena = {0.2f, 0.2f, 0.8f, 0};
  tint->ForBoses = {0.8f, 0.1f, 0.1f, 0};
  std::vector<engine::UiImage*> images;
  for (const char* name : {"Back", "Header"}) {
    engine::SceneObject& child = world().CreateObject(name, &window.transform());
    images.push_back(child.AddComponent<engine::UiImage>());
    child.AddComponent<ChangeColorForBriffWindowTrigger>();
  }
  // Level 9 selects the boss colour, as the check after the wait shows.
  ProgressManager::levels().active_level = 9;
  window.SetActive(true);
  RunFrames(1);
  EXPECT_EQ(tint->CountsList, 2);
  EXPECT_EQ(images[0]->color, engine::Color::White()) << "the tint waits a tenth of a second";
  RunSeconds(0.15f);
  for (auto* image : images) EXPECT_EQ(image->color, (engine::Color{0.8f, 0.1f, 0.1f, 1}));

  struct Case {
    int level;
    engine::Color color;
  };
  // The cases copy the tint's fields after it has run, so an alpha of 1 in them means the
  // component has overwritten its own fields too. Levels 10 and 12 take the arena colour, 3 the
  // level colour and 9 the boss colour.
  for (Case c : {Case{10, tint->ForArena}, Case{12, tint->ForArena}, Case{3, tint->ForLevel}, Case{9, tint->ForBoses}}) {
    SCOPED_TRACE(c.level);
    ProgressManager::levels().active_level = static_cast<uint8_t>(c.level);
    // One frame is enough here, because the tenth of a second is waited only at the start.
    RunFrames(1);
    EXPECT_EQ(images[1]->color, c.color);
    EXPECT_EQ(c.color.a, 1) << "every colour is opaque";
  }
}

TEST_F(WidgetsTest, AnEventObjectIsHiddenOnlyOnceTheEventIsOver) {
  struct Case {
    double secondsLeft;
    bool shown;
  };
  // One full second left still shows the badge, while half a second already counts as over.
  for (Case c : {Case{86400, true}, Case{1, true}, Case{0.5, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.secondsLeft);
    ProgressManager::game().EsterEndTime = clock().NowUtc().AddSeconds(c.secondsLeft);
    engine::SceneObject& holder = world().CreateObject("Holder");
    engine::SceneObject& badge = world().CreateObject("Badge", &holder.transform());
    holder.SetActive(false);
    auto* off = holder.AddComponent<EventGameObjectOff>();
    off->off = &badge;
    holder.SetActive(true);
    EXPECT_EQ(badge.activeSelf(), c.shown);

    // Without a target it hides its own object.
    engine::SceneObject& own = world().CreateObject("Own");
    // This object is active, so the component acts as soon as it is added, and no target can be
    // set before that.
    own.AddComponent<EventGameObjectOff>();
    EXPECT_EQ(own.activeSelf(), c.shown);
  }
}

TEST_F(WidgetsTest, AFlipBookWithoutLoopStopsOnItsLastSprite) {
  engine::SceneObject& object = world().CreateObject("Flip");
  auto* image = object.AddComponent<engine::UiImage>();
  auto* flip = object.AddComponent<ImageSpriteAnimation>();
  flip->Sprites = {"f1", "f2", "f3", "f4"};
  flip->FrameRate = 30;
  flip->play = true;
  std::vector<std::string> shown;
  // The limit of 30 frames ends the loop even if the flip book never clears its play flag.
  for (int frame = 0; frame < 30 && flip->play; ++frame) {
    RunFrames(1);
    // A sprite held for several frames is recorded once.
    if (shown.empty() || shown.back() != image->overrideSprite()) shown.push_back(image->overrideSprite());
  }
  EXPECT_FALSE(flip->play);
  EXPECT_EQ(shown.back(), "f4");
  RunFrames(20);
  EXPECT_EQ(image->overrideSprite(), "f4");

  // A looping one runs on; an empty one says so.
  flip->loop = true;
  // Playing had stopped, and only the loop flag was set since, so the component itself turns play
  // back on.
  RunFrames(5);
  EXPECT_TRUE(flip->play);
  flip->Sprites.clear();
  RunFrames(1);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Sprite list is empty!"));
}

TEST_F(WidgetsTest, TheLayoutHeightFollowsTheScreenShape) {
  UIRootAdjustment adjust;
  struct Case {
    int w, h, height;
  };
  // The shapes are about 1.33, 1.78, 1.5 and 0.75 wide to one high. The step from 900 to 800
  // therefore lies above 1.33 and no higher than 1.5, and a portrait screen gets 1600.
  for (Case c : {Case{1024, 768, 900}, Case{1920, 1080, 800}, Case{1500, 1000, 800}, Case{768, 1024, 1600}}) {
    SCOPED_TRACE(c.w);
    EXPECT_EQ(adjust.HeightFor(c.w, c.h), c.height);
  }
}

}  // namespace
