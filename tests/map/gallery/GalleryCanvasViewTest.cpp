/*
 * Enters the map scene and checks its level grid together with the windows layer around it. Cells
 * tell taps from drags and show their saved state, the scroll position follows from where cells
 * lie between two fixed end cells, and the layer's buttons lead to the fortune wheel, the
 * tournament list and other scenes. Much of this is read from progress, store and config as the
 * scene starts, so tests change those before calling Enter().
 */
#include "map/gallery/GalleryCanvasView.h"

#include <gtest/gtest.h>

#include "core/progress/StoredStamp.h"
#include "core/tables/Config.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "garage/fortune/Fortune.h"
#include "garage/fortune/FortuneView.h"
#include "map/bonus/DailyBonus.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "map/gallery/LevelGalleryModel.h"
#include "tests/support/MapFixture.h"
#include "tests/support/SceneAsked.h"

namespace {

using testing_support::SceneAsked;

class GridTest : public map_testing::MapTest {
 protected:
  // Keeps the daily bonus closed, as it was collected only an hour ago.
  GridTest() { DailyBonus::SetLastCollectedDB(clock().NowLocal().AddSeconds(-3600)); }
  void Enter() {
    ResetWorld();
    LoadScene("Levels");
    RunFrames(3);
  }
  // Looked up on each call, because Enter() builds a new world and an older reference would point
  // into the one that is gone.
  GalleryCanvasView& grid() { return *world().FindObjectOfType<GalleryCanvasView>(); }
  GalleryCanvasViewWindows& windows() { return *world().FindObjectOfType<GalleryCanvasViewWindows>(); }
  static engine::PointerEventData At(float x) {
    engine::PointerEventData event;
    event.position = {x, 300};
    return event;
  }
};

TEST_F(GridTest, FivePixelsIsATapThatClicksAfterAFifthOfASecondAndSixIsADrag) {
  Enter();
  CellContainer& cell = *grid().cell(1, 1);
  // Both directions are tried on each side of the limit: 5 pixels still count as a tap, 6 are a
  // drag.
  for (float moved : {0.0f, 5.0f, -5.0f, 6.0f, -6.0f}) {
    SCOPED_TRACE(moved);
    int clicks = 0;
    // Replaces the cell's own click action, so no level is started, and counts in a local that
    // lives for this pass only.
    cell.Init([&clicks](int pack, int level) {
      EXPECT_EQ(pack, 1);
      EXPECT_EQ(level, 1);
      ++clicks;
    });
    engine::PointerEventData down = At(200), up = At(200 + moved);
    cell.OnPointerDown(down);
    cell.OnPointerUp(up);
    // 0.15 seconds lies before the 0.2 second delay, and the 0.1 added below takes it past.
    RunSeconds(0.15f);
    EXPECT_EQ(clicks, 0) << "the click waits 0.2 s";
    RunSeconds(0.1f);
    EXPECT_EQ(clicks, std::abs(moved) <= 5 ? 1 : 0);
    // Extra time at the end of the pass, while the counter that the click action refers to still
    // exists.
    RunSeconds(0.2f);
  }
}

TEST_F(GridTest, TheScrollRunsFromPackOneLevelFiveToPackFiveLevelFive) {
  Enter();
  GalleryCanvasView& view = grid();
  // Level 5 of pack 1 is the zero point and level 5 of pack 5 the end. Level 1 of pack 1 lies left
  // of the zero point, so IconPosition gives a negative value for it and AutoScroll holds the
  // scroll at 0.
  view.AutoScroll(1, 5);
  EXPECT_FLOAT_EQ(view.scrollRect()->horizontalNormalizedPosition(), 0);
  view.AutoScroll(5, 5);
  EXPECT_FLOAT_EQ(view.scrollRect()->horizontalNormalizedPosition(), 1);
  view.AutoScroll(1, 1);
  EXPECT_FLOAT_EQ(view.scrollRect()->horizontalNormalizedPosition(), 0) << "clamped";
  EXPECT_LT(view.IconPosition(1, 1), 0);
  view.AutoScroll(6, 3);
  const float six = view.scrollRect()->horizontalNormalizedPosition();
  view.AutoScroll(9, 3);
  EXPECT_FLOAT_EQ(view.scrollRect()->horizontalNormalizedPosition(), six) << "a pack above 6 is pack 6";

  // Both ends at one x leave no range: the position is 0, not a division by zero.
  auto* right = dynamic_cast<engine::RectTransform*>(&view.cell(5, 5)->transform());
  auto* left = dynamic_cast<engine::RectTransform*>(&view.cell(1, 5)->transform());
  // Moves the right end cell onto the left one, so the width that positions are divided by becomes
  // zero.
  right->SetAnchoredPosition(left->anchoredPosition());
  EXPECT_EQ(view.IconPosition(3, 7), 0);
  view.AutoScroll(3, 7);
  EXPECT_EQ(view.scrollRect()->horizontalNormalizedPosition(), 0);
}

TEST_F(GridTest, CellsOutsideTheMapAreReportedAndSkipped) {
  Enter();
  // One pair for each way out of the grid: a pack too high, pack zero, a level past the twelfth
  // and a negative pack.
  for (auto [pack, level] : {std::pair{9, 5}, std::pair{0, 3}, std::pair{3, 13}, std::pair{-1, 1}}) {
    grid().SetLevelState(pack, level, false, true, true, true);
    EXPECT_TRUE(log().Contains("cell [" + std::to_string(pack) + "," + std::to_string(level) + "]is null"));
  }
  grid().SetActiveLevel(7, 1);
  EXPECT_TRUE(log().Contains("cell is null"));
}

TEST_F(GridTest, ACellShowsItsStateAndTheAvatarRestsOnlyOnACompletedLevel) {
  Enter();
  CellContainer& cell = *grid().cell(3, 4);
  const float rest = cell.avatarDefaultPositionY;
  cell.SetState(true, false, false, false);
  EXPECT_TRUE(cell.locked->activeSelf());
  EXPECT_FALSE(cell.opened->activeSelf());
  // On a level that is not completed the avatar sits 20 units below its default height; completing
  // it brings the avatar back.
  EXPECT_FLOAT_EQ(cell.avatarFB->transform().localPosition().y, rest - 20);
  cell.SetState(false, true, true, true);
  EXPECT_FALSE(cell.locked->activeSelf());
  EXPECT_TRUE(cell.opened->activeSelf() && cell.complete->activeSelf() && cell.star->activeSelf() && cell.cup->activeSelf());
  EXPECT_FLOAT_EQ(cell.avatarFB->transform().localPosition().y, rest);
}

TEST_F(GridTest, TheCarTeasersUnlockAfterTheirWinsUntilTappedOrOwned) {
  Enter();
  EXPECT_TRUE(grid().previewPredatorLocked->activeSelf());
  EXPECT_FALSE(grid().previewPredatorUnLocked->activeSelf());

  Win(2, 9, false, true);
  store().SetInt(GalleryCanvasView::kTournamentWonKey, 1);
  // Owning car 4 hides its teaser as a whole. The parent object is checked, since it holds the
  // locked and the unlocked picture alike.
  ProgressManager::game().boughtCars[4] = true;
  Enter();
  EXPECT_FALSE(grid().previewPredatorLocked->activeSelf());
  EXPECT_TRUE(grid().previewPredatorUnLocked->activeSelf());
  EXPECT_FALSE(grid().previewDefenderLocked->transform().parent()->object().activeSelf()) << "car 4 is owned";

  grid().previewPredatorUnLocked->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(store().GetInt(GalleryCanvasView::kPredatorClickedKey), 1);
  EXPECT_TRUE(SceneAsked("CarSelect"));
  // The tap was written to the store, so the teaser has to stay hidden in a newly built scene too.
  Enter();
  EXPECT_FALSE(grid().previewPredatorUnLocked->transform().parent()->object().activeSelf()) << "retired for good";
}

TEST_F(GridTest, TheFortuneButtonSaysFreeOrCountsDownWithinADay) {
  // 90,000 seconds are one day and one hour. With both spins used just now the whole time remains,
  // and the label shows 01:00:00 because the full day is left out.
  PriceConfig::instance().timers.freeFortune = 90'000;
  PriceConfig::instance().timers.videoFortune = 90'000;
  const std::string now = StoredStamp::Write(clock().NowLocal());
  store().SetString(FortuneView::kFreeSpinKey, now);
  store().SetString(FortuneView::kVideoSpinKey, now);
  Enter();
  EXPECT_EQ(windows().fortuneTimer->text, "01:00:00");
  ProgressManager::game().freespins = 1;
  // The label is renewed while the scene runs, so the free spin shows after one frame without
  // entering again.
  RunFrames(1);
  EXPECT_EQ(windows().fortuneTimer->text, "FREE");
}

TEST_F(GridTest, TheWheelOpensByItselfOnlyWhenTheLastFreeSpinIsOldEnough) {
  struct Case {
    double ago;  // seconds; negative: never recorded
    bool opens;
  };
  const int wait = PriceConfig::instance().timers.freeFortune;
  for (const Case c : {Case{-1, false}, Case{wait - 60.0, false}, Case{wait + 1.0, true}}) {
    SCOPED_TRACE(c.ago);
    // Removes the previous case's time; the case of -1 then leaves the key absent, and a spin that
    // was never recorded must not open the wheel.
    store().DeleteKey(FortuneView::kFreeSpinKey);
    if (c.ago >= 0)
      store().SetString(FortuneView::kFreeSpinKey, StoredStamp::Write(clock().NowLocal().AddSeconds(-c.ago)));
    Enter();
    // An existing Fortune instance is the sign that the wheel was opened while the map was
    // entered.
    EXPECT_EQ(Fortune::instance() != nullptr, c.opens);
  }
}

TEST_F(GridTest, TournamentButtonNStartsLevelNWithCarFourAndNoChallenge) {
  Enter();
  GalleryCanvasViewWindows& layer = windows();
  layer.ShowTurnires();
  EXPECT_TRUE(layer.TurniresPanel->activeSelf());
  ASSERT_EQ(layer.TurnireLVLButtons.size(), 12u);
  // Index 2 is the third button: its object is named "2", its label says 3, and it starts level 3.
  engine::Button& third = *layer.TurnireLVLButtons[2];
  EXPECT_EQ(third.object().name(), "2");
  EXPECT_EQ(third.object().GetComponentInChildren<engine::UiText>()->text, "3");
  // Both are set to values that the click has to change: the challenge is ended and car 1 gives
  // way to car 4.
  ProgressManager::settings().chalengesStart = true;
  ProgressManager::game().activeCar = 1;
  third.Click();
  EXPECT_EQ(ProgressManager::game().activeCar, 4);
  EXPECT_EQ(ProgressManager::game().RealActiveCar, 0) << "the list leaves the remembered car alone";
  EXPECT_TRUE(levels().isTurnire);
  EXPECT_EQ(levels().active_pack, 5);
  EXPECT_EQ(levels().active_level, 3);
  EXPECT_FALSE(ProgressManager::settings().chalengesStart);
  // The tables count from zero, so this is pack 5, level 3. The scene's name uses the base level
  // from the table, not the level's own number.
  const int base = Config::Load<GameData>("LevelData").packs[4].levels[2].baseLevel;
  EXPECT_TRUE(SceneAsked("5_" + std::to_string(base)));
  layer.HideTurnires();
  EXPECT_FALSE(layer.TurniresPanel->activeSelf());
}

TEST_F(GridTest, TheBackButtonReturnsToTheMenuAndLevelSixOfPackOneShowsTheGlobalButtons) {
  // Opened before Enter(), since the layer decides about its global buttons from the saved levels.
  Level(1, 6).isOpen = true;
  Enter();
  EXPECT_TRUE(windows().globalBtn->activeSelf());
  windows().BackButton->Click();
  EXPECT_TRUE(Playing("btn_push"));
  // The button asks GameManager for the next scene, so the request is checked here and the scene
  // itself is not loaded.
  EXPECT_EQ(GameManager::instance().nextScene(), "Locations");
}

}  // namespace
