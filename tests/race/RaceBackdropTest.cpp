// The first frames of a real race of a later location (level 3-x from the saves of the pack-3
// screenshot, its scene loaded straight away), drawn every frame through the null backend: the
// first frame already shows the location's own backdrop on the camera, and no picture that frame
// drew is decoded again in the frames after it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "race/terrain/ParallaxSystem.h"
#include "tests/support/MapFixture.h"

namespace {

class RaceBackdropTest : public map_testing::MapTest {
 protected:
  /// Loads the race of the pack-3 saves; its first frame is left to the test.
  void LoadRaceOfPackThree() {
    UseSavesOfPackThree();
    LoadScene(scene_);
  }
  void UseSavesOfPackThree() {
    engine::RenderSystem::Of(world());  // drawing every frame, before the scene's renderers come
    UseSaves("data/race-3");
    const auto& levels = ProgressManager::levels();
    ASSERT_EQ(levels.active_pack, 3);
    const int base = Config::Load<GameData>("LevelData").packs[2].levels[levels.active_level - 1].baseLevel;
    scene_ = "3_" + std::to_string(base);
  }
  std::string scene_;
  /// The names of the sprite pictures the frame's draws used (the null backend's records).
  std::vector<std::string> DrawnPictures() {
    std::vector<std::string> names;
    const auto& backend = dynamic_cast<const engine::NullBackend&>(engine::RenderSystem::Of(world()).backend());
    for (const engine::DrawRecord& record : backend.records())
      if (record.kind == engine::DrawRecord::Kind::Quad && engine::Sprites::Find(record.texture))
        names.push_back(record.texture);
    return names;
  }
};

TEST_F(RaceBackdropTest, TheFirstFrameDrawsTheLocationsOwnBackdropOnTheCamera) {
  LoadRaceOfPackThree();
  RunFrames(1);
  int layers = 0;
  for (const std::string& name : DrawnPictures()) {
    if (name.rfind("parallax/world_", 0) != 0) continue;
    ++layers;
    EXPECT_EQ(name.rfind("parallax/world_3_", 0), 0u) << name << " drawn in the first frame of a race of pack 3";
  }
  EXPECT_GE(layers, 3) << "the backdrop's layers are drawn";
  ParallaxSystem* backdrop = world().FindObjectOfType<ParallaxSystem>();
  ASSERT_NE(backdrop, nullptr);
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_EQ(backdrop->transform().parent(), &engine::Camera::main()->transform()) << "it rides on the camera";
}

TEST_F(RaceBackdropTest, NoPictureTheFirstFrameDrewDecodesAgainInTheFramesAfterIt) {
  LoadRaceOfPackThree();
  RunFrames(1);
  // Held weakly: the pixels stay only as long as the library keeps them.
  std::vector<std::pair<std::string, std::weak_ptr<engine::Texture>>> drawn;
  for (const std::string& name : DrawnPictures()) drawn.emplace_back(name, engine::Sprites::FindTexture(name));
  ASSERT_GT(drawn.size(), 10u);
  RunFrames(3);
  for (const auto& [name, texture] : drawn) {
    EXPECT_FALSE(texture.expired()) << name << " was dropped after the first frame";
    EXPECT_EQ(engine::Sprites::FindTexture(name), texture.lock()) << name << " decoded again";
  }
}

// What the game names for a launch straight into the race (its identity hands it to the engine),
// to decode while the window opens, is the backdrop its first frame draws: each of those layers,
// and nothing else (a menu, none).
TEST_F(RaceBackdropTest, ThePicturesALaunchDecodesAheadAreTheBackdropTheFirstFrameDraws) {
  UseSavesOfPackThree();
  ASSERT_TRUE(kGravelrush.firstPictures) << "the game names no pictures for a launch";
  EXPECT_TRUE(kGravelrush.firstPictures("Levels").empty());
  std::set<std::string> ahead;
  for (const std::string& name : kGravelrush.firstPictures(scene_))
    if (const engine::Sprite* sprite = engine::Sprites::Find(name)) ahead.insert(sprite->collection() + "/" + sprite->name());
  LoadScene(scene_);
  RunFrames(1);
  std::set<std::string> backdrop;
  for (const std::string& name : DrawnPictures())
    if (name.rfind("parallax/world_", 0) == 0) backdrop.insert(name);
  EXPECT_GE(backdrop.size(), 3u);
  EXPECT_EQ(ahead, backdrop);
}

// A race restarted (its scene loaded again): the backdrop the race before drew is the one it draws
// again; it is not dropped at the set-up and decoded again on the frame's thread.
TEST_F(RaceBackdropTest, ARestartedRaceDrawsTheBackdropTheRaceBeforeDecoded) {
  LoadRaceOfPackThree();
  RunFrames(3);
  std::weak_ptr<engine::Texture> farLayer = engine::Sprites::FindTexture("parallax/world_3_4");
  ASSERT_FALSE(farLayer.expired());
  LoadScene(scene_);
  RunFrames(1);
  EXPECT_FALSE(farLayer.expired()) << "dropped at the restart";
  EXPECT_EQ(engine::Sprites::FindTexture("parallax/world_3_4"), farLayer.lock()) << "decoded again";
}

}  // namespace
