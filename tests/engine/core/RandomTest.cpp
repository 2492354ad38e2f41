#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using engine::Random;

namespace {

std::vector<int> Draws(Random::Stream& stream, int n = 8) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(stream.Range(0, 1000000));
  return out;
}

}  // namespace

// A stream's draws follow from the seed and its name alone: another world with the same seed
// draws the same, a new user or another user's draws leave it as it was, another seed changes it.
TEST(RandomTest, AStreamDependsOnTheSeedAndItsNameOnly) {
  engine::World first;
  const std::vector<int> wheel = Draws(Random::Of(first).For("wheel"));
  {
    engine::World second;
    Random& source = Random::Of(second);
    EXPECT_EQ(source.seed(), Random::kHeadlessSeed);
    Draws(source.For("music"), 5);  // another user, made and drawn from first
    EXPECT_EQ(Draws(source.For("wheel")), wheel);
    EXPECT_NE(Draws(source.For("music")), Draws(source.For("wheel"))) << "each name its own sequence";
  }
  engine::World third;
  Random::Of(third).SetSeed(7);
  EXPECT_NE(Draws(Random::Of(third).For("wheel")), wheel);
  Random::Of(third).SetSeed(Random::kHeadlessSeed);
  EXPECT_EQ(Draws(Random::Of(third).For("wheel")), wheel) << "a new seed starts every stream over";
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndAnEmptyOneGivesItsLowerEnd) {
  engine::World world;
  Random::Stream& stream = Random::Of(world).For("test");
  for (int i = 0; i < 1000; ++i) {
    const int n = stream.Range(-2, 3);
    EXPECT_GE(n, -2);
    EXPECT_LT(n, 3);
    const float f = stream.Range(0.5f, 0.75f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 0.75f);
  }
  EXPECT_EQ(stream.Range(4, 5), 4);
  EXPECT_EQ(stream.Range(4, 4), 4);
  EXPECT_EQ(stream.Range(2.0f, 1.0f), 2.0f);
}

// A fresh stream starts at the beginning of its name's sequence every time, whatever the named
// stream of the same name has drawn, and follows the seed.
TEST(RandomTest, AFreshStreamStartsOverEachTimeAndFollowsTheSeed) {
  engine::World world;
  Random& source = Random::Of(world);
  Random::Stream first = source.Fresh("cars 2_3");
  const std::vector<int> race = Draws(first);
  EXPECT_EQ(Draws(source.For("cars 2_3")), race) << "the named stream's start";
  Draws(source.For("cars 2_3"), 20);
  Random::Stream again = source.Fresh("cars 2_3");
  EXPECT_EQ(Draws(again), race) << "drawn before or not, a fresh one starts over";
  Random::Stream other = source.Fresh("cars 2_4");
  EXPECT_NE(Draws(other), race);
  source.SetSeed(7);
  Random::Stream reseeded = source.Fresh("cars 2_3");
  EXPECT_NE(Draws(reseeded), race);
}
