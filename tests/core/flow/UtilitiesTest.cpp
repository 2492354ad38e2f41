/*
 * Pins down how levels are numbered across packs, how waits and delayed actions run as routines,
 * and how window animations are played. The numbering tests set flags in the shared progress
 * record and compare the text that comes back. The routine and animation tests choose a time
 * scale, start something and run the world for a number of seconds, so that the checks fall just
 * before or just after a deadline. Counting callbacks shows that each one comes the right number
 * of times.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "core/flow/Utilities.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Animation.h"
#include "tests/support/ProgressFixture.h"

namespace {

using testing_support::ProgressTest;

TEST(UtilitiesTest, GlobalLevelNumbersCountNineLevelsPerPack) {
  struct Case {
    int level, pack, expected;
  };
  // A pack counts for nine levels, so the number is (pack - 1) * 9 + level: level 5 of pack 6
  // gives 45 + 5 = 50. Level 10 of pack 1 and level 1 of pack 2 both give 10.
  for (Case c : {Case{1, 1, 1}, Case{9, 1, 9}, Case{1, 2, 10}, Case{10, 1, 10}, Case{9, 2, 18}, Case{5, 6, 50}})
    EXPECT_EQ(Utilities::LevelNumberGlobal(c.level, c.pack), c.expected) << c.level << " of pack " << c.pack;
}

TEST_F(ProgressTest, TheActiveLevelIsNamedByItsNumberOrByTheArenaLetter) {
  struct Case {
    uint8_t pack, level;
    const char* expected;
  };
  // Here the pack comes first and the level second, the reverse of the test above. Level 9 of pack
  // 2 is 9 + 9 = 18. From level 10 on the text is the pack's letter and the level less 9, so level
  // 11 of pack 3 is C2; pack 6 gets that count without a letter.
  for (Case c : {Case{2, 9, "18"}, Case{1, 1, "1"}, Case{3, 11, "C2"}, Case{1, 10, "A1"}, Case{5, 12, "E3"},
                 Case{6, 10, "1"}}) {
    ProgressManager::levels().active_pack = c.pack;
    ProgressManager::levels().active_level = c.level;
    // Without the casts a uint8_t would be streamed as a character in the failure text.
    EXPECT_EQ(Utilities::ActiveLevelNumberGlobalString(), c.expected) << int(c.pack) << "_" << int(c.level);
  }
}

TEST_F(ProgressTest, TheLastAvailableLevelIsTheFurthestOpenOneOfPacksOneToFive) {
  auto& levels = ProgressManager::levels();
  for (int i = 1; i <= 9; ++i) levels.Pack(1).Level(i).isOpen = true;
  levels.Pack(2).isOpen = true;
  for (int i = 1; i <= 4; ++i) levels.Pack(2).Level(i).isOpen = true;
  levels.Pack(2).Level(6).isOpen = true;  // beyond the first closed level: not looked at
  // Pack 1 counts for 9 and pack 2 is open up to level 4: 9 + 4 = 13.
  EXPECT_EQ(Utilities::LastAvailableLevelGlobalString(), "13");

  // An open pack whose level 1 is closed keeps the level reached in the pack before.
  levels.Pack(3).isOpen = true;
  // The pack moves on to 3 while the level stays at 4: 2 * 9 + 4 = 22.
  EXPECT_EQ(Utilities::LastAvailableLevelGlobalString(), "22");

  for (int p = 1; p <= 6; ++p) {
    levels.Pack(p).isOpen = true;
    for (int i = 1; i <= 12; ++i) levels.Pack(p).Level(i).isOpen = true;
  }
  // With everything open the answer is level 9 of pack 5, 4 * 9 + 9 = 45; pack 6 and levels 10 to
  // 12 do not count.
  EXPECT_EQ(Utilities::LastAvailableLevelGlobalString(), "45");
}

class UtilitiesRoutineTest : public testing_support::EngineTest {};

TEST_F(UtilitiesRoutineTest, ARealTimeWaitRunsWhileTheGameIsPausedAndEndsWithItsScene) {
  engine::Time::SetTimeScale(0);
  engine::RoutineHandle wait = Utilities::WaitForRealSeconds(2);
  EXPECT_EQ(Utilities::instance().object().name(), "_utilities");
  RunSeconds(1.9f);
  EXPECT_TRUE(wait.running());
  RunSeconds(0.15f);
  EXPECT_FALSE(wait.running());

  EXPECT_FALSE(Utilities::WaitForRealSeconds(0).running()) << "no wait at all for 0 seconds";
  EXPECT_FALSE(Utilities::WaitForRealSeconds(-1).running());

  engine::RoutineHandle cut = Utilities::WaitForRealSeconds(5);
  // Kept for the address comparison alone; the object belongs to the scene that is about to go.
  Utilities* before = &Utilities::instance();
  ASSERT_TRUE(world().LoadSceneNow("Empty"));
  EXPECT_FALSE(cut.running());
  EXPECT_NE(&Utilities::instance(), before) << "the next scene makes its own";
}

TEST_F(UtilitiesRoutineTest, AnActionAfterTimeWaitsForGameTime) {
  int calls = 0;
  engine::Time::SetTimeScale(0);
  Utilities::instance().RunAfterTime(1, [&] { ++calls; });
  // Frames at scale 0 add no game time, so the delay still has its whole second to run once the
  // scale is 1 again.
  RunSeconds(3);
  EXPECT_EQ(calls, 0);
  engine::Time::SetTimeScale(1);
  RunSeconds(1.1f);
  EXPECT_EQ(calls, 1);
  RunSeconds(2);
  EXPECT_EQ(calls, 1);
}

/// Windows with the older toolkit's opening animation (a clip of 0.5 s from scale 0 to 1).
class RunActorTest : public testing_support::EngineTest {
 protected:
  engine::Animation& MakeWindow(const std::string& name, const std::string& clip = "window_open") {
    engine::SceneObject& window = world().CreateObject(name);
    world().CreateObject("Shade", &window.transform());
    auto* animation = window.AddComponent<engine::Animation>();
    animation->clip = clip;
    // Leaves the start to RunActor, so that a change of scale can be put down to it.
    animation->playAutomatically = false;
    return *animation;
  }
  testing_support::ContentSwap content_{testing_support::FixturesDir() / "ui"};
};

TEST_F(RunActorTest, EachSetAnimationPlaysAndTheCallbackRunsOncePerAnimation) {
  engine::Animation& first = MakeWindow("First");
  engine::Animation& second = MakeWindow("Second");
  int calls = 0;
  Utilities::RunActor({&first, nullptr, &second}, true, [&] { ++calls; });
  // Long enough for the 0.5 s clip to end. The null entry is skipped, so the count is two and not
  // three.
  RunSeconds(0.6f);
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(second.transform().localScale().x, 1);

  engine::Time::SetTimeScale(0);  // window animations run on real time
  // With false the clip runs backwards, from scale 1 to 0.
  Utilities::RunActor(&first, false, [&] { ++calls; });
  RunSeconds(0.6f);
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(first.transform().localScale().x, 0);
  EXPECT_FLOAT_EQ(second.transform().localScale().x, 1);
  RunSeconds(1);
  EXPECT_EQ(calls, 3);
}

TEST_F(RunActorTest, NothingToPlayNeverCallsBack) {
  engine::Animation& clipless = MakeWindow("Clipless", "no_such_clip");
  int calls = 0;
  Utilities::RunActor({}, true, [&] { ++calls; });
  Utilities::RunActor({nullptr, nullptr}, true, [&] { ++calls; });
  Utilities::RunActor(nullptr, true, [&] { ++calls; });
  Utilities::RunActor(&clipless, true, [&] { ++calls; });
  // This window has a clip to play, so the empty callback is what is tried here.
  Utilities::RunActor(&MakeWindow("Silent"), true, nullptr);
  RunSeconds(1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
