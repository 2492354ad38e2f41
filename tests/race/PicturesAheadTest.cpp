// The pictures that show at once in a race (the race display's, and the effects waiting in the
// pool) decode on the background threads when the race is set up, not in the frame that first
// shows them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "tests/race/TrackRace.h"
#include "tests/support/ProgressFixture.h"

namespace {

class PicturesAheadTest : public testing_support::ProgressTest {
 protected:
  PicturesAheadTest() {
    engine::Log::SetEcho(false);
    engine::Sprites::Reset();  // no picture decoded by an earlier test
  }
  ~PicturesAheadTest() override {
    ConfigSettings::Instance().useCache = false;
    engine::Log::SetEcho(true);
  }

  /// The test level's race set up in a world drawn every frame (or only when asked).
  void SetUpRace(engine::RenderSystem::Drawing drawing) {
    auto& render = world().AddSystem<engine::RenderSystem>(std::make_unique<engine::NullBackend>(1280, 720));
    render.SetDrawing(drawing);
    ASSERT_NE(testing_support::TrackRace::LoadAgainst(world(), "1_1,2_1,3_1"), nullptr);
    world().RunFrame(1.0f / 60);
  }
};

// Shown later in a race: a beaten opponent's face on the race display, the countdown's last
// number, and the skull of a kill's effect (a copy in the pool).
constexpr const char* kShownLater[] = {"hud/thumb_dead", "hud/count_1", "objects/skull"};

TEST_F(PicturesAheadTest, PicturesThatShowAtOnceAreDecodingWhenTheRaceIsSetUp) {
  SetUpRace(engine::RenderSystem::Drawing::EveryFrame);
  for (const char* name : kShownLater) {
    const engine::Sprite* sprite = engine::Sprites::Find(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_TRUE(sprite->prefetched()) << name;
  }
}

TEST_F(PicturesAheadTest, AHeadlessRunDecodesNothingAhead) {
  SetUpRace(engine::RenderSystem::Drawing::WhenAsked);
  for (const char* name : kShownLater) EXPECT_FALSE(engine::Sprites::Find(name)->prefetched()) << name;
}

}  // namespace
