// The level table of the content: 6 packs of 12 levels that the map, the race set-up, the reward
// and the challenges can rely on.
#include <map>
#include <set>

#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "engine/core/Text.h"
#include "tests/core/TablesFixture.h"

namespace {

using Mission = LevelData::Mission;

// Packs in the order they open: the tournament (5) comes between packs 2 and 3, pack 6 last.
constexpr int kPlayOrder[] = {1, 2, 5, 3, 4, 6};

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    out.push_back(text.substr(start, comma - start));
  out.push_back(text.substr(start));
  return out;
}

class GameDataTest : public TablesTest {
 protected:
  void SetUp() override {
    table_ = Config::Load<GameData>("LevelData");
    ASSERT_EQ(Problems(), "");
    ASSERT_EQ(table_.packs.size(), 6u);
    for (const PackData& pack : table_.packs) ASSERT_EQ(pack.levels.size(), 12u);
  }
  const LevelData& At(int pack, int level) const { return table_.packs[pack - 1].levels[level - 1]; }

  GameData table_;
};

TEST_F(GameDataTest, EveryMissionKindIsPresent) {
  std::set<Mission> missions;
  for (const PackData& pack : table_.packs)
    for (const LevelData& level : pack.levels) missions.insert(level.mission);
  EXPECT_EQ(missions.size(), engine::EnumInfo<Mission>::members.size());
}

TEST_F(GameDataTest, OpponentListsAreWellFormedAndFitTheMissions) {
  for (int pack = 1; pack <= 6; ++pack) {
    for (int level = 1; level <= 12; ++level) {
      SCOPED_TRACE(std::to_string(pack) + "_" + std::to_string(level));
      const LevelData& data = At(pack, level);
      ASSERT_FALSE(data.enemies.empty());
      int opponents = 0;
      bool boss = false;
      for (const std::string& entry : Split(data.enemies)) {
        ASSERT_EQ(entry.size(), 3u);
        EXPECT_TRUE(std::string("123B").find(entry[0]) != std::string::npos);
        EXPECT_EQ(entry[1], '_');
        EXPECT_TRUE(entry[2] >= '1' && entry[2] <= '3');
        boss = boss || entry[0] == 'B';
        ++opponents;
      }
      EXPECT_EQ(boss, level == 9);
      EXPECT_GT(data.enemies_delta, 0);
      EXPECT_GT(data.reward, 0);
      EXPECT_TRUE(data.difficulty >= 0 && data.difficulty <= 2);
      switch (data.mission) {
        case Mission::Kills:
        case Mission::Ram:
          EXPECT_TRUE(data.target >= 1 && data.target <= opponents);
          break;
        case Mission::KillBoss:
          // Every kill counts towards the target; killing the whole field includes the boss.
          EXPECT_EQ(data.target, opponents);
          break;
        case Mission::Place:
          EXPECT_TRUE(data.target >= 1 && data.target <= opponents + 1);
          break;
        case Mission::Demolisher:
          break;
        default:
          EXPECT_GE(data.target, 1);
      }
      // The mission text puts the target in place of "*": whole numbers only.
      EXPECT_EQ(engine::Text::FormatFloat(data.target).find('.'), std::string::npos);
    }
  }
}

TEST_F(GameDataTest, ScenesMatchWhatTheMapAndTheChallengesLoad) {
  // The tutorial race is the scene "1_1".
  EXPECT_EQ(At(1, 1).baseLevel, 1);
  const Mission secondRuns[] = {Mission::Place, Mission::Coins, Mission::Kills, Mission::Flips};
  for (int pack = 1; pack <= 6; ++pack) {
    // Eight scenes a pack: four tracks, the boss track and three arenas.
    for (int level = 1; level <= 12; ++level) {
      EXPECT_TRUE(At(pack, level).baseLevel >= 1 && At(pack, level).baseLevel <= 8);
    }
    // A challenge race plays track s (wins 1, coins 2, kills 3, flips 4) with the entry of level s + 4.
    for (int s = 1; s <= 4; ++s) {
      EXPECT_EQ(At(pack, s + 4).baseLevel, s);
      EXPECT_EQ(At(pack, s + 4).mission, secondRuns[s - 1]);
    }
    EXPECT_EQ(At(pack, 9).mission, Mission::KillBoss);
  }
  // The demolition mission, whose star cannot be won, stays off every level but the last arena.
  for (int pack = 1; pack <= 6; ++pack)
    for (int level = 1; level <= 12; ++level)
      EXPECT_EQ(At(pack, level).mission == Mission::Demolisher, pack == 6 && level == 12);
}

TEST_F(GameDataTest, RewardsRiseAndTargetsHardenAlongThePlayOrder) {
  for (int level = 1; level <= 12; ++level) {
    for (size_t i = 1; i < std::size(kPlayOrder); ++i) {
      const LevelData& before = At(kPlayOrder[i - 1], level);
      const LevelData& after = At(kPlayOrder[i], level);
      SCOPED_TRACE("level " + std::to_string(level) + " of pack " + std::to_string(kPlayOrder[i]));
      EXPECT_GT(after.reward, before.reward);
      if (before.mission != after.mission) continue;
      switch (after.mission) {
        case Mission::Time:
        case Mission::Place:
          EXPECT_LE(after.target, before.target);
          break;
        default:
          EXPECT_GE(after.target, before.target);
      }
    }
  }
  // Within a pack the boss pays most and the arenas more than the races.
  for (int pack = 1; pack <= 6; ++pack) {
    for (int level = 1; level <= 12; ++level) {
      if (level != 9) {
        EXPECT_GT(At(pack, 9).reward, At(pack, level).reward);
      }
      if (level < 9) {
        EXPECT_GT(At(pack, 10).reward, At(pack, level).reward);
      }
    }
  }
  // The reward's worked example holds in the content: pack 2, level 4, 30 coins for 150.
  EXPECT_EQ(At(2, 4).mission, Mission::Coins);
  EXPECT_EQ(At(2, 4).target, 30);
  EXPECT_EQ(At(2, 4).reward, 150);
}

}  // namespace
