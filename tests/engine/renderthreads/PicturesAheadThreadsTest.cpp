// Pictures named before the content is indexed (a launch in a window names its first scene's
// slowest pictures that early): the index job starts their decoding on the sprites it has just
// made and hands the index over; meanwhile the main thread starts SDL's video, as a launch does.
// The ThreadSanitizer preset runs it, so a sprite touched by the job after the hand-over shows.
// One picture decodes here; the launch's own test (LaunchThreadsTest) decodes several at once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Content.h"
#include "engine/render/Sprite.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VideoDriver.h"

using engine::Sprites;

TEST(PicturesAheadThreadsTest, PicturesNamedBeforeTheIndexDecodeOnItsThreadsAndAreTakenWhole) {
  testing_support::ContentSwap content(testing_support::FixturesDir() / "content");
  Sprites::Reset();
  testing_support::VideoDriver dummy("dummy");
  const std::vector<std::string> names = {"Cars/body_1.0", "nothing"};
  Sprites::IndexInBackground(names);
  const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  for (const std::string& name : names) {
    const engine::Sprite* sprite = Sprites::Find(name);
    if (name == "nothing") {
      EXPECT_EQ(sprite, nullptr);
      continue;
    }
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_TRUE(sprite->prefetched()) << name;
    const auto& texture = sprite->texture();
    auto direct = engine::Texture::LoadPng(engine::Content::root() / "sprites" / (name + ".png"));
    ASSERT_NE(direct, nullptr) << name;
    ASSERT_EQ(texture->width() * texture->height(), direct->width() * direct->height()) << name;
    EXPECT_TRUE(std::equal(direct->rows(), direct->rows() + direct->width() * direct->height(), texture->rows())) << name;
  }
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  Sprites::Reset();
}
