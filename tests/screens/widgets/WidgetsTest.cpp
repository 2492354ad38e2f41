/*
 * Runs small screen widgets in a headless test world and checks what a player would see: colours,
 * sprites, sizes, label texts and which objects are active. Many tests build an object inactive,
 * fill in its fields and only then activate it, so the component starts with its references in
 * place. Frames are then stepped by hand, and slow effects are awaited in loops with a frame
 * limit, so a stuck routine fails a check instead of hanging the run. Progress, the clock and the
 * time scale are shared by the tests and the widgets, so a test sets them before the widget reads
 * them. The last tests cover the result panel's counting routines and a shortcut that needs the
 * level map loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/legacy/TapTrigger.h"
#include "engine/ui/legacy/Widget.h"
#include "screens/widgets/AnimatedRawImage.h"
#include "screens/widgets/ChangeColorForBriffWindow.h"
#include "screens/widgets/EventGameObjectOff.h"
#include "screens/widgets/FORNEMEZIS.h"
#include "screens/widgets/ImageSpriteAnimation.h"
#include "screens/widgets/ResultView.h"
#include "screens/widgets/TutorialShop.h"
#include "screens/widgets/UIRootAdjustment.h"
#include "map/bonus/DailyBonus.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "tests/support/ProgressFixture.h"
#include "tests/support/MapFixture.h"

namespace {

using WidgetsTest = testing_support::ProgressTest;

// The selected level picks one of three colours: 9 takes ForBoses, 10 and 12 take ForArena, 3
// takes ForLevel. The first tint comes after a delay, while a later change of level shows within
// one frame.
TEST_F(WidgetsTest, TheBriefingIsTintedByTheSelectedLevelAndFollowsAChange) {
  engine::SceneObject& window = world().CreateObject("Briefing");
  window.SetActive(false);
  auto* tint = window.AddComponent<ChangeColorForBriffWindow>();
  tint->ForLevel = {0.2f, 0.6f, 0.2f, 0.5f};
  tint->ForArena = {0.2f, 0.2f, 0.8f, 0};
  tint->ForBoses = {0.8f, 0.1f, 0.1f, 0};
  std::vector<engine::UiImage*> images;
  for (const char* name : {"Back", "Header"}) {
    engine::SceneObject& child = world().CreateObject(name, &window.transform());
    images.push_back(child.AddComponent<engine::UiImage>());
    // The trigger marks a child for tinting; with one on each image, CountsList reaches 2.
    child.AddComponent<ChangeColorForBriffWindowTrigger>();
  }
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
  // The cases copy the colours after the widget has started. The fields were given alphas of 0.5
  // and 0, so the alpha of 1 checked below shows that the widget made its own colours opaque.
  for (Case c : {Case{10, tint->ForArena}, Case{12, tint->ForArena}, Case{3, tint->ForLevel}, Case{9, tint->ForBoses}}) {
    SCOPED_TRACE(c.level);
    ProgressManager::levels().active_level = static_cast<uint8_t>(c.level);
    RunFrames(1);
    EXPECT_EQ(images[1]->color, c.color);
    EXPECT_EQ(c.color.a, 1) << "every colour is opaque";
  }
}

// The limit is one whole second, not zero: with 1 second left the object stays, with 0.5 it is
// already hidden.
TEST_F(WidgetsTest, AnEventObjectIsHiddenOnlyOnceTheEventIsOver) {
  struct Case {
    double secondsLeft;
    bool shown;
  };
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
    // This object is active when the component is added and no frame is run before the check, so
    // the hiding has to happen at once.
    own.AddComponent<EventGameObjectOff>();
    EXPECT_EQ(own.activeSelf(), c.shown);
  }
}

// At the end of the list the component clears play itself, which is also what ends the loop below;
// 30 frames is the limit if it never does.
TEST_F(WidgetsTest, AFlipBookWithoutLoopStopsOnItsLastSprite) {
  engine::SceneObject& object = world().CreateObject("Flip");
  auto* image = object.AddComponent<engine::UiImage>();
  auto* flip = object.AddComponent<ImageSpriteAnimation>();
  flip->Sprites = {"f1", "f2", "f3", "f4"};
  flip->FrameRate = 30;
  flip->play = true;
  std::vector<std::string> shown;
  for (int frame = 0; frame < 30 && flip->play; ++frame) {
    RunFrames(1);
    // Only changes are recorded, so a sprite held for several frames counts once.
    if (shown.empty() || shown.back() != image->overrideSprite()) shown.push_back(image->overrideSprite());
  }
  EXPECT_FALSE(flip->play);
  EXPECT_EQ(shown.back(), "f4");
  RunFrames(20);
  EXPECT_EQ(image->overrideSprite(), "f4");

  // A looping one runs on; an empty one says so.
  flip->loop = true;
  // Only loop was set, and play was still false from the stop above. That play is true afterwards
  // means a looping flip book starts itself again.
  RunFrames(5);
  EXPECT_TRUE(flip->play);
  flip->Sprites.clear();
  RunFrames(1);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Sprite list is empty!"));
}

// The expected heights keep at least 1200 units of width and never fall below 800. 1024x768 gives
// 1200 * 768 / 1024 = 900 and 768x1024 gives 1600; 1500x1000 lands exactly on 800, and the wider
// 1920x1080 stays there.
TEST_F(WidgetsTest, TheLayoutHeightFollowsTheScreenShape) {
  UIRootAdjustment adjust;
  struct Case {
    int w, h, height;
  };
  for (Case c : {Case{1024, 768, 900}, Case{1920, 1080, 800}, Case{1500, 1000, 800}, Case{768, 1024, 1600}}) {
    SCOPED_TRACE(c.w);
    EXPECT_EQ(adjust.HeightFor(c.w, c.h), c.height);
  }
}

// The same rule on a canvas that matches the screen's height: a window of any shape (a phone's
// 16:9, 19.5:9 and 21:9, a tablet's 4:3) shows the design's whole 1280 units of width, a wider one
// the design's 720 units of height, and a resize takes effect in the next frame.
TEST_F(WidgetsTest, ACanvasOfAnyShapeShowsTheDesignsWholeWidth) {
  engine::RectTransform& root = engine::RectTransform::Create(world(), "Canvas", nullptr);
  root.object().AddComponent<engine::Canvas>();
  auto* scaler = root.object().AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1;
  auto* adjust = root.object().AddComponent<UIRootAdjustment>();
  adjust->targetHeight = 720;
  adjust->widthRatio = 9;
  adjust->heightRatio = 16;
  struct Case {
    int w, h;
    engine::Vector2 units;
  };
  // With the height matched, the width in units is the height in units times w / h. 960x720 needs
  // 1280 * 720 / 960 = 960 units of height to keep the full width; 1560x720 is wider than 16:9, so
  // it keeps 720 and shows 1560 across.
  for (Case c : {Case{1280, 720, {1280, 720}}, Case{1920, 1080, {1280, 720}}, Case{960, 720, {1280, 960}},
                 Case{1024, 768, {1280, 960}}, Case{1560, 720, {1560, 720}}, Case{1680, 720, {1680, 720}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // A new backend of the given size acts as the resized window; the canvas and its adjustment
    // stay the same through all the cases.
    engine::RenderSystem::Of(world()).SetBackend(std::make_unique<engine::NullBackend>(c.w, c.h));
    RunFrames(1);
    EXPECT_NEAR(root.sizeDelta().x, c.units.x, 0.5f);
    EXPECT_NEAR(root.sizeDelta().y, c.units.y, 0.5f);
  }
}

std::shared_ptr<engine::Texture> Picture(int w, int h, engine::Color32 color) {
  auto picture = std::make_shared<engine::Texture>(w, h);
  picture->SetPixels32(std::vector<engine::Color32>(static_cast<size_t>(w) * h, color));
  return picture;
}

// Compares exactly, alpha included, so one pixel left from the old picture is enough to fail.
bool Filled(const engine::Texture& t, engine::Color32 color) {
  for (const engine::Color32& p : t.GetPixels32())
    if (!(p == color)) return false;
  return true;
}

// The wipe draws in diagonals and waits for a physics step at every third one. With one physics
// step a frame, the number of frames run is the number of waits.
TEST_F(WidgetsTest, AWipeTakesAPauseEveryThirdDiagonalAndFillsThePicture) {
  const engine::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  engine::Time::SetFixedDeltaTime(1.0f / 60);  // one physics step a frame
  engine::SceneObject& object = world().CreateObject("Slides");
  struct Case {
    int w, h;
    AnimatedRawImage::AnimType type;
    int steps;  // physics steps the wipe waits
  };
  // The counts follow the width alone and fit two passes of w and w + 1 diagonals, each waiting at
  // 0, 3, 6 and so on. A width of 90 gives 30 + 31, 40 gives 14 + 14 and 25 gives 9 + 9, whatever
  // the height.
  for (Case c : {Case{90, 90, AnimatedRawImage::AnimType::BottomLeft, 30 + 31},
                 Case{90, 90, AnimatedRawImage::AnimType::TopRight, 30 + 31},
                 Case{40, 25, AnimatedRawImage::AnimType::TopLeft, 14 + 14},
                 Case{25, 40, AnimatedRawImage::AnimType::TopRight, 9 + 9},
                 Case{40, 25, AnimatedRawImage::AnimType::BottomRight, 14 + 14}}) {
    SCOPED_TRACE(c.w * 1000 + static_cast<int>(c.type));
    AnimatedRawImage* slides = AnimatedRawImage::SetTexture(object, *Picture(c.w, c.h, red));
    slides->textures = {Picture(c.w, c.h, red), Picture(c.w, c.h, blue)};
    // Index 1 makes the blue picture the one wiped in over the red.
    slides->currentImage = 1;
    slides->StartRoutine(slides->Diagonalic(c.type));
    int steps = 0;
    // The wipe must already be marked as running when StartRoutine returns, or this loop would end
    // with no steps counted.
    while (slides->wiping && steps < 500) {
      RunFrames(1);
      ++steps;
    }
    EXPECT_EQ(steps, c.steps);
    if (c.w == c.h) {
      EXPECT_TRUE(Filled(*slides->texture, blue)) << "a square wipe covers every pixel";
    }
    EXPECT_EQ(slides->rawImage->texture, slides->texture);
  }
}

// An empty list is refused before the object is touched: it stays inactive and gets no component.
// A single picture is shown, but currentImage stays at -1 because there is nothing to change to.
TEST_F(WidgetsTest, ASlideshowNeedsTwoPicturesAndAnEmptyListChangesNothing) {
  engine::SceneObject& object = world().CreateObject("Slides");
  object.SetActive(false);
  EXPECT_EQ(AnimatedRawImage::SetAnimatedTextures(object, {}), nullptr);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Array of texture must be not null!"));
  EXPECT_FALSE(object.activeSelf());
  EXPECT_EQ(object.GetComponent<AnimatedRawImage>(), nullptr);

  const engine::Color32 green{0, 255, 0, 255};
  AnimatedRawImage* slides = AnimatedRawImage::SetAnimatedTextures(object, {Picture(8, 8, green)});
  ASSERT_NE(slides, nullptr);
  EXPECT_TRUE(object.activeSelf());
  RunFrames(10);
  EXPECT_EQ(slides->currentImage, -1) << "one picture: no slideshow";
  EXPECT_TRUE(Filled(*slides->rawImage->texture, green));

  AnimatedRawImage::Delete(object);
  RunFrames(1);
  EXPECT_FALSE(object.activeSelf());
  EXPECT_EQ(object.GetComponent<AnimatedRawImage>(), nullptr);
}

}  // namespace

namespace {

// The limit is inclusive: 99 coins hide the tutorial, 100 show it. A tap on the panel then moves
// the player on to the race button and records the lesson.
TEST_F(WidgetsTest, TheShopTutorialShowsOnceForAPlayerWithAHundredCoins) {
  struct Case {
    int coins;
    bool shown;
  };
  for (Case c : {Case{99, false}, Case{100, true}}) {
    SCOPED_TRACE(c.coins);
    ResetWorld();
    // Reload comes before the coins are set, since it reads progress back from the store and would
    // drop a value held only in memory.
    Reload();
    ProgressManager::game().currency = c.coins;
    engine::SceneObject& holder = world().CreateObject("Tutorial");
    holder.SetActive(false);
    auto* tutorial = holder.AddComponent<TutorialShop>();
    engine::SceneObject& panel = world().CreateObject("Upgrades", &holder.transform());
    auto* tap = panel.AddComponent<engine::legacy::TapTrigger>();
    auto* widget = world().CreateObject("Face", &panel.transform()).AddComponent<engine::legacy::Sprite>();
    tutorial->showPanel = &panel;
    tutorial->transperent = &world().CreateObject("Dark", &holder.transform());
    tutorial->transperent->SetActive(false);
    tutorial->raceButton = &world().CreateObject("Race", &holder.transform());
    tutorial->raceButton->SetActive(false);
    holder.SetActive(true);
    RunFrames(1);
    EXPECT_EQ(holder.activeSelf(), c.shown);
    if (!c.shown) continue;
    EXPECT_TRUE(tutorial->transperent->activeSelf());
    // The widget started at depth 0; the raise to 20 lasts only while the lesson is up, and the
    // tap must put the old depth back.
    EXPECT_EQ(widget->depth, 20) << "the panel draws over the overlay";
    tap->onClick.Invoke();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(tutorial->raceButton->activeSelf());
    EXPECT_EQ(widget->depth, 0);
    // Reading the store again proves that the tap wrote the flag out, not just changed it in
    // memory.
    Reload();
    EXPECT_EQ(ProgressManager::tutorial().tutorShop(), 1) << "saved";
  }
}

// 500 coins are well over the limit, so the missing tap trigger is the only reason left to stay
// hidden. Without one the player could not get past the panel.
TEST_F(WidgetsTest, TheShopTutorialWithoutATapStaysHidden) {
  ProgressManager::game().currency = 500;
  engine::SceneObject& holder = world().CreateObject("Tutorial");
  holder.SetActive(false);
  holder.AddComponent<TutorialShop>()->showPanel = &world().CreateObject("Upgrades", &holder.transform());
  holder.SetActive(true);
  RunFrames(1);
  EXPECT_FALSE(holder.activeSelf());
  EXPECT_TRUE(log().Contains("no tap trigger"));
}

// ---------------------------------------------------------------- the older result panel

class ResultViewTest : public testing_support::ProgressTest {
 protected:
  // Builds the panel inactive with three stars, three effects and three star amounts, matched by
  // index. Stars and effects start hidden, so one found active later was switched on by the
  // routine.
  ResultViewTest() {
    engine::SceneObject& panel = world().CreateObject("Result");
    panel.SetActive(false);
    view = panel.AddComponent<ResultView>();
    auto label = [&](const char* name) {
      return world().CreateObject(name, &panel.transform()).AddComponent<engine::legacy::Label>();
    };
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& star = world().CreateObject("Star" + std::to_string(i), &panel.transform());
      star.SetActive(false);
      view->stars.emplace_back(&star);
      engine::SceneObject& effect = world().CreateObject("Effect" + std::to_string(i), &panel.transform());
      effect.SetActive(false);
      view->particles.emplace_back(&effect);
      view->starsCoins.emplace_back(label("StarCoins"));
    }
    view->collectedCoins = label("Collected");
    view->headBounty = label("Bounty");
    view->total = label("Total");
    // The panel counts while the game stands still.
    engine::Time::SetTimeScale(0);
  }
  // The time scale is global and would otherwise stay at 0 for the tests that follow.
  ~ResultViewTest() override { engine::Time::SetTimeScale(1); }

  /// Every text the label showed, one a frame, until the routine ended (bounded).
  std::vector<std::string> Shown(const engine::RoutineHandle& handle, engine::legacy::Label& label) {
    std::vector<std::string> seen{label.text};  // the routine ran up to its first wait
    for (int frame = 0; frame < 2000 && handle.running(); ++frame) {
      RunFrames(1);
      // Repeats are dropped, so the result lists the values shown and not how many frames each one
      // lasted.
      if (seen.back() != label.text) seen.push_back(label.text);
    }
    return seen;
  }
  // The texts a count should show: 0, then every step below the total, then the total itself even
  // when the steps do not meet it. Counting(7, 7) gives 0, 7. The step must be above zero or the
  // loop would not end.
  static std::vector<std::string> Counting(int to, int step) {
    std::vector<std::string> out;
    for (int v = 0; v < to; v += step) out.push_back(std::to_string(v));
    out.push_back(std::to_string(to));
    return out;
  }

  engine::Ref<ResultView> view;
};

// The step is the total divided by countSteps in whole numbers, but at least 1: 120 / 50 gives 2,
// and 30 / 50 would give 0 and becomes 1. With zero or negative steps the count jumps by the whole
// total, so 7 shows as 0 and then 7.
TEST_F(ResultViewTest, ACountGoesUpInStepsOfTheTotalOverTheStepsAndEndsOnTheTotal) {
  view->object().SetActive(true);
  struct Case {
    int total, steps, step;
  };
  for (Case c : {Case{120, 50, 2}, Case{30, 50, 1}, Case{7, 0, 7}, Case{7, -3, 7}}) {
    SCOPED_TRACE(std::to_string(c.total) + "/" + std::to_string(c.steps));
    view->countSteps = c.steps;
    EXPECT_EQ(view->StepFor(c.total), c.step);
    engine::legacy::Label& label = *view->total;
    // Cleared so that the first text recorded comes from this routine and not from the previous
    // case.
    label.text.clear();
    auto handle = view->StartRoutine(view->SetCoins(0, c.total, view->total, engine::Color::White()));
    EXPECT_EQ(Shown(handle, label), Counting(c.total, c.step));
  }
}

// The first star has an amount of 0, so it appears without effect or coin label; the second has 40
// and gets both. The total adds everything up: 0 + 40 + 25 + 10 = 75.
TEST_F(ResultViewTest, AStarWithoutAmountShowsPlainAndTheRestIsCountedOnTopOfTheStars) {
  view->object().SetActive(true);
  auto handle = view->StartRoutine(view->ShowResultView(true, true, 0, 40, 25, 10));
  for (int frame = 0; frame < 600 && handle.running(); ++frame) RunFrames(1);
  RunFrames(200);  // the counts started at the end run on their own
  EXPECT_TRUE(view->stars[0]->activeSelf()) << "first place, without an amount";
  EXPECT_FALSE(view->particles[0]->activeSelf());
  EXPECT_FALSE(view->starsCoins[0]->object().activeSelf());
  EXPECT_TRUE(view->stars[1]->activeSelf());
  EXPECT_TRUE(view->particles[1]->activeSelf());
  EXPECT_EQ(view->starsCoins[1]->text, "40");
  EXPECT_EQ(view->starsCoins[1]->color, ResultView::kStarCoinsColor);
  EXPECT_EQ(view->collectedCoins->text, "25");
  EXPECT_EQ(view->headBounty->text, "10");
  EXPECT_EQ(view->total->text, "75");
  EXPECT_EQ(view->total->color, engine::Color::White());
  EXPECT_FALSE(view->stars[2]->activeSelf());
}

// ---------------------------------------------------------------- the tournament shortcut

class ShortcutTest : public map_testing::MapTest {
 protected:
  // Records the daily bonus as collected an hour ago by the test's clock, before a test loads the
  // map.
  ShortcutTest() { DailyBonus::SetLastCollectedDB(clock().NowLocal().AddSeconds(-3600)); }
};

// The parent doubles as the sign of success: a click that starts the level hides it, and a click
// without a map leaves it showing.
TEST_F(ShortcutTest, TheShortcutBindsOnceTheMapIsThereStartsTournamentLevelOneAndLetsGoWhenDisabled) {
  Level(5, 1).isOpen = true;
  engine::SceneObject& holder = world().CreateObject("Shortcut");
  holder.SetActive(false);
  auto* shortcut = holder.AddComponent<FORNEMEZIS>();
  engine::SceneObject& parent = world().CreateObject("Parent");
  shortcut->Parent = &parent;
  shortcut->POEHALI = world().CreateObject("Go", &parent.transform()).AddComponent<engine::Button>();
  holder.SetActive(true);
  RunFrames(3);
  shortcut->POEHALI->Click();
  EXPECT_TRUE(parent.activeSelf()) << "no map yet: the button does nothing";

  // Loaded additively, so the shortcut and its button stay in the world beside the map and can
  // find it in the next frames.
  ASSERT_TRUE(world().LoadSceneNow("Levels", engine::LoadSceneMode::Additive));
  RunFrames(3);
  EXPECT_TRUE(shortcut->LGM);
  shortcut->POEHALI->Click();
  EXPECT_FALSE(parent.activeSelf());
  EXPECT_EQ(levels().active_pack, 5);
  EXPECT_EQ(levels().active_level, 1);
  EXPECT_EQ(ProgressManager::game().activeCar, 4) << "the tournament's car is lent";
  GalleryCanvasViewWindows* layer = world().FindObjectOfType<GalleryCanvasViewWindows>();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(layer->leveData());
  // Clears the level chosen by the click, so that the last check can tell whether another click
  // chose one again.
  layer->CloseToDoList();
  RunFrames(90);

  // The button sits under the parent that the successful click hid. Showing it again leaves the
  // disabled shortcut as the only reason for the next click to do nothing.
  parent.SetActive(true);
  holder.SetActive(false);
  shortcut->POEHALI->Click();
  EXPECT_FALSE(layer->leveData()) << "disabled, the shortcut is let go";
}

}  // namespace
