/*
 * Starts the "Levels" scene with prepared progress, taps levels and reads back progress, windows,
 * grid cells and the scene asked for. Progress is written before Enter, because the map acts on it
 * while it starts: it opens levels, grants the car and fills the counters. The taps go straight to
 * the model through OnLevelClick or GoToLevel and need the levels they enter to be open already. A
 * due daily bonus delays the fade, so the tests mark it as collected unless the bonus is their
 * subject.
 */
#include "map/gallery/LevelGalleryModel.h"

#include <gtest/gtest.h>

#include "core/fuel/GameEnergyLogic.h"
#include "core/tables/Config.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "map/bonus/DailyBonus.h"
#include "map/gallery/GalleryCanvasView.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "tests/support/MapFixture.h"
#include "tests/support/SceneAsked.h"

namespace {

using testing_support::SceneAsked;

class GalleryTest : public map_testing::MapTest {
 protected:
  /// The map, set up: the window layer found one frame after the start.
  LevelGalleryModel& Enter(int frames = 3) {
    // The world is emptied first, so a test may call Enter twice and the lookup below finds the
    // model of the new scene.
    ResetWorld();
    LoadScene("Levels");
    RunFrames(frames);
    return *world().FindObjectOfType<LevelGalleryModel>();
  }
  GalleryCanvasView& grid() { return *world().FindObjectOfType<GalleryCanvasView>(); }
  GalleryCanvasViewWindows& windows() { return *world().FindObjectOfType<GalleryCanvasViewWindows>(); }
  bool BriefingOpen() { return windows().ToDoAnimator->object().activeSelf(); }
  // Packs and levels count from 1 while the table's lists count from 0: Base(1, 1) reads
  // packs[0].levels[0].
  static int Base(int pack, int level) {
    return Config::Load<GameData>("LevelData").packs[pack - 1].levels[level - 1].baseLevel;
  }
  /// The daily bonus was collected an hour ago.
  void NoDailyBonus() { DailyBonus::SetLastCollectedDB(clock().NowLocal().AddSeconds(-3600)); }
};

TEST_F(GalleryTest, AFreshPlayerRacesLevelOneAtOnceWithoutBriefingOrFuel) {
  NoDailyBonus();
  // Set to true so that the false expected after the tap proves that the tap cleared it.
  ProgressManager::settings().chalengesStart = true;
  LevelGalleryModel& map = Enter();
  EXPECT_TRUE(Level(1, 1).isOpen) << "the map opens the first level on every start";
  const int fuel = GameEnergyLogic::instance().Energy();
  map.OnLevelClick(1, 1);
  // A race scene is named by the pack and the base level from the table, not by the level number
  // tapped.
  EXPECT_TRUE(SceneAsked("1_" + std::to_string(Base(1, 1))));
  EXPECT_FALSE(BriefingOpen());
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), fuel);
  EXPECT_FALSE(ProgressManager::settings().chalengesStart) << "the first race is no challenge race either";

  // Once level 2 is open, level 1 has its briefing.
  ProgressManager::Reset();
  // Stored again after the reset, so that no bonus is due at the second start either.
  NoDailyBonus();
  Level(1, 2).isOpen = true;
  Enter().OnLevelClick(1, 1);
  EXPECT_TRUE(BriefingOpen());
  EXPECT_EQ(levels().active_pack, 1);
  EXPECT_EQ(levels().active_level, 1);
}

TEST_F(GalleryTest, ATapOnAClosedLevelOnlyPlaysTheRefusal) {
  NoDailyBonus();
  Enter().OnLevelClick(2, 4);
  EXPECT_TRUE(Playing("access_denied"));
  EXPECT_FALSE(BriefingOpen());
}

TEST_F(GalleryTest, PackTwoLevelThreeOpensTheTournamentOnceAndItShowsOpenInTheSamePass) {
  NoDailyBonus();
  levels().Pack(2).isOpen = true;
  // The win stands before the map starts, since the start is what looks for it and opens pack 5.
  Win(2, 3);
  Enter();
  EXPECT_TRUE(levels().Pack(5).isOpen);
  EXPECT_TRUE(Level(5, 1).isOpen);
  EXPECT_TRUE(ProgressManager::game().TurnireShowed);
  EXPECT_EQ(levels().active_pack, 5);
  EXPECT_EQ(levels().active_level, 1);
  EXPECT_TRUE(windows().TurnireOpenedWindow->activeSelf());
  EXPECT_FALSE(windows().TurnireWinWindow->activeSelf());
  // The grid has to be drawn after the unlock: drawn before it, this cell would still show its
  // lock until the next visit.
  CellContainer* first = grid().cell(5, 1);
  EXPECT_TRUE(first->opened->activeSelf());
  EXPECT_FALSE(first->locked->activeSelf());
  EXPECT_TRUE(first->active->activeSelf());
  EXPECT_FLOAT_EQ(grid().scrollRect()->horizontalNormalizedPosition(), grid().IconPosition(5, 1));

  // A new run with the same progress: the window stays shut because the showing was stored.
  Reload();
  Enter();
  EXPECT_FALSE(windows().TurnireOpenedWindow->activeSelf()) << "only once";
}

TEST_F(GalleryTest, TournamentLevelNineGrantsCarFourOnce) {
  NoDailyBonus();
  Win(5, 9);
  Enter();
  EXPECT_TRUE(ProgressManager::game().boughtCars[4]);
  EXPECT_TRUE(ProgressManager::game().BonusCarAdded);
  // The car is taken away by hand while BonusCarAdded stays set, so the second start shows that
  // the flag decides, not whether the car is owned.
  ProgressManager::game().boughtCars[4] = false;
  Enter();
  EXPECT_FALSE(ProgressManager::game().boughtCars[4]) << "granted once in the player's life";
}

TEST_F(GalleryTest, TheTournamentLendsCarFourAndAnotherTapGivesThePlayersCarBack) {
  NoDailyBonus();
  levels().Pack(5).isOpen = true;
  Level(5, 2).isOpen = true;
  Level(1, 2).isOpen = true;
  // Car 2 differs from the lent car 4, so the loan and the return can both be seen in activeCar.
  ProgressManager::game().activeCar = 2;
  LevelGalleryModel& map = Enter();
  map.GoToLevel(5, 2);
  EXPECT_EQ(ProgressManager::game().activeCar, 4);
  EXPECT_EQ(ProgressManager::game().RealActiveCar, 2);
  EXPECT_TRUE(levels().isTurnire);
  EXPECT_EQ(levels().active_pack, 5);
  EXPECT_EQ(levels().active_level, 2);
  // The briefing is closed and given time to finish before the next level is chosen.
  windows().CloseToDoList();
  RunFrames(30);

  map.GoToLevel(1, 2);
  EXPECT_EQ(ProgressManager::game().activeCar, 2);
  EXPECT_FALSE(levels().isTurnire);

  // Once the player owns car 4, the tournament keeps the player's own car.
  ProgressManager::game().boughtCars[4] = true;
  // Owning car 4 also keeps isTurnire off, though the level is one of pack 5.
  map.GoToLevel(5, 2);
  EXPECT_EQ(ProgressManager::game().activeCar, 2);
  EXPECT_FALSE(levels().isTurnire);
}

TEST_F(GalleryTest, ADailyBonusHoldsTheFadeInForHalfASecond) {
  struct Case {
    bool bonus;
    bool clearing;  // the cover lighter after 20 frames
  };
  // The cover is read after 20, 60 and 120 frames in all. With a bonus it is still full at 20,
  // without one it is already lighter; by 60 both fade and by 120 both are clear.
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.bonus);
    ProgressManager::Reset();
    // With no delay before the first reward, a bonus is due right after the reset.
    PriceConfig::instance().dailyBonus.firstRewardDelay = 0;
    if (!c.bonus) NoDailyBonus();
    ASSERT_EQ(DailyBonus::isAvailable(), c.bonus);
    LevelGalleryModel& map = Enter(20);
    EXPECT_EQ(map.alpha->color.a < 1, c.clearing);
    RunFrames(40);
    EXPECT_LT(map.alpha->color.a, 1) << "the fade runs once the wait is over";
    RunFrames(60);
    EXPECT_EQ(map.alpha->color, (engine::Color{0, 0, 0, 0}));
  }
}

TEST_F(GalleryTest, TheCountersShowCupsAndStarsOfSeventyTwo) {
  NoDailyBonus();
  // Three levels of pack 1 give a star and a cup each, seven of pack 3 a star only: 3 cups and 3 +
  // 7 = 10 stars, out of 6 packs of 12 levels.
  for (int l = 1; l <= 3; ++l) Win(1, l, true, true);
  for (int l = 1; l <= 7; ++l) Win(3, l, true, false);
  Enter();
  EXPECT_EQ(windows().cupsCountText->text, "3/72");
  EXPECT_EQ(windows().starsCountText->text, "10/72");
}

}  // namespace
