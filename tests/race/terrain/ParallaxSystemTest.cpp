#include "race/terrain/ParallaxSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/progress/ProgressManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "race/terrain/CollorForParallax.h"
#include "tests/support/EngineFixture.h"

using engine::Color;

namespace {

bool SomePictures(std::string_view name) {
  static const std::set<std::string, std::less<>> names{"world_2_1", "world_2_3", "world_6_3_1", "world_6_3_2",
                                                        "world_6_2"};
  return names.count(name) > 0;
}

struct ChoiceCase {
  int location;
  char key;
  int level;
  bool on;
  const char* picture;
};

TEST(ParallaxLayers, SelectionByLocationKeyAndLevel) {
  for (const ChoiceCase& c : std::vector<ChoiceCase>{
           {2, '1', 1, true, "world_2_1"},
           {2, '2', 1, false, ""},                // no picture: the layer is off
           {6, '2', 1, true, "world_6_2"},
           {6, '3', 5, true, "world_6_3_1"},      // levels 4 to 6
           {6, '3', 8, true, "world_6_3_2"},      // the other ordinary levels and the boss
           {6, '3', 9, true, "world_6_3_2"},
           {6, '3', 11, true, ""},                // arenas: on, with no picture
           {3, '3', 11, false, ""},               // the exception is the volcano's alone
       }) {
    auto choice = ParallaxSystem::ChooseLayer(c.location, c.key, c.level, SomePictures);
    EXPECT_EQ(choice.on, c.on) << c.location << c.key << " " << c.level;
    EXPECT_EQ(choice.picture, c.picture) << c.location << c.key << " " << c.level;
  }
}

TEST(ParallaxLayers, ScrollWrapsWithinOneTextureWidthBothWays) {
  EXPECT_FLOAT_EQ(ParallaxSystem::ScrollOffset(0.5f, 0.001f), 0.501f);
  EXPECT_NEAR(ParallaxSystem::ScrollOffset(1.0f, 0.001f), 0.002f, 1e-6f);  // 1.001 + 0.001 - 1
  float right = 0, left = 0;
  for (int i = 0; i < 100000; ++i) {
    right = ParallaxSystem::ScrollOffset(right, 0.013f);
    left = ParallaxSystem::ScrollOffset(left, -0.013f);  // a layer that scrolls backwards
    ASSERT_LE(std::fabs(right), 1.0f);
    ASSERT_LE(std::fabs(left), 1.0f);
  }
}

class ParallaxSystemTest : public testing_support::EngineTest {
 protected:
  ParallaxSystemTest() : content_(testing_support::FixturesDir() / "backdrop") {
    engine::Sprites::Reset();
    CollorForParallax::Reset();
    engine::SceneObject& cam = world().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    camera = cam.AddComponent<engine::Camera>();
  }
  ~ParallaxSystemTest() override {
    CollorForParallax::Reset();
    engine::Sprites::Reset();
  }

  ParallaxSystem& Make(int location, int pack, int level, bool challenge = false) {
    ProgressManager::levels().active_pack = static_cast<uint8_t>(pack);
    ProgressManager::levels().active_level = static_cast<uint8_t>(level);
    ProgressManager::settings().chalengesStart = challenge;
    engine::SceneObject* o = ParallaxSystem::Create(&camera->transform(), location);
    EXPECT_NE(o, nullptr);
    RunFrames(1);
    return *o->GetComponent<ParallaxSystem>();
  }

  engine::Camera* camera = nullptr;

 private:
  testing_support::ContentSwap content_;
};

TEST_F(ParallaxSystemTest, MissingPicturesSwitchLayersOffWithoutUsingAnOrder) {
  ParallaxSystem& p = Make(2, 2, 1);
  auto& parts = p.ParallaxParts;
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_TRUE(parts[0].Parallax->object().activeSelf());
  EXPECT_FALSE(parts[1].Parallax->object().activeSelf());
  EXPECT_TRUE(parts[2].Parallax->object().activeSelf());
  EXPECT_EQ(parts[0].Parallax->sortingOrder(), 0);
  EXPECT_EQ(parts[2].Parallax->sortingOrder(), -1);
  EXPECT_EQ(parts[2].Parallax->spriteName(), "world_2_3");
  EXPECT_EQ(parts[0].Parallax->sortingLayerName(), "Parallax");
  // Pack 2, an ordinary level: its first colours; the vertical factors are gone.
  EXPECT_EQ(parts[0].Parallax->material().GetColor("_Color1"), Color::FromBytes(0, 0, 0x10));
  EXPECT_EQ(parts[0].Parallax->material().GetColor("_Color4"), Color::FromBytes(0, 0, 0x11));
  for (auto& part : parts) EXPECT_EQ(part.Speed.y, 0);
  // The system rides on the camera.
  EXPECT_EQ(p.transform().parent(), &camera->transform());
  EXPECT_FALSE(p.Planet->activeSelf());
  EXPECT_TRUE(p.LocationComponent.empty());  // no strips for this location
}

TEST_F(ParallaxSystemTest, ColoursFollowTheKindOfLevel) {
  struct Case {
    int level;
    bool challenge;
    int top;
  };
  for (const Case& c : std::vector<Case>{{3, false, 0x10}, {9, false, 0x30}, {11, false, 0x40}, {9, true, 0x20}}) {
    ParallaxSystem& p = Make(2, 1, c.level, c.challenge);
    EXPECT_EQ(p.ParallaxParts[0].Parallax->material().GetColor("_Color2"), Color::FromBytes(c.top, 0, 0))
        << c.level << " " << c.challenge;
  }
  // A pack beyond the list leaves the colours alone.
  ParallaxSystem& p = Make(2, 5, 1);
  EXPECT_FALSE(p.ParallaxParts[0].Parallax->material().HasColor("_Color1"));
}

TEST_F(ParallaxSystemTest, OutOfRangeLocationCountsAsOneAndTheVolcanoKeepsItsFarLayer) {
  Make(0, 1, 1);
  EXPECT_EQ(ParallaxSystem::location, 1);
  Make(8, 1, 1);
  EXPECT_EQ(ParallaxSystem::location, 1);
  ParallaxSystem& volcano = Make(6, 6, 11);
  engine::SpriteRenderer* far = volcano.ParallaxParts[2].Parallax.get();
  EXPECT_TRUE(far->object().activeSelf());
  EXPECT_EQ(far->spriteName(), "");
}

TEST_F(ParallaxSystemTest, LayersScrollWithTheCameraAndStripsLeapfrog) {
  ParallaxSystem& p = Make(3, 2, 1);
  ASSERT_EQ(p.LocationComponent.size(), 2u);
  DecorPart& a = p.LocationComponent[0];
  DecorPart& b = p.LocationComponent[1];
  EXPECT_EQ(a.distanceLeft, 10);
  EXPECT_EQ(a.distanceRight, -10);
  auto& near = *p.ParallaxParts[0].Parallax;
  float before = near.material().mainTextureOffset().x;
  float half = camera->orthographicSize() * camera->aspect();
  for (int i = 0; i < 600; ++i) {
    camera->transform().Translate({0.5f, 0, 0});
    RunFrames(1);
    float x = camera->transform().position().x;
    // The strips stay side by side; once the first has leapfrogged, they cover the whole view.
    float ax = a.Decor->transform().position().x, bx = b.Decor->transform().position().x;
    ASSERT_NEAR(std::fabs(ax - bx), 20, 0.26f) << i;  // at most one frame's drift of overlap
    if (i < 60) continue;
    ASSERT_LE(std::min(ax, bx) - 10, x - half + 0.5f) << i;
    ASSERT_GE(std::max(ax, bx) + 10, x + half - 0.5f) << i;
  }
  EXPECT_NE(near.material().mainTextureOffset().x, before);
  EXPECT_LE(std::fabs(near.material().mainTextureOffset().x), 1);
}

}  // namespace

namespace {

// The real backdrops of the packs. The camera widens its view to 15 units above and below its
// centre when the car flies fast (the speed zoom of 14, plus one in the air), and the layers ride
// on it: at that height, and at the narrowest start view, the layers still reach past every edge
// of the view, at every kind of level (the necropolis' far layer is chosen by the level).
class PackBackdropTest : public testing_support::EngineTest {
 protected:
  PackBackdropTest() {
    engine::Sprites::Reset();
    CollorForParallax::Reset();
  }
  ~PackBackdropTest() override {
    CollorForParallax::Reset();
    engine::Sprites::Reset();
  }
};

TEST_F(PackBackdropTest, TheLayersCoverTheWholeViewAtEveryCameraHeight) {
  for (int pack = 1; pack <= 6; ++pack)
    for (int level : {1, 5, 9, 11})
      for (float size : {7.0f, 10.0f, 15.0f}) {
        SCOPED_TRACE("pack " + std::to_string(pack) + " level " + std::to_string(level) + " size " +
                     std::to_string(size));
        ResetWorld();
        engine::SceneObject& cam = world().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({120, -30, -10});
        auto* camera = cam.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(size);
        camera->SetAspect(16.0f / 9.0f);
        ProgressManager::levels().active_pack = static_cast<uint8_t>(pack);
        ProgressManager::levels().active_level = static_cast<uint8_t>(level);
        engine::SceneObject* o = ParallaxSystem::Create(&cam.transform(), pack);
        ASSERT_NE(o, nullptr);
        RunFrames(2);
        auto& parts = o->GetComponent<ParallaxSystem>()->ParallaxParts;
        float bottom = 1e9f, top = -1e9f, narrowest = 1e9f;
        for (auto& part : parts) {
          engine::SpriteRenderer* layer = part.Parallax.get();
          if (!layer || !layer->object().activeInHierarchy() || layer->spriteName().empty()) continue;
          engine::Bounds b = layer->bounds();
          // The sky (key 4) is the backmost: below the hills it would show as a pale band.
          const bool sky = layer->spriteName().back() == '4';
          if (!sky) bottom = std::min(bottom, b.min().y);
          top = std::max(top, b.max().y);
          narrowest = std::min(narrowest, b.max().x - b.min().x);
        }
        const engine::Vector3 at = cam.transform().position();
        EXPECT_LE(bottom, at.y - size) << "a hill layer reaches below the view";
        EXPECT_GE(top, at.y + size) << "the sky reaches above it";
        EXPECT_GE(narrowest, 2 * size * camera->aspect()) << "every layer spans its width";
      }
}

}  // namespace
